// The level reader over small level texts: one row per reading rule.
#include "level/read_json1.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "level/level_read_error.h"
#include "level/level_test_support.h"

namespace {

using std::nullopt;

// A row is one level text with the outcome it must have. The check also runs after a read that was
// expected to fail, because the values stored before the error are part of the rule.
struct ReadRow {
  // Also used as the test's name, so it has to be unique and made of letters, digits or
  // underscores, which is what googletest accepts.
  std::string name;
  // Optional, so that a row can hand over no text at all, which gives another error than the empty
  // text.
  std::optional<std::string> json;
  std::string error;  // empty: the read ends without error; else a part of its message
  // An ASSERT inside leaves the lambda and not the test around it. That is enough here, since the
  // check is the last step.
  std::function<void()> check;
};

// googletest finds this through the namespace of ReadRow. Without it a failing row would be
// printed as raw bytes instead of its name.
void PrintTo(const ReadRow& row, std::ostream* os) {
  *os << row.name;
}

// Returns a reference, so it cannot use ASSERT, which needs a void function. If the list is
// present but empty, at(0) throws and the test fails there.
const P_Object& OnlyObject() {
  EXPECT_EQ(EntryCount(Contance::LIST_OBJECT), 1);
  return Contance::LIST_OBJECT->at(0);
}

const std::vector<ReadRow> kRows = {
    // Sizes and plain values.
    {"OnlySizeGivesNewEmptyListsAndResetValues", R"({"width":9,"height":8})", "",
     [] {
       EXPECT_EQ(Contance::width, 9);
       EXPECT_EQ(Contance::height, 8);
       // A read that reaches its end makes these three lists anew, even when the level has nothing
       // for them. The lists checked further down are created just when the level gives their
       // part.
       ASSERT_TRUE(Contance::LIST_OBJECT.has_value());
       EXPECT_TRUE(Contance::LIST_OBJECT->empty());
       ASSERT_TRUE(Contance::LIST_GOAL_OBJECT.has_value());
       EXPECT_TRUE(Contance::LIST_GOAL_OBJECT->empty());
       ASSERT_TRUE(Contance::LIST_INDEX_BLOCKER.has_value());
       EXPECT_TRUE(Contance::LIST_INDEX_BLOCKER->empty());
       EXPECT_EQ(Contance::SCORES, (std::array<int, 3>{0, 0, 0}));
       EXPECT_EQ(Contance::LIMIT, 0);
       EXPECT_EQ(Contance::MODE, "");
       // Lists the level never gave stay as found: none on the first read of a run.
       EXPECT_FALSE(Contance::LIST_SPAWNTABLE.has_value());
       EXPECT_FALSE(Contance::LIST_COLOR.has_value());
       EXPECT_FALSE(Contance::LIST_OBJECT_ICE.has_value());
       EXPECT_FALSE(Contance::LIST_OBJECT_18.has_value());
       EXPECT_FALSE(Contance::LIST_PORTAL_INFO_18.has_value());
       EXPECT_FALSE(Contance::bossScripts.object_type_B.has_value());
     }},
    {"QuotedNumbersReadAsNumbers",
     R"({"width":"9","height":" 7","limit":[{"value":"25"}],"bossMaxHealth":"120",
         "colors":{"red":"0.25"}})",
     "",
     [] {
       // A number may come as text, with blanks around it: " 7" gives 7. The same holds for the
       // nested limit and for the fractional colour weight.
       EXPECT_EQ(Contance::width, 9);
       EXPECT_EQ(Contance::height, 7);
       EXPECT_EQ(Contance::LIMIT, 25);
       EXPECT_EQ(Contance::bossMaxHealth, 120.f);
       EXPECT_FLOAT_EQ(Contance::LIST_COLOR->at(0).value, 0.25f);
     }},
    {"DecimalsAreNoWholeNumbers",
     R"({"width":8.5,"bossMaxHealth":99.5,"limit":[{"value":2.5}],"scores":[1e3,"1,5",7]})", "",
     [] {
       // A value with a fraction or an exponent becomes 0 and is not rounded, even where it is
       // whole in effect: 1e3 reads as 0, not 1000. This covers bossMaxHealth too, although the
       // field is a float. A refused score keeps its place, so 7 stays third.
       EXPECT_EQ(Contance::width, 0);
       EXPECT_EQ(Contance::bossMaxHealth, 0.f);
       EXPECT_EQ(Contance::LIMIT, 0);
       EXPECT_EQ(Contance::SCORES, (std::array<int, 3>{0, 0, 7}));
     }},
    {"NumbersTooLargeForADoubleReadAsZero",
     R"({"width":1e400,"height":7,"editor":{"zoom":-1e999},"limit":[{"value":25}],"bossMaxHealth":2e308})",
     "",
     [] {
       // A double ends near 1.8e308, so 1e400 and 2e308 do not fit. Such a number costs its own
       // field and does not end the read: height and limit are still taken.
       EXPECT_EQ(Contance::width, 0);
       EXPECT_EQ(Contance::height, 7);
       EXPECT_EQ(Contance::LIMIT, 25);
       EXPECT_EQ(Contance::bossMaxHealth, 0.f);
     }},
    {"TitleModeEpisodeAsText", R"({"title":"Level 3","mode":" popsicle","episode":"4"})", "",
     [] {
       EXPECT_EQ(Contance::TITLE, "Level 3");
       // The trimming is left to SetGameMode, which accepts the word with blanks around it.
       EXPECT_EQ(Contance::MODE, " popsicle");  // kept untrimmed
       EXPECT_EQ(Contance::EPISODE, 4);
     }},

    // Empty texts are dropped: a field set only when its key is present stays none.
    {"ObjectCellWithOnlyType", R"({"objects":{"1_2":{"type":"bee"}}})", "",
     [] {
       // The key is column, underscore, row, so "1_2" is column 1, row 2. Absent texts stay none,
       // while the absent number is 0.
       const P_Object& o = OnlyObject();
       EXPECT_EQ(o.type_Object, "bee");
       EXPECT_EQ(o.color_Object, nullopt);
       EXPECT_EQ(o.modifierType_Object, nullopt);
       EXPECT_EQ(o.data_Object, 0);
       EXPECT_EQ(o.col_Object, 1);
       EXPECT_EQ(o.row_Object, 2);
     }},
    {"ObjectCellWithEmptyColorHasColorNone",
     R"({"objects":{"0_0":{"type":"match_object","color":"","modifierType":"ice_cage","data":3,
         "extra":"x"}}})",
     "",
     [] {
       // An empty colour is treated as if the key were absent, so it gives none and not the empty
       // text. The unknown key "extra" is passed over.
       const P_Object& o = OnlyObject();
       EXPECT_EQ(o.color_Object, nullopt);
       EXPECT_EQ(o.modifierType_Object, "ice_cage");
       EXPECT_EQ(o.data_Object, 3);
     }},
    {"ObjectCellGivenAsPlainValueGivesEmptyRecord", R"({"objects":{"4_1":"bee","5_1":[1]}})", "",
     [] {
       // A plain value or an array in place of a cell object still makes a record holding the
       // position alone. Objects are lenient here; a plain cell in layer "11" ends the read.
       ASSERT_EQ(EntryCount(Contance::LIST_OBJECT), 2);
       EXPECT_EQ(Contance::LIST_OBJECT->at(0).type_Object, nullopt);
       EXPECT_EQ(Contance::LIST_OBJECT->at(0).col_Object, 4);
     }},
    {"IceCellWithoutTypeReadsEmptyText", R"({"layers":{"8":{"2_3":{"data":2}}}})", "",
     [] {
       // In this layer an absent type or colour gives the empty text, where a cell of "objects"
       // gives none. Code that handles both kinds of record has to accept either. modifierType is
       // none in both.
       ASSERT_EQ(EntryCount(Contance::LIST_OBJECT_ICE), 1);
       const P_Object& ice = Contance::LIST_OBJECT_ICE->at(0);
       EXPECT_EQ(ice.type_Object, "");
       EXPECT_EQ(ice.color_Object, "");
       EXPECT_EQ(ice.modifierType_Object, nullopt);
       EXPECT_EQ(ice.data_Object, 2);
     }},
    {"SpawnTableEntryWithoutDataAndColor",
     R"({"spawn_table":[{"type":"bee","percent":0.25},
                        {"type":"rainbow","percent":"0.5","color":"red","data":2},
                        {"type":"magnet","color":""}]})",
     "",
     [] {
       // Three ways to give an entry: without colour and data, with a quoted percent, and with an
       // empty colour. The empty colour counts as none, and an absent percent reads as 0.
       ASSERT_EQ(EntryCount(Contance::LIST_SPAWNTABLE), 3);
       const P_SpawnTable& a = *Contance::LIST_SPAWNTABLE->at(0);
       EXPECT_EQ(a.Type_SpawnTable(), "bee");
       EXPECT_FLOAT_EQ(a.Value_SpawnTable(), 0.25f);
       EXPECT_EQ(a.Data(), 0);
       EXPECT_EQ(a.Color(), nullopt);
       const P_SpawnTable& b = *Contance::LIST_SPAWNTABLE->at(1);
       EXPECT_EQ(b.Color(), "red");
       EXPECT_EQ(b.Data(), 2);
       EXPECT_FLOAT_EQ(b.Value_SpawnTable(), 0.5f);
       EXPECT_EQ(Contance::LIST_SPAWNTABLE->at(2)->Color(), nullopt);
       EXPECT_EQ(Contance::LIST_SPAWNTABLE->at(2)->Value_SpawnTable(), 0.f);
     }},
    {"ForcedQueueReadsEmptyTextsWhenAbsent",
     R"({"forced_spawn_queue":[{"type":"row_breaker","color":"blue"},{}]})", "",
     [] {
       // An empty object still takes a place in the queue, with empty texts instead of none.
       // Value_ForcedSpawnQueue returns what the level calls color.
       ASSERT_EQ(EntryCount(Contance::LIST_FORCEDSPAWNQUEUE), 2);
       EXPECT_EQ(Contance::LIST_FORCEDSPAWNQUEUE->at(0)->Type_ForcedSpawnQueue(), "row_breaker");
       EXPECT_EQ(Contance::LIST_FORCEDSPAWNQUEUE->at(0)->Value_ForcedSpawnQueue(), "blue");
       EXPECT_EQ(Contance::LIST_FORCEDSPAWNQUEUE->at(1)->Type_ForcedSpawnQueue(), "");
     }},
    {"GoalsSetOnlyGivenFields",
     R"({"goals":[{"object_type":"match_object","color":"red","value":"12"},{"value":3},"x"]})", "",
     [] {
       // Absent texts stay none and an absent value is 0. The plain "x" is not refused but becomes
       // a third goal with nothing set, so the list keeps the length of the array.
       ASSERT_EQ(EntryCount(Contance::LIST_GOAL_OBJECT), 3);
       const P_Goal_Object& a = Contance::LIST_GOAL_OBJECT->at(0);
       EXPECT_EQ(a.value_Goal_Object, 12);
       EXPECT_EQ(a.object_type_Goal_Object, "match_object");
       EXPECT_EQ(a.color_Goal_Object, "red");
       EXPECT_EQ(a.type_Goal_Object, nullopt);
       EXPECT_EQ(Contance::LIST_GOAL_OBJECT->at(1).color_Goal_Object, nullopt);
       EXPECT_EQ(Contance::LIST_GOAL_OBJECT->at(2).value_Goal_Object, 0);
     }},

    // Repeated keys keep the last value at the first place.
    {"RepeatedCellKeyGivesOneRecord",
     R"({"objects":{"3_5":{"type":"bee"},"1_1":{"type":"cow"},"3_5":{"type":"muffin","data":2}},
         "layers":{"8":{"0_0":{"data":1},"0_0":{"data":3}}}})",
     "",
     [] {
       // "3_5" comes first and again last. Its record stays at place 0 but has the later content,
       // so muffin with data 2 stands before cow, and bee is gone. The ice layer follows the same
       // rule.
       ASSERT_EQ(EntryCount(Contance::LIST_OBJECT), 2);
       EXPECT_EQ(Contance::LIST_OBJECT->at(0).type_Object, "muffin");
       EXPECT_EQ(Contance::LIST_OBJECT->at(0).data_Object, 2);
       EXPECT_EQ(Contance::LIST_OBJECT->at(1).type_Object, "cow");
       ASSERT_EQ(EntryCount(Contance::LIST_OBJECT_ICE), 1);
       EXPECT_EQ(Contance::LIST_OBJECT_ICE->at(0).data_Object, 3);
     }},
    {"RepeatedColorKeepsLastWeight", R"({"colors":{"red":0.5,"blue":0.5,"red":0.1}})", "",
     [] {
       ASSERT_EQ(EntryCount(Contance::LIST_COLOR), 2);
       EXPECT_EQ(Contance::LIST_COLOR->at(0).color, "red");
       EXPECT_FLOAT_EQ(Contance::LIST_COLOR->at(0).value, 0.1f);
       EXPECT_EQ(Contance::LIST_COLOR->at(1).color, "blue");
     }},

    // Scores: three places.
    {"TwoScoresLeaveTheThirdAtZero", R"({"scores":[100,200]})", "",
     [] {
       EXPECT_EQ(Contance::SCORES, (std::array<int, 3>{100, 200, 0}));
     }},
    {"FourScoresEndTheRead", R"({"scores":[1,2,3,4],"colors":{"red":1},"limit":[{"value":9}]})", "scores",
     [] {
       // The first three scores are stored before the fourth ends the read. Colours and limit come
       // after the scores, so they keep none and 0 although the text gives both.
       EXPECT_EQ(Contance::SCORES, (std::array<int, 3>{1, 2, 3}));
       EXPECT_FALSE(Contance::LIST_COLOR.has_value());
       EXPECT_EQ(Contance::LIMIT, 0);
     }},

    // The boss record: each entry replaces the whole record.
    {"LastBossScriptWins",
     R"({"bossScripts":[{"quantity":3,"data":2,"object_type":"sugar","delay":1,"type":"a",
                         "spawn_time":4,"color":"red"},
                        {"quantity":1,"object_type":"ice_cage","spawn_time":6}]})",
     "",
     [] {
       // The second entry does not merge with the first: data 2, delay 1, type "a" and colour red
       // are gone. An absent text becomes the empty text here, whereas a reset record with no
       // entry at all holds none.
       const P_BossScripts& b = Contance::bossScripts;
       EXPECT_EQ(b.quantity_B, 1);
       EXPECT_EQ(b.data_B, 0);
       EXPECT_EQ(b.object_type_B, "ice_cage");
       EXPECT_EQ(b.delay_B, 0);
       EXPECT_EQ(b.type_B, "");  // read directly: empty text, not none
       EXPECT_EQ(b.spawn_time_B, 6);
       EXPECT_EQ(b.color_B, "");
     }},

    // Cell keys.
    {"CellKeysColumnThenRow", R"({"layers":{"16":{"3_5":0,"3_5_9":0," 2 _+1":0,"-1_4_x":0}}})", "",
     [] {
       // Index takes the row first, so "3_5" becomes Index(5, 3). Parts after the second are
       // ignored, blanks and a plus sign are accepted, and a negative column is kept without a
       // range check. "3_5" and "3_5_9" are different keys, so the same cell is listed twice.
       const std::vector<Index> expected = {Index(5, 3), Index(5, 3), Index(1, 2), Index(4, -1)};
       EXPECT_EQ(*Contance::LIST_INDEX_BLOCKER, expected);
     }},
    {"CellKeyWithoutUnderscoreEndsTheRead",
     R"({"objects":{"1_1":{"type":"bee"},"35":{"type":"cow"},"2_2":{}}})",
     "objects: cell key \"35\" has no underscore",
     [] {
       // Cells are stored one at a time, so "1_1" is kept, the key "35" ends the read, and "2_2"
       // is not reached.
       ASSERT_EQ(EntryCount(Contance::LIST_OBJECT), 1);
       EXPECT_EQ(Contance::LIST_OBJECT->at(0).type_Object, "bee");
     }},
    {"CellKeyWithLetterColumnEndsTheRead", R"({"layers":{"12":{"a_5":{}}}})", "a_5",
     [] { EXPECT_EQ(EntryCount(Contance::LIST_OBJECT_HONEY), 0); }},
    {"CellKeyWithEmptyRowEndsTheRead", R"({"layers":{"2":{"3_":{}}}})", "layers \"2\"",
     [] { EXPECT_TRUE(Contance::LIST_OBJECT_CONVEYOR.has_value()); }},

    // Layers "10" and "4".
    {"CrackerDataAddsUp",
     R"({"layers":{"10":{"0_0":{"type":"cracker","data":2},"1_0":{"type":"cracker","data":3}}}})", "",
     [] {
       // CRACK is the sum of the data values, 2 + 3 = 5, and not the number of crackers, which is
       // 2. The rows below show that a zero adds nothing and that a negative value is subtracted:
       // -1 + 3 = 2.
       EXPECT_EQ(Contance::CRACK, 5);
       EXPECT_EQ(EntryCount(Contance::LIST_OBJECT_CRACKER), 2);
     }},
    {"CrackerOfDataZeroAddsNothing", R"({"layers":{"10":{"0_0":{"type":"cracker","data":0}}}})", "",
     [] { EXPECT_EQ(Contance::CRACK, 0); }},
    {"NegativeCrackerDataIsAdded", R"({"layers":{"10":{"0_0":{"data":-1},"0_1":{"data":3}}}})", "",
     [] { EXPECT_EQ(Contance::CRACK, 2); }},
    {"PopsiclesAreCounted",
     R"({"layers":{"4":{"1_2":{"type":"popsicle","data":"set_2x2"},"5_2":{"data":"set_1x1"},
         "3_4":{"type":"popsicle"}}}})",
     "",
     [] {
       // One is counted per cell of the layer, whatever its type says: the cell at "5_2" has no
       // type and still counts. The data is kept as text here, unlike the number in most other
       // layers.
       EXPECT_EQ(Contance::popsiclesToCollect, 3);
       const P_Popsicle& p = Contance::LIST_POPSICLE->at(0);
       EXPECT_EQ(p.col_Popsicle, 1);
       EXPECT_EQ(p.row_Popsicle, 2);
       EXPECT_EQ(p.data_Popsicle, "set_2x2");
       EXPECT_EQ(Contance::LIST_POPSICLE->at(1).type_Popsicle, "");
     }},
    {"NoPopsicleLayerLeavesCountAtZero", R"({"layers":{"8":{"0_0":{}}}})", "",
     [] { EXPECT_EQ(Contance::popsiclesToCollect, 0); }},

    // Layer "18": spawners and portals, words compared exactly.
    {"SpawnerNamedEmptyHasNoLists",
     R"({"layers":{"18":{"0_7":{"type":"spawner","data":{"name":"empty",
         "colors":{"red":1},"spawn_table":[{"type":"bee"}]}}}}})",
     "",
     [] {
       // The name "empty" decides: the colours and the spawn table are in the text, but the reader
       // does not look at them, so the three lists stay none.
       ASSERT_EQ(EntryCount(Contance::LIST_OBJECT_18), 1);
       const P_Object_18& s = *Contance::LIST_OBJECT_18->at(0);
       EXPECT_EQ(s.type, "spawner");
       EXPECT_EQ(s.row, 7);
       EXPECT_FALSE(s.listColor.has_value());
       EXPECT_FALSE(s.listSpawnTable.has_value());
       EXPECT_FALSE(s.listForcedSpawn.has_value());
       // The portal list is created together with the spawner list as soon as layer "18" is given,
       // even when it holds no portal.
       ASSERT_TRUE(Contance::LIST_PORTAL_INFO_18.has_value());
       EXPECT_TRUE(Contance::LIST_PORTAL_INFO_18->empty());
     }},
    {"SpawnerWithoutNameReadsItsLists",
     R"({"layers":{"18":{"2_7":{"type":"spawner","data":{
         "forced_spawn_queue":[{"type":"bomb_breaker","color":"green"}],
         "spawn_table":[{"type":"row_breaker","percent":0.05}],
         "colors":{"green":0.4,"red":0.6}}},
         "3_7":{"type":"spawner","data":{"name":"x","colors":{}}}}}})",
     "",
     [] {
       // Both spawners are read in full, since an absent name or another word is not "empty". The
       // second one's empty colours object leaves its list none, not present and empty.
       ASSERT_EQ(EntryCount(Contance::LIST_OBJECT_18), 2);
       const P_Object_18& s = *Contance::LIST_OBJECT_18->at(0);
       ASSERT_EQ(EntryCount(s.listForcedSpawn), 1);
       EXPECT_EQ(s.listForcedSpawn->at(0)->Type_ForcedSpawnQueue(), "bomb_breaker");
       ASSERT_EQ(EntryCount(s.listSpawnTable), 1);
       EXPECT_EQ(s.listSpawnTable->at(0)->Color(), nullopt);
       ASSERT_EQ(EntryCount(s.listColor), 2);
       EXPECT_FLOAT_EQ(s.listColor->at(1).value, 0.6f);
       // A list the spawner gives no entries for stays none.
       EXPECT_FALSE(Contance::LIST_OBJECT_18->at(1)->listColor.has_value());
     }},
    {"SpawnerNameIsComparedExactly",
     R"({"layers":{"18":{"0_7":{"type":"spawner","data":{"name":"empty ","colors":{"red":1}}},
         "1_7":{"type":"spawner","data":{"name":"Empty","colors":{"red":1}}}}}})",
     "",
     [] {
       // A trailing blank or a capital letter makes the name a different word, so the colours are
       // read. This is stricter than SetGameMode, which trims first.
       ASSERT_EQ(EntryCount(Contance::LIST_OBJECT_18), 2);
       EXPECT_EQ(EntryCount(Contance::LIST_OBJECT_18->at(0)->listColor), 1);
       EXPECT_EQ(EntryCount(Contance::LIST_OBJECT_18->at(1)->listColor), 1);
     }},
    {"SpawnerWordIsComparedExactly",
     R"({"layers":{"18":{"0_7":{"type":"Spawner","data":2},"1_7":{"type":" spawner"},
         "2_7":{"data":{"name":"empty"}},"3_3":{"type":"portal_inlet","data":"4"}}}})",
     "",
     [] {
       // Whatever is not exactly "spawner" goes to the portal list, a cell without a type
       // included. So one blank too many turns a spawner into a portal without an error. Portal
       // data is a number: "4" reads as 4, and the object in the third cell reads as 0.
       EXPECT_TRUE(Contance::LIST_OBJECT_18->empty());
       ASSERT_EQ(EntryCount(Contance::LIST_PORTAL_INFO_18), 4);
       const auto& portals = *Contance::LIST_PORTAL_INFO_18;
       EXPECT_EQ(portals[0].type, "Spawner");
       EXPECT_EQ(portals[0].data, 2);
       EXPECT_EQ(portals[1].type, " spawner");
       EXPECT_EQ(portals[2].type, "");
       EXPECT_EQ(portals[2].data, 0);
       EXPECT_EQ(portals[3].data, 4);
       EXPECT_EQ(portals[3].colum, 3);
     }},
    {"SpawnerDataGivenAsPlainValueEndsTheRead",
     R"({"layers":{"18":{"0_7":{"type":"spawner","data":{}},"1_7":{"type":"spawner","data":5}}}})",
     "layers \"18\" cell \"1_7\"",
     [] {
       // An empty data object is fine, but looking for the name inside the plain 5 ends the read.
       // The spawner stored before it is kept.
       EXPECT_EQ(EntryCount(Contance::LIST_OBJECT_18), 1);
       EXPECT_EQ(EntryCount(Contance::LIST_PORTAL_INFO_18), 0);
     }},

    // Conveyors, links and colour changers.
    {"ConveyorsLinksAndChangers",
     R"({"data":[{"type":"conveyor_belt","from_column":6,"from_row":3,"to_column":1,"to_row":3}],
         "layers":{"2":{"1_3":{"type":"conveyor_belt","data":"right"}},
                   "11":{"2_5":{"type":"color_changer","color":"red"}}}})",
     "",
     [] {
       // Three places feed three lists: the top-level "data" array gives the links between cells,
       // layer "2" the belts and layer "11" the changers. Columns and rows are named fields in a
       // link but come from the key in a layer.
       const P_Conveyor_Belt& link = Contance::LIST_CONVEYOR_BELT->at(0);
       EXPECT_EQ(link.from_column, 6);
       EXPECT_EQ(link.to_column, 1);
       EXPECT_EQ(link.from_row, 3);
       const P_Conveyor& c = Contance::LIST_OBJECT_CONVEYOR->at(0);
       EXPECT_EQ(c.data_Conveyor, "right");
       EXPECT_EQ(c.column_Conveyor, 1);
       const P_Color_Changer& changer = Contance::LIST_OBJECT_COLOR_CHANGER->at(0);
       EXPECT_EQ(changer.color, "red");
       EXPECT_EQ(changer.column, 2);
       EXPECT_EQ(changer.row, 5);
     }},
    {"LayerGivenAsPlainValueIsSkipped", R"({"layers":{"8":5,"12":"honey"}})", "",
     [] {
       // A plain value for one layer is passed over and its list stays none. A plain value for
       // "layers" itself, tested further down, ends the read.
       EXPECT_FALSE(Contance::LIST_OBJECT_ICE.has_value());
       EXPECT_FALSE(Contance::LIST_OBJECT_HONEY.has_value());
     }},

    // Lookups inside plain values end the read.
    {"LimitAsPlainValueEndsTheRead", R"({"limit":25,"goals":[{"value":1}]})", "limit",
     [] {
       // Goals are read after the limit, so their list is still none. It is made anew when the
       // reader gets to it, not at the reset, so after an error it can hold another level's goals.
       EXPECT_EQ(Contance::LIMIT, 0);
       EXPECT_FALSE(Contance::LIST_GOAL_OBJECT.has_value());
     }},
    {"LimitOfPlainNumbersEndsTheRead", R"({"limit":[25]})", "limit", [] {}},
    {"LayersAsPlainValueEndsTheRead", R"({"mode":"popsicle","layers":"none"})", "layers",
     [] { EXPECT_EQ(Contance::MODE, "popsicle"); }},
    {"SpawnTableEntryAsPlainValueEndsTheRead", R"({"spawn_table":[{"type":"bee"},"bee"]})", "spawn_table",
     [] { EXPECT_EQ(EntryCount(Contance::LIST_SPAWNTABLE), 1); }},
    {"LayerCellAsPlainValueEndsTheRead", R"({"layers":{"11":{"0_0":"red"}}})", "layers \"11\" cell \"0_0\"",
     [] {}},

    // Texts that are no level object end the read right after the reset.
    {"NotJson", R"({"width":9}})", "malformed", [] { EXPECT_EQ(Contance::width, 0); }},
    {"EmptyText", "", "empty",
     [] {
       // The zeros show that the reset ran, and the missing list shows that nothing was read after
       // it.
       EXPECT_EQ(Contance::SCORES, (std::array<int, 3>{0, 0, 0}));
       EXPECT_FALSE(Contance::LIST_OBJECT.has_value());
     }},
    {"NoText", nullopt, "no text", [] {}},
    {"BareNumber", "42", "holds no JSON object", [] {}},
};

