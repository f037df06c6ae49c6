/*
 * Gives the rest of the game one place for its tuning numbers, lookup words and scripted cell
 * lists. Numbers and words are constexpr and complete in this header, while the vectors and
 * std::string members are only declared here and are built at program start in the source file.
 * Several entries work only as a set: lists paired by index, tutorial lists that share a suffix,
 * and a picture's offset with its scale. The component at the end is separate from the constants
 * and holds settings per object.
 */
#pragma once
// The game's fixed values: direction lists walked in a fixed order, reaches and scales, the cell
// lists of the scripted tutorials, and the named constants. Nothing changes them.
#include <array>
#include <string>
#include <vector>

#include "board/grid.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

// A new number or word needs only its line here, since static constexpr members are implicitly
// inline. A new list or std::string also needs one definition in the source file, or linking fails
// once it is used.
class GameConstants {
 public:
  // No object can be made; the members are reached through the class name.
  GameConstants() = delete;
  using DirList = std::vector<Grid::Direction>;
  using KeyList = std::vector<std::string>;

  // ---- direction lists ----
  static const DirList DIRECTIONS_CHECK_MATCHABLE3;
  // These three directions and the cell itself make the four cells that MATCH2X2_MIN asks for.
  static const DirList DIRECTIONS_CHECK_MATCHABLE_2X2;
  static const DirList DIRECTIONS_CORNER1;
  static const DirList DIRECTIONS_CORNER2;
  static const DirList DIRECTIONS_CORNER3;
  static const DirList DIRECTIONS_CORNER4;
  // Lets a loop try the four 2x2 blocks around a cell by index instead of naming the four lists.
  static const std::array<DirList, 4> CORNER_ARRAY;
  static const DirList DIRECTIONS_SWAPPABLE;
  // Holds the same four sides as DIRECTIONS_SWAPPABLE, without diagonals, but as a separate list:
  // changing which neighbours can be swapped does not change which ones a clear affects.
  static const DirList DIRECTIONS_TILE_CLEAR_AFFECTING;
  static const DirList DIRECTIONS_TILE_CLEAR_ROW;
  static const DirList DIRECTIONS_TILE_CLEAR_COLUMN;
  static const DirList DIRECTIONS_TILE_CLEAR_X;
  // The four sides come first and the four diagonals after them. Because the numbers below are
  // matched by index, an entry added, removed or moved here needs the same change there.
  static const DirList DIRECTIONS_TILE_CLEAR_BOMB;
  static const std::vector<int> NUMBER_TILE_CLEAR_BOMB;  // paired with DIRECTIONS_TILE_CLEAR_BOMB
  // The three other cells of a 2x2 block whose top left cell is the starting one.
  static const DirList DIRECTION_BROWNIE_PLATE_DEPEND;

  // ---- vectors ----
  static constexpr nw::Vec3 BROWNIE_PLATE_RENDER_POSITION{0.5f, -0.5f, 0.f};
  // Works together with the offset above. For a picture one cell wide, scale 2 around (0.5, -0.5)
  // spans x from -0.5 to 1.5 and y from -1.5 to 0.5: the starting cell and its neighbours to the
  // right, below and lower right. Changing only one of the two moves the picture off that block.
  static constexpr nw::Vec3 BROWNIE_PLATE_RENDER_SCALE{2.f, 2.f, 1.f};
  static constexpr nw::Vec3 EXPLODE_SCALE_BEGIN{0.2f, 0.2f, 1.f};
  // Begin and end differ in x and y only; from 0.2 to 1.5 the picture grows to 7.5 times its first
  // width.
  static constexpr nw::Vec3 EXPLODE_SCALE_END{1.5f, 1.5f, 1.f};
  // Length of the diagonal of a 1 by 1 cell: a step to a diagonal neighbour is this many times as
  // long as a step to a side.
  static constexpr float SQRT2 = 1.4142135f;

