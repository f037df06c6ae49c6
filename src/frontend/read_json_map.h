#pragma once
// The whole level file as the level map and the board builder's tools read it, and a second,
// self-contained level-select panel: a fixed set of buttons numbered from the level file with
// their modes' pictures, its own Play and close buttons. The panel is a developer's screen; the
// level map does not use it.
#include <string>
#include <vector>

#include "platform/engine/object.h"

class ReadJsonMap : public nw::Component {
 public:
  ReadJsonMap() = default;
  ReadJsonMap(const ReadJsonMap&) = default;
  void OnCloned(const nw::CloneMap& map) override;
  // Registers "Play" and "SetActive".
  void Awake() override;

  std::string level;  // the whole level file

  // The panel: one button per level (child 0 the mode icon, child 1 the open face whose child 0
  // is the label); it4/it3 order icon/open face, it6/it5 boss, it8/it7 popsicle, it2/it1 clear
  // juice; the backdrop, the sliding panel, its three stars and the loading cover.
  std::vector<nw::Handle<nw::GameObject>> item;
  std::string it1, it2, it3, it4, it5, it6, it7, it8;
  nw::Handle<nw::GameObject> bg_popup, forground, P_star1, P_star2, P_star3, loading;

  // The "mode" word of levels 0 to 199 of the level file, "" for a level without one; 200 entries.
  std::vector<std::string> GetGameModeList(const std::string& json) const;

  // Numbers button k k + 1 for every level k of the file and gives it its mode's pictures (levels
  // past the buttons are left out).
  void ReadDataJson(const std::string& json);
  // The map's picture rule on button i for a mode name, and "ModeLevel" + (i + 1) stored; any
  // other name changes nothing and stores nothing.
  void ChangeMode(const std::string& mode, int i);
  // The panel slides off to the left (0.5 s, in-back), then "Play"; the backdrop leaves upward.
  void Btn_Play();
  // Stars hidden, the loading cover on, then the game scene after 0.2 s.
  void Play();
  // The panel slides off to the right (1 s, in-back), then "SetActive"; the backdrop leaves.
  void Btn_Exit();
  void SetActive();
};
