/*
 * Drives one running game through text commands to the driver and reads the screen name from its
 * answers. The longer walks repeat a pattern: look at what the container shows, skip an intro or
 * answer a game, step some frames and look again, with a bound on the rounds so that a stuck game
 * ends the loop. shell finds the live AppShell on the stage for the few things no command gives.
 */
#include "tests/support/game_session.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/audio/audio.h"
#include "engine/display/stage.h"
#include "shell/app_shell.h"
#include "stages/game.h"

namespace testing_support {

GameSession::GameSession(const std::string& arch) : own_(std::make_unique<TempSaveDir>()) {
  saveDir_ = own_->path();
  driver_ = std::make_unique<drive::Driver>(drive::Options{1, saveDir_, arch});
}

// own_ stays null here: the folder is the caller's and has to outlast the session.
GameSession::GameSession(const std::filesystem::path& saveDir, const std::string& arch) : saveDir_(saveDir) {
  driver_ = std::make_unique<drive::Driver>(drive::Options{1, saveDir_, arch});
}

// The driver goes first, while the temporary folder it was given still exists.
GameSession::~GameSession() { driver_.reset(); }

nlohmann::json GameSession::run(const std::string& command) { return driver_->command(command); }

nlohmann::json GameSession::ok(const std::string& command) {
  auto r = run(command);
  EXPECT_TRUE(r.value("ok", false)) << command << ": " << r.dump();
  return r;
}

bool GameSession::toMenu() {
  if (!waitFor("title")) return false;
  ok("tap title_btn");
  ok("tap saltar_btn");
  return screen() == "menu";
}

bool GameSession::waitFor(const std::string& label, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (screen() == label) return true;
    run("step 1");
  }
  // The last step may have brought the label, so it is compared once more.
  return screen() == label;
}

std::vector<std::string> GameSession::soundsStarted() {
  std::vector<std::string> out;
  // Kept in a variable because the loop below refers into it.
  const auto answer = run("sounds");
  for (auto& s : answer["sounds"]) out.push_back(s["name"]);
  return out;
}

std::vector<std::string> GameSession::soundsPlaying() {
  std::vector<std::string> out;
  if (auto* rec = dynamic_cast<engine::RecordingAudio*>(&engine::audio()))
    for (auto& c : rec->playingChannels()) out.push_back(c->sound());
  return out;
}

std::shared_ptr<sumaventura::Game> GameSession::reachGame(int stage, unsigned index) {
  ok("stage " + std::to_string(stage));
  for (int guard = 0; guard < 5000 && screen() == "game"; ++guard) {
    auto& container = shell().gameContainer();
    if (container.getChildByName("intro")) {
      ok("intro skip");
    } else if (auto game = container.getChild<sumaventura::Game>("game"); game && !game->busy()) {
      // Tested before answering, so the game asked for is returned with its question still open;
      // the games before it are answered right, one answer per round.
      if (shell().gameIndex() == index) return game;
      ok("answer right");
    }
    steps(1);
  }
  return nullptr;
}

bool GameSession::playToEnd() {
  for (int guard = 0; guard < 400 && screen() == "game"; ++guard) {
    auto& container = shell().gameContainer();
    if (container.getChildByName("intro")) ok("intro skip");
    else if (container.getChildByName("game")) ok("answer right");
    steps(30);
  }
  return screen() == "endgame";
}

sumaventura::AppShell& GameSession::shell() {
  for (auto& child : engine::stage().children())
    if (auto* s = dynamic_cast<sumaventura::AppShell*>(child.get())) return *s;
  throw std::logic_error("no shell on the stage");
}

void GameSession::playStage(int id) { shell().playStage(std::to_string(id)); }

}  // namespace testing_support
