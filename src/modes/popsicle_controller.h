#pragma once
// The popsicle mode: popsicles under ice, freed when none of their cells has ice left.
#include <string>
#include <vector>

#include "board/ref.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/scheduler.h"

class Grid;
class MapController;
struct P_Popsicle;

class Popsicle : public nw::Component {
 public:
  enum class PopsicleType {
    SET_1x1 = 0,
    SET_2x2,
    SET_3x3,
    SET_4x4,
    SET_1x2,
    SET_2x1,
    SET_2x4,
    SET_4x2,
    SET_3x5
  };

  Popsicle() = default;
  Popsicle(const Popsicle&) = default;
  void OnCloned(const nw::CloneMap& map) override;

  PopsicleType popsicleType = PopsicleType::SET_1x1;
  std::vector<Ref<Grid>> gridList;
  bool collected = false;
  nw::Handle<nw::SpriteRenderer> render;

  // The shape of a data word ("set_2x4"), false for another word; columns and rows it covers.
  static bool ParseType(const std::string& word, PopsicleType& type, int& columns, int& rows);
  // True when it covers at least one cell and none of its cells still has an ice layer; a
  // popsicle that covers no cell is never freed.
  bool IsFree() const;

  // The builder's setters: the shape, the sprite (and whether it shows), and the sprite child's
  // local scale, Euler angles (degrees) and position; a covered cell added or taken out.
  void SetPopsicleType(PopsicleType type) { popsicleType = type; }
  void SetRender(const std::string& sprite, bool enable);
  void SetScale(nw::Vec3 scale);
  void SetRotation(nw::Vec3 rotation);
  void SetPosition(nw::Vec3 position);
  void AddGridToList(Grid* grid);
  void RemveGridToList(Grid* grid);
  // Kept for the scene editor: false, and nothing.
  bool CheckCollect() const { return false; }
  void CollectPopsicle() {}
};

// An older popsicle counter that the game does not drive: it shows the level's popsicle count,
// flies a popsicle into its bowl and counts it down when it lands.
class PopsicleScript : public nw::Component {
 public:
  PopsicleScript() = default;
  PopsicleScript(const PopsicleScript&) = default;
  void OnCloned(const nw::CloneMap& map) override;
  // Registers "ScaleItem".
  void Awake() override;
  // Shows Contance::popsiclesToCollect on the counter.
  void Start() override;

  nw::Handle<nw::TextRenderer> countPopsicle;
  nw::Handle<nw::GameObject> item;  // the bowl
  int posicleCollect = 0;

  // Turns obj upright and to scale 1 in 0.2 s, then (0.2 s later) moves it to the bowl in 0.5 s;
  // on arrival "ScaleItem" is called by name on this object.
  void MovePopsicleFinish(nw::GameObject* obj);
  // "an kem" then "ngoi" on this object, the bowl's squash, the counter one lower.
  void ScaleItem();
  // Unless playing: the clip on track 0 and "ngoi" looped after it.
  static void AnimationStatePopsicle(nw::GameObject* obj, const std::string& nameAnimation, bool loop);
  // Unless playing: the clip on track 0.
  static void AnimationWinOrLose(nw::GameObject* obj, const std::string& nameAnimation, bool loop);
};

class PopsicleController : public nw::Component {
 public:
  PopsicleController() = default;
  PopsicleController(const PopsicleController&) = default;

  static constexpr int POPSICLE_POINTS = 200;

  void OnCloned(const nw::CloneMap& map) override;
  // Registers "ScaleItem".
  void Awake() override;
  void Start() override;

  nw::Handle<nw::GameObject> popsicleTemplate;
  Ref<MapController> mapController;
  std::vector<Ref<Popsicle>> popsicleList;  // not yet freed, in level order
  int posicleCollect = 0;                   // still to be eaten, on the counter
  bool collected = false;                   // a pulse of the bowl runs
  nw::Handle<nw::TextRenderer> countPopsicle;
  nw::Handle<nw::GameObject> item;            // the bowl the popsicles fly to
  nw::Handle<nw::GameObject> ObjectPopsicle;  // the mascot
  nw::Handle<nw::GameObject> finish;
  nw::Handle<nw::GameObject> Ef_Star_Popsicle;

  // One popsicle of a level record; none when its type or data word is empty.
  Popsicle* CreateNewPopsicle(const P_Popsicle& record);
  // After an ice hit: every popsicle whose cells have no ice left is freed and flies to the bowl;
  // the last one wins the level.
  void HandlePopsicle();
  // The burst, swell and curved flight of a freed popsicle's sprite.
  void MoveObjectCollected(nw::GameObject* obj);
  void CreateEffectStar(nw::Vec3 pos);
  // A popsicle reached the bowl: eaten, scored, counted.
  void ScaleItem(nw::GameObject* obj);
  void Popsicle_Lose();
  // Unless playing: the clip on track 0, and "di" after it once the level is won.
  static void AnimationWinOrLose(nw::GameObject* obj, const std::string& nameAnimation, bool loop);
  static void AnimationStatePopsicle(nw::GameObject* obj, const std::string& nameAnimation,
                                     const std::string& nameAnimation2, bool loop);

 private:
  nw::Sequence Leave();
  bool leaving_ = false;
};
