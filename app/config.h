#pragma once
// What the engine takes from the game: its name, where its assets and its
// saves live, and the font its texts name. The game's main, the driver, the
// tools, the benchmarks and the tests all set the engine up from here.

#include <filesystem>

#include "engine/app/application.h"

namespace sumaventura {

// Sets the game's fonts in the engine; call it before any text is laid out.
void configureEngine();
// The window title, the data folder's names and the assets folder.
engine::AppOptions appOptions();
// Beside the installed game, else the source tree's assets/.
std::filesystem::path assetsDir();

}  // namespace sumaventura