  // ---- tutorial cells: uncovered (SHOW), touch off (HIDE), pointed at (CLICKABLE) ----
  static const KeyList SHOW_GRID_LEVEL_1, HIDE_GRID_LEVEL_1;
  // The SHOW, HIDE and CLICKABLE members with the same suffix describe one step and must be
  // changed together. CLICKABLE is a single key, not a list.
  static const std::string CLICKABLE_LEVEL_1;
  static const KeyList SHOW_GRID_LEVEL_2, HIDE_GRID_LEVEL_2;
  static const std::string CLICKABLE_LEVEL_2;
  static const KeyList SHOW_GRID_LEVEL_3_1, HIDE_GRID_LEVEL_3_1;
  static const std::string CLICKABLE_LEVEL_3_1;
  static const KeyList SHOW_GRID_LEVEL_3_2, HIDE_GRID_LEVEL_3_2;
  static const std::string CLICKABLE_LEVEL_3_2;
  static const KeyList SHOW_GRID_LEVEL_3_3, HIDE_GRID_LEVEL_3_3;
  static const std::string CLICKABLE_LEVEL_3_3;
  static const KeyList SHOW_GRID_LEVEL_3_4, HIDE_GRID_LEVEL_3_4;
  static const std::string CLICKABLE_LEVEL_3_4;
  static const KeyList SHOW_GRID_LEVEL_4, HIDE_GRID_LEVEL_4;
  static const std::string CLICKABLE_LEVEL_4;
  static const KeyList SHOW_GRID_LEVEL_5_1, HIDE_GRID_LEVEL_5_1;
  static const std::string CLICKABLE_LEVEL_5_1;
  static const KeyList SHOW_GRID_LEVEL_5_2, HIDE_GRID_LEVEL_5_2;
  static const std::string CLICKABLE_LEVEL_5_2;
  // This step has no CLICKABLE key, and neither have 7_1 and 7_3, so code that handles the steps
  // alike cannot count on one.
  static const KeyList SHOW_GRID_LEVEL_5_3, HIDE_GRID_LEVEL_5_3;
  // No HIDE list goes with this one: its single cell is also the one pointed at.
  static const KeyList SHOW_GRID_LEVEL_6;
  static const std::string CLICKABLE_LEVEL_6_2;
  static const KeyList SHOW_GRID_LEVEL_7_1, HIDE_GRID_LEVEL_7_1;
  static const KeyList SHOW_GRID_LEVEL_7_2, HIDE_GRID_LEVEL_7_2;
  static const std::string CLICKABLE_LEVEL_7_2;
  static const KeyList SHOW_GRID_LEVEL_7_3, HIDE_GRID_LEVEL_7_3;
  static const KeyList SHOW_GRID_LEVEL_8_1, HIDE_GRID_LEVEL_8_1;
  static const std::string CLICKABLE_LEVEL_8_1;
  static const KeyList SHOW_GRID_LEVEL_8_2;
  static const std::string CLICKABLE_LEVEL_8_2;
  static const KeyList SHOW_GRID_LEVEL_12_1, HIDE_GRID_LEVEL_12_1;
  static const std::string CLICKABLE_LEVEL_12_1;
  // This step has no SHOW list of its own; the cells named here are all in the SHOW list of 12_1.
  static const KeyList HIDE_GRID_LEVEL_12_2;
  static const std::string CLICKABLE_LEVEL_12_2;
  static const KeyList SHOW_GRID_LEVEL_12_3;
  static const KeyList SHOW_GRID_LEVEL_14_1, HIDE_GRID_LEVEL_14_1;
  static const std::string CLICKABLE_LEVEL_14_1;

