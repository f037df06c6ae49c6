// Keeps the game library non-empty while subsystems are added.
namespace nw::game {
const char* Name() {
  return "Nectar Whirl";
}
}  // namespace nw::game
