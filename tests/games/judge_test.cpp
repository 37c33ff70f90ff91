// Game's judge, keypad call and part lookup, on a small game of the tests'
// own with a real answer box.

#include <gtest/gtest.h>

#include "engine/display/shape.h"
#include "tests/games/game_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// A small game with an answer box, a text field and a placed keypad, on which the judging calls
// are made directly. Its using declarations let the tests call judgeRight, judgeWrong and
// placeKeypad, and two counters record what the callbacks do: steps for next steps run, submits
// for keypad submits. The fixture builds a new one before each test; the test then judges, runs
// frames where the timing matters, and compares the events, busy() and the counters.
class Judged : public sumaventura::Game {
 public:
  // The fixture's build passes this as the game's type, and the log line for a missing part begins
  // with it.
  static constexpr std::string_view kType = "suma";
  explicit Judged(const sumaventura::GameArgs& args) : Game("", args) {
    box->name = "marco_num";
    addChild(box);
    // The box and the field are made by their member initialisers, so both exist before this body
    // runs.
    keypad = placeKeypad(field, 2, sumaventura::kKeypadBesideExercise, [this] { ++submits; });
  }
  using Game::judgeRight;
  using Game::judgeWrong;
  using Game::placeKeypad;

  std::shared_ptr<engine::Container> box = std::make_shared<engine::Container>();
  engine::TextFieldPtr field = std::make_shared<engine::TextField>();
  sumaventura::TecladoNumPtr keypad;
  int submits = 0, steps = 0;
};

class Judge : public games_testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    game = build<Judged>(1);
    game->box->addChild(std::make_shared<engine::Shape>(engine::Rect{0, 0, 120, 100}, 0xFFFFFF));
  }
  std::shared_ptr<Judged> game;
};

TEST_F(Judge, RightAfterTheCueIsBusyUntilTheNextStepRanAndShowsTheTargetAgain) {
  game->judgeRight(game->box, [this] { ++game->steps; });
  EXPECT_EQ(events, std::vector<std::string>{"ACIERTO"});
  EXPECT_TRUE(game->busy());
  EXPECT_TRUE(game->box->visible);
  waitWhileBusy(*game);
  EXPECT_EQ(game->steps, 1);
  EXPECT_FALSE(game->busy());
}

TEST_F(Judge, RightAtOnceOrWithNothingToDrawOnMovesOnWithoutLocking) {
  game->judgeRight(game->box, [this] { ++game->steps; }, Judged::Then::AtOnce);
  EXPECT_EQ(game->steps, 1);
  EXPECT_FALSE(game->busy());
  // Without a target no cue can hold the game, so the next step runs inside the call even with the
  // default timing.
  game->judgeRight(nullptr, [this] { ++game->steps; });
  EXPECT_EQ(game->steps, 2);
  EXPECT_FALSE(game->busy());
  EXPECT_EQ(count("ACIERTO"), 2);
}

TEST_F(Judge, TheTargetOfABurstShownAfterTheCueStaysHiddenWhileItPlays) {
  // The next step may be empty: the game still stops being busy once the cue is over.
  game->judgeRight(game->box, {}, Judged::Then::AfterCue, Judged::RightCue::Burst, Judged::Target::ShownAfterCue);
  steps(2);
  EXPECT_FALSE(game->box->visible);
  waitWhileBusy(*game);
  EXPECT_TRUE(game->box->visible);
}

TEST_F(Judge, WrongReportsWithoutLockingWhateverItsCue) {
  game->judgeWrong(game->box);
  game->judgeWrong(game->box, Judged::WrongCue::Shake);
  game->judgeWrong(nullptr);
  EXPECT_EQ(count("ERROR"), 3);
  EXPECT_FALSE(game->busy());
}

TEST_F(Judge, AGameRemovedMidCueNeverRunsItsNextStep) {
  game->judgeRight(game->box, [this] { ++game->steps; });
  steps(3);
  container->removeChildren();
  // The test still holds the game here, so it is the removal, not destruction, that keeps the next
  // step from running.
  steps(90);
  EXPECT_EQ(game->steps, 0);
  std::weak_ptr<Judged> alive = game;
  game.reset();
  steps(5);
  EXPECT_TRUE(alive.expired());
}

TEST_F(Judge, APlacedKeypadReplacesTheOneBeforeAndHoldsTheFocus) {
  auto first = game->keypad;
  auto second = game->placeKeypad(game->field, 3, sumaventura::kKeypadBesideTray, [this] { game->submits += 10; });
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(second->name, "teclado");
  EXPECT_EQ(second->x, sumaventura::kKeypadBesideTray.x);
  steps(1);
  EXPECT_EQ(engine::input().focus(), second);
  first->dispatchEvent(sumaventura::kSubmit);
  second->dispatchEvent(sumaventura::kSubmit);
  // The first keypad would have added 1 and the second adds 10, so 11 would mean that the replaced
  // keypad was still wired.
  EXPECT_EQ(game->submits, 10);
}

TEST_F(Judge, AMissingPartIsNothingAndOneLogLineNamingTheTypeAndThePath) {
  testing_support::LogCapture log;
  EXPECT_TRUE(game->part("marco_num"));
  EXPECT_FALSE(game->part("marco_num.txt_resultado"));
  EXPECT_FALSE(game->part<engine::TextField>("marco_num"));  // there, but of another kind
  EXPECT_FALSE(game->part("marco_num.txt_resultado"));
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "suma: the screen of the game has no part marco_num.txt_resultado"), 1)
      << log.text();
  // One message is for the absent path, logged once though asked for twice; the other is for
  // marco_num, which exists but is not a TextField.
  EXPECT_EQ(log.messages().size(), 2u) << log.text();
}

}  // namespace
