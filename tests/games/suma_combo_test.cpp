// The count-and-add game built directly in a game container, under a
// stand-in screen that offers the hints: what the three boxes make right or
// wrong, the sums it draws, its line inside the screen, the hint, and the
// pop-up keypad held one at a time.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/display/stage.h"
#include "games/suma_combo.h"
#include "kit/hints.h"
#include "tests/games/game_fixture.h"
#include "tests/support/game_session.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_save_dir.h"

using sumaventura::SumaCombo;

namespace {

// A screen offering the hints, noting every call; its flags stand for the
// record's.
class HintScreen : public engine::Container, public sumaventura::Hints {
 public:
  // seen() reads this set and saveStatHelpTexto() adds to it, so a saved hint counts as seen from
  // then on. Tests fill or clear it to choose which case the game meets.
  std::set<std::string> flags;
  // Kept in call order, because tests compare whole sequences such as close, then save.
  std::vector<std::string> calls;
  // Stays at -1, -1 until showHelpTextoR() passes a point.
  engine::Point shownAt{-1, -1};

  bool seen(const std::string& key) const override { return flags.count(key) > 0; }
  void showHelpTexto(engine::Point) override { calls.push_back("showHelpTexto"); }
  void showHelpTextoR(engine::Point p) override {
    calls.push_back("showHelpTextoR");
    shownAt = p;
  }
  // The recta and tabla calls leave no entry in calls.
  void showHelpRecta() override {}
  void showHelpTabla() override {}
  void closeHelpTexto() override { calls.push_back("closeHelpTexto"); }
  void closeHelpTextoR() override { calls.push_back("closeHelpTextoR"); }
  void closeHelpRecta() override {}
  void closeHelpTabla() override {}
  void saveStatHelpTexto(const std::string& key) override {
    calls.push_back("save " + key);
    flags.insert(key);
  }

 protected:
  bool offersHints() const override { return true; }
};

// Puts the game below a screen that offers hints, so that both the events and the hint calls can
// be checked. Writing goes through the real tap areas and the pop-up keypad, one box at a time.
class SumaComboGame : public games_testing::GameFixture {
 protected:
  // The base SetUp comes first because the container used here belongs to it; the container is
  // then hung under the hint screen, which makes that screen an ancestor of every game built.
  void SetUp() override {
    GameFixture::SetUp();
    screen = std::make_shared<HintScreen>();
    engine::stage().addChild(screen);
    screen->addChild(container);
  }

  // One frame has already run when this returns, so a hint request is in calls by then. A test
  // that must look before that frame uses build() directly.
  std::shared_ptr<SumaCombo> make(const std::string& parameters, uint64_t seed = 1) {
    auto game = build<SumaCombo>(seed, parameters, "Escribe cuántos palillos hay y súmalos");
    steps(1);  // its first frame, where it asks for the hint
    return game;
  }
  static engine::NodePtr child(SumaCombo& game, const std::string& name) { return game.getChildByName(name); }

  // A finger on box j, then the entry on the pop-up and its OK; the pop-up
  // is waited out.
  void write(SumaCombo& game, int j, const std::string& entry) {
    // The assertions in this helper end the helper alone, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    tap(*child(game, "btn_num_" + std::to_string(j)));
    ASSERT_TRUE(game.getChildByName("teclapop")) << "no pop-up on box " << j;
    enter(*game.teclado->teclado(), entry);
    // Twelve frames outlast the fade of the pop-up. While it is still there, a tap on the next box
    // would open nothing.
    steps(12);
    ASSERT_FALSE(game.getChildByName("teclapop"));
  }

