// The piece factory: piece objects, colour words, main sprites, overlays and the ready-match test.
#include "board/tile_spawner.h"

#include "board/board_tween.h"
#include "board/contance.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/level_fault.h"
#include "board/move_action.h"
#include "board/sprite_names.h"
#include "board/tile.h"
#include "board/tile_data.h"
#include "board/tile_kind.h"
#include "level/level_records.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/render.h"
#include "services/zel_debug.h"
#include "turn/game_play_controller.h"
#include "turn/map_condition_checker.h"
#include "turn/map_controller.h"

namespace {

using T = TileData::TileType;

// The sprite of a list; none when the list has no such entry.
const std::string* At(const std::vector<std::string>& list, int index) {
  // Negative indexes do reach this point: a counter of -2 under SpriteRule::byCounter stays -2.
  // They give null like an index past the end, and DrawMainSprite then falls back to a plain
  // piece.
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<size_t>(index)];
}

// Turns the piece into a plain piece of the colour, flags included, without disturbing a
// movement, clear or transformation that is running on it.
void BecomePlain(Tile* tile, TileData::TileColor color) {
  // The running state is read before the kind changes and written back afterwards, so nothing
  // SetTileType does to these five fields lasts.
  const bool moving = tile->isMoving, clearing = tile->isOnClearingProcess,
             transforming = tile->isTransforming;
  MoveAction action = tile->moveAction;
  Ref<Tile> target = tile->combinedTarget;
  // The whole record is replaced: the counter becomes 0 and the modifier none, so an ice cage on
  // the piece is dropped as well.
  tile->tileData = TileData(T::match_object, TileData::TileModifierType::none, color, 0);
  tile->SetTileType(T::match_object);
  tile->isMoving = moving;
  tile->isOnClearingProcess = clearing;
  tile->isTransforming = transforming;
  tile->moveAction = action;
  tile->combinedTarget = target;
}

// Null for a piece without an overlay renderer; the functions that use it check for that.
nw::GameObject* OverlayObject(const Tile* tile) {
  nw::SpriteRenderer* r = tile->enhanceRender.Get();
  return r ? r->gameObject() : nullptr;
}

// The animation object of a cow or rainbow overlay: the first child of the overlay's first child.
nw::GameObject* OverlayAnimation(nw::GameObject* overlay) {
  // The levels are overlay object, template copy, animation. A missing level gives null, which
  // SetTileEnhanceRender takes as having no copy yet.
  nw::GameObject* first = overlay ? overlay->GetChild(0) : nullptr;
  return first ? first->GetChild(0) : nullptr;
}

}  // namespace

// Goes from the turn controller through its map controller to the factory. It is null while one of
// them does not exist, so callers have to check the result.
TileSpawner* TileSpawner::Current() {
  GamePlayController* gp = GamePlayController::Get();
  MapController* mc = gp ? gp->mapController.Get() : nullptr;
  return mc ? mc->tileSpawner.Get() : nullptr;
}

// Copies the default names over whatever the factory holds. It has to run, or the lists have to be
// filled in another way, before pieces are drawn: with empty lists, kinds that pick from a list
// fall back to plain pieces with an empty sprite name.
void TileSpawner::LoadDefaultSprites() {
  const BoardSpriteTable& t = DefaultBoardSprites();
  matchObjectSprite = t.matchObjectSprite;
  rowBreakerSprite = t.rowBreakerSprite;
  columnBreakerSprite = t.columnBreakerSprite;
  bombBreakerSprite = t.bombBreakerSprite;
  xBreakerSprite = t.xBreakerSprite;
  sugarSprite = t.sugarSprite;
  muffinSprite = t.muffinSprite;
  fountainSprite = t.fountainSprite;
  honeyCombSprite = t.honeyCombSprite;
  browniePlate = t.browniePlate;
  coconutSprite = t.coconutSprite;
  cowSprite = t.cowSprite;
  beeSprite = t.beeSprite;
  iceCubeSprite = t.iceCubeSprite;
  yogurtCupSprite = t.yogurtCupSprite;
  yogurtSprite = t.yogurtSprite;
  rainbowSprite = t.rainbowSprite;
  magnetSprite = t.magnetSprite;
  xRainbowSprite = t.xRainbowSprite;
  bombRainbowSprite = t.bombRainbowSprite;
  colorPie5Sprite = t.colorPie5Sprite;
  colorPieSprite = t.colorPieSprite;
  iceCageSprite = t.iceCageSprite;
}

