#pragma once
// Small helpers shared by the level tests.
#include <gtest/gtest.h>

#include "board/contance.h"

// Every test starts from the game-wide state of a fresh run.
class LevelStateTest : public ::testing::Test {
 protected:
  void SetUp() override { Contance::ResetAllForTests(); }
  void TearDown() override { Contance::ResetAllForTests(); }
};
