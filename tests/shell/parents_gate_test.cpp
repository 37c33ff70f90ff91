// The grown-ups' gate as a child would meet it: taps, short holds and wrong
// products keep the parents' screen shut; three seconds held and the right
// product open it.

#include <gtest/gtest.h>

#include <string>

#include "shell/parents_gate.h"
#include "tests/shell/parents_path.h"

using sumaventura::ParentsGate;
using testing_support::GameSession;
using testing_support::toGate;
using testing_support::typeGateAnswer;

namespace {

// Looks the gate up by name on each call; the cast yields null if that name finds nothing or a
// node of another type, so tests call this only after toGate has checked it.
std::shared_ptr<ParentsGate> gate() { return testing_support::parentsGate(); }

// Uses run with false as the fallback for both fields, so a node that cannot be found counts as
// hidden.
bool visible(GameSession& g, const std::string& name) {
  auto r = g.run("find " + name);
  return r.value("ok", false) && r.value("visible", false);
}

void hold(GameSession& g, int frames) { testing_support::holdGate(g, frames); }

}  // namespace

TEST(ParentsGate, TapsWithoutHoldingAreRefused) {
  GameSession g;
  toGate(g);
  // Twelve rounds of 10 frames make 120, more than the 90 that open the gate when held, so time
  // between taps must not count towards the hold.
  for (int i = 0; i < 12; ++i) {
    g.ok("tap btn_hold");
    g.steps(10);
  }
  EXPECT_FALSE(gate()->asking());
  EXPECT_EQ(gate()->litPieces(), 0);
  EXPECT_FALSE(visible(g, "question"));
}

