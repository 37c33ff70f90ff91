// Finding the hints from a node: only up its own parent chain, only while
// the provider lives and can offer them.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/display/stage.h"
#include "engine/library/library.h"
#include "kit/hints.h"
#include "kit/recta_numerica.h"
#include "progress/stats_record.h"
#include "tests/kit/kit_fixture.h"

using sumaventura::Hints;

namespace {

// A screen that offers hints and notes every call in a log the test keeps,
// so that the log outlives it.
class StandInScreen : public engine::Container, public Hints {
 public:
  explicit StandInScreen(std::vector<std::string>& log) : log_(log) {}

  bool ready = true;
  std::set<std::string> flags;

  bool seen(const std::string& key) const override { return flags.count(key) > 0; }
  void showHelpTexto(engine::Point) override { log_.push_back("showHelpTexto"); }
  void showHelpTextoR(engine::Point) override { log_.push_back("showHelpTextoR"); }
  void showHelpRecta() override { log_.push_back("showHelpRecta"); }
  void showHelpTabla() override { log_.push_back("showHelpTabla"); }
  void closeHelpTexto() override { log_.push_back("closeHelpTexto"); }
  void closeHelpTextoR() override { log_.push_back("closeHelpTextoR"); }
  void closeHelpRecta() override { log_.push_back("closeHelpRecta"); }
  void closeHelpTabla() override { log_.push_back("closeHelpTabla"); }
  void saveStatHelpTexto(const std::string& key) override { log_.push_back("saveStatHelpTexto " + key); }

 protected:
  bool offersHints() const override { return ready; }

 private:
  std::vector<std::string>& log_;
};

class HintsTest : public kit_testing::GameArtTest {
 protected:
  void SetUp() override {
    GameArtTest::SetUp();
    screen = std::make_shared<StandInScreen>(log);
    engine::stage().addChild(screen);
  }
  // A node two containers deep inside the screen, as a game's part is.
  std::shared_ptr<engine::Container> deepInside() {
    auto game = std::make_shared<engine::Container>();
    auto part = std::make_shared<engine::Container>();
    game->addChild(part);
    screen->addChild(game);
    return part;
  }

  std::vector<std::string> log;
  std::shared_ptr<StandInScreen> screen;
};

TEST_F(HintsTest, FoundUpTheParentChainOnlyWhileTheScreenHoldsTheNodeAndCanOffer) {
  Hints* offered = screen.get();
  auto part = deepInside();
  EXPECT_EQ(Hints::of(*screen), offered);
  EXPECT_EQ(Hints::of(*part), offered);

  auto outside = std::make_shared<engine::Container>();
  engine::stage().addChild(outside);
  EXPECT_EQ(Hints::of(*outside), nullptr);  // on the stage, beside the screen
  EXPECT_EQ(Hints::of(*std::make_shared<engine::Container>()), nullptr);  // in no tree

  screen->ready = false;
  EXPECT_EQ(Hints::of(*part), nullptr);
  screen->ready = true;

  part->parent()->removeChild(part.get());
  EXPECT_EQ(Hints::of(*part), nullptr);
}

TEST_F(HintsTest, ANumberLineAsksTheScreenThatHoldsItAndNothingOnceTheScreenIsGone) {
  auto strip = engine::library().createAs<sumaventura::RectaNumerica>("RectaNumerica");
  ASSERT_TRUE(strip);
  deepInside()->addChild(strip);
  steps(2);  // set up, then the check
  EXPECT_EQ(log, std::vector<std::string>{"showHelpRecta"});

  // Another one checks the frame after its set-up; the screen goes between.
  auto late = engine::library().createAs<sumaventura::RectaNumerica>("RectaNumerica");
  auto part = deepInside();
  part->addChild(late);
  steps(1);
  engine::stage().removeChild(screen.get());
  screen.reset();
  engine::releaseDeferred();  // as at the end of a frame step: the screen is destroyed
  EXPECT_EQ(Hints::of(*part), nullptr);
  EXPECT_EQ(Hints::of(*late), nullptr);
  steps(2);
  EXPECT_EQ(log, std::vector<std::string>{"showHelpRecta"});
}

}  // namespace
