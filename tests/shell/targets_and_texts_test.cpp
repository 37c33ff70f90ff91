// Every screen a child reaches, walked as the child walks it: each tap
// target must take a whole finger (90 x 90) and each text must read at arm's
// length: 28 units and more, titles 34 to 44, long lines wrapped inside their
// box rather than running out of it, all in the game's one font.

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/display/container.h"
#include "engine/display/stage.h"
#include "engine/log/log.h"
#include "shell/app_shell.h"
#include "tests/support/game_session.h"
#include "tests/support/playable_stages.h"

using nlohmann::json;
using testing_support::GameSession;
using testing_support::TempSaveDir;

namespace {

// A finger's width, the least a child reads at arm's length, and a title's sizes.
constexpr double kMinTarget = 90, kMinText = 28, kTitleMin = 34, kTitleMax = 44;

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
std::string lastPart(const std::string& path) { return path.substr(path.rfind('.') + 1); }

bool onScreen(const json& box) {
  double x = box["x"], y = box["y"], w = box["width"], h = box["height"];
  return x + w > 0 && x < engine::kStageWidth && y + h > 0 && y < engine::kStageHeight;
}

// The few targets allowed under a finger's size.
bool smallTargetAllowed(const std::string& path) {
  // Counting pictures the child may tap to mark while counting (sticks stand
  // 23 apart): they sit as close as the count puts them, and a mark is a help
  // to count, never an answer. The unnamed pieces of a count-on picture, and
  // the coins of a price, go by the picture's name.
  return lastPart(path).rfind("img_ejer_", 0) == 0 || endsWith(path, ".dibujo") || endsWith(path, ".dinero");
}

// The few texts allowed under 28, or wider than their box.
bool smallTextAllowed(const std::string& path) {
  // The story's six map cards pop up at half size, each numbered on its
  // card's badge: labels of pictures that the menu then shows full size.
  return path.find("intro_drno.maps.") != std::string::npos;
}

bool isTitle(const std::string& path) { return lastPart(path) == "txt_title"; }

// What fails on the screens walked, each fault named once with where it showed.
class Audit {
 public:
  explicit Audit(GameSession& g) : g_(g) {}

  void look(const std::string& where) {
    ++looks_;
    json names = g_.ok("names")["names"];
    for (auto& n : names) {
      const std::string path = n["name"];
      double w = n["box"]["width"], h = n["box"]["height"];
      if (!onScreen(n["box"]) || smallTargetAllowed(path)) continue;
      if (w < kMinTarget || h < kMinTarget)
        note(where, path, "a tap target of " + engine::format("%.1f x %.1f", w, h));
    }
    json texts = g_.ok("texts")["texts"];
    for (auto& t : texts) {
      const std::string path = t["name"], text = t["text"];
      double size = t["size"];
      if (!onScreen(t["box"])) continue;
      const std::string what = "\"" + text + "\" at " + engine::format("%.1f", size);
      if (t["font"] != "Barmeno") note(where, path, what + " in " + t["font"].get<std::string>() + ", not the game's font");
      if (size < kMinText - 0.01 && !smallTextAllowed(path)) note(where, path, what);
      if (isTitle(path) && (size < kTitleMin - 0.01 || size > kTitleMax + 0.01)) note(where, path, "a title " + what);
      if (!t["fits"].get<bool>() && !smallTextAllowed(path)) note(where, path, what + ", running out of its box");
    }
    // A keypad a game sets beside its exercise, and the pop-up one, stand
    // wholly on the screen (the gallery's too).
    for (const char* keypad : {"gameContainer.game.teclado", "teclapop", "gallery.teclado_num"}) {
      json b = g_.run(std::string("find ") + keypad);
      if (!b.value("ok", false) || !b.value("visible", false)) continue;
      double x = b["x"], y = b["y"], w = b["width"], h = b["height"];
      if (x < 0 || y < 0 || x + w > engine::kStageWidth || y + h > engine::kStageHeight)
        note(where, b["path"], "a keypad reaching off the screen");
    }
  }

  int looks() const { return looks_; }
  const std::vector<std::string>& faults() const { return faults_; }

