/*
 * Turns a popsicle record of a level into a Popsicle that stands on the board. The data word picks
 * a row of a fixed shape table; that row sets up the sprite child, while the numbers in the same
 * word give the rectangle of cells to cover. CreateNewPopsicle drives the rest: it makes the
 * object, applies the shape, then fills gridList, the list that decides later whether the popsicle
 * is free. That order matters, because SetProperties empties the list.
 */
#include "modes/popsicle_controller_create.h"

#include <charconv>

#include "board/contance.h"
#include "board/grid.h"
#include "board/level_fault.h"
#include "level/level_records.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "turn/map_controller.h"

namespace popsicle_build {

namespace {

using PT = Popsicle::PopsicleType;

// Empty pieces are kept and there is at least one part: "set_" gives "set" and "", a word without
// the separator comes back whole. The parts are views into s, so the string behind s must outlive
// them.
std::vector<std::string_view> Split(std::string_view s, char at) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t i = s.find(at, start);
    parts.push_back(s.substr(start, i == std::string_view::npos ? std::string_view::npos : i - start));
    if (i == std::string_view::npos) break;
    start = i + 1;
  }
  return parts;
}

// A signed decimal integer with blanks around it.
bool ParseWhole(std::string_view s, int& out) {
  // from_chars accepts neither blanks nor a leading plus, so both are removed first. "2a" fails
  // because text is left over, and a number too large for int fails through ec; in both cases out
  // keeps its old value.
  const std::string t = TrimLevelWord(s);
  const char* b = t.data();
  const char* e = t.data() + t.size();
  if (b != e && *b == '+') ++b;
  if (b == e) return false;
  int v = 0;
  auto [p, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || p != e) return false;
  out = v;
  return true;
}

}  // namespace

const std::vector<PopsicleShape>& Shapes() {
  // The offset moves the sprite's centre from the anchor cell to the middle of the rectangle:
  // (columns - 1) / 2 and (rows - 1) / 2, so 3x5 gets 1 and 2. The wide shapes 2x1 and 4x2 use the
  // upright rectangle's scale and turn it by 270 degrees.
  static const std::vector<PopsicleShape> kShapes = {
      {"set_1x1", PT::SET_1x1, 1, 1, SQUARE, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}},
      {"set_2x2", PT::SET_2x2, 2, 2, SQUARE, {2, 2, 1}, {0, 0, 0}, {0.5f, 0.5f, 0}},
      {"set_3x3", PT::SET_3x3, 3, 3, SQUARE, {3, 3, 1}, {0, 0, 0}, {1, 1, 0}},
      {"set_4x4", PT::SET_4x4, 4, 4, SQUARE, {4, 4, 1}, {0, 0, 0}, {1.5f, 1.5f, 0}},
      {"set_1x2", PT::SET_1x2, 1, 2, RECTANGLE, {1, 1, 1}, {0, 0, 0}, {0, 0.5f, 0}},
      {"set_2x1", PT::SET_2x1, 2, 1, RECTANGLE, {1, 1, 1}, {0, 0, 270}, {0.5f, 0, 0}},
      {"set_2x4", PT::SET_2x4, 2, 4, RECTANGLE, {2, 2, 1}, {0, 0, 0}, {0.5f, 1.5f, 0}},
      {"set_4x2", PT::SET_4x2, 4, 2, RECTANGLE, {2, 2, 1}, {0, 0, 270}, {1.5f, 0.5f, 0}},
      {"set_3x5", PT::SET_3x5, 3, 5, SQUARE, {3, 5, 1}, {0, 0, 0}, {1, 2, 0}},
  };
  return kShapes;
}

// The comparison is exact, so the caller trims the word first. The pointer leads into the static
// table and stays valid; null means that no row matches.
const PopsicleShape* FindShape(std::string_view word) {
  for (const PopsicleShape& s : Shapes())
    if (word == s.word) return &s;
  return nullptr;
}

const PopsicleShape* ShapeOf(Popsicle::PopsicleType type) {
  for (const PopsicleShape& s : Shapes())
    if (s.type == type) return &s;
  return nullptr;
}

// The order must follow PopsicleSpriteIndex, since the shape's sprite value is used directly as
// the index.
const std::vector<std::string>& DefaultSprites() {
  static const std::vector<std::string> kSprites = {"popsicle_square", "popsicle_rect"};
  return kSprites;
}

nw::GameObject* MakePopsicleTemplate(nw::GameObject* parent) {
  nw::GameObject* obj = nw::GameObject::Create("Popsicle", parent);
  // The template stays inactive; CreateNewPopsicle switches on the object it places.
  obj->SetActive(false);
  auto* popsicle = obj->AddComponent<Popsicle>();
  nw::GameObject* spriteObj = nw::GameObject::Create("Render", obj);
  auto* r = spriteObj->AddComponent<nw::SpriteRenderer>();
  r->sortingLayerName = "Grid";
  r->sortingOrder = 1;  // over the cell, under its ice layer and the pieces
  popsicle->render = r;
  return obj;
}

