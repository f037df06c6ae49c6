/*
 * Copies the level state from the statics into one JSON object whose keys keep a fixed order.
 * Plain values are assigned directly, and the others go through the `Of` overload for their type;
 * the list template calls `Of` on each entry, so lists inside records are written the same way.
 * Absent words and lists become null, which keeps them apart from empty ones. The result shows
 * whatever the statics hold at the time of the call.
 */
#include "level_state_json.h"

#include <fmt/format.h>

#include <string>

#include "board/contance.h"

namespace level_tool {
namespace {

using Json = nlohmann::ordered_json;

// An unset word gives null and a set but empty one gives "", so the two stay distinct in the
// output.
Json Of(const Word& word) {
  return word ? Json(*word) : Json(nullptr);
}

// A float as the shortest decimal that reads back as it (0.3, not 0.30000001192092896).
Json Of(float value) {
  // The detour through text matters: widening the float directly would keep its binary error,
  // while parsing "0.3" gives the double that prints as 0.3 again.
  return std::stod(fmt::format("{}", value));
}

// The Ref overloads follow their handle without a test, so an entry must point to a record. In
// this and the other record overloads, a braced list of pairs that each start with a string
// becomes a JSON object.
Json Of(const P_SpawnTableRef& r) {
  return {{"type_SpawnTable", Of(r->type_SpawnTable)},
          {"value_SpawnTable", Of(r->value_SpawnTable)},
          {"data", r->data},
          {"color", Of(r->color)}};
}

Json Of(const P_ForcedSpawnQueueRef& r) {
  return {{"type_ForcedSpawnQueue", Of(r->type_ForcedSpawnQueue)},
          {"value_ForcedSpawnQueue", Of(r->value_ForcedSpawnQueue)}};
}

Json Of(const P_Color& r) {
  return {{"color", Of(r.color)}, {"value", Of(r.value)}};
}

Json Of(const P_Object& r) {
  return {{"type_Object", Of(r.type_Object)}, {"color_Object", Of(r.color_Object)},
          {"data_Object", r.data_Object},     {"modifierType_Object", Of(r.modifierType_Object)},
          {"row_Object", r.row_Object},       {"col_Object", r.col_Object}};
}

Json Of(const P_Goal_Object& r) {
  return {{"value_Goal_Object", r.value_Goal_Object},
          {"type_Goal_Object", Of(r.type_Goal_Object)},
          {"object_type_Goal_Object", Of(r.object_type_Goal_Object)},
          {"color_Goal_Object", Of(r.color_Goal_Object)}};
}

Json Of(const P_Conveyor_Belt& r) {
  return {{"type_Conveyor_Belt", Of(r.type_Conveyor_Belt)},
          {"to_column", r.to_column},
          {"from_column", r.from_column},
          {"to_row", r.to_row},
          {"from_row", r.from_row}};
}

Json Of(const P_Conveyor& r) {
  return {{"row_Conveyor", r.row_Conveyor},
          {"column_Conveyor", r.column_Conveyor},
          {"data_Conveyor", Of(r.data_Conveyor)},
          {"type_Conveyor", Of(r.type_Conveyor)}};
}

Json Of(const P_Popsicle& r) {
  return {{"col_Popsicle", r.col_Popsicle},
          {"row_Popsicle", r.row_Popsicle},
          {"data_Popsicle", Of(r.data_Popsicle)},
          {"type_Popsicle", Of(r.type_Popsicle)}};
}

Json Of(const P_Color_Changer& r) {
  return {{"row", r.row}, {"column", r.column}, {"type", Of(r.type)}, {"color", Of(r.color)}};
}

Json Of(const P_Portal& r) {
  // The key is spelled "colum" like its field, while other records use "column"; whoever reads the
  // output has to use this spelling.
  return {{"row", r.row}, {"colum", r.colum}, {"data", r.data}, {"type", Of(r.type)}};
}

Json Of(const Index& r) {
  return {{"row", r.row}, {"col", r.col}};
}

// Declared ahead because the next overload writes lists, while the definition has to come after
// that overload to find it for its entries. Put the overload for a new kind of list entry above
// the definition too.
template <class T>
Json Of(const LevelList<T>& list);

Json Of(const P_Object_18Ref& r) {
  return {{"row", r->row},
          {"column", r->column},
          {"type", Of(r->type)},
          {"listForcedSpawn", Of(r->listForcedSpawn)},
          {"listSpawnTable", Of(r->listSpawnTable)},
          {"listColor", Of(r->listColor)}};
}

template <class T>
Json Of(const LevelList<T>& list) {
  if (!list) return nullptr;
  // Starts as an explicit array because a default Json is null: without this, an empty list would
  // come out as null, just like an absent one.
  Json out = Json::array();
  for (const auto& entry : *list) out.push_back(Of(entry));
  return out;
}

Json Of(const P_BossScripts& r) {
  return {{"quantity_B", r.quantity_B}, {"data_B", r.data_B},     {"object_type_B", Of(r.object_type_B)},
          {"delay_B", r.delay_B},       {"type_B", Of(r.type_B)}, {"spawn_time_B", r.spawn_time_B},
          {"color_B", Of(r.color_B)}};
}

}  // namespace

nlohmann::ordered_json LevelStateJson() {
  // Keys come out in the order they are assigned, so moving a line below changes the text of the
  // output even when the values are equal.
  Json state;
  state["width"] = Contance::width;
  state["height"] = Contance::height;
  state["TITLE"] = Contance::TITLE;
  state["SCORES"] = Contance::SCORES ? Json(*Contance::SCORES) : Json(nullptr);
  state["SCORE"] = Contance::SCORE;
  state["LIMIT"] = Contance::LIMIT;
  state["MODE"] = Contance::MODE;
  state["EPISODE"] = Contance::EPISODE;
  state["CRACK"] = Contance::CRACK;
  state["popsiclesToCollect"] = Contance::popsiclesToCollect;
  state["bossMaxHealth"] = Of(Contance::bossMaxHealth);
  state["bossScripts"] = Of(Contance::bossScripts);
  state["BOSS_DROP_BLOCK"] = Contance::BOSS_DROP_BLOCK;
  state["LIST_SPAWNTABLE"] = Of(Contance::LIST_SPAWNTABLE);
  state["LIST_FORCEDSPAWNQUEUE"] = Of(Contance::LIST_FORCEDSPAWNQUEUE);
  state["LIST_OBJECT"] = Of(Contance::LIST_OBJECT);
  state["LIST_GOAL_OBJECT"] = Of(Contance::LIST_GOAL_OBJECT);
  state["LIST_CONVEYOR_BELT"] = Of(Contance::LIST_CONVEYOR_BELT);
  state["LIST_OBJECT_CONVEYOR"] = Of(Contance::LIST_OBJECT_CONVEYOR);
  state["LIST_POPSICLE"] = Of(Contance::LIST_POPSICLE);
  state["LIST_OBJECT_ICE"] = Of(Contance::LIST_OBJECT_ICE);
  state["LIST_OBJECT_CRACKER"] = Of(Contance::LIST_OBJECT_CRACKER);
  state["LIST_OBJECT_COLOR_CHANGER"] = Of(Contance::LIST_OBJECT_COLOR_CHANGER);
  state["LIST_OBJECT_HONEY"] = Of(Contance::LIST_OBJECT_HONEY);
  state["LIST_INDEX_BLOCKER"] = Of(Contance::LIST_INDEX_BLOCKER);
  state["LIST_COLOR"] = Of(Contance::LIST_COLOR);
  // Each of these records holds three lists of its own, so this one call writes nested arrays for
  // forced spawns, spawn tables and colours.
  state["LIST_OBJECT_18"] = Of(Contance::LIST_OBJECT_18);
  state["LIST_PORTAL_INFO_18"] = Of(Contance::LIST_PORTAL_INFO_18);
  return state;
}

}  // namespace level_tool