 private:
  void note(const std::string& where, const std::string& path, const std::string& what) {
    if (!seen_.insert(path + what).second) return;
    faults_.push_back(where + ": " + path + ": " + what);
  }

  GameSession& g_;
  int looks_ = 0;
  std::set<std::string> seen_;
  std::vector<std::string> faults_;
};

std::string list(const std::vector<std::string>& faults) {
  std::string out;
  for (auto& f : faults) out += "\n  " + f;
  return out;
}

bool shows(GameSession& g, const std::string& name) {
  json r = g.run("find " + name);
  return r.value("ok", false) && r.value("visible", false);
}

bool introOnScreen(GameSession& g) { return g.shell().gameContainer().getChildByName("intro") != nullptr; }

// The tutorial on screen, page by page or frame by frame to where it holds
// with its buttons, then ended with its skip button.
void walkTutorial(GameSession& g, Audit& a, const std::string& where) {
  int afterButtons = 0;
  for (int frames = 0; frames < 1500 && afterButtons < 120; frames += 10) {
    a.look(where);
    if (shows(g, "gameContainer.intro.btn_next")) {
      g.ok("tap gameContainer.intro.btn_next");
      g.steps(2);
      continue;
    }
    if (shows(g, "gameContainer.intro.gotit_btn")) afterButtons += 10;
    g.steps(10);
  }
  a.look(where);
  g.ok("intro skip");
}

// A stage from its map to its end screen: every tutorial on the way walked,
// every question looked at and answered right, except the first one when
// the child is to make a mistake (the end screen then shows its words for a
// stage with a mistake, in the medal's place).
void playStage(GameSession& g, Audit& a, int stage, bool withMistake) {
  const std::string where = "stage " + std::to_string(stage);
  json r = g.ok("stage " + std::to_string(stage));
  ASSERT_EQ(g.screen(), "game") << where << ": " << r.dump();
  bool wrong = withMistake;
  for (int moves = 0; moves < 400 && g.screen() == "game"; ++moves) {
    g.steps(2);
    if (introOnScreen(g)) {
      walkTutorial(g, a, where + ", tutorial");
      continue;
    }
    a.look(where);
    json answer = g.run(wrong ? "answer wrong" : "answer right");
    if (!answer.value("ok", false)) continue;  // between questions
    wrong = false;
    g.steps(10);
    a.look(where);
    g.steps(30);
  }
  ASSERT_TRUE(g.waitFor("endgame", 120)) << where << " did not end";
  g.steps(45);
  EXPECT_TRUE(shows(g, withMistake ? "try_text" : "perfect_text")) << where;
  a.look(where + ", end screen");
}

TEST(TargetsAndTexts, EveryShellScreen) {
  GameSession g;
  Audit a(g);
  ASSERT_TRUE(g.waitFor("title"));
  g.steps(30);
  a.look("title");
  g.ok("tap title_btn");
  // The story's captions come and go along it.
  for (int i = 0; i < 11; ++i) {
    g.steps(30);
    a.look("story");
  }
  g.ok("tap saltar_btn");
  ASSERT_EQ(g.screen(), "menu");
  g.steps(30);
  a.look("menu");
  for (int m = 1; m <= 6; ++m) {
    g.ok("tap menu_btn_" + std::to_string(m));
    ASSERT_EQ(g.screen(), "map_" + std::to_string(m));
    g.steps(120);  // the wait and the scroll
    a.look("map " + std::to_string(m));
    // Its far end too, where the buttons off the first screen stand.
    g.ok("drag map -3000 -3000 10");
    g.steps(5);
    a.look("map " + std::to_string(m));
    g.ok("key back");
    g.steps(10);
  }
  g.ok("tap btn_p");
  ASSERT_EQ(g.screen(), "options");
  g.steps(20);
  a.look("options");
  g.ok("tap reset_btn");
  g.steps(20);
  a.look("options, restart box");
  g.ok("tap btn_no");
  g.ok("tap stats_btn");
  ASSERT_EQ(g.screen(), "stats");
  g.steps(30);
  a.look("stats");
  for (int m = 0; m < 6; ++m) {
    g.ok("tap stats_btn_" + std::to_string(m));
    g.steps(30);
    a.look("stats of map " + std::to_string(m + 1));
    // The far end of a long row too.
    for (int i = 0; i < 6 && shows(g, "btn_stat_right"); ++i) g.ok("tap btn_stat_right");
    g.steps(30);
    a.look("stats of map " + std::to_string(m + 1));
    g.ok("key back");
    g.steps(10);
  }
  // Who plays, from the options: the cards, the faces, the name's keyboard;
  // then, with two children, after the title.
  g.ok("key back");
  g.ok("tap players_btn");
  ASSERT_EQ(g.screen(), "players");
  g.steps(20);
  a.look("who plays");
  g.ok("tap player_add");
  g.steps(20);
  a.look("who plays, faces");
  g.ok("tap face_lucy");
  for (const char* k : {"m", "a", "r", "space", "j"}) g.ok(std::string("key ") + k);
  g.steps(20);
  a.look("who plays, name");
  g.ok("key enter");
  ASSERT_EQ(g.screen(), "menu");
  g.ok("key back");
  g.ok("tap title_btn");
  ASSERT_EQ(g.screen(), "players");
  g.steps(20);
  a.look("who plays, after the title");
  EXPECT_GE(a.looks(), 24);
  EXPECT_TRUE(a.faults().empty()) << list(a.faults());
}

TEST(TargetsAndTexts, EndingsOfTheMenuAndThePauseScreen) {
  // Every stage finished shows the menu's first ending; every stage perfect, the second.
  for (int perfect : {0, 1}) {
    TempSaveDir dir;
    json file = {{"stats",
                  {{"stages_completed", std::vector<int>(47, 1)},
                   {"stages_perfect", std::vector<int>(47, perfect)},
                   {"volume", 1}}}};
    std::ofstream(dir.path() / "savegame.json") << file.dump();
    GameSession g(dir.path(), "ARM");
    Audit a(g);
    ASSERT_TRUE(g.toMenu());
    g.steps(40);
    ASSERT_TRUE(shows(g, "finpop.btn_close")) << "perfect " << perfect;
    EXPECT_EQ(g.ok("find fintro")["label"], perfect ? "fin_b" : "fin_a");
    a.look("menu ending");
    g.ok("tap finpop.btn_close");
    g.ok("deactivate");
    ASSERT_TRUE(shows(g, "pauseScreen"));
    a.look("pause");
    EXPECT_TRUE(a.faults().empty()) << list(a.faults());
  }
}

TEST(TargetsAndTexts, BothKeypadsFitTheScreen) {
  GameSession g;
  Audit a(g);
  ASSERT_TRUE(g.waitFor("title"));
  g.ok("gallery keypads");
  g.steps(15);
  ASSERT_TRUE(shows(g, "gallery.teclado_num") && shows(g, "gallery.teclapop"));
  a.look("keypads");
  EXPECT_TRUE(a.faults().empty()) << list(a.faults());
}

// A stage, played with a mistake or perfectly: the end screen shows either words or the medal.
struct StagePlay {
  int stage;
  bool withMistake = true;
};

void PrintTo(const StagePlay& p, std::ostream* os) {
  *os << "stage " << p.stage << (p.withMistake ? " with a mistake" : " perfect");
}

// Every stage the tests can play through, so a new game is looked at as
// soon as it is registered.
std::vector<StagePlay> stagePlays() {
  std::vector<StagePlay> plays;
  for (int id : testing_support::playableStages()) plays.push_back({id});
  plays.push_back({0, false});
  return plays;
}

class TargetsAndTextsOfStage : public ::testing::TestWithParam<StagePlay> {};

TEST_P(TargetsAndTextsOfStage, TutorialsGamesAndEndScreen) {
  GameSession g;
  Audit a(g);
  ASSERT_TRUE(g.waitFor("title"));
  playStage(g, a, GetParam().stage, GetParam().withMistake);
  EXPECT_TRUE(a.faults().empty()) << list(a.faults());
}

INSTANTIATE_TEST_SUITE_P(PlayableStages, TargetsAndTextsOfStage, ::testing::ValuesIn(stagePlays()),
                         [](const auto& info) {
                           return "stage_" + std::to_string(info.param.stage) +
                                  (info.param.withMistake ? "" : "_perfect");
                         });

}  // namespace
