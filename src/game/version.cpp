// Keeps the game library non-empty while subsystems land; names the game for tools.
namespace game {
const char* GameName() { return "Firetown"; }
}  // namespace game