// Null stands for no controller, an index outside the board, and a cell whose reference is no
// longer alive.
Grid* TileSpawner::GridAt(int index) const {
  MapController* mc = mapController.Get();
  if (!mc || index < 0 || index >= static_cast<int>(mc->gridList.size())) return nullptr;
  return mc->gridList[static_cast<size_t>(index)].Get();
}

// ---- pieces ----

Tile* TileSpawner::CreateNewTile() {
  Tile* templ = tilePrefab.Get();
  if (!templ || !templ->gameObject()) {
    nw::Log::Error("TileSpawner::CreateNewTile: the piece template is missing");
    return nullptr;
  }
  nw::GameObject* obj = nw::GameObject::Instantiate(templ->gameObject(), nullptr);
  if (!obj) return nullptr;
  // The template may be inactive, and its position and rotation are its own, so the copy is
  // switched on and reset. It has no parent yet; the overload below puts it into a cell.
  obj->SetActive(true);
  obj->SetPosition(nw::Vec3::zero());
  obj->SetLocalRotation(0.f);
  return obj->GetComponent<Tile>();
}

Tile* TileSpawner::CreateNewTile(Grid* grid, const P_Object& pObject, nw::Vec3 position) {
  // A record with an empty kind word means that no piece belongs here, so null is returned without
  // a log entry.
  if (!grid || WordText(pObject.type_Object).empty()) return nullptr;
  Tile* tile = CreateNewTile();
  if (!tile) return nullptr;
  nw::GameObject* obj = tile->gameObject();
  obj->SetPosition(position);
  // The cell's container for moving parts is preferred; the cell's own object takes its place when
  // there is none.
  nw::GameObject* container = grid->dynamicComponents ? grid->dynamicComponents.Get() : grid->gameObject();
  if (container) obj->SetParent(container, true);
  // The last argument marks a first placement, which turns on the fault messages.
  SetUpFromRecord(tile, grid, pObject, true);
  return tile;
}

// Re-rolls the piece already in the cell in place, keeping its object. Random colour words are
// resolved anew, and a missing piece or an empty kind word leaves the cell as it is.
void TileSpawner::ReSetTileData(Grid* grid, const P_Object& pObject) {
  if (!grid || WordText(pObject.type_Object).empty()) return;
  Tile* tile = grid->GetTile();
  if (!tile) return;
  SetUpFromRecord(tile, grid, pObject, false);
}

void TileSpawner::SetUpFromRecord(Tile* tile, const Grid* cell, const P_Object& pObject, bool placing) {
  // The record's faults are logged when its piece is placed, not again when it is re-rolled.
  TileData::TileType kind;
  const std::string& word = WordText(pObject.type_Object);
  // The parse is only a test for the message, and its result in kind is not used further;
  // SetTileData gets the word itself.
  if (placing && !Tile::TryParseTileType(word, kind))
    LogLevelFault("piece", cell, fmt::format("has the unknown kind \"{}\"; drawn as a plain piece", word));
  // The colour is resolved in a copy. The level's record keeps its random word, so a later re-roll
  // can draw a different colour.
  P_Object resolved = pObject;
  std::string problem;
  resolved.color_Object = ResolveColorWord(WordText(pObject.color_Object), problem);
  if (placing && !problem.empty()) LogLevelFault("piece", cell, problem + "; it keeps its colour");
  tile->SetTileData(resolved);
  // The order matters: the sprite depends on the data just set, and drawing may turn the piece
  // into a plain one. The overlay comes last so that it follows the kind the piece ended up with,
  // not the one the record asked for.
  DrawMainSprite(tile, cell, placing);
  SetTileEnhanceRender(tile);
}

// For callers without a cell at hand: a problem is logged against no cell, and the result is then
// empty.
std::string TileSpawner::GetRandomTileColor(const std::string& randomName) {
  std::string problem;
  std::string color = ResolveColorWord(randomName, problem);
  if (!problem.empty()) LogLevelFault("colour word", nullptr, problem);
  return color;
}

