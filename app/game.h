#pragma once
// What the headless driver and the tests may ask of the running game,
// besides the display tree itself.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sumaventura {

// Puts the game on the stage; the engine's assets, sound and store are ready.
// Without its own clips or font the game cannot show anything: then nothing
// is put on the stage and the answer says, in Spanish for whoever holds the
// device, what is missing and how to get it back. Empty when all is well.
std::string startGame();
// The current screen's label and the back key's mode ("" when unset).
std::string currentScreen();
std::string backMode();
// The progress record as the game holds it (null before there is one).
nlohmann::json progressRecord();
// The children of this device: `profiles` (id, name, avatar), the
// `current` one's id (null when nobody is chosen) and the "who plays"
// screen's `step` ("" when it does not show).
nlohmann::json profilesState();
// Game events ("ACIERTO", "ERROR", "COMPLETE", ...) since the last call.
std::vector<std::string> takeGameEvents();

}  // namespace sumaventura
