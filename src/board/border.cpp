/*
 * Builds the frame around the board from copies of one template. BorderPainter asks each cell
 * which neighbours it has, picks the piece types from the answers, and for each type copies the
 * template, hands the copy to the cell and lets Border::SetProperties dress and place it. The
 * cells must already be linked, since the neighbour answers decide everything. The numeric value
 * of BorderType ties the parts together: it is also the index into the sprite list.
 */
#include "board/border.h"

#include <exception>

#include "board/grid.h"
#include "board/grid_data.h"
#include "services/zel_debug.h"

// The default copy constructor takes over the template's handle as it is. Without this remap,
// SetRender on a copy would reach the template's renderer and leave the copy's own picture
// unchanged.
void Border::OnCloned(const nw::CloneMap& map) {
  render = map.Remap(render);
}

// The switch only picks a row of settings; nothing on the scene object changes until a row is
// known. A new BorderType needs a case here, a sprite name at its index and a rule in
// CreateBorder.
void Border::SetProperties(BorderData::BorderType type, const std::string& sprite) {
  using T = BorderData::BorderType;
  borderType = type;
  // The art's own size in cell units: a corner is 0.578 square, an edge 0.6 long and 0.16 thick
  // before its stretch along the edge. The renderer draws a sprite at this size times the scale.
  constexpr nw::Vec2 kCornerSize{0.578f, 0.578f};
  // Top and bottom edges are stretched by 1.73 in x, so they draw 0.6 * 1.73 = 1.038 long and stay
  // 0.16 thick, a little longer than the cell. The upright edges swap the two axes.
  constexpr nw::Vec2 kEdgeXSize{0.6f, 0.16f};
  constexpr nw::Vec2 kEdgeYSize{0.16f, 0.6f};
  struct Placement {
    int layer;
    nw::Vec3 position;
    nw::Vec3 scale;
    nw::Vec2 size;
  };
  Placement p{};
  switch (type) {
    case T::BORDER_CORNER_TOP_LEFT:
      p = {BorderData::CORNER_LAYER, BorderData::BORDER_CORNER_TOP_LEFT_POSITION,
           BorderData::BORDER_CORNER_SCALE, kCornerSize};
      break;
    case T::BORDER_CORNER_TOP_RIGHT:
      p = {BorderData::CORNER_LAYER, BorderData::BORDER_CORNER_TOP_RIGHT_POSITION,
           BorderData::BORDER_CORNER_SCALE, kCornerSize};
      break;
    case T::BORDER_CORNER_BOTTOM_RIGHT:
      p = {BorderData::CORNER_LAYER, BorderData::BORDER_CORNER_BOTTOM_RIGHT_POSITION,
           BorderData::BORDER_CORNER_SCALE, kCornerSize};
      break;
    case T::BORDER_CORNER_BOTTOM_LEFT:
      p = {BorderData::CORNER_LAYER, BorderData::BORDER_CORNER_BOTTOM_LEFT_POSITION,
           BorderData::BORDER_CORNER_SCALE, kCornerSize};
      break;
    case T::INNER_CORNER_TOP_LEFT:
      p = {BorderData::CORNER_LAYER, BorderData::INNER_CORNER_TOP_LEFT_POSITION,
           BorderData::INNER_CORNER_SCALE, kCornerSize};
      break;
    case T::INNER_CORNER_TOP_RIGHT:
      p = {BorderData::CORNER_LAYER, BorderData::INNER_CORNER_TOP_RIGHT_POSITION,
           BorderData::INNER_CORNER_SCALE, kCornerSize};
      break;
    case T::INNER_CORNER_BOTTOM_RIGHT:
      p = {BorderData::CORNER_LAYER, BorderData::INNER_CORNER_BOTTOM_RIGHT_POSITION,
           BorderData::INNER_CORNER_SCALE, kCornerSize};
      break;
    case T::INNER_CORNER_BOTTOM_LEFT:
      p = {BorderData::CORNER_LAYER, BorderData::INNER_CORNER_BOTTOM_LEFT_POSITION,
           BorderData::INNER_CORNER_SCALE, kCornerSize};
      break;
    case T::BORDER_TOP:
      p = {BorderData::BORDER_LINE_LAYER, BorderData::BORDER_TOP_POSITION, BorderData::BORDER_LINE_X_SCALE,
           kEdgeXSize};
      break;
    case T::BORDER_BOTTOM:
      p = {BorderData::BORDER_LINE_LAYER, BorderData::BORDER_BOTTOM_POSITION, BorderData::BORDER_LINE_X_SCALE,
           kEdgeXSize};
      break;
    case T::BORDER_RIGHT:
      p = {BorderData::BORDER_LINE_LAYER, BorderData::BORDER_RIGHT_POSITION, BorderData::BORDER_LINE_Y_SCALE,
           kEdgeYSize};
      break;
    case T::BORDER_LEFT:
      p = {BorderData::BORDER_LINE_LAYER, BorderData::BORDER_LEFT_POSITION, BorderData::BORDER_LINE_Y_SCALE,
           kEdgeYSize};
      break;
    default:
      return;
  }
  SetRender(sprite, true, p.layer);
  // SetRender leaves the size alone, so it is set here. A piece without a renderer skips both
  // steps but still gets its position and scale.
  if (nw::SpriteRenderer* r = render.Get()) r->size = p.size;
  SetLocalPosition(p.position);
  SetLocalScale(p.scale);
}