TEST(ParentsGate, OnlyThreeSecondsHeldInOneGoPassToTheQuestion) {
  struct Case {
    const char* what;
    std::vector<int> holds;  // frames held, letting go after each
    bool asks;
  };
  // At 30 frames a second, 87 frames are 2.9 s and 90 are 3 s. The pair of 60s adds up to 120 yet
  // must not ask, which shows that holds are not summed.
  const Case cases[] = {
      {"2.9 s", {87}, false},
      {"3 s", {90}, true},
      {"two holds of 2 s", {60, 60}, false},
      {"a short hold, then 3 s", {30, 90}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameSession g;
    toGate(g);
    for (int frames : c.holds) {
      g.ok("press btn_hold");
      // Stops one frame short of the full hold so the ring can be read with the button still down;
      // the expected count is an integer division, rounded down.
      g.steps(frames - 1);
      // The ring fills while the button is held, a piece at a time.
      if (frames - 1 < ParentsGate::kHoldFrames)
        EXPECT_EQ(gate()->litPieces(), (frames - 1) * ParentsGate::kRingPieces / ParentsGate::kHoldFrames);
      g.steps(1);
      g.ok("release parents_gate.veil");
      if (!gate()->asking()) EXPECT_EQ(gate()->litPieces(), 0) << "letting go empties the ring";
    }
    EXPECT_EQ(gate()->asking(), c.asks);
    EXPECT_EQ(visible(g, "question"), c.asks);
    EXPECT_EQ(visible(g, "btn_hold"), !c.asks);
    // The gate opens over the options, so the screen's name stays the same whether or not it asks.
    EXPECT_EQ(g.screen(), "options");
  }
}

TEST(ParentsGate, QuestionsAreTwoDigitProductsFromTheSharedSource) {
  GameSession g;
  toGate(g);
  // Counts both kinds of question, since the range checks alone would pass if one kind never came
  // up in the 24 draws.
  int teens = 0, byOneDigit = 0;
  for (int i = 0; i < 24; ++i) {
    hold(g, ParentsGate::kHoldFrames);
    ASSERT_TRUE(gate()->asking());
    const int a = gate()->factorA(), b = gate()->factorB();
    SCOPED_TRACE(std::to_string(a) + " x " + std::to_string(b));
    EXPECT_EQ(g.ok("text txt_operation")["text"], std::to_string(a) + " × " + std::to_string(b) + " =");
    // The second factor tells the kinds apart: 11 to 19 goes with a first factor in the teens, 6
    // to 9 with any from 11 to 99. A 10 would land in the else branch and fail there.
    if (b >= 11) {
      ++teens;
      EXPECT_TRUE(a >= 11 && a <= 19 && b <= 19);
    } else {
      ++byOneDigit;
      EXPECT_TRUE(a >= 11 && a <= 99 && b >= 6 && b <= 9);
    }
    g.ok("key back");
    g.ok("tap adults_btn");
  }
  EXPECT_GT(teens, 0);
  EXPECT_GT(byOneDigit, 0);
}

TEST(ParentsGate, AWrongProductClosesTheGateAndTheNextOpeningAsksAgain) {
  GameSession g;
  toGate(g);
  hold(g, ParentsGate::kHoldFrames);
  // Kept from before the answer, because the last check compares them with the next question's
  // factors.
  const int a = gate()->factorA(), b = gate()->factorB();
  typeGateAnswer(g, a * b + 1);
  EXPECT_FALSE(gate()->visible);
  EXPECT_EQ(g.screen(), "options");
  EXPECT_EQ(g.mode(), "options");
  // Opened again, the gate starts from the hold, and asks a question drawn anew.
  g.ok("tap adults_btn");
  EXPECT_FALSE(gate()->asking());
  EXPECT_EQ(gate()->litPieces(), 0);
  hold(g, ParentsGate::kHoldFrames);
  ASSERT_TRUE(gate()->asking());
  EXPECT_EQ(g.ok("text answer.txt_resultado")["text"], "");
  // Compares ordered pairs, so 12 × 13 followed by 13 × 12 would count as a new question.
  EXPECT_NE(std::make_pair(a, b), std::make_pair(gate()->factorA(), gate()->factorB()));
}

TEST(ParentsGate, TheRightProductOpensTheParentsScreenAndBackReturnsToTheOptions) {
  GameSession g;
  toGate(g);
  hold(g, ParentsGate::kHoldFrames);
  // An empty answer is no answer.
  g.ok("tap teclado.btn_ok");
  // Confirming nothing must not count as a wrong product, which would have closed the gate.
  EXPECT_TRUE(gate()->asking());
  typeGateAnswer(g, gate()->factorA() * gate()->factorB());
  EXPECT_EQ(g.screen(), "parents");
  EXPECT_EQ(g.mode(), "parents");
  g.ok("key back");
  EXPECT_EQ(g.screen(), "options");
  EXPECT_FALSE(gate()->visible);
}

TEST(ParentsGate, TheKeyboardTypesTheAnswerToo) {
  GameSession g;
  toGate(g);
  hold(g, ParentsGate::kHoldFrames);
  for (char c : std::to_string(gate()->factorA() * gate()->factorB())) g.ok(std::string("key ") + c);
  g.ok("key enter");
  EXPECT_EQ(g.screen(), "parents");
}

TEST(ParentsGate, TheBackKeyLeavesItFromEitherStep) {
  for (bool asking : {false, true}) {
    SCOPED_TRACE(asking ? "at the question" : "while holding");
    GameSession g;
    toGate(g);
    g.ok("press btn_hold");
    // The button is still down in both cases when the back key comes: after 40 frames the hold is
    // unfinished, after kHoldFrames the question is already up.
    g.steps(asking ? ParentsGate::kHoldFrames : 40);
    g.ok("key back");
    EXPECT_FALSE(gate()->visible);
    EXPECT_EQ(g.mode(), "options");
    // The hold that was going on ends with the gate: nothing fills any more.
    g.steps(ParentsGate::kHoldFrames);
    EXPECT_FALSE(gate()->asking());
    EXPECT_EQ(gate()->litPieces(), 0);
    // Lifts the finger pressed before the gate closed, now over a control of the options; the next
    // back key must then leave the options.
    g.ok("release volume_control");
    g.ok("key back");
    EXPECT_EQ(g.screen(), "menu");
  }
}