  std::shared_ptr<HintScreen> screen;
};

TEST_F(SumaComboGame, AllThreeBoxesAreJudgedTogetherAndOnlyInOrder) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> writes;
    std::vector<std::string> events;
  };
  // Nothing is judged until all three boxes hold a number; from then on each OK judges again. In
  // the fifth case the third write gives ERROR and the corrected 14 gives ACIERTO, while in the
  // last one emptying a box adds no event.
  const Case cases[] = {
      {"a, b, a + b", {{0, "23"}, {1, "14"}, {2, "37"}}, {"ACIERTO"}},
      {"b and a swapped", {{0, "14"}, {1, "23"}, {2, "37"}}, {"ERROR"}},
      {"the right sum, a wrong count", {{0, "23"}, {1, "15"}, {2, "37"}}, {"ERROR"}},
      {"the sum left empty", {{0, "23"}, {1, "14"}}, {}},
      {"a wrong count put right", {{0, "23"}, {1, "15"}, {2, "37"}, {1, "14"}}, {"ERROR", "ACIERTO"}},
      {"a box emptied again", {{0, "23"}, {1, "15"}, {2, "37"}, {1, ""}}, {"ERROR"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Ranges with equal ends fix the operands at 23 and 14, so the only right sum is 37 whatever
    // the seed.
    auto game = make("2|[23:23]|[14:14]|ii1|0|99");
    for (const auto& [j, entry] : c.writes) ASSERT_NO_FATAL_FAILURE(write(*game, j, entry));
    EXPECT_EQ(events, c.events);
    // With the sum still unwritten there has been no judgement, so the result box must be blank.
    if (c.events.empty()) {
      EXPECT_EQ(game->getChild<engine::Container>("marco_num")->getChild<engine::TextField>("txt_resultado")->text(),
                "");
    }
    if (!c.events.empty() && c.events.back() == "ACIERTO") {
      EXPECT_TRUE(child(*game, "btn_num_2")->visible) << "shown again at once";
      waitWhileBusy(*game);
      // The count starts at 1, so 2 means that the second question is up, with its three boxes
      // emptied.
      EXPECT_EQ(game->q_index, 2u);
      for (int j = 0; j < 3; ++j) EXPECT_EQ(game->number(j)->text(), "");
    } else if (!c.events.empty()) {
      EXPECT_EQ(game->number(2)->text(), "37") << "the numbers stay";
      EXPECT_EQ(game->getChild<engine::Container>("marco_num")->getChild<engine::TextField>("txt_resultado")->text(),
                "37");
    }
  }
}

TEST_F(SumaComboGame, TheCatalogueNeverDrawsASumAboveNinetyNineAndTheLineStaysOnTheScreen) {
  // The second range could reach 60 + 60 = 120, so the limit of 99 really has to hold back some
  // draws. In the fixed pairs, 59 and 39 give 5 + 3 bundles and 9 + 9 sticks, and 49 and 49 give 4
  // + 4 and 9 + 9.
  const char* strings[] = {"5|[1:40]|[1:40]|ii1|0|99", "5|[10:60]|[10:60]|ii1|0|99",
                           // the widest lines: eight bundles and eighteen sticks
                           "1|[59:59]|[39:39]|ii1|0|99", "1|[49:49]|[49:49]|ii1|0|99"};
  for (const char* parameters : strings) {
    for (uint64_t seed = 1; seed <= 80; ++seed) {
      SCOPED_TRACE(std::string(parameters) + " seed " + std::to_string(seed));
      auto game = make(parameters, seed);
      EXPECT_LE(game->sum_a + game->sum_b, 99);
      EXPECT_EQ(game->solution, game->sum_a + game->sum_b);
      for (const char* name : {"img_0", "img_1", "marco_num", "txt_signo", "txt_igual", "marco_num_2"}) {
        auto node = child(*game, name);
        ASSERT_TRUE(node) << name;
        // Asked for with no reference node, the bounds are in stage coordinates and can be
        // compared with the stage's width.
        engine::Rect r = node->getBounds(nullptr);
        EXPECT_GE(r.x, 0) << name;
        EXPECT_LE(r.x + r.width, engine::kStageWidth) << name;
      }
      // Each writing box under its picture: centred under a wider one, at
      // its left under a narrower one.
      for (int j = 0; j < 2; ++j) {
        auto picture = child(*game, "img_" + std::to_string(j));
        auto box = child(*game, "marco_num_" + std::to_string(j));
        const double w = picture->width(), bw = box->width();
        // With a picture at 100 that is 200 wide and a box 80 wide, the box goes to 100 + (200 -
        // 80) / 2 = 160. Under a picture only 50 wide it stays at 100.
        EXPECT_DOUBLE_EQ(box->x, w > bw ? picture->x + (w - bw) / 2 : picture->x) << j;
        EXPECT_DOUBLE_EQ(child(*game, "btn_num_" + std::to_string(j))->x, box->x);
      }
      EXPECT_DOUBLE_EQ(child(*game, "txt_signo_b")->x, child(*game, "txt_signo")->x);
      EXPECT_DOUBLE_EQ(child(*game, "txt_igual_b")->x, child(*game, "txt_igual")->x);
    }
  }
}

TEST_F(SumaComboGame, AMaximumAboveNinetyNineOrNoneIsNinetyNineWithOneLogLine) {
  struct Case {
    const char* parameters;
    int warnings;
  };
  // A maximum of exactly 99 is accepted in silence. Both 150 and a string that ends before the
  // field give 99 and one warning.
  const Case cases[] = {{"3|[1:90]|[1:90]|ii1|0|99", 0}, {"3|[1:90]|[1:90]|ii1|0|150", 1}, {"3|[1:90]|[1:90]|ii1|0", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters);
    testing_support::LogCapture log;
    auto game = make(c.parameters);
    EXPECT_EQ(game->max_solution, 99);
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "sumacombo: field 5 (max_solution)"), c.warnings) << log.text();
    // The total is compared as well, so no other line may be logged.
    EXPECT_EQ(static_cast<int>(log.messages().size()), c.warnings) << log.text();
    for (int q = 0; q < 3; ++q) {
      EXPECT_LE(game->sum_a + game->sum_b, 99);
      // Draws the next pair without any answer being written, so the limit is checked on later
      // questions too.
      game->nextQuestion();
    }
  }
  // No pair fits: the draw still ends.
  testing_support::LogCapture log;
  // 80 + 50 is 130 on every try, so a draw repeated until it fits would not end. The pair that is
  // kept adds up to 80 instead.
  auto never = make("2|[80:80]|[50:50]|ii1|0|99");
  EXPECT_EQ(never->sum_a + never->sum_b, 80);
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "sumacombo: no pair"), 1) << log.text();
  // An operand past 99 could never be written: its ends stop there.
  log.clear();
  // With both ends brought down to 99, even 99 + 1 is above the maximum, so this game too has to
  // settle for a pair within it.
  auto wide = make("2|[120:150]|[1:40]|ii1|0|99");
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "sumacombo: field 1 (first operand)"), 1) << log.text();
  EXPECT_LE(wide->sum_a + wide->sum_b, 99);
}