// All four values go to the renderer and none is kept in the Border, so without a renderer the
// call has no effect.
void Border::SetRender(const std::string& sprite, bool enable, int layer) {
  nw::SpriteRenderer* r = render.Get();
  if (!r) return;
  r->SetEnabled(enable);
  r->sprite = sprite;
  r->sortingOrder = layer;
  r->sortingLayerName = BorderData::SORTING_LAYER;
}

// The field is written even when the component has no object yet; only the scene object's own
// position is skipped then. SetLocalScale works the same way.
void Border::SetLocalPosition(nw::Vec3 position) {
  localPosition = position;
  if (gameObject()) gameObject()->SetLocalPosition(position);
}

void Border::SetLocalScale(nw::Vec3 scale) {
  localScale = scale;
  if (gameObject()) gameObject()->SetLocalScale(scale);
}

// ---- BorderPainter ----

std::vector<std::string> BorderPainter::DefaultSprites() {
  // The order must follow the BorderType values, because AddBorder indexes by them: "border_top"
  // stands at index 8, the value of BORDER_TOP.
  return {"border_corner_top_left",
          "border_corner_top_right",
          "border_corner_bottom_right",
          "border_corner_bottom_left",
          "inner_corner_top_left",
          "inner_corner_top_right",
          "inner_corner_bottom_right",
          "inner_corner_bottom_left",
          "border_top",
          "border_right",
          "border_bottom",
          "border_left"};
}

// Empty references are passed on as null and skipped by CreateBorder. Nothing here looks for
// pieces made earlier, so a second call with the same list makes them again.
void BorderPainter::CreateBorders(const std::vector<Ref<Grid>>& gridList) {
  for (const Ref<Grid>& g : gridList) CreateBorder(g.Get());
}

// Each step runs only if the one before gave an object, so a single test of border covers all
// three failures.
Border* BorderPainter::CreateNewBorder() {
  nw::GameObject* templ = borderPrefab.Get();
  nw::GameObject* copy = templ ? nw::GameObject::Instantiate(templ) : nullptr;
  Border* border = copy ? copy->GetComponent<Border>() : nullptr;
  if (!border) {
    // A copy that carries no Border would otherwise stay in the scene with nobody holding it.
    if (copy) nw::GameObject::Destroy(copy);
    ZelDebug::LogError(!templ  ? "BorderPainter: the frame template is missing"
                       : !copy ? "BorderPainter: the frame template could not be copied"
                               : "BorderPainter: the frame template carries no Border");
    return nullptr;
  }
  // The copy is switched on explicitly, so the template itself may be kept inactive.
  copy->SetActive(true);
  // Clears the position and rotation taken over from the template; SetProperties later writes the
  // final local position but never a rotation.
  copy->SetPosition(nw::Vec3::zero());
  copy->SetLocalRotation(0.f);
  return border;
}

