#pragma once
// The level map's paged list of the game's 200 levels, level 1 at the bottom. Only a window of
// four or five pages of nine buttons is built around the best finished level; reaching the top
// or the bottom edge adds up to four pages there, then holds the list for a second. Each shown
// button gets its number, its mode's icon and its open or locked face, and its mode is stored
// under "ModeLevel" + n. The next level to play carries the marker and the glow; an end sign
// stands above level 200. Also the level popup's Play and close, and the back key.
//
// Layout the map relies on: the content's children are pages, child 0 the top one. Page k
// (from 0 at the bottom) holds levels 9k + 1 to 9k + 9 as its children 0 to 8; the marker may be
// a tenth child. A level button has five children: 0 the mode icon (with the lock as its child),
// 1 the open face (the label text is its child 0), 2 to 4 the stars. The glow, when placed on a
// button, becomes its first child, so the label is then under child 2.
#include <array>
#include <string>
#include <vector>

#include "board/game_manager.h"
#include "board/map_data_base.h"
#include "frontend/scroll_list.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/scheduler.h"

class SizeScroll : public nw::Component {
 public:
  static constexpr int LEVEL_COUNT = 200;
  static constexpr int PAGE_LEVELS = 9;
  static constexpr float LOAD_HOLD_SECONDS = 1.0f;
  static inline bool isload = false;
  static inline bool selected = false;
  // Levels that can be played: those of the level file, at most LEVEL_COUNT; set by the scene.
  static inline int playableLevels = LEVEL_COUNT;

  SizeScroll() = default;
  SizeScroll(const SizeScroll&) = default;
  void Start() override;
  void Update() override;

  std::array<nw::Handle<nw::GameObject>, 5> itemBG;
  nw::Handle<nw::GameObject> itemBG1;
  nw::Handle<ScrollList> scrollRect;
  // Mode pictures: it4/it3 order icon/open face, it6/it5 boss, it8/it7 popsicle, it2/it1 clear juice.
  std::string it1, it2, it3, it4, it5, it6, it7, it8;
  std::vector<nw::Handle<nw::GameObject>> ItemAdd;
  int level = 0;
  nw::Handle<nw::GameObject> PopupLevel, forground, P_star1, P_star2, P_star3, popupLoading;
  nw::Handle<nw::GameObject> bgLoading, loading;
  nw::Handle<MapDataBase> mapDataBase;
  nw::Handle<nw::GameObject> marker, effectmarker, goal;
  nw::Vec3 goalPlace{0, 200, 0};         // the end sign's place on its page
  nw::Vec3 forgroundGone{0, -900, 0};    // where the popup's panel slides out to
  nw::Vec3 forgroundWaiting{0, 800, 0};  // where it waits for the next opening

  // Whether level n can be opened: the level before it is won and the level exists.
  static bool IsOpen(int n);
  // The label of a level button, under child 2 when it carries the glow, else child 1.
  static nw::TextRenderer* Label(const nw::GameObject* button);
  // The number on a level button's label (0 when it holds none).
  static int Number(const nw::GameObject* button);

  void SortBG(int levelFinish);
  void CreateBG(int i);
  void ReadDataJson(int start);
  void ItemInMap();
  void LoadMoreData();
  void LoadPreData();
  void ReadDataNodeMoreJson(int start);
  void ReadDataNodePreJson(int start);
  void ChangeMode(GameManager::GameMode mode, nw::GameObject* button, int i);
  // The same by the mode's name; any other name changes nothing.
  void ChangeMode(const std::string& mode, nw::GameObject* button, int i);
  void Finish(nw::GameObject* page);
  nw::Sequence timeHandle();

  // The level popup.
  void Btn_Play();
  void Play();
  void Btn_Exit();
  void SetActive();

 private:
  void StartLoad(bool upward);
  void PlaceMarker();
  void ShowLocked(nw::GameObject* button);
  nw::GameObject* Content() const;
  nw::GameObject* MakePage(const nw::GameObject* templ, bool atTop);
};