  // ---- numbers ----
  static constexpr int MAP_WIDTH = 9, MAP_HEIGHT = 8;
  // The object layer of the board's cells: the touches' and the boosters' ray casts hit it.
  static constexpr int GRID_LAYER = 8;
  static constexpr int MAX_SIZE_ON_PORTAL = 32;
  static constexpr int TILE_POOLING_NUMBER = 100;
  // Equals the number of plain colour words further down, blue to yellow; "any" and the random
  // words are not counted.
  static constexpr int MAX_COLOR = 6;
  static constexpr int numberStateFountain = 4;
  static constexpr int COLOR_PIE_5_DATA = 1000, COLOR_PIE_DATA = 1000;
  static constexpr int GRID_DYNAMIC_DATA_1X = 1, GRID_DYNAMIC_DATA_2X = 2, GRID_DYNAMIC_DATA_3X = 3;
  static constexpr int MOVE_SOS = 10;
  static constexpr int PRICE_MOVE = 25;
  static constexpr int MAX_RESET = 200;
  static constexpr int CACHE_NUMBER_GRID_CHECKING = 16;
  // A 2x2 match needs one piece more than a line of three, so the two minimums are not
  // interchangeable.
  static constexpr int MATCH3_MIN = 3, MATCH2X2_MIN = 4;
  // The same for every level; the star thresholds of the chosen level are in Contance::SCORES.
  static constexpr int ONE_STAR = 0, TWO_STAR = 0, THREE_STAR = 0;
  // These switches are compile-time constants, so changing one takes a rebuild and cannot be done
  // per level or during a run.
  static constexpr bool ENABLE_SWAP_WITH_EMPTY_GRID = false, DISPLAY_POINT_BUBBLE = false,
                        ENABLE_SWAP_WHILE_PROCESS = false;
  static constexpr bool ENABLE_DIAGONAL_DROP = true, ENABLE_PATCH_SPAWNER = true;
  static constexpr float SPEED_SWAP_TILE = 0.177f;
  static constexpr float SPEED_LIGHTNING_PROJECTILE_PER_GRID = 0.0828f;
  static constexpr float SPEED_PER_GRID = 0.2f;
  static constexpr float SPEED_DROP_TILE_EACH_STEP = 0.11f;
  static constexpr float SPEED_CONVEY_BELT = 0.15f;
  static constexpr float SPEED_CHANGE_COLOR = 0.267f;
  static constexpr float TIME_SWAP_DELAY = 0.02f;
  static constexpr float TIME_STEP_GAME_FOLLOW = 0.25f;
  static constexpr float TIME_BETWEEN_MAGIC_HITS = 0.1f;
  static constexpr float TIME_FINISH_MOVING_ANIMATION = 0.f;
  static constexpr float TIME_DELAY_BEFORE_SPECIAL_SWAP_EFFECT = 0.03f;
  static constexpr float TIME_DELAY_AFTER_REROLLMAP = 0.5f;
  static constexpr float TIME_DELAY_BEFORE_SHOWING_HELP = 3.6f;
  static constexpr float TIME_GAMEPLAY_SHOWUP = 0.75f;
  static constexpr float TIME_HUD_OBJECTIVE = 0.1f;
  static constexpr float TIME_MOVE_HELP = 0.4f;
  static constexpr float TIME_MOVE_MAP_TO_PLAY = 1.f;
  static constexpr float TIME_TILE_BOUNE = 0.075f;
  // The float nearest to 1/12.
  static constexpr float TILE_BOUNCE = 0.083333336f;
  // One float step above 0.12f, so writing it as 0.12f would change the value slightly and an
  // equality test between the two fails.
  static constexpr float TILE_SCALE_DROP = 0.120000005f;
  static constexpr float TIME_BREAK_FRUIT = 0.7f;
  static constexpr float TIME_POPUP_SHOW = 0.4f, TIME_POPUP_DOW = 0.2f;
  static constexpr float TIME_COLLECT = 0.9f;
  static constexpr float TIME_OUTPUT = 0.5f;
  // BoardTween takes its durations in seconds, so this value passed there lasts a quarter of a
  // second.
  static constexpr float TIME_MOVE = 0.25f;
  static constexpr float TIME_CLEAR_TILE = 0.25f;
  static constexpr float TIME_COMBINED_TILE = 0.2f;
  static constexpr float TIME_TRANSFORM_PROCESS = 0.21f;
  static constexpr float TIME_ROTATE_TILE = 0.45f;
  static constexpr float TIME_TO_MOVE_NEAR_MAGNET = 0.36f;
  static constexpr float TIME_DELAY_ACTIVE_AFTER_TRANSFORM_BOOSTER = 0.2f;
  static constexpr float TIME_FIRE_ROCKET = 0.5f, TIME_FIRE_ROCKET_UNIT = 0.2f;
  static constexpr float TIME_DROP_FRUIT_FOUNTAIN_UNIT = 0.33f;
  static constexpr float TIME_BREAK_PIE = 0.234f, TIME_EXPLODE_COLOR_PIE = 0.33f;
  static constexpr float TIME_BREAK_BROWNIE_PLATE = 0.234f, TIME_EXPLODE_BROWNIE_PLATE = 0.466f;
  static constexpr float SWAPP_EFFECT_SCALE = 0.5f;
  static constexpr float TIME_REQUEST_ADS_DELAY = 5.f, TIME_SHOW_ADS_WAIT = 0.5f;
  static constexpr float TIME_POPUP_DIALOG = 0.7f;
  static constexpr float TIME_MOVE_CREDIT = 15.f;
  static constexpr float TIME_SHOW_DAILY_TASK_COMPLETE = 2.f;