// If no piece can be made, the cell is left without this one and the caller goes on with the next
// type.
void BorderPainter::AddBorder(Grid* grid, BorderData::BorderType type) {
  Border* border = CreateNewBorder();
  if (!border) return;
  // The cell receives the piece before SetProperties runs, so the local position and scale written
  // there are the last ones set.
  grid->SetBorder(border);
  int index = static_cast<int>(type);
  // A sprite list that is too short gives a null pointer here, and the piece is then made and
  // placed with an empty sprite name.
  const std::string* sprite = index >= 0 && index < static_cast<int>(borderSprite.size())
                                  ? &borderSprite[static_cast<size_t>(index)]
                                  : nullptr;
  border->SetProperties(type, sprite ? *sprite : std::string());
}

// A hole gets inner corners only, a cell gets outer corners and edges. A cell with no neighbours
// takes 4 corners and 4 edges; one with only a right neighbour takes the two left corners and the
// top, bottom and left edges, 5 pieces.
void BorderPainter::CreateBorder(Grid* grid) {
  using T = BorderData::BorderType;
  using D = Grid::Direction;
  if (!grid) return;
  auto has = [grid](D d) { return grid->HasGridInDir(d); };
  // An inner corner needs both sides that meet there. A hole with cells left and top gets one
  // piece, one with cells only left and right gets none, and one enclosed on four sides gets four.
  if (grid->gridData.gridType == GridData::GridType::NULL_GRID) {
    if (has(D::LEFT) && has(D::TOP)) AddBorder(grid, T::INNER_CORNER_TOP_LEFT);
    if (has(D::RIGHT) && has(D::TOP)) AddBorder(grid, T::INNER_CORNER_TOP_RIGHT);
    if (has(D::RIGHT) && has(D::BOTTOM)) AddBorder(grid, T::INNER_CORNER_BOTTOM_RIGHT);
    if (has(D::LEFT) && has(D::BOTTOM)) AddBorder(grid, T::INNER_CORNER_BOTTOM_LEFT);
    return;
  }
  // An outer corner also needs the diagonal place to be free. With a neighbour only at the top
  // left, this corner is left out while the top and left edges are still drawn.
  if (!has(D::LEFT) && !has(D::TOP_LEFT) && !has(D::TOP)) AddBorder(grid, T::BORDER_CORNER_TOP_LEFT);
  if (!has(D::RIGHT) && !has(D::TOP_RIGHT) && !has(D::TOP)) AddBorder(grid, T::BORDER_CORNER_TOP_RIGHT);
  if (!has(D::RIGHT) && !has(D::BOTTOM_RIGHT) && !has(D::BOTTOM))
    AddBorder(grid, T::BORDER_CORNER_BOTTOM_RIGHT);
  if (!has(D::LEFT) && !has(D::BOTTOM_LEFT) && !has(D::BOTTOM)) AddBorder(grid, T::BORDER_CORNER_BOTTOM_LEFT);
  // Edges look at their own side alone, so diagonal neighbours have no influence on them.
  if (!has(D::TOP)) AddBorder(grid, T::BORDER_TOP);
  if (!has(D::RIGHT)) AddBorder(grid, T::BORDER_RIGHT);
  if (!has(D::BOTTOM)) AddBorder(grid, T::BORDER_BOTTOM);
  if (!has(D::LEFT)) AddBorder(grid, T::BORDER_LEFT);
}
