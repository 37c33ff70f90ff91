/*
 * Plays the answer effects over a plain box, frame by frame, and checks what they draw, when they
 * report completion and what they leave behind. The usual path is to put a box into the fixture's
 * owner, create an Effect on it, listen for kComplete, start the effect and then advance with
 * steps, so the frame numbers are exact. An effect draws into an overlay beside its target, and
 * the right or wrong cue is a further child of the same parent, which is where the tests look for
 * both. The last two tests run the particle classes alone, without an Effect.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/display/shape.h"
#include "engine/store/store.h"
#include "engine/timeline/clip.h"
#include "engine/input/input.h"
#include "kit/answer_cue.h"
#include "kit/effect.h"
#include "kit/exploding_particle.h"
#include "kit/number_particle.h"
#include "progress/progress.h"
#include "progress/stats_record.h"
#include "tests/kit/fx_fixture.h"

using sumaventura::AnswerCue;
using sumaventura::Effect;
using sumaventura::ExplodingParticle;
using sumaventura::kComplete;

namespace {

// Counts one event of a dispatcher while it lives.
struct Counter {
  // The handler captures this, so a Counter must stay where it was made. c is declared after n, so
  // n is set before the handler is connected and c is destroyed first.
  Counter(engine::EventDispatcher& d, const std::string& type) : c(d.on(type, [this] { ++n; })) {}
  int n = 0;
  engine::Connection c;
};

// The shape cue an effect drew beside its overlay, if one is there.
std::shared_ptr<AnswerCue> cueIn(const engine::Container& c) {
  // Looks at direct children only, so pass the target's own parent; a cue deeper down is not
  // found.
  for (auto& child : c.children())
    if (auto cue = std::dynamic_pointer_cast<AnswerCue>(child)) return cue;
  return nullptr;
}

class EffectTest : public kit_testing::FxTest {
 protected:
  // An answer box of the given size at (200, 300) in the owner.
  std::shared_ptr<engine::Shape> box(double w = 150, double h = 100, engine::Container* into = nullptr) {
    auto b = std::make_shared<engine::Shape>(engine::Rect{0, 0, w, h}, 0x8ED1FC);
    b->x = 200;
    b->y = 300;
    (into ? *into : *owner).addChild(b);
    return b;
  }
};

TEST_F(EffectTest, ExplodeThrowsParticlesByAreaWithinTheAreaAndHidesTheTarget) {
  struct Case {
    double w, h;
    int particles;
  };
  // The counts fit one particle plus one for each 5000 square units: 150 x 100 gives 3 + 1, 300 x
  // 200 gives 12 + 1, and an empty box still gives one.
  for (Case c : {Case{150, 100, 4}, Case{300, 200, 13}, Case{0, 0, 1}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    auto target = box(c.w, c.h);
    auto effect = Effect::create(target);
    effect->explode();
    EXPECT_EQ(effect->particle_num(), c.particles);
    EXPECT_FALSE(target->visible);
    auto overlay = effect->container();
    ASSERT_TRUE(overlay);
    // The overlay joins the target's parent at the target's position, so the particles'
    // coordinates below run from 0 to the box's width and height.
    EXPECT_EQ(overlay->parent(), owner.get());
    EXPECT_EQ(overlay->x, 200);
    EXPECT_EQ(overlay->y, 300);
    ASSERT_EQ(overlay->numChildren(), c.particles);
    for (auto& p : overlay->children()) {
      EXPECT_TRUE(std::dynamic_pointer_cast<ExplodingParticle>(p));
      EXPECT_GE(p->x, 0);
      EXPECT_LE(p->x, c.w);
      EXPECT_GE(p->y, 0);
      EXPECT_LE(p->y, c.h);
    }
  }
}

TEST_F(EffectTest, ExplodeCompletesOnceOnThe17thFrameAfterItsOverlayLeft) {
  auto target = box(300, 200);
  auto effect = Effect::create(target);
  // Taken before the start and held, so it can still be looked for in owner after the effect has
  // removed it.
  auto overlay = effect->container();
  int completes = 0;
  bool overlayGoneFirst = false;
  // Looks at owner inside the handler, since a check after steps could not tell whether the
  // overlay left before or after the event.
  auto c = effect->on(kComplete, [&] {
    ++completes;
    overlayGoneFirst = !owner->contains(overlay.get());
  });
  effect->explode();
  steps(16);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(overlay->numChildren(), 13);
  steps(1);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(overlayGoneFirst);
  steps(30);
  EXPECT_EQ(completes, 1);
}

TEST_F(EffectTest, EffectDroppedByItsCallerStillCompletesAndThenGoes) {
  std::weak_ptr<Effect> weak;
  int completes = 0;
  engine::Connection c;
  {
    // The only strong pointer here ends with the block, so a running effect has to keep itself
    // alive until it completes. The connection is declared outside so that the handler outlives
    // the block.
    auto effect = Effect::create(box(0, 0));
    weak = effect;
    c = effect->on(kComplete, [&] { ++completes; });
    effect->explode();
  }
  EXPECT_FALSE(weak.expired());
  steps(17);
  EXPECT_EQ(completes, 1);
  steps(1);
  EXPECT_TRUE(weak.expired());
}

TEST_F(EffectTest, GameRemovedMidEffectNeverCompletesAndLeavesNothingBehind) {
  using Start = std::function<void(Effect&)>;
  // The game still held elsewhere (by the runner) or dropped at once.
  for (bool heldElsewhere : {true, false}) {
    for (const Start& start : {Start(&Effect::explode), Start(&Effect::breakGlass), Start(&Effect::vibrate)}) {
      SCOPED_TRACE(heldElsewhere ? "held" : "dropped");
      // The target sits in holder and holder in game. Removing game takes an ancestor away, not
      // the target's direct parent, and the effect must notice that too.
      auto game = std::make_shared<engine::Container>();
      auto holder = std::make_shared<engine::Container>();
      game->addChild(holder);
      owner->addChild(game);
      std::weak_ptr<Effect> weak;
      int completes = 0;
      engine::Connection c;
      {
        auto effect = Effect::create(box(150, 100, holder.get()));
        weak = effect;
        c = effect->on(kComplete, [&] { ++completes; });
        start(*effect);
      }
      std::weak_ptr<AnswerCue> cue = cueIn(*holder);
      steps(8);
      EXPECT_FALSE(cue.expired());  // removed mid-cue
      owner->removeChild(game.get());
      if (!heldElsewhere) game.reset();
      steps(1);
      EXPECT_TRUE(cue.expired());  // off the screen it stops at once
      // With the step before, 30 frames pass after the removal, beyond the 17th frame of the burst
      // and the 20th of the glass, when a completion would have come.
      steps(29);
      EXPECT_EQ(completes, 0);
      EXPECT_TRUE(weak.expired());
      if (heldElsewhere) {
        EXPECT_EQ(holder->numChildren(), 1);  // the target alone
      }
    }
  }
}

TEST_F(EffectTest, BreakGlassFadesForTwentyFramesThenCompletesOnce) {
  auto target = box(150, 100);
  auto effect = Effect::create(target);
  auto overlay = effect->container();
  Counter completes(*effect, kComplete);
  effect->breakGlass();
  EXPECT_TRUE(target->visible);
  ASSERT_EQ(overlay->numChildren(), 2);
  auto mask = std::dynamic_pointer_cast<engine::Shape>(overlay->getChildAt(0));
  auto glass = overlay->getChildAt(1);
  ASSERT_TRUE(mask);
  EXPECT_EQ(glass->mask(), mask);
  EXPECT_EQ(mask->rect.width, 150);
  EXPECT_EQ(mask->rect.height, 100);
  EXPECT_GE(glass->scaleX, 1);
  EXPECT_LT(glass->scaleX, 1.6);
  EXPECT_EQ(glass->scaleY, glass->scaleX);
  // A slice of the cracks passes over the position (75, 50).
  EXPECT_LE(glass->x, 75);
  EXPECT_GT(glass->x + glass->width(), 75);
  EXPECT_DOUBLE_EQ(glass->y, 50 - glass->height() / 2);
  steps(10);
  // The fade is even: 20 frames from 1 to 0 is 0.05 a frame, so half is left after ten.
  EXPECT_NEAR(overlay->alpha, 0.5, 1e-9);
  steps(9);
  EXPECT_EQ(completes.n, 0);
  EXPECT_TRUE(owner->contains(overlay.get()));
  steps(1);
  EXPECT_EQ(completes.n, 1);
  EXPECT_FALSE(owner->contains(overlay.get()));
  steps(20);
  EXPECT_EQ(completes.n, 1);
}

TEST_F(EffectTest, WrongCueShowsOverTheCornerAtFrameFiveIsGoneByThirtyAndLetsTapsThrough) {
  using Start = std::function<void(Effect&)>;
  for (const Start& start : {Start(&Effect::breakGlass), Start(&Effect::vibrate)}) {
    auto target = box(150, 100);
    int taps = 0;
    auto c = target->on(engine::kClick, [&] { ++taps; });
    start(*Effect::create(target));
    steps(5);
    auto cue = cueIn(*owner);
    ASSERT_TRUE(cue);
    auto badge = cue->getBounds(owner.get());
    EXPECT_EQ(cue->getChildAt(0)->worldAlpha(), 1);
    EXPECT_GE(badge.width, 96);
    EXPECT_TRUE(badge.contains({350, 300}));  // the target's top-right corner
    // A second try through the badge still reaches the target.
    engine::Point inside{badge.x + badge.width / 2, badge.y + badge.height / 2};
    // Makes sure that the badge's middle lies over the target; otherwise a missed tap would prove
    // nothing about the badge letting it through.
    ASSERT_TRUE(target->getBounds(owner.get()).contains(inside));
    engine::input().pointerDown(inside.x, inside.y);
    engine::input().pointerUp(inside.x, inside.y);
    EXPECT_EQ(taps, 1);
    steps(25);
    EXPECT_FALSE(cueIn(*owner));
    // Clears the box away so that the next effect's taps and cue meet one target only.
    owner->removeChild(target.get());
  }
}

TEST_F(EffectTest, RightFlashReachesPastAnyTargetInProportionAndEndsBeforeComplete) {
  struct Case {
    double w, h;
    bool centred;  // registration point in the middle, as the end screen's badge
  };
  // A small answer box, a large picture, and a badge drawn about its centre.
  for (Case c : {Case{150, 100, false}, Case{400, 300, false}, Case{150, 150, true}}) {
    SCOPED_TRACE(std::to_string(c.w) + (c.centred ? " centred" : ""));
    auto target = box(c.w, c.h);
    // Moves the origin to the middle of the box. The flash is compared with measured bounds
    // instead of x and y, so the same checks serve both kinds of target.
    if (c.centred) target->rect = {-c.w / 2, -c.h / 2, c.w, c.h};
    auto t = target->getBounds(owner.get());
    auto effect = Effect::create(target);
    int completes = 0;
    bool flashOver = false;
    auto conn = effect->on(kComplete, [&] {
      ++completes;
      flashOver = !cueIn(*owner);
    });
    effect->explode();
    steps(5);
    auto cue = cueIn(*owner);
    ASSERT_TRUE(cue);
    auto flash = cue->getBounds(owner.get());
    EXPECT_NEAR(flash.x + flash.width / 2, t.x + t.width / 2, 1);
    EXPECT_NEAR(flash.y + flash.height / 2, t.y + t.height / 2, 1);
    // The flash grows with the target: for a width of 150 it must lie between 180 and 300.
    EXPECT_GT(flash.width, 1.2 * c.w);
    EXPECT_LT(flash.width, 2 * c.w);
    EXPECT_GT(flash.height, 1.2 * c.h);
    steps(12);
    EXPECT_EQ(completes, 1);  // on the burst's 17th frame, as before
    EXPECT_TRUE(flashOver);
  }
}

TEST_F(EffectTest, OkCheckCompletesOnceOnItsLastFrameAndTheTickStays) {
  auto tile = box(150, 100);
  // As the choice games call it: the position at the tile's corner.
  auto effect = Effect::create(tile, engine::Point{-75, -50});
  Counter completes(*effect, kComplete);
  effect->okCheck();
  auto overlay = effect->container();
  ASSERT_EQ(overlay->numChildren(), 1);
  auto check = std::dynamic_pointer_cast<engine::Clip>(overlay->getChildAt(0));
  ASSERT_TRUE(check);
  // The scale follows the tile's width: 150 / 80 - 0.1 = 1.775.
  EXPECT_DOUBLE_EQ(check->scaleX, 150.0 / 80 - 0.1);
  EXPECT_DOUBLE_EQ(check->x, -75 + check->width() / 4);
  EXPECT_EQ(check->y, -50);
  steps(check->totalFrames() - 1);
  EXPECT_EQ(completes.n, 0);
  steps(1);
  EXPECT_EQ(completes.n, 1);
  steps(30);
  EXPECT_EQ(completes.n, 1);
  EXPECT_TRUE(owner->contains(check.get()));
}

TEST_F(EffectTest, ClickEffectBouncesBackToTheGivenScale) {
  for (double scale : {0.643, 1.0}) {
    auto key = box(60, 60);
    key->scaleX = key->scaleY = scale;
    // The scale to return to is passed in, because a key may rest below full size: one at 0.643
    // jumps to 0.843 and must settle at 0.643, not at 1.
    Effect::create(key)->clickEffect(scale);
    EXPECT_DOUBLE_EQ(key->scaleX, scale + 0.2);
    steps(24);
    EXPECT_DOUBLE_EQ(key->scaleX, scale);
    EXPECT_DOUBLE_EQ(key->scaleY, scale);
  }
}

TEST_F(EffectTest, VibrateShakesAndReturnsToX) {
  auto tile = box();
  Effect::create(tile)->vibrate();
  EXPECT_EQ(tile->x, 220);
  steps(6);
  EXPECT_EQ(tile->x, 200);
}

TEST_F(EffectTest, EffectsThatDrawNothingLeaveNoOverlayButSparesABurst) {
  auto badge = box();
  auto effect = Effect::create(badge);
  // The perfect badge: the burst, then the clang on the same effect.
  effect->explode();
  // Both calls share one effect and one overlay. This one draws nothing, but removing the overlay
  // on its account would cut off the burst's four particles.
  effect->swordChing();
  auto key = box();
  auto click = Effect::create(key);
  click->clickEffect();
  steps(1);
  auto burst = effect->container();
  ASSERT_TRUE(burst);
  EXPECT_EQ(burst->numChildren(), 4);
  EXPECT_TRUE(owner->contains(burst.get()));
  steps(1);
  // A click draws nothing into its overlay, so by the second frame the effect has let it go.
  EXPECT_FALSE(click->container());
}

TEST_F(EffectTest, SoundsPlayAtTheStoredVolumeOrFullWithoutARecord) {
  // clickEffect takes an optional scale, and a pointer to a member function cannot supply a
  // default argument, so it is wrapped in a lambda.
  const std::pair<std::function<void(Effect&)>, std::string> cases[] = {
      {&Effect::explode, "sound_magic"},       {&Effect::breakGlass, "sound_glass"},
      {&Effect::okCheck, "sound_tick"},        {&Effect::vibrate, "sound_boing"},
      {[](Effect& e) { e.clickEffect(); }, "sound_click"}, {&Effect::swordChing, "sound_clang"},
      {&Effect::muhaha, "sound_muhaha"},       {&Effect::cheers, "sound_cheers"},
      {&Effect::kaboomaii, "sound_kaboomaii"}};
  // -1 stands for having no record. It must come first, because the second pass writes one to the
  // store, where it stays for the rest of the loop.
  for (double stored : {-1.0, 0.0}) {
    if (stored >= 0) {
      sumaventura::StatsRecord record;
      record.setVolume(stored);
      engine::Store::get(sumaventura::kSaveStore).set(sumaventura::kStatsKey, record.json());
    }
    for (auto& [run, name] : cases) {
      SCOPED_TRACE(name);
      run(*Effect::create(box()));
      // One sound is expected on each turn of the loop, so sounds must hand over only what was
      // played since its last call.
      auto played = sounds();
      ASSERT_EQ(played.size(), 1u);
      EXPECT_EQ(played[0].name, name);
      EXPECT_EQ(played[0].start, 0);
      // A stored 0 is a real setting and must not be taken for a missing one, which plays at 1.
      EXPECT_EQ(played[0].volume, stored >= 0 ? stored : 1.0);
    }
  }
}

TEST_F(EffectTest, NumberFogFloatsTenDigitsUntilClear) {
  auto button = box();
  auto effect = Effect::create(button);
  effect->numberFog();
  EXPECT_EQ(effect->particle_num(), 10);
  auto overlay = effect->container();
  ASSERT_EQ(overlay->numChildren(), 10);
  std::weak_ptr<engine::Node> digit = overlay->getChildAt(0);
  steps(200);
  EXPECT_EQ(overlay->numChildren(), 10);
  effect->clear();
  effect->clear();  // already gone: nothing happens
  EXPECT_FALSE(owner->contains(overlay.get()));
  // Drops the test's own hold on the overlay; after that, a digit still alive would mean that
  // something else keeps it.
  overlay.reset();
  steps(1);
  EXPECT_TRUE(digit.expired());
}

TEST_F(EffectTest, NumberParticlePulsesBetweenItsBounds) {
  auto digit = std::make_shared<sumaventura::NumberParticle>();
  double rv = digit->randomValue(), speed = digit->speed();
  // A small value means slow pulsing and a long loop: at 0.05 the speed is 0.004 and 6 / speed is
  // 1500 frames. At 0.5 it is 0.04 and 150 frames.
  ASSERT_GT(rv, 0.05);  // seed 1 gives a particle that pulses within the frames below
  EXPECT_DOUBLE_EQ(speed, 0.08 * rv);
  EXPECT_DOUBLE_EQ(digit->alpha, 0.5 - rv / 2);
  EXPECT_DOUBLE_EQ(digit->scaleX, 1.2 - rv / 2);
  double lo = 1, hi = 0;
  int frames = static_cast<int>(6 / speed);
  for (int i = 0; i < frames; ++i) {
    steps(1);
    lo = std::min(lo, digit->alpha);
    hi = std::max(hi, digit->alpha);
  }
  EXPECT_LE(lo, 0);
  // Alpha may pass a bound before it turns, but by no more than one frame's step; the last term
  // allows for rounding.
  EXPECT_GT(lo, -speed - 1e-9);
  EXPECT_GE(hi, 1);
  EXPECT_LT(hi, 1 + speed + 1e-9);
  EXPECT_NEAR(digit->rotation, 2 * rv * frames, 1e-6);
}

TEST_F(EffectTest, BurstParticleRisesFallsAndGoesOnItsSeventeenthFrame) {
  auto particle = std::make_shared<ExplodingParticle>(engine::library().create("particle_square"));
  owner->addChild(particle);
  double force = particle->force(), spread = particle->spread();
  EXPECT_LE(force, -40);
  EXPECT_GT(force, -45);
  EXPECT_LE(std::abs(spread), 5);
  EXPECT_DOUBLE_EQ(particle->scaleX, 0.5 - particle->randomValue() / 2);
  Counter destroyed(*particle, sumaventura::kParticleDestroyed);
  steps(2);
  EXPECT_DOUBLE_EQ(particle->x, 2 * spread);
  // The first frame moves by force and the second by force + GRAVITY, so gravity counts once after
  // two frames. Force is negative, which sends the particle up first.
  EXPECT_DOUBLE_EQ(particle->y, 2 * force + ExplodingParticle::GRAVITY);
  steps(14);
  EXPECT_EQ(destroyed.n, 0);
  EXPECT_EQ(particle->parent(), owner.get());
  steps(1);
  EXPECT_EQ(destroyed.n, 1);
  EXPECT_EQ(particle->parent(), nullptr);
  steps(5);
  EXPECT_EQ(destroyed.n, 1);
}

}  // namespace