  // ---- scene names ----
  static constexpr const char* LOADING_SCENE_NAME = "Loading";
  static constexpr const char* HOME_SCENE_NAME = "Home";
  static constexpr const char* LEVEL_SELECT_SCENE_NAME = "MapLevel";
  static constexpr const char* GAMEPLAY_SCENE_NAME = "GamePlay";
  static constexpr const char* OBJECT_EDITOR_SCENE_NAME = "ObjectEditor";

  // ---- mode words ----
  static constexpr const char* GAMEMODE_ORDER = "order_fulfillment";
  // These words are plain char pointers. Compare them by content, through std::string or
  // std::string_view; == between two pointers compares addresses.
  static constexpr const char* GAMEMODE_BOSS = "boss_battle";
  static constexpr const char* GAMEMODE_POSICLE = "popsicle";
  // Not the same text as Contance::TARGET_MODE_CLEAR_JUICE, which is "clear_cracker", just as
  // "boss_battle" differs from "splat_boss" there. A mode word and a target word cannot stand in
  // for each other.
  static constexpr const char* GAMEMODE_CLEAR_JUICE = "clear_juice";

  // ---- piece words ----
  static constexpr const char* empty_tile_type = "empty";
  static constexpr const char* invisible_brick_tile_type = "invisible_brick";
  static constexpr const char* match_object_tile_type = "match_object";
  static constexpr const char* sugar_tile_type = "sugar";
  static constexpr const char* bee_tile_type = "bee";
  static constexpr const char* ice_cube_tile_type = "ice_cube";
  static constexpr const char* muffin_tile_type = "muffin";
  static constexpr const char* muffins_tile_type = "muffins";
  // This text is the beginning of the other three muffin words, so a piece word has to be compared
  // whole; a prefix test would take "muffins" for "muff".
  static constexpr const char* muff_tile_type = "muff";
  static constexpr const char* muffs_tile_type = "muffs";
  static constexpr const char* cow_tile_type = "cow";
  static constexpr const char* fountain_tile_type = "fountain";
  static constexpr const char* coconut_1_tile_type = "coconut_1";
  static constexpr const char* coconut_2_tile_type = "coconut_2";
  static constexpr const char* yogurt_cup_tile_type = "yogurt_cup";
  // Also the beginning of "yogurt_cup", which is a separate piece word.
  static constexpr const char* yogurt_tile_type = "yogurt";
  static constexpr const char* row_breaker_tile_type = "row_breaker";
  static constexpr const char* column_breaker_tile_type = "column_breaker";
  static constexpr const char* bomb_breaker_tile_type = "bomb_breaker";
  static constexpr const char* x_breaker_tile_type = "x_breaker";
  static constexpr const char* rainbow_tile_type = "rainbow";
  static constexpr const char* magnet_tile_type = "magnet";
  static constexpr const char* x_rainbow_tile_type = "x_rainbow";
  static constexpr const char* bomb_rainbow_tile_type = "bomb_rainbow";
  static constexpr const char* honeycomb_tile_type = "honeycomb";
  static constexpr const char* brownie_plate_tile_type = "brownie_plate";
  static constexpr const char* color_pie_5_tile_type = "color_pie_5";
  // Also the beginning of "color_pie_5", so a prefix test for this word would match both pies.
  static constexpr const char* color_pie_tile_type = "color_pie";
  static constexpr const char* ice_cage_tile_type = "ice_cage";
  // Same text as ice_cage_tile_type: the word alone does not tell a piece from a modifier, so the
  // reader has to know which of the two it is reading.
  static constexpr const char* ice_cage_tile_modifier_type = "ice_cage";

