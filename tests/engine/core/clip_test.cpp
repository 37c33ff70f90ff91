#include <gtest/gtest.h>

#include "engine/display/stage.h"
#include "engine/timeline/clip.h"
#include "tests/support/engine_fixture.h"

using namespace engine;
using testing_support::EngineTest;

class ClipTest : public EngineTest {
 protected:
  // Five frames, labels "a" at 1 and "b" at 3; a child "box" on frames 1–4
  // moving from x 0 to 40 with a linear tween; a child "late" from frame 3.
  static std::shared_ptr<TimelineDef> fiveFrames() {
    auto def = std::make_shared<TimelineDef>();
    def->symbol = "test";
    def->totalFrames = 5;
    def->labels = {{"a", 1}, {"b", 3}};
    Track box;
    box.name = "box";
    box.make = [] { return std::make_shared<Container>(); };
    box.first = 1;
    box.last = 4;
    box.keys = {{1, {.x = 0.0}, Ease::Linear}, {4, {.x = 30.0}, std::nullopt}};
    Track late;
    late.name = "late";
    late.make = [] { return std::make_shared<Node>(); };
    late.first = 3;
    def->tracks = {box, late};
    def->resolveKeys();
    return def;
  }
};

TEST_F(ClipTest, PlaysLoopsAndKeepsContinuingChildren) {
  auto clip = std::make_shared<Clip>(fiveFrames());
  stage().addChild(clip);
  auto box = clip->getChildByName("box");
  ASSERT_TRUE(box);
  EXPECT_EQ(clip->getChildByName("late"), nullptr);

  steps(1);  // frame 1's actions; the clip stays on frame 1
  EXPECT_EQ(clip->currentFrame(), 1);
  steps(1);
  EXPECT_EQ(clip->currentFrame(), 2);
  EXPECT_DOUBLE_EQ(box->x, 10);
  steps(1);
  EXPECT_EQ(clip->currentLabel(), "b");
  EXPECT_EQ(clip->getChildByName("box"), box);  // same instance
  ASSERT_TRUE(clip->getChildByName("late"));
  // "late" stacks above "box" although it came later.
  EXPECT_EQ(clip->getChildIndex(clip->getChildByName("late").get()), 1);
  steps(1);
  EXPECT_EQ(clip->currentLabel(), "b");  // the nearest label before frame 4
  EXPECT_EQ(clip->currentFrameLabel(), "");
  steps(1);  // frame 5: "box" has gone
  EXPECT_EQ(clip->getChildByName("box"), nullptr);
  steps(1);  // back to 1: a new "box"
  EXPECT_EQ(clip->currentFrame(), 1);
  ASSERT_TRUE(clip->getChildByName("box"));
  EXPECT_NE(clip->getChildByName("box"), box);
}

TEST_F(ClipTest, CommandsAndLabels) {
  auto def = fiveFrames();
  def->commands.emplace(3, FrameCommand{FrameCommand::Stop});
  def->commands.emplace(5, FrameCommand{FrameCommand::GotoAndPlay, 0, "b"});
  auto clip = std::make_shared<Clip>(def);
  stage().addChild(clip);
  steps(10);
  EXPECT_EQ(clip->currentFrame(), 3);
  EXPECT_FALSE(clip->isPlaying());
  clip->gotoAndStop("nope");  // unknown labels change nothing
  EXPECT_EQ(clip->currentFrame(), 3);
  clip->gotoAndPlay(4);
  steps(1);  // 5 jumps to "b" (3), whose stop holds it there
  EXPECT_EQ(clip->currentFrame(), 3);
  EXPECT_FALSE(clip->isPlaying());
}

TEST_F(ClipTest, ActionThatJumpsSkipsTheRestOfItsFrame) {
  auto clip = std::make_shared<Clip>(fiveFrames());
  stage().addChild(clip);
  std::vector<std::string> ran;
  clip->addFrameScript(2, [&] {
    ran.push_back("2a");
    clip->gotoAndStop(4);
  });
  clip->addFrameScript(2, [&] { ran.push_back("2b"); });
  clip->addFrameScript(4, [&] { ran.push_back("4"); });
  steps(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"2a", "4"}));
  EXPECT_EQ(clip->currentFrame(), 4);
  steps(3);
  EXPECT_EQ(clip->currentFrame(), 4);
}

TEST_F(ClipTest, ActionThatStopsItsClip) {
  auto clip = std::make_shared<Clip>(fiveFrames());
  stage().addChild(clip);
  clip->addFrameScript("b", [&] { clip->stop(); });
  steps(8);
  EXPECT_EQ(clip->currentFrame(), 3);
}

TEST_F(ClipTest, ActionThatRemovesItsClipFromTheStage) {
  std::weak_ptr<Clip> weak;
  {
    auto clip = std::make_shared<Clip>(fiveFrames());
    weak = clip;
    stage().addChild(clip);
    Clip* raw = clip.get();
    clip->addFrameScript(2, [raw] { stage().removeChild(raw); });
  }
  steps(2);
  EXPECT_TRUE(weak.expired());  // released at the end of the step
}

TEST_F(ClipTest, ChildRemovedByCodeStaysGoneUntilItsSpanEnds) {
  auto clip = std::make_shared<Clip>(fiveFrames());
  stage().addChild(clip);
  clip->removeChild(clip->getChildByName("box").get());
  steps(3);
  EXPECT_EQ(clip->getChildByName("box"), nullptr);
  // Code-added children stay whatever the frame.
  auto mine = clip->addChild(std::make_shared<Node>());
  mine->name = "mine";
  steps(3);  // through frame 5 and back to 1
  EXPECT_TRUE(clip->getChildByName("box"));
  EXPECT_EQ(clip->getChildByName("mine"), mine);
}

TEST_F(ClipTest, OffStageClipsDoNotAdvance) {
  auto clip = std::make_shared<Clip>(fiveFrames());
  steps(3);
  EXPECT_EQ(clip->currentFrame(), 1);
}
