// The on-screen back button: on every screen where the back key leads
// somewhere a tap on it goes exactly where the key goes, and it stands where
// it hides no text and no control of the screen under it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/text_field.h"
#include "engine/render/png.h"
#include "shell/app_shell.h"
#include "stages/catalogue.h"
#include "stages/game_registry.h"
#include "tests/support/game_session.h"
#include "tests/support/temp_save_dir.h"

using nlohmann::json;
using testing_support::GameSession;
using sumaventura::getGames;
using sumaventura::hasGame;
using sumaventura::stageStrings;

namespace {

// A failed ASSERT returns from this helper only: the caller carries on with the failure already
// recorded. The macro's bare return is also why the helpers that use it return void.
void toMenu(GameSession& g) { ASSERT_TRUE(g.toMenu()); }

void toOptions(GameSession& g) {
  toMenu(g);
  g.ok("tap btn_p");
}

// Stage 0 opens with a tutorial.
void toFirstIntro(GameSession& g) {
  toMenu(g);
  g.ok("stage 0");
  g.steps(10);
  ASSERT_TRUE(g.shell().gameContainer().getChildByName("intro"));
}

// One row of the table. reach drives a fresh session to the screen under test, and screen and mode
// are what the session must report after going back from it.
struct Case {
  std::string name;
  std::function<void(GameSession&)> reach;
  const char* screen;  // where the back key leads from there
  const char* mode;
};

// The table is built once, on the first call, and handed out by reference after that. The rows
// hold functions, not sessions, so a row can be replayed as often as a test needs.
const std::vector<Case>& cases() {
  static const std::vector<Case> c = [] {
    std::vector<Case> v;
    // m is captured by value because reach runs after this loop has ended, when a reference to m
    // would dangle.
    for (int m = 1; m <= 6; ++m) {
      // Maps 1 and 2 are left during their opening scroll, before they start.
      v.push_back({"map_" + std::to_string(m),
                   [m](GameSession& g) {
                     toMenu(g);
                     g.ok("tap menu_btn_" + std::to_string(m));
                     g.steps(20);
                   },
                   "menu", "menu"});
    }
    v.push_back({"options",
                 [](GameSession& g) {
                   toMenu(g);
                   g.ok("tap btn_p");
                 },
                 "menu", "menu"});
    // Going back climbs one level at a time: substats leads to stats, stats to options and options
    // to the menu.
    v.push_back({"stats",
                 [](GameSession& g) {
                   toMenu(g);
                   g.ok("tap btn_p");
                   g.ok("tap stats_btn");
                 },
                 "options", "options"});
    v.push_back({"substats",
                 [](GameSession& g) {
                   toMenu(g);
                   g.ok("tap btn_p");
                   g.ok("tap stats_btn");
                   g.ok("tap stats_btn_0");
                 },
                 "stats", "stats"});
    v.push_back({"players",
                 [](GameSession& g) {
                   toOptions(g);
                   g.ok("tap players_btn");
                 },
                 "options", "options"});
    v.push_back({"players_faces",
                 [](GameSession& g) {
                   toOptions(g);
                   g.ok("tap players_btn");
                   g.ok("tap player_add");
                 },
                 "players", "players"});
    v.push_back({"players_name",
                 [](GameSession& g) {
                   toOptions(g);
                   g.ok("tap players_btn");
                   g.ok("tap player_add");
                   g.ok("tap face_bert");
                   // A letter is typed first, so the screen is left with a name half entered.
                   g.ok("key a");
                 },
                 "players", "players"});
    // With two children the screen follows the title.
    v.push_back({"players_after_the_title",
                 [](GameSession& g) {
                   toOptions(g);
                   g.ok("tap players_btn");
                   g.ok("tap player_add");
                   g.ok("tap face_bert");
                   g.ok("key enter");
                   g.ok("key back");
                   g.ok("tap title_btn");
                   // The label is the same as in the players row above, yet going back from here
                   // must reach the title and not the options: the destination depends on how the
                   // screen was reached.
                   ASSERT_EQ(g.screen(), "players");
                 },
                 "title", "title"});
    v.push_back({"game_intro", toFirstIntro, "map_1", "map"});
    v.push_back({"game_playing",
                 [](GameSession& g) {
                   toFirstIntro(g);
                   g.ok("intro skip");
                   g.steps(5);
                   g.ok("answer right");
                   g.steps(5);
                   // One right answer must not have ended the game, or this row would be testing
                   // some other screen.
                   ASSERT_TRUE(g.shell().gameContainer().getChildByName("game"));
                 },
                 "map_1", "map"});
    v.push_back({"endgame",
                 [](GameSession& g) {
                   toFirstIntro(g);
                   ASSERT_TRUE(g.playToEnd());
                 },
                 "map_1", "map"});
    return v;
  }();
  return c;
}

// What the screen shows after going back, beyond its label and mode.
struct After {
  // Two ways of going back count as equal only if every field here matches. inContainer counts
  // what is left in the game container, and record is the stored record dumped to text, so any
  // difference in it shows.
  std::string screen, mode;
  int inContainer;
  bool statsTable;
  std::string record;
  bool operator==(const After&) const = default;
};

// Each call plays the case from the start in its own session, so the key's run cannot influence
// the tap's. how is the driver command that goes back.
After goBack(const Case& c, const std::string& how) {
  GameSession g;
  c.reach(g);
  EXPECT_TRUE(g.ok("find back_btn")["visible"]);
  const json answer = g.ok(how);
  // The hit is checked only when the answer carries one. rfind with position 0 is a prefix test:
  // shell.back_btn and names that begin with it give 0, and any other name gives npos.
  if (answer.contains("hit")) {
    EXPECT_EQ(answer["hit"].get<std::string>().rfind("shell.back_btn", 0), 0u) << answer.dump();
  }
  return {g.screen(), g.mode(), g.shell().gameContainer().numChildren(), g.shell().find("stats_table") != nullptr,
          g.ok("record")["stored"].dump()};
}

TEST(BackButton, LeadsWhereTheBackKeyLeadsOnEveryScreenThatHasIt) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // The key's result is first held against the table, then serves as the expected value for the
    // tap, so the two are also compared in the stored record, which the table does not list.
    const After key = goBack(c, "key back");
    EXPECT_EQ(key.screen, c.screen);
    EXPECT_EQ(key.mode, c.mode);
    EXPECT_EQ(key.inContainer, 0);
    EXPECT_FALSE(key.statsTable);
    EXPECT_EQ(goBack(c, "tap back_btn"), key);
  }
}