// LevelStateTest already derives from Test, so the parameter comes in through WithParamInterface.
// TestWithParam would add a second Test base and make the class ambiguous.
class LevelReaderRules : public LevelStateTest, public ::testing::WithParamInterface<ReadRow> {};

TEST_P(LevelReaderRules, Reads) {
  const ReadRow& row = GetParam();
  std::string error;
  try {
    // Only LevelReadError is caught. Another exception leaves the test body and fails the row, so
    // the reader has to report bad input with this one type.
    ReadJson1::ReadDataJson(row.json);
  } catch (const LevelReadError& e) {
    error = e.what();
  }
  if (row.error.empty()) {
    // Comparing with the empty text, not just testing for it, prints the unexpected message when
    // the read fails.
    EXPECT_EQ(error, "");
  } else {
    EXPECT_NE(error.find(row.error), std::string::npos) << "error: \"" << error << "\"";
  }
  row.check();
}

INSTANTIATE_TEST_SUITE_P(Level, LevelReaderRules, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return info.param.name; });

// Reading resets the per-level values before anything else, even when it fails at once.
TEST_F(LevelStateTest, ReadStartsFromTheReset) {
  Contance::SCORE = 900;
  Contance::CRACK = 7;
  Contance::BOSS_DROP_BLOCK = true;
  GameManager::SPAW_TIME = 3;
  Contance::GAME_WIN = true;
  // The old level's values are gone even though the text could not be parsed, so a caller cannot
  // fall back on them after a failed read.
  EXPECT_THROW(ReadJson1::ReadDataJson("not json"), LevelReadError);
  EXPECT_EQ(Contance::SCORE, 0);
  EXPECT_EQ(Contance::CRACK, 0);
  EXPECT_FALSE(Contance::BOSS_DROP_BLOCK);
  EXPECT_EQ(GameManager::SPAW_TIME, 0);
  EXPECT_TRUE(Contance::GAME_WIN);  // not part of the reset
}

