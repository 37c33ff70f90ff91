#pragma once
// The application: window, sound, assets and store, then the main loop at
// kFrameRate until the game asks to quit.

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// What the application is: the engine holds no name of its own.
struct AppOptions {
  // The window's title; messages about the window name it too.
  std::string title;
  // The picture in the assets that the window shows as its icon.
  std::string iconSymbol = "app_icon";
  // Names of the user's data folder (where the stores live).
  std::string organisation;
  std::string application;
  // The folder the library opens.
  std::filesystem::path assetsDir;
  bool fullscreen = true;
  // The libespeak-ng voice that reads texts aloud ("es"); empty: none, and
  // speech() stays the silent RecordingSpeech.
  std::string voice;
  // Told after each stepped frame: its time from the events' polling to the
  // end of its drawing, and whether it showed anything (benchmarks watch
  // the real loop through it).
  std::function<void(double workMs, bool shown)> onFrame;
};

// The user's data folder where the application's stores live (created if
// missing), the same the application uses; empty, with the reason in
// *error, when the system has none.
std::filesystem::path userDataFolder(const AppOptions& options, std::string* error = nullptr);

class Application {
 public:
  // Runs until quit; start puts the game on the stage once everything is
  // open, or answers why it cannot, which is shown in a message box. Returns
  // the process exit code: 1 when there is no display, 3 when start could not.
  int run(const AppOptions& options, const std::function<std::string()>& start);
};

}  // namespace engine