// A find that fails counts as not shown. The ok flag is tested first, so visible is read only from
// an answer that succeeded.
bool shown(GameSession& g) {
  auto r = g.run("find back_btn");
  return r.value("ok", false) && r["visible"] == true;
}

TEST(BackButton, NoneOnTheLoadingScreenTheTitleTheStoryOrTheMenu) {
  GameSession g;
  EXPECT_EQ(g.screen(), "loading");
  EXPECT_FALSE(shown(g));
  ASSERT_TRUE(g.waitFor("title", 60));
  EXPECT_FALSE(shown(g));
  g.ok("tap title_btn");
  EXPECT_FALSE(shown(g));  // the story has its own skip button
  g.ok("tap saltar_btn");
  EXPECT_FALSE(shown(g));
  // Coming back to the title from a screen that had it takes it away.
  g.ok("tap btn_p");
  // Fatal if missing, because the later check that the button has gone proves something only if it
  // was there before.
  ASSERT_TRUE(shown(g));
  g.ok("tap back_btn");
  EXPECT_EQ(g.screen(), "menu");
  EXPECT_FALSE(shown(g));
  g.ok("key back");
  EXPECT_EQ(g.screen(), "title");
  EXPECT_FALSE(shown(g));
}

TEST(BackButton, OnThePauseScreenATapWhereItStandsOnlyResumes) {
  GameSession g("ARM");
  toMenu(g);
  g.ok("tap menu_btn_3");
  g.ok("deactivate");
  auto box = g.ok("find back_btn");
  // The tap goes to a point instead of a name, so whatever lies on top there receives it. 45 units
  // in from the corner is the middle of a button 90 units wide, the smallest that expectClear
  // accepts.
  auto hit = g.ok("tapxy " + std::to_string(box["x"].get<double>() + 45) + " " +
                  std::to_string(box["y"].get<double>() + 45));
  EXPECT_EQ(hit["hit"].get<std::string>().rfind("shell.pauseScreen", 0), 0u) << hit.dump();
  EXPECT_FALSE(g.shell().paused());
  EXPECT_EQ(g.screen(), "map_3");
  // Once resumed, the same button must work again, which shows that the first tap was taken by the
  // pause screen and not lost.
  g.ok("tap back_btn");
  EXPECT_EQ(g.screen(), "menu");
}

