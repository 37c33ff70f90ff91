#pragma once
// The way to the grown-ups' corner as a grown-up takes it: the options'
// padlock, the button held for three seconds, the product typed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shell/parents_gate.h"
#include "tests/support/game_session.h"

namespace testing_support {

inline std::shared_ptr<sumaventura::ParentsGate> parentsGate() {
  return std::dynamic_pointer_cast<sumaventura::ParentsGate>(drive::Driver::resolve("parents_gate"));
}

// From the start to the gate, open at its hold.
inline void toGate(GameSession& g) {
  ASSERT_TRUE(g.toMenu());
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

}  // namespace testing_support