TEST_F(SumaComboGame, TheHintShowsAtTheSecondBoxTopRightUntilTheFirstTap) {
  screen->flags.insert(SumaCombo::kHelpFlag);
  make("2|[23:23]|[14:14]|ii1|0|99");
  steps(2);
  EXPECT_TRUE(screen->calls.empty()) << "seen before: no hint";

  screen->flags.clear();
  // Built without make(), whose extra frame would already have asked for the hint.
  auto game = build<SumaCombo>(1, "2|[23:23]|[14:14]|ii1|0|99");
  EXPECT_TRUE(screen->calls.empty()) << "not before its first frame";
  steps(1);
  ASSERT_EQ(screen->calls, std::vector<std::string>{"showHelpTextoR"});
  auto box = child(*game, "marco_num_1");
  // The box's right edge and top, turned from the game's coordinates into global ones, because
  // that is what the screen is given.
  engine::Point corner = game->localToGlobal({box->x + box->width(), box->y});
  EXPECT_DOUBLE_EQ(screen->shownAt.x, corner.x);
  EXPECT_DOUBLE_EQ(screen->shownAt.y, corner.y);
  steps(5);
  EXPECT_EQ(screen->calls.size(), 1u) << "once";

  screen->calls.clear();
  // The hint stands at box 1 but the tap is on box 2: a tap on another box closes it too. The
  // close comes before the save, and the save is what makes seen() true afterwards.
  tap(*child(*game, "btn_num_2"));
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"closeHelpTextoR", "save help_texto_sumacombo"}));
  EXPECT_TRUE(screen->seen(SumaCombo::kHelpFlag));
}

