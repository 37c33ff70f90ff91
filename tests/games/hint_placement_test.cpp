// Where the one-time hints and the pop-up keypad stand: over none of the
// game's controls, and never over the box a pop-up keypad asks about.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/geometry.h"
#include "shell/app_shell.h"
#include "tests/support/game_session.h"
#include "tests/support/playable_stages.h"

using nlohmann::json;
using testing_support::GameSession;

namespace {

const char* const kHints[] = {"help_texto", "help_texto_r", "help_recta", "help_tabla"};

engine::Rect rectOf(const json& box) {
  return {box["x"].get<double>(), box["y"].get<double>(), box["width"].get<double>(), box["height"].get<double>()};
}

// The first game of stage `id` on screen, its intros skipped.
void toFirstGame(GameSession& g, int id) {
  ASSERT_TRUE(g.toMenu());
  g.playStage(id);
  auto& container = g.shell().gameContainer();
  for (int guard = 0; guard < 5 && container.getChildByName("intro"); ++guard) {
    g.ok("intro skip");
    g.steps(30);
  }
  ASSERT_TRUE(container.getChildByName("game")) << "stage " << id;
  g.steps(20);
}

// Every shown hint against every tappable part of the game, as the driver
// lists them; returns how many hints showed.
int expectHintsClear(GameSession& g, const std::string& when) {
  int shown = 0;
  const json names = g.ok("names")["names"];
  for (const char* hint : kHints) {
    json found = g.ok(std::string("find ") + hint);
    if (!found["visible"].get<bool>()) continue;
    ++shown;
    // What it shows (its bubble, hand, arrows), not the gaps between them.
    std::vector<engine::Rect> pieces;
    auto node = std::dynamic_pointer_cast<engine::Container>(g.shell().findDescendant(hint));
    if (!node) {
      ADD_FAILURE() << "no " << hint << " in the shell";
      continue;
    }
    for (const auto& piece : node->children())
      if (auto b = piece->visible ? piece->boundsIn(nullptr) : std::nullopt; b && !b->empty()) pieces.push_back(*b);
    EXPECT_FALSE(pieces.empty()) << hint << " shows nothing";
    for (const json& n : names) {
      const std::string name = n["name"];
      if (name.rfind("shell.gameContainer.", 0) != 0) continue;
      // The number line is what its own hint explains: the hint presses on it.
      if (std::string(hint) == "help_recta" && name.ends_with(".recta_numerica")) continue;
      for (const engine::Rect& at : pieces)
        EXPECT_TRUE(at.intersected(rectOf(n["box"])).empty()) << when << ": " << hint << " covers " << name;
    }
  }
  return shown;
}

TEST(HintPlacement, NoHintCoversAControlOfAnyStagesFirstGame) {
  int shown = 0;
  for (int id : testing_support::playableStages()) {
    GameSession g;
    toFirstGame(g, id);
    shown += expectHintsClear(g, "stage " + std::to_string(id));
  }
  // The hundred-table, number-line and text hints all show somewhere.
  EXPECT_GE(shown, 3);
}

// A hint is placed against what lies around it: its own hand's motion does
// not move it, a pop-up opening under it does.
TEST(HintPlacement, AHintHoldsItsPlaceUntilSomethingOpensUnderIt) {
  GameSession g;
  toFirstGame(g, 32);
  ASSERT_TRUE(g.ok("find help_tabla")["visible"].get<bool>());
  auto hint = g.shell().findDescendant("help_tabla");
  ASSERT_TRUE(hint);
  const engine::Point placed{hint->x, hint->y};
  for (int i = 0; i < 45; ++i) {
    g.steps(1);
    ASSERT_EQ((engine::Point{hint->x, hint->y}), placed) << "frame " << i;
  }
  g.ok("tap marco_num_1");
  g.steps(20);
  ASSERT_TRUE(g.ok("find teclapop")["visible"].get<bool>());
  EXPECT_GE(expectHintsClear(g, "with the pop-up open"), 1);
}

// A tap on a box opens the pop-up keypad beside it, whole on the screen,
// and leaves its keys where a finger reaches them.
struct PopCase {
  int stage;
  const char* box;
};

TEST(HintPlacement, ThePopUpKeypadStandsBesideTheBoxItAsksAbout) {
  const PopCase cases[] = {{32, "marco_num_1"}, {32, "marco_num_2"}, {20, "marco_num"}, {42, "marco_num"}};
  for (const PopCase& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage) + ", " + c.box);
    GameSession g;
    toFirstGame(g, c.stage);
    const engine::Rect box = rectOf(g.ok(std::string("find ") + c.box));
    g.ok(std::string("tap ") + c.box);
    g.steps(20);  // its fade-in is over
    json pop = g.ok("find teclapop");
    ASSERT_TRUE(pop["visible"].get<bool>());
    const engine::Rect at = rectOf(pop);
    EXPECT_TRUE(at.intersected(box).empty()) << "the pop-up covers the box";
    EXPECT_GE(at.x, 0);
    EXPECT_GE(at.y, 0);
    EXPECT_LE(at.right(), 1366);
    EXPECT_LE(at.bottom(), 768);
    // Its keys are still where a finger reaches them.
    EXPECT_TRUE(g.ok("tap teclapop.btn_1")["hit"].get<std::string>().find("btn_1") != std::string::npos);
  }
}

}  // namespace
