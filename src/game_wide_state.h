#pragma once
// The game keeps state in statics: the level state (Contance, GameManager), the scene
// singletons (GamePlayController::gamePlayController, SoundController::sound...), per-turn flags
// of pieces and the counters of a level. ResetGameWideState puts every one of them, and the
// platform's process-wide settings (random seed, screen, language, audio device, asset folder,
// stored settings, server address, the GamePlay scene's level source), back to the values of a
// fresh start.
//
// The tests call it after every test (one GoogleTest listener); the level tool before each level
// it builds. A new static in the game adds its line to game_wide_state.cpp.

void ResetGameWideState();
