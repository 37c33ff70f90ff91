// The word-problem games built directly in a game container: templates
// without repeats, the answer read from the box, the pop-up keypad that one
// tap opens, the number line shown or hidden, and the picture's depth.

#include <gtest/gtest.h>

#include <set>

#include "games/proble_dobles.h"
#include "games/problemas.h"
#include "kit/enunciados.h"
#include "shell/app_shell.h"
#include "tests/support/game_session.h"
#include "tests/games/game_fixture.h"
#include "tests/support/log_capture.h"

using sumaventura::Enunciados;
using sumaventura::ProbleDobles;
using sumaventura::Problemas;

namespace {

// Puts an entry straight into the answer box and calls checkAnswer, which leaves the pop-up keypad
// to the one test that opens it by a tap. After a right answer the burst has to end before the
// next problem is drawn, so most loops submit and then wait, while the test of a double submit
// leaves the wait out. The last parameter names the category and "nr" forbids repeats; the
// templates drawn gather in used_enunciados. The doubles game goes through the same helpers with
// its category fixed.
class ProblemasGame : public games_testing::GameFixture {
 protected:
  std::shared_ptr<Problemas> make(const std::string& parameters, uint64_t seed = 1) {
    return build<Problemas>(seed, parameters, "Pequeños problemas");
  }
  static engine::TextFieldPtr typed(Problemas& game) {
    return game.getChild<engine::Container>("marco_num")->getChild<engine::TextField>("txt_resultado");
  }
  // As the pop-up leaves it: the number in the box, then "SUBMIT".
  static void submit(Problemas& game, const std::string& entry) {
    typed(game)->setText(entry);
    game.checkAnswer();
  }
  static std::set<int> templatesAsked(Problemas& game) {
    return std::set<int>(game.used_enunciados.begin(), game.used_enunciados.end());
  }
};

TEST_F(ProblemasGame, WithoutRepeatsEachTemplateOfTheCategoryComesOnce) {
  const struct {
    const char* parameters;
    // The templates of a category have consecutive numbers: "suma" with 30 and 10 covers 30 to 39.
    int first, count;
  } cases[] = {{"10|1|nr|suma", 30, 10}, {"5|1|nr|multi", 8, 5}, {"8|0|nr|mitad", 22, 8}};
  for (const auto& c : cases) {
    for (uint64_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(std::string(c.parameters) + ", seed " + std::to_string(seed));
      auto game = make(c.parameters, seed);
      for (int k = 0; k < c.count; ++k) {
        // The end must not come early: the game is still open before each of the answers.
        ASSERT_FALSE(game->completed());
        submit(*game, std::to_string(game->solution));
        waitWhileBusy(*game);
      }
      EXPECT_TRUE(game->completed());
      std::set<int> all;
      for (int k = c.first; k < c.first + c.count; ++k) all.insert(k);
      // As many problems as templates: a repeat would leave a number out of the set, and one from
      // another category would add a foreign number.
      EXPECT_EQ(templatesAsked(*game), all);
      EXPECT_EQ(count("ACIERTO"), c.count);
      EXPECT_EQ(count("COMPLETE"), 1);
    }
  }
}

TEST_F(ProblemasGame, TheDoublesGameAsksEachDoubleOnceWithoutTheLineAndCompletes) {
  auto game = build<ProbleDobles>(5, "8|0|nr");
  EXPECT_FALSE(game->getChildByName("recta_numerica")->visible);
  for (int k = 0; k < 8; ++k) {
    ASSERT_FALSE(game->completed());
    // Compares the last line of the statement. Without a line break rfind gives npos, and adding 1
    // wraps to 0, so the whole text would be compared.
    EXPECT_EQ(game->enunciado.front().substr(game->enunciado.front().rfind('\n') + 1), "El doble es");
    submit(*game, std::to_string(game->solution));
    waitWhileBusy(*game);
  }
  EXPECT_EQ(templatesAsked(*game), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(events.back(), "COMPLETE");
}

TEST_F(ProblemasGame, TheAnswerIsTheNumberTheBoxStartsWith) {
  // Template 4 ("doble", "[2:20]") draws 21 only as a test sets it; a
  // drawn problem is judged the same way.
  const struct {
    const char* entry;
    // The entry is judged by its value, so "042" counts as 42. "24" has the right digits in the
    // wrong order, and "4" is only the start of the answer.
    bool right;
  } cases[] = {{"42", true}, {"042", true}, {"24", false}, {"", false}, {"4", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.entry + "\"");
    auto game = make("3|0|nr|doble");
    // Replaces the drawn answer and leaves the statement as it was, so the cases do not depend on
    // the seed.
    game->solution = 42;
    submit(*game, c.entry);
    EXPECT_EQ(events, std::vector<std::string>{c.right ? "ACIERTO" : "ERROR"});
    if (!c.right) {
      EXPECT_EQ(typed(*game)->text(), c.entry) << "the entry stays";
    }
  }
  auto game = make("3|0|nr|suma");
  game->solution = 7;
  submit(*game, "07");
  EXPECT_EQ(events, std::vector<std::string>{"ACIERTO"});
}

TEST_F(ProblemasGame, ADoubleOfTwentyOneExpectsFortyTwo) {
  // Template 0 draws n_0 from 10 to 30: find a seed that draws 21.
  for (uint64_t seed = 1; seed < 400; ++seed) {
    auto game = build<ProbleDobles>(seed, "8|0|nr");
    // The spaces make it match 21 as a whole number in the statement.
    if (game->enunciado.front().find(" 21 ") == std::string::npos) continue;
    EXPECT_EQ(game->solution, 42) << game->enunciado.front();
    submit(*game, "24");
    EXPECT_EQ(events, std::vector<std::string>{"ERROR"});
    EXPECT_EQ(typed(*game)->text(), "24");
    // The wrong entry leaves the same problem up, so the right one can follow without a wait.
    submit(*game, "42");
    EXPECT_EQ(events, (std::vector<std::string>{"ERROR", "ACIERTO"}));
    return;
  }
  // Reached only if none of the 399 seeds gives a 21; the loop returns after the first that does.
  FAIL() << "no seed drew a double of 21";
}

TEST_F(ProblemasGame, ASecondSubmitDuringTheBurstIsIgnored) {
  auto game = make("2|1|nr|suma");
  const int first = game->used_enunciados.back();
  submit(*game, std::to_string(game->solution));
  submit(*game, std::to_string(game->solution));
  EXPECT_EQ(events, std::vector<std::string>{"ACIERTO"});
  // The index counts the problem on screen, so it stays at 1 during the burst and becomes 2 once
  // the next one is drawn.
  EXPECT_EQ(game->q_index, 1u);
  waitWhileBusy(*game);
  EXPECT_EQ(game->q_index, 2u);
  EXPECT_NE(game->used_enunciados.back(), first);
  submit(*game, std::to_string(game->solution));
  waitWhileBusy(*game);
  EXPECT_EQ(events, (std::vector<std::string>{"ACIERTO", "ACIERTO", "COMPLETE"}));
}

TEST_F(ProblemasGame, FieldOneHidesTheNumberLine) {
  for (const char* line : {"0", "1"}) {
    SCOPED_TRACE(std::string("field 1 ") + line);
    auto game = make(std::string("2|") + line + "|nr|mitad");
    steps(3);
    EXPECT_EQ(game->getChildByName("recta_numerica")->visible, std::string(line) != "0");
  }
}

// Through the real shell, whose hints the number line finds: a hidden line
// never shows its hint, a shown one does the first time.
TEST(ProblemasHint, AHiddenNumberLineNeverShowsItsHint) {
  for (const char* line : {"0", "1"}) {
    SCOPED_TRACE(std::string("field 1 ") + line);
    // A new session for each value, because a hint already shown once would not tell the two cases
    // apart.
    testing_support::GameSession g;
    ASSERT_TRUE(g.toMenu());
    g.ok("stage 2");
    ASSERT_EQ(g.screen(), "game");
    auto holder = g.shell().gameContainer().getChild<engine::Container>("game");
    ASSERT_TRUE(holder);
    // The hint has to be hidden before the game joins, so that whatever shows later comes from its
    // number line.
    ASSERT_FALSE(g.ok("find help_recta")["visible"]);
    // Built by hand and added to the running stage's holder, so field 1 can be chosen here and not
    // by the catalogue.
    auto game = std::make_shared<Problemas>(
        sumaventura::GameArgs{std::string("8|") + line + "|nr|mitad", "Practicamos las mitades", {}, "problemas"});
    holder->addChild(game);
    g.steps(5);
    EXPECT_EQ(g.ok("find help_recta")["visible"].get<bool>(), std::string(line) != "0");
  }
}

TEST_F(ProblemasGame, MoreProblemsThanTemplatesWithoutRepeatsAreCut) {
  testing_support::LogCapture log;
  auto game = make("12|1|nr|multi");
  // "multi" has five templates, so twelve problems without repeats become five.
  EXPECT_EQ(game->max_questions, 5u);
  // Counted before the other two games are built, so the one warning belongs to the first.
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "problemas"), 1) << log.text();
  auto repeats = make("12|1|r|multi");
  EXPECT_EQ(repeats->max_questions, 12u) << "repeats allowed: no cut";
  auto doubles = build<ProbleDobles>(1, "9|0|nr");
  EXPECT_EQ(doubles->max_questions, 8u);
  EXPECT_EQ(doubles->grupo, "doble");
}