// Handles three sorts of word. A fixed colour comes back trimmed. An empty or "any" word draws
// from the level's colours on each call. A word with the random prefix is bound to one colour,
// which all pieces using that word share. With red and green left, a first word may take green, a
// second then gets red, a third reports a problem, and the first still gives green.
std::string TileSpawner::ResolveColorWord(const std::string& randomName, std::string& problem) {
  std::string word = TrimLevelWord(randomName);
  const bool uniform = word.empty() || word == GameConstants::any_tile_color;
  // rfind with position 0 tests only the start of the word, so numbered or otherwise extended
  // random words pass as well.
  if (!uniform && word.rfind(GameConstants::random_tile_color, 0) != 0) return word;
  if (uniform) {
    const auto& colors = Entries(Contance::LIST_COLOR);
    if (colors.empty()) {
      problem = "finds no colour: the level has no colours";
      return "";
    }
    return WordText(colors[static_cast<size_t>(nw::Random::Range(0, static_cast<int>(colors.size())))].color);
  }
  // Looking for an existing binding comes before the empty-list test, so words bound earlier keep
  // working after the colours have run out.
  auto it = randomTileColorDict.find(word);
  if (it != randomTileColorDict.end()) return it->second;
  if (randomTileColorList.empty()) {
    problem = "finds no colour left for " + word;
    return "";
  }
  size_t i = static_cast<size_t>(nw::Random::Range(0, static_cast<int>(randomTileColorList.size())));
  std::string color = randomTileColorList[i];
  // Removing the entry keeps two random words from drawing the same one. The string was copied out
  // first, because erasing shifts the entries behind it.
  randomTileColorList.erase(randomTileColorList.begin() + static_cast<std::ptrdiff_t>(i));
  randomTileColorDict[word] = color;
  return color;
}

// Redraws the main sprite only, with fault messages on; the overlay needs its own call to
// SetTileEnhanceRender.
void TileSpawner::SetTileMainRender(Tile* tile) {
  if (tile) DrawMainSprite(tile, tile->grid.Get(), true);
}

// Finds the sprites in one of two forms: a returned list, or a single name through the out
// parameter with null returned. SpriteList::none gives neither. The name is written only for
// lists, so the caller has to initialise it. A new SpriteList value needs a case here, or its kind
// is drawn as a plain piece.
const std::vector<std::string>* TileSpawner::SpritesOf(SpriteList list, const std::string*& single,
                                                       const char*& name) const {
  single = nullptr;
  switch (list) {
    case SpriteList::none:
      break;
    case SpriteList::matchObject:
      name = "matchObjectSprite";
      return &matchObjectSprite;
    case SpriteList::rowBreaker:
      name = "rowBreakerSprite";
      return &rowBreakerSprite;
    case SpriteList::columnBreaker:
      name = "columnBreakerSprite";
      return &columnBreakerSprite;
    case SpriteList::bombBreaker:
      name = "bombBreakerSprite";
      return &bombBreakerSprite;
    case SpriteList::xBreaker:
      name = "xBreakerSprite";
      return &xBreakerSprite;
    case SpriteList::sugar:
      name = "sugarSprite";
      return &sugarSprite;
    case SpriteList::muffin:
      name = "muffinSprite";
      return &muffinSprite;
    case SpriteList::honeyComb:
      name = "honeyCombSprite";
      return &honeyCombSprite;
    case SpriteList::browniePlate:
      name = "browniePlate";
      return &browniePlate;
    case SpriteList::fountain:
      name = "fountainSprite";
      return &fountainSprite;
    case SpriteList::coconut:
      name = "coconutSprite";
      return &coconutSprite;
    case SpriteList::cow:
      name = "cowSprite";
      return &cowSprite;
    case SpriteList::bee:
      single = &beeSprite;
      break;
    case SpriteList::iceCube:
      single = &iceCubeSprite;
      break;
    case SpriteList::yogurtCup:
      single = &yogurtCupSprite;
      break;
    case SpriteList::yogurt:
      single = &yogurtSprite;
      break;
    case SpriteList::rainbow:
      single = &rainbowSprite;
      break;
    case SpriteList::magnet:
      single = &magnetSprite;
      break;
    case SpriteList::xRainbow:
      single = &xRainbowSprite;
      break;
    case SpriteList::bombRainbow:
      single = &bombRainbowSprite;
      break;
    case SpriteList::colorPie5:
      single = &colorPie5Sprite;
      break;
    case SpriteList::colorPie:
      single = &colorPieSprite;
      break;
  }
  return nullptr;
}

