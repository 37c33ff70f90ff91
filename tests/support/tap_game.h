#pragma once
// A small game for the tests, registered under a real catalogue type for
// the length of one test. Each question is answered by tapping right_btn
// (the explosion plays over it, "ACIERTO", and the next question comes
// once the explosion is over) or wrong_btn ("ERROR"). It holds a keypad
// stand-in, keeps it focused as games do, and may show help hints.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/shape.h"
#include "stages/game_registry.h"
#include "tests/support/autoplayer.h"

namespace testing_support {

class TapGame : public sumaventura::Game {
 public:
  TapGame(const sumaventura::GameArgs& args, int questions);

  sumaventura::GameArgs args;
  int questions;
  int answered = 0;
  std::shared_ptr<engine::Shape> right_btn, wrong_btn, keypad;
  // Run on the game's first frame (hints, tweens): set by the test.
  static std::function<void(TapGame&)> onFirstFrame;
  // Every game made while registered, in order.
  static std::vector<std::weak_ptr<TapGame>> made;

  // Read aloud: one instruction, and the question's number.
  std::string spokenInstruction() const override { return "Toca el botón verde"; }
  std::string spokenQuestion() const override { return "pregunta " + std::to_string(answered + 1); }

  using Game::complete;
  using Game::keepFocusOn;
  using Game::acierto;
  using Game::error;

 private:
  void right();
  engine::Connections taps_;
};

// Registers TapGame (and its autoplayer strategy) under the types for as
// long as it lives.
class TapGames {
 public:
  TapGames(std::vector<std::string> types, int questions = 1);
  ~TapGames();

 private:
  std::vector<std::string> types_;
};

}  // namespace testing_support
