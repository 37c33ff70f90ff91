#pragma once
// The application: window, sound, assets and store, then the main loop at
// kFrameRate until the game asks to quit.

#include <functional>
#include <string>

namespace engine {

struct AppOptions {
  std::string title = "Sumaventura";
  // The picture in the assets that the window shows as its icon.
  std::string iconSymbol = "app_icon";
  // Names of the user's data folder (where the stores live).
  std::string organisation = "sumaventura";
  std::string application = "sumaventura";
  bool fullscreen = true;
};

class Application {
 public:
  // Runs until quit; start puts the game on the stage once everything is
  // open. Returns the process exit code: 1 when there is no display.
  int run(const AppOptions& options, const std::function<void()>& start);
};

// SDL key codes of the keys the game reads, as the game's key codes (8, 13,
// 48–57, 96–105, the back key); 0 for every other key. Exposed for tests.
int gameKeyCode(int sdlKey);

}  // namespace engine