TEST_F(ProblemasGame, ATapOpensOneKeypadAndNoneWhileItFades) {
  auto game = make("2|1|nr|suma");
  auto box = game->getChild<engine::Container>("marco_num");
  tap(*box);
  auto pop = game->teclado;
  ASSERT_TRUE(pop);
  EXPECT_EQ(game->getChildByName("teclapop"), pop);
  // The focus goes to the keypad inside the pop-up, not to the pop-up itself, so the hardware keys
  // below reach it.
  EXPECT_EQ(engine::input().focus().get(), pop->teclado().get());
  steps(10);
  for (char d : std::to_string(game->solution)) engine::input().keyDown('0' + (d - '0'));
  engine::input().keyDown(engine::kKeyEnter);
  EXPECT_EQ(events, std::vector<std::string>{"ACIERTO"});
  // The pop-up fades out under its name: a tap now opens nothing.
  ASSERT_TRUE(game->getChildByName("teclapop"));
  tap(*box);
  EXPECT_EQ(game->teclado, pop);
  // Twelve frames are enough for the fade to end and the name to be free again; after that a new
  // pop-up can open.
  steps(12);
  EXPECT_FALSE(game->getChildByName("teclapop"));
  game->openKeypad();
  EXPECT_NE(game->teclado, pop);
}

