#pragma once
// Where the game scene's heads-up display sits, in world units. The camera shows 17 units of
// height around the origin; the narrowest view the window allows is the 480:854 portrait shape,
// about 9.55 units wide, and wider windows only add room at the sides. So everything here lies
// within x -4.7 to 4.7, and the rows never change with the window:
//
//   8.5 ... 6.5  the counters: moves at the left, the score panel (caption, number, star bar)
//                right of the middle, the pause button in the corner, the orders count under it
//   7.0 ... 4.3  the mode's characters and their goal bubbles, left of the middle; the boss's
//                health bar between the moves and the score, its goal chips at the right
//   4.1 ...-4.1  the board (eight rows at most, one unit each, centred)
//  -6.3 ...-8.3  the booster bar; at the win it drops away and the girl stands in its place
//
// At the win the score panel slides to the middle (x 0) with its star bar, clear of the moves.
#include "platform/engine/math.h"

namespace HudLayout {

// The counters' numbers; each caption sits above its number.
inline constexpr nw::Vec3 MOVES{-3.7f, 7.5f, 0};
inline constexpr nw::Vec3 SCORE{1.25f, 7.5f, 0};
inline constexpr float NUMBER_SIZE = 0.8f;
inline constexpr float CAPTION_SIZE = 0.4f;
inline constexpr float CAPTION_ABOVE = 0.73f;
// The star bar, under the score's number and sliding with it.
inline constexpr float STAR_BAR_BELOW = 0.7f;
inline constexpr float STAR_BAR_WIDTH = 2.55f;
inline constexpr float STAR_BAR_HEIGHT = 0.34f;
inline constexpr float STAR_SIZE = 0.5f;

// The order mode's count of goals still to come, under the pause button.
inline constexpr nw::Vec3 ORDERS{3.75f, 6.3f, 0};

// The customers' floor: they walk in on it from the right and out to the left, clear of the
// board's top, and sit 0.6 higher. The first seat is the nearest to the entry; from every seat the
// walk off ends past the left edge of the screen.
inline constexpr float SEAT_FLOOR = 4.9f;
inline constexpr float SEAT_X[3] = {-0.5f, -2.f, -3.5f};
inline constexpr float CUSTOMER_SCALE = 0.72f;

// The boss, the cracker eater and the popsicle mascot sit left of the middle, their counters
// right of them; at the win the sliding score panel passes over their heads.
inline constexpr nw::Vec3 CHARACTER{-1.9f, 5.4f, 0};
inline constexpr float CHARACTER_SCALE = 1.25f;
// The boss's health bar between the moves and the score.
inline constexpr nw::Vec3 HEALTH_BAR{-1.65f, 7.2f, 0};
// The boss's goal chips in rows of four from here, right of the boss.
inline constexpr nw::Vec3 BOSS_GOALS{0.25f, 5.55f, 0};
inline constexpr float BOSS_GOAL_STEP_X = 1.15f, BOSS_GOAL_STEP_Y = 0.95f;

}  // namespace HudLayout