// "set_2x4" splits into "set" and "2x4", then into 2 and 4. Width is stored before the second
// number is read, so "set_3xq" leaves 3 by 1.
void GetPopsicleSize(std::string_view data, int& width, int& height) {
  width = 1;
  height = 1;
  if (data.empty()) return;
  const std::string word = TrimLevelWord(data);
  const auto parts = Split(word, '_');
  if (parts.size() < 2) return;
  const auto pieces = Split(parts[1], 'x');
  if (pieces.size() < 2) return;
  int value = 0;
  if (!ParseWhole(pieces[0], value)) {
    nw::Log::Debugf("GetPopsicleSize: \"{}\" of \"{}\" is not a number", pieces[0], word);
    return;
  }
  width = value;
  if (!ParseWhole(pieces[1], value)) {
    nw::Log::Debugf("GetPopsicleSize: \"{}\" of \"{}\" is not a number", pieces[1], word);
    return;
  }
  height = value;
}

void SetProperties(Popsicle& popsicle, Popsicle::PopsicleType type, const std::string& sprite) {
  popsicle.SetPopsicleType(type);
  popsicle.SetRender(sprite, true);
  if (const PopsicleShape* shape = ShapeOf(type)) {
    popsicle.SetScale(shape->scale);
    popsicle.SetRotation(shape->rotation);
    popsicle.SetPosition(shape->position);
  }
  popsicle.gridList.clear();
}

Popsicle* CreateNewPopsicle(PopsicleController& controller, const P_Popsicle& pPopsicle,
                            const std::vector<std::string>& popsicleSprites) {
  const std::string& type = WordText(pPopsicle.type_Popsicle);
  const std::string& data = WordText(pPopsicle.data_Popsicle);
  if (type.empty() || data.empty()) return nullptr;

  // Without a template the popsicle is made as the default template would make it.
  nw::GameObject* templ = controller.popsicleTemplate.Get();
  nw::GameObject* obj = templ ? nw::GameObject::Instantiate(templ, controller.gameObject())
                              : MakePopsicleTemplate(controller.gameObject());
  if (!obj) return nullptr;
  // Clears whatever position and rotation came with the template's copy, then activates it, as the
  // default template is inactive.
  obj->SetPosition(nw::Vec3::zero());
  obj->SetLocalRotation(0.f);
  obj->SetActive(true);
  Popsicle* popsicle = obj->GetComponent<Popsicle>();
  if (!popsicle) {
    nw::Log::Debug("CreateNewPopsicle: the popsicle template has no popsicle");
    nw::GameObject::Destroy(obj);
    return nullptr;
  }

  // The shape: only the part after the first "_" counts.
  const std::string word = TrimLevelWord(data);
  const auto parts = Split(word, '_');
  // The prefix is replaced, so "ice_2x4" also finds "set_2x4". A word without "_" becomes "set_",
  // which is no row of the table.
  const std::string key = "set_" + std::string(parts.size() >= 2 ? parts[1] : std::string_view());
  const PopsicleShape* shape = FindShape(key);
  if (!shape) {
    LogLevelFault("popsicle", pPopsicle.col_Popsicle, pPopsicle.row_Popsicle,
                  fmt::format("has \"{}\", no popsicle shape; no popsicle", word));
    nw::GameObject::Destroy(obj);
    return nullptr;
  }
  // A sprite list shorter than the index gives an empty name instead of a read past its end.
  const size_t spriteIndex = static_cast<size_t>(shape->sprite);
  SetProperties(*popsicle, shape->type,
                spriteIndex < popsicleSprites.size() ? popsicleSprites[spriteIndex] : std::string());

  int width = 1, height = 1;
  GetPopsicleSize(data, width, height);

  // Without a board the popsicle is still returned, but its cell list stays empty, so IsFree stays
  // false for it.
  MapController* mc = controller.mapController.Get();
  if (!mc) {
    nw::Log::Error("CreateNewPopsicle: no turn controller; the popsicle covers no cell");
    return popsicle;
  }
  // The record's cell is the top-left one; rows are counted from the bottom.
  const int col = pPopsicle.col_Popsicle;
  const int top = pPopsicle.row_Popsicle;
  // A record at row 5 with height 4 covers rows 2 to 5, and its anchor is in row 2.
  const int bottom = top - height + 1;
  auto cellAt = [&](int c, int r) -> Grid* {
    if (c < 0 || r < 0 || c >= Contance::width || r >= Contance::height) {
      LogLevelFault("popsicle cell", c, r,
                    fmt::format("is off the {}x{} board; skipped", Contance::width, Contance::height));
      return nullptr;
    }
    // Cells lie row by row: on a board 9 wide, column 3 of row 2 is index 21. The column has to be
    // checked first, because column 9 would otherwise land on the first cell of the next row.
    const size_t i = static_cast<size_t>(c + r * Contance::width);
    return i < mc->gridList.size() ? mc->gridList[i].Get() : nullptr;
  };
  // Only the bottom-left cell holds the popsicle itself. When that cell is missing the sprite is
  // hidden, yet the loop below still adds the covered cells that do exist.
  if (Grid* anchor = cellAt(col, bottom)) {
    anchor->SetPopsicle(popsicle);
  } else if (nw::SpriteRenderer* r = popsicle->render.Get()) {
    r->SetEnabled(false);  // not on the board: nothing to show
  }
  for (int i = 0; i < width; ++i)
    for (int r = bottom; r <= top; ++r)
      if (Grid* g = cellAt(col + i, r)) popsicle->AddGridToList(g);
  if (popsicle->gridList.empty())
    LogLevelFault("popsicle", col, top, "covers no cell of the board; it can never be freed");
  return popsicle;
}

}  // namespace popsicle_build
