#pragma once
// The way to the grown-ups' corner as a grown-up takes it: the options'
// padlock, the button held for three seconds, the product typed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/app_shell.h"
#include "shell/parents_gate.h"
#include "tests/support/game_session.h"

namespace testing_support {

inline std::shared_ptr<sumaventura::ParentsGate> parentsGate() {
  return std::dynamic_pointer_cast<sumaventura::ParentsGate>(drive::Driver::resolve("parents_gate"));
}

// From the start to the main menu, the first child playing when the
// "who plays" screen asks.
inline void toMenuAsFirstChild(GameSession& g) {
  ASSERT_TRUE(g.waitFor("title"));
  g.ok("tap title_btn");
  if (g.screen() == "players") g.ok("tap player_" + g.shell().profiles().list().front().id);
  g.ok("tap saltar_btn");
  ASSERT_EQ(g.screen(), "menu");
}

// From the start to the gate, open at its hold.
inline void toGate(GameSession& g) {
  toMenuAsFirstChild(g);
  g.ok("tap btn_p");
  g.ok("tap adults_btn");
  ASSERT_EQ(g.mode(), "gate");
  ASSERT_TRUE(parentsGate() && parentsGate()->visible);
}

// Presses the hold button for `frames` frames and lets go (the finger may
// lift anywhere).
inline void holdGate(GameSession& g, int frames) {
  g.ok("press btn_hold");
  g.steps(frames);
  g.ok("release parents_gate.veil");
}

// Types a number on the gate's keypad keys and confirms it.
inline void typeGateAnswer(GameSession& g, int value) {
  for (char c : std::to_string(value)) g.ok(std::string("tap teclado.btn_") + c);
  g.ok("tap teclado.btn_ok");
}

// From the start to the parents' screen.
inline void toParents(GameSession& g) {
  toGate(g);
  holdGate(g, sumaventura::ParentsGate::kHoldFrames);
  auto gate = parentsGate();
  ASSERT_TRUE(gate && gate->asking());
  typeGateAnswer(g, gate->factorA() * gate->factorB());
  ASSERT_EQ(g.screen(), "parents");
}

// The documents folder of XDG pointed at a folder of the test's own, and
// back afterwards.
class Documents {
 public:
  Documents() : old_home_(env("HOME")), old_config_(env("XDG_CONFIG_HOME")) {
    std::string made = (std::filesystem::temp_directory_path() / "sv-docs-XXXXXX").string();
    if (mkdtemp(made.data())) home_ = made;
    std::filesystem::create_directories(home_ / "cfg");
    std::filesystem::create_directories(folder());
    std::ofstream(home_ / "cfg" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n";
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ / "cfg").c_str(), 1);
  }
  ~Documents() {
    restore("HOME", old_home_);
    restore("XDG_CONFIG_HOME", old_config_);
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }
  Documents(const Documents&) = delete;
  Documents& operator=(const Documents&) = delete;
  std::filesystem::path folder() const { return home_ / "Documentos"; }
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder())) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  static std::optional<std::string> env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  }
  static void restore(const char* name, const std::optional<std::string>& value) {
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  std::filesystem::path home_;
  std::optional<std::string> old_home_, old_config_;
};

}  // namespace testing_support