// Drawing can change the piece as well as its picture: some rules raise the counter, and a piece
// without a sprite changes its kind. Code that runs afterwards should read tileData again.
void TileSpawner::DrawMainSprite(Tile* tile, const Grid* cell, bool logFault) {
  TileData& d = tile->tileData;
  const TileKind& kind = KindOf(d.tileType);
  const int color = static_cast<int>(d.tileColor);
  const std::string* single = nullptr;
  const char* listName = "";
  const std::vector<std::string>* list = SpritesOf(kind.sprites, single, listName);
  int index = 0;
  switch (kind.spriteRule) {
    case SpriteRule::plain:
      // No look of its own (empty, invisible brick): a blue plain piece.
      list = SpritesOf(SpriteList::matchObject, single, listName);
      // The index stays 0 in this case, so the first entry of the plain list has to be the blue
      // sprite.
      BecomePlain(tile, TileData::TileColor::blue);
      break;
    case SpriteRule::byColor:
      index = color;
      break;
    case SpriteRule::byCounter:
      // Counter 3 gives index 2. Counters 0 and 1 both give index 0, so a piece without a count
      // still shows the first sprite.
      index = d.data > 0 ? d.data - 1 : d.data;
      break;
    case SpriteRule::byCounterFrom1:
      // The raised counter is stored in the piece, so later damage counts from 1 and not only the
      // picture is affected.
      if (d.data < 1) d.data = 1;
      index = d.data - 1;
      break;
    case SpriteRule::fountain:
      if (d.data < 1) d.data = 1;
      // Sprites are grouped by colour, with the states in order inside each group. With 4 states,
      // counter 2 and colour 3 give 2 + 12 - 1 = 13. The counter has to stay within the states: 5
      // with colour 0 gives index 4, the first sprite of the next colour.
      index = d.data + color * GameConstants::numberStateFountain - 1;
      break;
    case SpriteRule::plate:
      // Leaves the renderer as it is and logs nothing, because a plate piece with no counter is a
      // valid state and not a missing sprite.
      if (d.data < 1) return;
      index = d.data - 1;
      if (auto* r = tile->mainRender.Get()) {
        r->size = {2.f, 2.f};  // the plate covers its 2x2 block
        if (r->gameObject()) r->gameObject()->SetLocalPosition(GameConstants::BROWNIE_PLATE_RENDER_POSITION);
      }
      break;
    case SpriteRule::first:
      break;
    case SpriteRule::second:
      index = 1;
      break;
    case SpriteRule::single:
      break;
  }
  // A single sprite wins over a list and ignores the index. Its pointer is set even when the name
  // is empty, so only kinds that use a list, or have no sprites at all, can reach the fallback
  // below.
  const std::string* sprite = single ? single : list ? At(*list, index) : nullptr;
  if (sprite) {
    tile->SetMainRender(*sprite);
    return;
  }
  // A piece that cannot be drawn becomes a plain piece of a random colour, flags included, so
  // that it never looks like fruit and behaves like an obstacle.
  if (logFault)
    LogLevelFault(fmt::format("{} piece", ToString(d.tileType)), cell,
                  fmt::format("has no sprite {} in {}; drawn as a plain piece", index, listName));
  // d refers to the piece's own record, so the message has to be built before this call;
  // afterwards it would name the plain kind.
  BecomePlain(tile, static_cast<TileData::TileColor>(nw::Random::Range(0, TileData::TILE_COLOR_COUNT)));
  // The colour is read from the piece again, since the local value still holds the colour from
  // before the change. If the plain list lacks it too, the sprite name is empty.
  const std::string* plain = At(matchObjectSprite, static_cast<int>(tile->tileData.tileColor));
  tile->SetMainRender(plain ? *plain : std::string());
}

