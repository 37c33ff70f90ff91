#pragma once
// The whole game, headless, driven as a child would drive it: through the
// driver's commands, on a stepped clock, with its own save folder.

#include <nlohmann/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_save_dir.h"
#include "tools/drive/driver.h"

namespace sumaventura {
class AppShell;
class Game;
}

namespace testing_support {

class GameSession {
 public:
  // A fresh game; a session made with the folder of another one restarts
  // the game on that save.
  explicit GameSession(const std::string& arch = "x86");
  GameSession(const std::filesystem::path& saveDir, const std::string& arch);
  ~GameSession();

  nlohmann::json run(const std::string& command);
  // Runs the command and fails the test when it answers an error.
  nlohmann::json ok(const std::string& command);
  void steps(int n) { ok("step " + std::to_string(n)); }
  std::string screen() { return run("screen")["screen"]; }
  std::string mode() { return run("screen")["mode"]; }
  // From the start to the main menu as a child goes: the title's button,
  // then the story's skip button. False if the menu did not show.
  bool toMenu();
  // Steps until the screen is `label` (at most `limit` frames); false if it never is.
  bool waitFor(const std::string& label, int limit = 300);
  // The names of the sounds started since the last call.
  std::vector<std::string> soundsStarted();
  // The sounds that are playing now.
  std::vector<std::string> soundsPlaying();
  const std::filesystem::path& saveDir() const { return saveDir_; }
  // Plays the stage on screen, skipping its intros and answering right,
  // until the end screen; false if it never shows.
  bool playToEnd();
  // From the menu into stage `stage`, skipping its intros and playing its
  // games before game `index` right, until that game takes answers;
  // nullptr if it never does.
  std::shared_ptr<sumaventura::Game> reachGame(int stage, unsigned index);
  // The running shell, for what no command reaches.
  sumaventura::AppShell& shell();
  // What a stage button of the map on screen does: plays stage `id`.
  void playStage(int id);

 private:
  std::unique_ptr<TempSaveDir> own_;
  std::filesystem::path saveDir_;
  std::unique_ptr<drive::Driver> driver_;
};

}  // namespace testing_support
