#pragma once
// The objects of the first scene that live for the whole run, made as the scene editor places
// them: "Bootstraping" (the root with the wallet and the inventory), "SoundController",
// "MusicController" and "IAPController" (the purchase bridge). Each keeps its first instance: made a second
// time (the first scene loaded again), the new copies destroy themselves.
class Bootstraping;

namespace persistent_objects {

// Makes the root; returns the live root (the first one when one already lived).
Bootstraping* MakeRoot();
// Makes the root and the two players.
void MakeAll();

}  // namespace persistent_objects