// Adds one copy and does not look for an earlier one; that check belongs to SetTileEnhanceRender.
// Without an overlay renderer or a template, the piece simply stays without an overlay.
void TileSpawner::MakeOverlay(Tile* tile, const nw::Handle<nw::GameObject>& prefab) {
  nw::GameObject* overlay = OverlayObject(tile);
  if (!overlay) return;
  if (!prefab) {
    nw::Log::Debug("SetTileEnhanceRender: the overlay template is missing");
    return;
  }
  nw::GameObject* copy = nw::GameObject::Instantiate(prefab.Get(), overlay);
  if (!copy) return;
  copy->SetActive(true);
  // Placement and scale are reset relative to the overlay object, so values saved in the template
  // do not shift or resize the copy.
  copy->SetLocalPosition(nw::Vec3::zero());
  copy->SetLocalScale(nw::Vec3::one());
}

void TileSpawner::SetTileEnhanceRender(Tile* tile) {
  if (!tile) return;
  TileData& d = tile->tileData;
  const OverlayRule& rule = KindOf(d.tileType).overlay;
  // A limit of 0 accepts even negative counters, so only a rule with a positive limit compares the
  // counter at all.
  if (rule.from && (rule.fromCounter == 0 || d.data >= rule.fromCounter)) {
    nw::GameObject* overlay = OverlayObject(tile);
    if (!overlay) nw::Log::Debug("SetTileEnhanceRender: the piece has no overlay renderer");
    nw::GameObject* copy = overlay ? overlay->GetChild(0) : nullptr;
    // For animated overlays a first child alone is not enough: without an animation inside it, the
    // copy counts as absent and a new one is made.
    nw::GameObject* held = rule.heldByAnimation ? OverlayAnimation(overlay) : copy;
    // Set before the search result is used, so the counter is reset for a found copy, a new copy
    // and a piece without an overlay renderer alike. The pie rows raise this counter on a redraw,
    // and drawing the overlay again puts it back to its start.
    if (rule.setCounter >= 0) d.data = rule.setCounter;
    if (held) {
      if (rule.showAgain) {
        // The copy cannot be null here: held is either the copy itself or an object found through
        // it. Both are switched on, because an active child inside an inactive parent would stay
        // invisible.
        copy->SetActive(true);
        held->SetActive(true);
      }
      return;
    }
    MakeOverlay(tile, this->*rule.from);
  }
  // The cage depends on the modifier and not on the kind, so fruit, which has no overlay rule,
  // comes straight to this test.
  if (d.tileModifierType == TileData::TileModifierType::ice_cage) {
    tile->SetEnhanceRender(iceCageSprite, true);
    // Brings the renderer to full opacity almost at once, so a fade left from earlier use does not
    // hide the cage.
    if (auto* r = tile->enhanceRender.Get()) BoardTween::FadeTo(r, 1.f, 0.01f);
  }
}

// True means the board should not be played as it stands: it holds a ready match, or it offers no
// move. False also covers the cases where nothing can be checked, so a caller that re-rolls until
// it gets false does not loop forever on a missing controller or missing rules.
bool TileSpawner::CheckInitialMatch() {
  MapController* mc = mapController.Get();
  if (!mc) {
    nw::Log::Error("TileSpawner::CheckInitialMatch: no turn controller");
    return false;
  }
  IMapConditionChecker* match3 = mc->mapConditionChecker.get();
  IMapConditionChecker* match2x2 = mc->mapConditionCheckerMatch2x2.get();
  // One rule is enough to go on; each is tested for null again inside the loop.
  if (!match3 && !match2x2) {
    nw::Log::Error("TileSpawner::CheckInitialMatch: no move rules; the board is taken as it is");
    return false;
  }
  for (const Ref<Grid>& ref : mc->gridList) {
    Grid* g = ref.Get();
    if (!g) continue;
    // The first cell with a match settles the answer, so the costlier search for a possible move
    // runs only on a board without one.
    if ((match3 && match3->CheckHitInGrid(g)) || (match2x2 && match2x2->CheckHitInGrid(g))) return true;
  }
  return !mc->AnyMove();
}
