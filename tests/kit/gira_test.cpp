/*
 * Checks clips that swing for ever between two opposite angles, 4 and -4, with the starting side
 * drawn at random on construction. The tests step frames by hand and read the rotation, for a
 * quick swing of 12 frames and a slow one of 288. They also cover how a swing ends, either by
 * destruct or because the last owner let go of the clip.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/app/frame_step.h"
#include "engine/input/input.h"
#include "engine/time/random.h"
#include "kit/gira.h"
#include "tests/kit/fx_fixture.h"

using sumaventura::Gira;
using sumaventura::GiraSuave;

namespace {

using GiraTest = kit_testing::FxTest;

// Frames with someone moving the pointer all along: the slow swing, being
// decoration, would otherwise rest once input is quiet.
void playedSteps(int n) {
  for (int i = 0; i < n; ++i) {
    engine::input().pointerMove(1, 1);
    engine::stepFrame();
  }
}

TEST_F(GiraTest, SwingReversesAtEachEndForEver) {
  struct Case {
    const char* kind;
    std::function<std::shared_ptr<Gira>()> make;
    int framesPerSwing;
  };
  const Case cases[] = {{"Gira", [] { return std::make_shared<Gira>(); }, 12},
                        {"GiraSuave", [] { return std::make_shared<GiraSuave>(); }, 288}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    auto clip = c.make();
    owner->addChild(clip);
    // The starting side is random, so only its size is fixed here; later checks use the clip's own
    // two angles.
    EXPECT_EQ(std::abs(clip->angle_a()), 4);
    EXPECT_EQ(clip->angle_b(), -clip->angle_a());
    EXPECT_EQ(clip->rotation, clip->angle_a());
    playedSteps(c.framesPerSwing / 2);
    EXPECT_NEAR(clip->rotation, 0, 1e-9);  // ease in-out: halfway at half time
    for (int swing = 1; swing <= 4; ++swing) {
      // Each pass starts in mid-swing: it finishes the swing, checks the end, then goes halfway
      // into the next. With 12 frames the ends fall at 12, 24, 36 and 48, and odd swings end at
      // angle_b.
      playedSteps(c.framesPerSwing - c.framesPerSwing / 2);
      EXPECT_NEAR(clip->rotation, swing % 2 ? clip->angle_b() : clip->angle_a(), 1e-9) << "swing " << swing;
      playedSteps(c.framesPerSwing / 2);
    }
  }
}

TEST_F(GiraTest, FirstSwingGoesUpwardsWhenTheDrawIsAbove04) {
  int upwards = 0, downwards = 0;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    engine::random().seed(seed);
    double u = engine::random().next();
    // Seeding again makes the constructor draw the same u that was just looked at.
    engine::random().seed(seed);
    Gira clip;
    EXPECT_EQ(clip.angle_a(), u > 0.4 ? -4 : 4) << "u = " << u;
    ++(u > 0.4 ? upwards : downwards);
  }
  EXPECT_GT(upwards, 0);
  EXPECT_GT(downwards, 0);
}

TEST_F(GiraTest, DestructTakesTheClipAwayAndStopsTheSwing) {
  auto clip = std::make_shared<Gira>();
  owner->addChild(clip);
  steps(3);
  clip->destruct();
  EXPECT_EQ(clip->parent(), nullptr);
  // The local pointer keeps the clip alive after its removal, so its rotation can still be read.
  double held = clip->rotation;
  steps(10);
  EXPECT_EQ(clip->rotation, held);
}

TEST_F(GiraTest, SwingOfADroppedClipEndsSilently) {
  std::weak_ptr<Gira> weak;
  {
    auto clip = std::make_shared<Gira>();
    weak = clip;
  }
  // Expiry proves that the running swing holds no owning reference to the clip.
  EXPECT_TRUE(weak.expired());
  steps(30);  // the tween must not touch the freed clip (ASan watches)
}

}  // namespace