TEST_F(SumaComboGame, ATapWhileAPopUpIsOpenOrFadingOnlyClosesTheHint) {
  auto game = make("2|[23:23]|[14:14]|ii1|0|99");
  tap(*child(*game, "btn_num_0"));
  // Kept so that the later checks can tell whether the game still has this same pop-up or has made
  // another.
  auto first = game->teclado;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->target.lock(), game->number(0));
  // Drops the hint calls of the first frame and of the first tap, leaving those of the two refused
  // openings.
  screen->calls.clear();
  // The pop-up covers the middle boxes: what a tap on them would call.
  game->typeNumber(1);  // open
  EXPECT_EQ(game->teclado, first);
  enter(*first->teclado(), "23");
  // Three frames are too few for the fade that write() waits twelve for, so the pop-up is still a
  // child of the game.
  steps(3);
  ASSERT_TRUE(game->getChildByName("teclapop")) << "fading";
  game->typeNumber(2);  // fading
  EXPECT_EQ(game->teclado, first);
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"closeHelpTextoR", "save help_texto_sumacombo",
                                                     "closeHelpTextoR", "save help_texto_sumacombo"}));
  // Thirteen frames after the OK the old pop-up is gone, and the next tap may open a new one for
  // box 1.
  steps(10);
  tap(*child(*game, "btn_num_1"));
  EXPECT_NE(game->teclado, first);
  EXPECT_EQ(game->teclado->target.lock(), game->number(1));
  EXPECT_EQ(game->number(0)->text(), "23");
}

TEST_F(SumaComboGame, TapAreasStayOnTopAfterEachQuestionAndASecondSubmitInTheBurstIsIgnored) {
  auto game = make("3|[1:40]|[1:40]|ii1|0|99", 7);
  for (unsigned q = 1; q <= 2; ++q) {
    SCOPED_TRACE(q);
    // Child indexes in the order the nodes must be stacked. A picture of a new question placed
    // above the tap areas would break the rising order.
    std::vector<int> order;
    for (const char* name : {"img_0", "img_1", "btn_num_2", "btn_num_1", "btn_num_0"})
      order.push_back(game->getChildIndex(child(*game, name).get()));
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(order.back(), game->numChildren() - 1) << "btn_num_0 on top";
    // Copied before writing, since the third OK is judged right and the game then goes on to
    // another pair.
    const int numbers[3] = {game->sum_a, game->sum_b, game->sum_a + game->sum_b};
    for (int j = 0; j < 3; ++j) ASSERT_NO_FATAL_FAILURE(write(*game, j, std::to_string(numbers[j])));
    // Called directly, as the boxes cannot be relied on to pass a tap during the burst. The count
    // must stay at one ACIERTO per question.
    game->checkAnswer();  // a second OK during the burst
    EXPECT_EQ(count("ACIERTO"), static_cast<int>(q));
    waitWhileBusy(*game);
    EXPECT_EQ(game->q_index, q + 1);
  }
}

// Through the real shell and its record: the hint of stage 19 goes with the
// first tap on a box and does not come back on the next play, even after a
// restart on the same save.
TEST(SumaComboShellHint, TheFirstTapOnABoxClosesTheHintForGood) {
  // Declared outside the inner block so that the folder outlives the first session and the second
  // one opens the same save.
  testing_support::TempSaveDir save;
  {
    testing_support::GameSession g(save.path(), "x86");
    ASSERT_TRUE(g.toMenu());
    g.ok("stage 19");
    ASSERT_EQ(g.screen(), "game");
    g.steps(1);
    EXPECT_TRUE(g.ok("find help_texto_r")["visible"]);
    g.ok("tap btn_num_0");
    EXPECT_FALSE(g.ok("find help_texto_r")["visible"]);
    // The mark is already in the stored record right after the tap, before the stage is left.
    EXPECT_EQ(g.ok("record")["stored"][SumaCombo::kHelpFlag], 1);
    g.ok("key back");
    g.ok("stage 19");
    g.steps(2);
    EXPECT_FALSE(g.ok("find help_texto_r")["visible"]);
  }
  // A new session shares nothing with the first but the save path, so the hint can stay away only
  // because the mark was read back.
  testing_support::GameSession again(save.path(), "x86");
  ASSERT_TRUE(again.toMenu());
  again.ok("stage 19");
  again.steps(2);
  EXPECT_FALSE(again.ok("find help_texto_r")["visible"]);
}

}  // namespace