// ---- Where it stands ----

struct Box {
  double x, y, w, h;
  // The comparisons are strict, so boxes that only share an edge do not meet: with x 0 and w 10
  // against x 10, the test 10 < 10 fails.
  bool meets(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

Box boxOf(const json& b) { return {b["x"], b["y"], b["width"], b["height"]}; }

// Texts whose lines, with room for their glow, come near the button.
std::vector<engine::NodePtr> textsNear(sumaventura::AppShell& shell, const Box& button) {
  constexpr double kGlow = 12;
  std::vector<engine::NodePtr> out;
  shell.forEachDescendant([&](const engine::NodePtr& n) {
    auto* t = dynamic_cast<engine::TextField*>(n.get());
    if (!t || !n->reallyVisible() || t->text().empty()) return;
    const auto& layout = t->layout();
    for (size_t i = 0; i < layout.lines.size(); ++i) {
      const engine::Point o = t->lineOrigin(i);
      // The glow is added in the text's own coordinates, before any transform. A line at (100,
      // 20), 50 wide and 30 high, becomes the box from (88, 8) to (162, 62).
      const double x0 = o.x - kGlow, y0 = o.y - kGlow;
      const double x1 = o.x + layout.lines[i].width + kGlow, y1 = o.y + layout.lineHeight + kGlow;
      double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
      // All four corners are converted because a rotated or scaled text does not keep its top-left
      // corner first. The smallest upright box around them is what gets tested.
      for (engine::Point corner : {engine::Point{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) {
        const engine::Point p = n->localToGlobal(corner);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
      }
      if (button.meets({minX, minY, maxX - minX, maxY - minY})) {
        // The return leaves the lambda, so a text with several lines near the button is listed
        // once.
        out.push_back(n);
        return;
      }
    }
  });
  return out;
}

// The screen drawn twice, with and without the texts near the button, the
// button hidden both times: any pixel under it that changes is text it
// would hide.
int textPixelsUnder(GameSession& g, const Box& button, const std::filesystem::path& dir) {
  auto& shell = g.shell();
  const auto texts = textsNear(shell, button);
  if (texts.empty()) return 0;
  auto btn = shell.find("back_btn");
  btn->visible = false;
  const auto with = (dir / "with.png").string(), without = (dir / "without.png").string();
  // No step is run between the two snaps, so the texts are the only thing this function changes
  // from one picture to the other.
  g.ok("snap " + with);
  for (auto& t : texts) t->visible = false;
  g.ok("snap " + without);
  // Everything hidden is shown again, since the caller goes on playing in the same session.
  for (auto& t : texts) t->visible = true;
  btn->visible = true;
  engine::Image a, b;
  // A picture that cannot be read gives -1, which fails the caller's comparison with 0 instead of
  // passing as no text found.
  if (!engine::loadPng(with, a) || !engine::loadPng(without, b)) return -1;
  int changed = 0;
  for (int py = int(button.y); py < int(button.y + button.h); ++py)
    for (int px = int(button.x); px < int(button.x + button.w); ++px) {
      const uint8_t* p = a.at(px, py);
      const uint8_t* q = b.at(px, py);
      // A pixel counts once, as soon as one of its first three channels differs by more than 8:
      // 100 against 108 is the same, 100 against 109 is a change.
      for (int k = 0; k < 3; ++k)
        if (std::abs(int(p[k]) - int(q[k])) > 8) {
          ++changed;
          break;
        }
    }
  return changed;
}

// Controls under the button: whatever listens for taps and is smaller than
// the screen (a map or a game listening over its whole surface is no control).
std::vector<std::string> controlsUnder(GameSession& g, const Box& button) {
  std::vector<std::string> out;
  const json names = g.ok("names");
  for (auto& n : names["names"]) {
    const std::string name = n["name"];
    const Box b = boxOf(n["box"]);
    if (name.find("back_btn") != std::string::npos) continue;
    // The limit is half the screen's area, 524544 square units. A surface of 1366 by 400 is passed
    // over, while one of 600 by 400 is still treated as a control.
    if (b.w * b.h >= 0.5 * 1366 * 768) continue;
    if (b.meets(button)) out.push_back(name + " at " + n["box"].dump());
  }
  return out;
}

void expectClear(GameSession& g, const std::string& where, const std::filesystem::path& dir) {
  SCOPED_TRACE(where + " (" + g.screen() + ")");
  auto found = g.ok("find back_btn");
  ASSERT_TRUE(found["visible"]);
  const Box button = boxOf(found);
  EXPECT_GE(button.w, 90);
  EXPECT_GE(button.h, 90);
  // Comparing with an empty list, instead of checking a count, makes a failure print the name and
  // box of each control in the way.
  EXPECT_EQ(controlsUnder(g, button), std::vector<std::string>{});
  EXPECT_EQ(textPixelsUnder(g, button, dir), 0);
}

TEST(BackButton, SameCornerOnEveryScreenHidingNoTextNorControl) {
  testing_support::TempSaveDir dir;
  GameSession g;
  toMenu(g);
  json first;
  for (int m = 1; m <= 6; ++m) {
    g.ok("tap menu_btn_" + std::to_string(m));
    g.steps(100);  // the scroll has ended; the map is interactive
    // The place on map 1 is kept as the reference for the end screens below.
    if (m == 1) first = g.ok("find back_btn");
    expectClear(g, "map", dir.path());
    g.ok("key back");
  }
  // Each screen of the options' branch as a tap (or the back key) reaches it.
  const std::pair<const char*, const char*> steps[] = {{"tap btn_p", "options"},
                                                       {"tap stats_btn", "stats"},
                                                       {"tap stats_btn_0", "substats"},
                                                       {"key back", nullptr},
                                                       {"key back", nullptr},
                                                       {"tap players_btn", "who plays"},
                                                       {"tap player_add", "who plays, faces"},
                                                       {"tap face_lily", "who plays, name"},
                                                       {"key back", nullptr},
                                                       {"key back", nullptr},
                                                       {"key back", nullptr}};
  for (auto [command, where] : steps) {
    g.ok(command);
    // Steps with no label only move on. After substats two backs reach options, and after the name
    // screen three backs pass through players and options to the menu.
    if (where) expectClear(g, where, dir.path());
  }
  // Every stage whose games are all built, at its intros and at each of
  // its questions, and its end screen.
  const int stageCount = int(stageStrings().size());
  for (int id = 0; id < stageCount; ++id) {
    bool built = true;
    // One game type that is not built rules out the whole stage, since the loop below has to play
    // it to its end.
    for (const auto& e : getGames(std::to_string(id))) built = built && hasGame(e.type);
    if (!built) continue;
    const std::string stage = "stage " + std::to_string(id);
    g.ok(stage);
    // The guard bounds the loop: a stage that never finishes falls out after 400 rounds and fails
    // the endgame check instead of hanging the test.
    for (int guard = 0; guard < 400 && g.screen() == "game"; ++guard) {
      auto& container = g.shell().gameContainer();
      if (container.getChildByName("intro")) {
        g.steps(60);  // the tutorial under way
        expectClear(g, stage + " intro", dir.path());
        g.ok("intro skip");
      } else if (container.getChildByName("game")) {
        expectClear(g, stage + " question", dir.path());
        g.ok("answer right");
      }
      // These steps run even when neither an intro nor a game is in the container, so the stage
      // can move on to its next part.
      g.steps(30);
    }
    ASSERT_EQ(g.screen(), "endgame") << stage;
    g.steps(45);  // the medal has grown
    expectClear(g, stage + " end", dir.path());
    auto here = g.ok("find back_btn");
    EXPECT_EQ(here["x"], first["x"]);
    EXPECT_EQ(here["y"], first["y"]);
  }
}

}  // namespace