  // ---- colour words ----
  static constexpr const char* blue_tile_color = "blue";
  static constexpr const char* green_tile_color = "green";
  static constexpr const char* orange_tile_color = "orange";
  static constexpr const char* purple_tile_color = "purple";
  static constexpr const char* red_tile_color = "red";
  static constexpr const char* yellow_tile_color = "yellow";
  // From here on the words name no fixed colour and need handling of their own wherever a colour
  // word is turned into a colour.
  static constexpr const char* any_tile_color = "any";
  static constexpr const char* random_tile_color = "random";
  // The numbered words start at 2 and there is no "random1", so a word built from a number needs a
  // special case for 1.
  static constexpr const char* random2_tile_color = "random2";
  static constexpr const char* random3_tile_color = "random3";
  static constexpr const char* random4_tile_color = "random4";

  // ---- layer and device words ----
  static constexpr const char* cracker_grid = "cracker";
  static constexpr const char* honey_grid = "honey";
  static constexpr const char* ice_grid = "ice";
  static constexpr const char* color_changer_grid = "color_changer";
  static constexpr const char* conveyor_belt = "conveyor_belt";
  static constexpr const char* portal_inlet = "portal_inlet";
  static constexpr const char* portal_outlet = "portal_outlet";
  static constexpr const char* spawner = "spawner";
  // Same text as GAMEMODE_POSICLE; one names a thing on the board, the other a mode.
  static constexpr const char* popsicle = "popsicle";

  // ---- popsicle shapes ----
  static constexpr const char* set_1x1 = "set_1x1";
  static constexpr const char* set_2x2 = "set_2x2";
  static constexpr const char* set_3x3 = "set_3x3";
  static constexpr const char* set_4x4 = "set_4x4";
  // The order of the two numbers matters: set_1x2 and set_2x1 are different shapes, as are set_2x4
  // and set_4x2. set_3x5 has no turned partner in this list.
  static constexpr const char* set_1x2 = "set_1x2";
  static constexpr const char* set_2x1 = "set_2x1";
  static constexpr const char* set_2x4 = "set_2x4";
  static constexpr const char* set_4x2 = "set_4x2";
  static constexpr const char* set_3x5 = "set_3x5";

  // ---- conveyor directions ----
  static constexpr const char* up_conveyor_direction = "up";
  static constexpr const char* down_conveyor_direction = "down";
  static constexpr const char* left_conveyor_direction = "left";
  static constexpr const char* right_conveyor_direction = "right";