// The text has the column first and Index the row first, so "3_0" gives Index(0, 3). No text at
// all gives (0, 0) without an error, while the empty text throws.
TEST(LevelReaderCellKey, ReadString) {
  EXPECT_EQ(ReadJson1::ReadString("3_0"), Index(0, 3));
  EXPECT_EQ(ReadJson1::ReadString("8_7_extra"), Index(7, 8));
  EXPECT_EQ(ReadJson1::ReadString(nullopt), Index(0, 0));
  // The keys fail for different reasons: no underscore, a letter, an empty part, a decimal, and
  // last a number beyond the 2147483647 that a 32-bit int can hold.
  for (const char* bad : {"", "35", "a_5", "3_b", "_5", "3_", "3.0_1", "99999999999_1"})
    EXPECT_THROW(ReadJson1::ReadString(bad), LevelReadError) << bad;
}

// Two reads in a row, with the builder's clearing left out: which lists a level renews.
TEST_F(LevelStateTest, SecondReadRenewsOnlyWhatItGives) {
  // The first level gives something for each list that is checked after the second read, so what
  // remains then was left over and not read again.
  ReadJson1::ReadDataJson(R"({
    "width": 8, "height": 8, "title": "Level 1", "mode": "boss_battle",
    "spawn_table": [{"type": "bee", "percent": 0.1}],
    "forced_spawn_queue": [{"type": "rainbow", "color": "red"}],
    "bossScripts": [{"quantity": 2, "object_type": "sugar", "spawn_time": 5}],
    "objects": {"0_0": {"type": "match_object"}},
    "scores": [100, 200, 300],
    "colors": {"red": 0.5, "blue": 0.5},
    "limit": [{"value": 20}],
    "goals": [{"object_type": "match_object", "color": "red", "value": 2}],
    "bossMaxHealth": 50, "episode": 1,
    "data": [{"from_column": 1, "to_column": 2}],
    "layers": {"2": {"1_0": {"type": "conveyor_belt", "data": "right"}},
               "4": {"0_3": {"type": "popsicle", "data": "set_1x1"}},
               "8": {"0_1": {"type": "ice", "data": 1}},
               "10": {"0_2": {"type": "cracker", "data": 2}},
               "11": {"1_1": {"type": "color_changer", "color": "red"}},
               "12": {"1_2": {"type": "honey"}},
               "16": {"2_2": {}},
               "18": {"0_7": {"type": "spawner", "data": {"name": "empty"}},
                      "3_3": {"type": "portal_inlet", "data": 1}}}})");
  // Kept for comparing the entry itself later. A list rebuilt with equal content would pass a
  // check on its size.
  const P_SpawnTableRef firstEntry = Contance::LIST_SPAWNTABLE->at(0);
  const auto firstScores = Contance::SCORES;

  // Gives just the size, so each other value seen afterwards comes from the reset, from a renewed
  // list or from the first level.
  ReadJson1::ReadDataJson(R"({"width": 7, "height": 7})");

  // Renewed in every read: this level's records only.
  EXPECT_TRUE(Contance::LIST_OBJECT->empty());
  EXPECT_TRUE(Contance::LIST_GOAL_OBJECT->empty());
  EXPECT_TRUE(Contance::LIST_INDEX_BLOCKER->empty());
  // The single values start from the reset.
  EXPECT_EQ(Contance::SCORES, (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(firstScores, (std::array<int, 3>{100, 200, 300}));  // a copy taken earlier keeps
  EXPECT_EQ(Contance::bossScripts.quantity_B, 0);
  EXPECT_FALSE(Contance::bossScripts.object_type_B.has_value());
  EXPECT_EQ(Contance::bossMaxHealth, 0.f);
  EXPECT_EQ(Contance::popsiclesToCollect, 0);
  // The count is back at 0 while LIST_OBJECT_CRACKER still holds the first level's record, and the
  // same goes for the popsicles. Unless the lists are cleared between levels, counts and lists do
  // not match.
  EXPECT_EQ(Contance::CRACK, 0);
  EXPECT_EQ(Contance::LIMIT, 0);
  EXPECT_EQ(Contance::MODE, "");
  EXPECT_EQ(Contance::TITLE, "");
  // Every other list is left as found: the first level's records, the very same entries.
  ASSERT_EQ(EntryCount(Contance::LIST_SPAWNTABLE), 1);
  EXPECT_EQ(Contance::LIST_SPAWNTABLE->at(0), firstEntry);
  EXPECT_EQ(EntryCount(Contance::LIST_FORCEDSPAWNQUEUE), 1);
  EXPECT_EQ(EntryCount(Contance::LIST_COLOR), 2);
  EXPECT_EQ(EntryCount(Contance::LIST_CONVEYOR_BELT), 1);
  EXPECT_EQ(EntryCount(Contance::LIST_OBJECT_CONVEYOR), 1);
  EXPECT_EQ(EntryCount(Contance::LIST_POPSICLE), 1);
  EXPECT_EQ(EntryCount(Contance::LIST_OBJECT_ICE), 1);
  EXPECT_EQ(EntryCount(Contance::LIST_OBJECT_CRACKER), 1);
  EXPECT_EQ(EntryCount(Contance::LIST_OBJECT_COLOR_CHANGER), 1);
  EXPECT_EQ(EntryCount(Contance::LIST_OBJECT_HONEY), 1);
  EXPECT_EQ(EntryCount(Contance::LIST_OBJECT_18), 1);
  EXPECT_EQ(EntryCount(Contance::LIST_PORTAL_INFO_18), 1);
  // Still none although the first level gave layer "18": that layer filled the spawner and portal
  // lists but not this one.
  EXPECT_FALSE(Contance::LIST_COLOR_INFO_18.has_value());
}

// An error keeps what was stored before it; the parts after it keep the reset values and
// the lists as found (here those of the level read before).
TEST_F(LevelStateTest, ErrorKeepsThePartialState) {
  // Puts known values into the lists, different from those in the next text. After the error,
  // green, 9 and 1 mean left as found, while red, 1 and 2 would mean that the reader had gone on.
  ReadJson1::ReadDataJson(R"({"colors": {"green": 1}, "goals": [{"value": 9}],
                              "layers": {"8": {"0_0": {"data": 1}}}})");
  try {
    ReadJson1::ReadDataJson(R"({
      "width": 9, "height": 8, "title": "Level 2",
      "spawn_table": [{"type": "bee", "percent": 0.2}],
      "objects": {"0_0": {"type": "bee"}, "1_0": {"type": "cow"}},
      "scores": [10, 20, 30, 40],
      "colors": {"red": 1},
      "limit": [{"value": 20}],
      "goals": [{"value": 1}],
      "mode": "popsicle",
      "layers": {"8": {"5_5": {"data": 2}}}})");
    FAIL() << "a fourth score must end the read";
  } catch (const LevelReadError& e) {
    EXPECT_NE(std::string(e.what()).find("scores"), std::string::npos);
  }
  EXPECT_EQ(Contance::width, 9);
  EXPECT_EQ(Contance::TITLE, "Level 2");
  EXPECT_EQ(EntryCount(Contance::LIST_SPAWNTABLE), 1);
  EXPECT_EQ(EntryCount(Contance::LIST_OBJECT), 2);
  // The first three values are stored before the fourth is refused, so the stored scores alone do
  // not show that the read failed.
  EXPECT_EQ(Contance::SCORES, (std::array<int, 3>{10, 20, 30}));
  // Not reached: as found.
  EXPECT_EQ(Contance::LIST_COLOR->at(0).color, "green");
  // A complete read renews the goals, but this one stopped before them, so the goal of the earlier
  // level is still there beside the new level's objects.
  EXPECT_EQ(Contance::LIST_GOAL_OBJECT->at(0).value_Goal_Object, 9);
  EXPECT_EQ(Contance::LIST_OBJECT_ICE->at(0).data_Object, 1);
  // Single values behave differently from lists: the limit of 20 was not reached, and the reset
  // put 0 there, so nothing of the earlier level can show through.
  EXPECT_EQ(Contance::LIMIT, 0);
  EXPECT_EQ(Contance::MODE, "");
}

}  // namespace
