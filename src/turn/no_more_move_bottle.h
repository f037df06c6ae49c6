#pragma once
// The bottle of the no-more-moves reshuffle: it slides in, opens its cap, takes the swappable
// pieces in, closes, rocks, opens, lets the pieces fly back out to their new cells, closes and
// slides away. MapController::NoMoreMove chains the show; the bottle only animates.
//
// Every animation operation takes a delay in seconds, schedules its animation to begin after that
// delay (on the bottle's own object) and returns its planned duration at once, so that the caller
// can chain them; none waits.
#include <functional>
#include <string>
#include <vector>

#include "board/ref.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

class Tile;

class NoMoreMoveBottle : public nw::Component {
 public:
  // Planned durations (seconds).
  static constexpr float SHOW_TIME = 0.5f;
  static constexpr float OPEN_TIME = 0.2f;
  static constexpr float CLOSE_TIME = 0.5f;
  static constexpr float SWAPPING_TIME = 1.f;
  static constexpr float RETURN_TIME = 1.f;
  static constexpr float HIDE_TIME = 0.5f;
  static constexpr float SECONDS_PER_UNIT = 0.15f;  // a piece's flight into the bottle
  static constexpr float CENTER_TIME = 0.1f;        // a returned piece into its cell's centre

  NoMoreMoveBottle() = default;
  NoMoreMoveBottle(const NoMoreMoveBottle&) = default;

  // A bottle with its parts and art, resting at its origin point: the scene's layout.
  static NoMoreMoveBottle* Make(nw::GameObject* parent = nullptr);

  // ---- fields, in order ----
  std::vector<Ref<Tile>> tileList;  // inside the bottle, in the order they were put in
  nw::Handle<nw::GameObject> bottleBase;
  nw::Handle<nw::GameObject> midleBottle;
  nw::Handle<nw::GameObject> bottleCap;
  nw::Handle<nw::GameObject> bottomPoint;
  nw::Handle<nw::GameObject> topPoint;
  nw::Handle<nw::GameObject> originPoint;
  nw::Handle<nw::GameObject> showupPoint;
  bool animating = false;
  std::string tileLayerName = "Tile";
  std::string effectLayerName = "Effect";

  // Sets `animating` at once; after the delay slides the bottle from its origin to its show-up
  // point.
  float ShowBottle(float delayTime);
  float OpenCap(float delayTime);
  float CloseCap(float delayTime);
  // Rocks the bottle; planned as 1 s whatever the rocking takes.
  float ActiveSwapping(float delayTime);
  // Every piece inside flies out to the cell it now belongs to; the list is emptied.
  float ReturnAllTilesToGrids(float delayTime);
  // Slides the bottle back to its origin; `animating` clears when it is there.
  float HideBottle(float delayTime);
  // Flies the piece into the bottle after the delay: 0.15 s per world unit from the piece to the
  // bottom point, measured now. Returns the flight time plus the delay.
  float PutTileInBottle(Tile* t, float delayTime);
  // With d the x-y distance between the two objects: getRange = d * scaleRate, returns
  // d * scaleRate * 0.2.
  static float PreConvertingEffect(float scaleRate, const nw::GameObject* rootTile,
                                   const nw::GameObject* targetTile, float& getRange);

 private:
  void After(float delayTime, std::function<void()> fn);
  float MoveCap(float delayTime, float m, nw::Vec3 to, float angle);
};
