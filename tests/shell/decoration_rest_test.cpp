// Decoration comes to rest once nobody has played for a while, so that a
// still screen stops drawing, and goes on from where it stopped, without a
// jump, at the next tap.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/time/clock.h"
#include "kit/gira.h"
#include "shell/app_shell.h"
#include "shell/background_piece.h"
#include "tests/support/game_session.h"

using testing_support::GameSession;

namespace {

// Where every piece of decoration is: the floating pieces' places and the
// rocking cards' angles.
struct Pose {
  std::vector<double> x, y, turn;
};

Pose poseOf(GameSession& g) {
  Pose p;
  g.shell().forEachDescendant([&p](const engine::NodePtr& n) {
    if (dynamic_cast<sumaventura::BackgroundPiece*>(n.get())) {
      p.x.push_back(n->x);
      p.y.push_back(n->y);
    } else if (dynamic_cast<sumaventura::GiraSuave*>(n.get())) {
      p.turn.push_back(n->rotation);
    }
  });
  return p;
}

// The largest change of any piece between two poses; a piece that wrapped
// round the screen's edge is left out.
struct Moves {
  double x = 0, y = 0, turn = 0;
};

Moves between(const Pose& a, const Pose& b) {
  Moves m;
  for (size_t i = 0; i < a.x.size() && i < b.x.size(); ++i) {
    if (std::abs(b.x[i] - a.x[i]) > engine::kStageWidth / 2.0) continue;
    m.x = std::max(m.x, std::abs(b.x[i] - a.x[i]));
    m.y = std::max(m.y, std::abs(b.y[i] - a.y[i]));
  }
  for (size_t i = 0; i < a.turn.size() && i < b.turn.size(); ++i) m.turn = std::max(m.turn, std::abs(b.turn[i] - a.turn[i]));
  return m;
}

TEST(DecorationRest, AStillScreenNobodyPlaysWithComesToRestAndATapBringsItBackWithoutAJump) {
  const struct {
    const char* screen;
    std::function<void(GameSession&)> reach;
    bool cards;
  } kScreens[] = {
      {"menu", [](GameSession&) {}, false},
      {"stats", [](GameSession& g) { g.ok("tap btn_p"); g.steps(30); g.ok("tap stats_btn"); }, true},
  };
  for (const auto& c : kScreens) {
    SCOPED_TRACE(c.screen);
    GameSession g;
    ASSERT_TRUE(g.toMenu());
    c.reach(g);
    ASSERT_EQ(g.screen(), c.screen);
    engine::ScreenOptions o;
    o.mode = engine::WindowMode::Hidden;
    o.vsync = false;
    o.ambientEvery = engine::kGameAmbientEvery;
    auto screen = engine::Screen::open(o);
    ASSERT_TRUE(screen);
    auto frame = [&] {
      g.steps(1);
      screen->draw(engine::stage());
    };
    frame();
    Pose moving = poseOf(g);
    ASSERT_FALSE(moving.x.empty());
    EXPECT_EQ(moving.turn.empty(), !c.cards);
    frame();
    Moves step = between(moving, poseOf(g));
    EXPECT_GT(step.x + step.y, 0) << "the pieces float while someone plays";
    if (c.cards) {
      EXPECT_GT(step.turn, 0) << "the cards rock while someone plays";
    }

    int frames = 2;
    while (!engine::input().quiet()) {
      frame();
      ASSERT_LT(++frames, int(engine::kQuietSeconds * engine::kFrameRate) + 2) << "never quiet";
    }
    EXPECT_GT(frames, int(engine::kQuietSeconds * engine::kFrameRate) - 60) << "came to rest too soon";
    frame();
    Pose resting = poseOf(g);
    int presented = screen->stats().framesPresented;
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(screen->stats().framesPresented, presented) << "a screen at rest showed frames";
    Moves still = between(resting, poseOf(g));
    EXPECT_EQ(still.x + still.y + still.turn, 0);

    EXPECT_EQ(g.ok("tapxy 683 20")["hit"].get<std::string>().find("btn"), std::string::npos);
    frame();
    Moves back = between(resting, poseOf(g));
    EXPECT_GT(back.x + back.y, 0) << "the tap did not bring motion back";
    if (c.cards) {
      EXPECT_GT(back.turn, 0);
    }
    // One frame's worth of motion, as before the rest.
    EXPECT_LE(back.x, 0.2 + 1e-9);
    EXPECT_LE(back.y, 3);
    EXPECT_LE(back.turn, 0.1);
    frame();
    EXPECT_GT(screen->stats().framesPresented, presented) << "motion is shown again";
  }
}

}  // namespace