TEST_F(ProblemasGame, ThePictureTakesTheMarkersDepthAtEveryProblem) {
  auto game = make("10|1|nr|all");
  // The depth the marker had before the first picture came.
  const int depth = game->getChildIndex(game->getChildByName("recta_numerica").get()) - 1;
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE("problem " + std::to_string(k + 1));
    auto picture = game->getChildByName("img_0");
    ASSERT_TRUE(picture);
    EXPECT_EQ(game->getChildIndex(picture.get()), depth);
    EXPECT_GT(game->getChildIndex(game->getChildByName("img_depth").get()), depth);
    EXPECT_EQ(picture->scaleX, 2);
    // Measured in the game's own coordinates, so the doubled scale is included: the picture is
    // centred on x 900 and stays between y 294 and 620.
    engine::Rect r = picture->getBounds(game.get());
    EXPECT_DOUBLE_EQ(r.x + r.width / 2, 900);
    EXPECT_LE(r.y + r.height, 620) << "clear of the number line";
    EXPECT_GE(r.y, 294) << "clear of the statement's panel";
    submit(*game, std::to_string(game->solution));
    waitWhileBusy(*game);
  }
  EXPECT_TRUE(game->completed());
}

// Every template with its longest fill-in keeps the statement in three
// lines and its box on the paper, clear of the picture below.
TEST_F(ProblemasGame, EveryStatementAndItsBoxFitThePanel) {
  auto game = make("1|1|nr|all");
  auto statement = game->getChild<engine::TextField>("txt_enunciado");
  auto box = game->getChild<engine::Container>("marco_num")->getChildByName("box");
  const engine::Rect paper = game->getChildByName("panel")->getBounds(game.get());
  // One game serves for all the templates: only its text is replaced, with two-digit numbers and
  // long item names.
  for (int index = 0; index < Enunciados::kTemplates; ++index) {
    for (const char* item : {"bocadillos", "refrescos", "bombones"}) {
      auto text = Enunciados::rellena(index, 84, 42, "Lucía", "Mario", item);
      SCOPED_TRACE(text);
      statement->setText(text);
      // Has to follow setText, since the box is placed according to the statement now shown.
      game->placeAnswerBox();
      EXPECT_LE(statement->layout().lines.size(), 3u);
      engine::Rect b = box->getBounds(game.get());
      EXPECT_GE(b.x, paper.x);
      EXPECT_LE(b.x + b.width, paper.x + paper.width);
      // The box must end at least 8 units above the lower edge of the paper, and it may not shrink
      // below 90 by 90 to fit.
      EXPECT_LE(b.y + b.height, paper.y + paper.height - 8);
      EXPECT_GE(b.width, 90);
      EXPECT_GE(b.height, 90);
    }
  }
}

}  // namespace