  // ---- term keys of the tutorials and tips ----
  // clang-format off
#define NW_TERM(name) static constexpr const char* name = #name
  // Each use declares a member whose text is its own name: NW_TERM(FTUE_1_1) gives FTUE_1_1 =
  // "FTUE_1_1". Renaming a member therefore changes the key that is looked up. The macro leaves
  // out the semicolon, so each use supplies it, and the #undef keeps the macro from reaching files
  // that include this header.
  NW_TERM(FTUE_1_1); NW_TERM(FTUE_1_2); NW_TERM(FTUE_1_3); NW_TERM(FTUE_1_4); NW_TERM(FTUE_1_5);
  // Numbers in a group need not start at 1: this one has only 5 and 6, so keys should not be
  // generated by counting.
  NW_TERM(FTUE_2_5); NW_TERM(FTUE_2_6);
  NW_TERM(FTUE_3_1); NW_TERM(FTUE_3_2); NW_TERM(FTUE_3_3); NW_TERM(FTUE_3_4); NW_TERM(FTUE_3_5);
  NW_TERM(FTUE_4_1); NW_TERM(FTUE_4_2); NW_TERM(FTUE_4_3); NW_TERM(FTUE_4_4); NW_TERM(FTUE_4_5);
  NW_TERM(FTUE_5_1); NW_TERM(FTUE_5_2); NW_TERM(FTUE_5_3); NW_TERM(FTUE_5_4);
  NW_TERM(FTUE_6_1); NW_TERM(FTUE_6_2);
  NW_TERM(FTUE_7_1); NW_TERM(FTUE_7_2); NW_TERM(FTUE_7_3); NW_TERM(FTUE_7_4);
  NW_TERM(FTUE_8_1); NW_TERM(FTUE_8_2); NW_TERM(FTUE_8_3);
  NW_TERM(FTUE_12_1); NW_TERM(FTUE_12_2); NW_TERM(FTUE_12_3); NW_TERM(FTUE_12_4);
  NW_TERM(FTUE_13_1);
  NW_TERM(FTUE_14_1); NW_TERM(FTUE_14_2); NW_TERM(FTUE_14_3); NW_TERM(FTUE_14_4);
  NW_TERM(FTUE_15_1); NW_TERM(FTUE_15_2);
  NW_TERM(FTUE_18_1); NW_TERM(FTUE_18_2);
  // A body key cannot be built from its title key: match4 stands beside rocket and match5 beside
  // rainbow.
  NW_TERM(FTUE_animated_title_match4); NW_TERM(FTUE_animated_body_rocket);
  NW_TERM(FTUE_animated_title_powerups); NW_TERM(FTUE_animated_body_powerups);
  NW_TERM(FTUE_animated_title_honey); NW_TERM(FTUE_animated_body_honey);
  NW_TERM(FTUE_animated_title_popsicle); NW_TERM(FTUE_animated_body_popsicle);
  NW_TERM(FTUE_animated_title_match5); NW_TERM(FTUE_animated_body_rainbow);
  NW_TERM(FTUE_animated_title_cracker); NW_TERM(FTUE_animated_body_cracker);
  NW_TERM(FTUE_animated_title_muffin); NW_TERM(FTUE_animated_body_muffin);
  // The only animated body here without a title beside it.
  NW_TERM(FTUE_animated_body_pitcher);
  NW_TERM(FTUE_animated_title_colorPie); NW_TERM(FTUE_animated_body_colorPie);
  NW_TERM(FTUE_animated_title_colorChanger); NW_TERM(FTUE_animated_body_colorChanger);
  NW_TERM(tips_0); NW_TERM(tips_match3); NW_TERM(tips_6);
#undef NW_TERM
  // clang-format on

  // ---- stored-setting keys ----
  static constexpr const char* KEY_INSTALL = "INSTALL_APP_";
  // Values are stored under this text, so after a change to it an earlier saved value is no longer
  // found.
  static constexpr const char* KEY_RATE_APP = "APP_RATED";
  static constexpr const char* NUMBER_LEVEL_TO_RATE = "NUMBER_LEVEL_TO_RATE";

  // ---- daily-task term keys ----
  static constexpr const char* DAILY_TASK_TILE = "daily_task";
  // In this group the member names and their texts differ, so a search for a key in the term data
  // has to use the text.
  static constexpr const char* DAILY_TASK_COLLECTING = "collecting";
  static constexpr const char* DAILY_TASK_ITEMS = "items";
  static constexpr const char* DAILY_TASK_TODAY = "today";
  static constexpr const char* DAILY_TASK_DAY = "day";
  static constexpr const char* DAILY_TASK_SHOW_NOTIFICATION = "show_notification";
  static constexpr const char* DAILY_TASK_COMPLETE = "task_complete";
  // Easily confused with DAILY_TASK_COMPLETE above, whose text is "task_complete"; they are two
  // separate keys.
  static constexpr const char* DAILY_TASK_DAILY_COMPLETE = "daily_complete";
  static constexpr const char* DAILY_TASK_TIME_LEFT = "daily_time_left";
  static constexpr const char* DAILY_TASK_TIME_NEXT = "daily_time_next";
  static constexpr const char* DAILY_TASK_NOTIFICATION_TITLE = "task_notification_tile";
  static constexpr const char* DAILY_TASK_NOTIFICATION_CONTENT = "task_notification_content";
};

// Applies its sorting layer and order to the particle renderer on its object when it starts.
class ParticleSortingLayer : public nw::Component {
 public:
  ParticleSortingLayer() = default;
  // A copy starts with the field values of its source and applies them to its own object when its
  // Start runs.
  ParticleSortingLayer(const ParticleSortingLayer&) = default;
  void Start() override;

  // Set this and the order before Start runs; otherwise the defaults given here are what the
  // renderer receives.
  std::string sortingLayerName = "Forground";
  int sortingOrder = 1;
  float time = 1;
};
