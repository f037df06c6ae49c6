#pragma once
// Small helpers shared by the level tests.
#include <gtest/gtest.h>

// Every test starts from the game-wide state of a fresh run (the test program resets it after
// each test).
class LevelStateTest : public ::testing::Test {};
