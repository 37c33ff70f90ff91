/*
 * Checks what a game type and the shell's container can expect of each other, mostly with TapGame
 * standing in for the real classes. A type is registered, createGame builds its game from a
 * catalogue entry, and the game goes into the container under the name "game", where a check run
 * each frame keeps the focus on its keypad. The last tests cover the events a game raises, which
 * stay on the game itself, and the words it makes from its text fields.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/display/stage.h"
#include "engine/display/text_field.h"
#include "engine/input/input.h"
#include "stages/game_registry.h"
#include "tests/support/tap_game.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_save_dir.h"

using namespace sumaventura;
using testing_support::TapGame;
using testing_support::TapGames;

namespace {

class GameContract : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    container = std::make_shared<engine::Container>();
    container->name = "gameContainer";
    engine::stage().addChild(container);
  }
  testing_support::TempSaveDir saves;
  engine::ContainerPtr container;
};

struct DispatchCase {
  const char* type;
  bool takesParametersAndTitle, takesContainer;
};

TEST_F(GameContract, EachTypeIsGivenTheArgumentsOfItsDispatchRow) {
  const DispatchCase cases[] = {{"choose", false, false},    {"marcamitad_b", false, false},
                                {"sumatabla", true, false},  {"problemas", true, false},
                                {"suma", true, true},        {"cofres", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Registers TapGame for this type only while games is in scope, so each pass starts without
    // the previous registration.
    TapGames games({c.type});
    GameEntry entry{c.type, 0, "4|[1:10]", 20};
    auto game = createGame(entry, "Completa las tablas", container);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->type(), c.type);
    auto& args = std::static_pointer_cast<TapGame>(game)->args;
    EXPECT_EQ(args.parameters, c.takesParametersAndTitle ? "4|[1:10]" : "");
    EXPECT_EQ(args.title, c.takesParametersAndTitle ? "Completa las tablas" : "");
    // The context is a weak pointer, locked here to compare it; a game added to the container and
    // holding it strongly would make an ownership cycle.
    EXPECT_EQ(args.context.lock(), c.takesContainer ? container : nullptr);
  }
}

TEST_F(GameContract, EveryCatalogueTypeHasADispatchRowAndNoOtherTypeIsTaken) {
  std::set<std::string> types;
  for (int id = 0; id < kCatalogueStages; ++id)
    for (const auto& entry : getGames(std::to_string(id))) types.insert(entry.type);
  EXPECT_EQ(types.size(), 27u);
  for (const auto& type : types) {
    TapGames games({type});
    EXPECT_TRUE(hasGame(type)) << type;
  }
  // Each TapGames above has gone out of scope by now, and its registration must have gone with it.
  for (const auto& type : types) EXPECT_FALSE(hasGame(type)) << type << " outlived its registration";
  testing_support::LogCapture log;
  // Case counts in type names: "Suma" is not "suma", so the registration is refused with one
  // logged error and hasGame still says no.
  registerGame("Suma", [](const GameArgs& a) { return std::make_shared<TapGame>(a, 1); });
  EXPECT_EQ(log.count(engine::LogLevel::Error, "games: \"Suma\""), 1) << log.text();
  EXPECT_FALSE(hasGame("Suma"));
}

TEST_F(GameContract, NoClassOrAFactoryThatBuildsNothingGivesNoGameAndOneLineNamingTheType) {
  GameEntry entry{"numdib", 2, std::nullopt, 1};
  testing_support::LogCapture log;
  EXPECT_FALSE(createGame(entry, "", container));
  EXPECT_EQ(log.count(engine::LogLevel::Error, "games: no game class is registered for the type \"numdib\""), 1)
      << log.text();
  EXPECT_EQ(log.messages().size(), 1u) << log.text();

  // A factory may return null; createGame must then give no game and log a different message from
  // the unregistered case.
  registerGame("numdib", [](const GameArgs&) { return nullptr; });
  log.clear();
  EXPECT_FALSE(createGame(entry, "", container));
  EXPECT_EQ(log.count(engine::LogLevel::Error, "games: the class of the type \"numdib\" built nothing"), 1)
      << log.text();
  // Registered by hand rather than through TapGames, so it must be removed by hand, or the null
  // factory would stay for later tests.
  unregisterGame("numdib");
}

// The keypad is focused every frame while the container holds a "game";
// once it does not, the check is over for good, even if a "game" comes back.
TEST_F(GameContract, FocusCheckHoldsTheKeypadOnlyWhileTheContainerHoldsAGame) {
  TapGames games({"suma"});
  auto game = std::static_pointer_cast<TapGame>(createGame({"suma", 0, "1", 15}, "", container));
  game->name = "game";
  container->addChild(game);
  steps(1);
  EXPECT_EQ(engine::input().focus(), game->keypad);
  auto other = std::make_shared<engine::Shape>(engine::Rect{0, 0, 10, 10}, 0);
  engine::stage().addChild(other);
  engine::input().setFocus(other);
  steps(1);
  EXPECT_EQ(engine::input().focus(), game->keypad);  // taken back

  // The game leaves the container but stays on the screen elsewhere.
  engine::stage().addChild(game);
  // Adding the game to the stage took it out of the container, so the next frame finds no "game"
  // there and ends the check.
  steps(1);
  EXPECT_FALSE(game->checkingFocus());
  auto next = std::make_shared<engine::Container>();
  next->name = "game";
  container->addChild(next);
  engine::input().setFocus(other);
  // The new child has the name the check looks for, so focus staying on other shows that the old
  // check has ended and not merely paused.
  steps(2);
  EXPECT_EQ(engine::input().focus(), other);
}

TEST_F(GameContract, CompleteIsRaisedOnceEndsTheFocusCheckAndAnswersDoNotTravelUp) {
  TapGames games({"cuenta"});
  auto game = std::static_pointer_cast<TapGame>(createGame({"cuenta", 0, "1", 5}, "", container));
  game->name = "game";
  container->addChild(game);
  steps(1);
  ASSERT_TRUE(game->checkingFocus());
  std::vector<std::string> heard, heardAbove;
  engine::Connections c;
  for (const auto& type : {Game::kAcierto, Game::kError, Game::kComplete}) {
    // The type is captured by copy because the loop variable is gone when the listener runs; the
    // vector is shared by reference to collect the results.
    c += game->on(type, [&heard, type] { heard.push_back(type); });
    c += container->on(type, [&heardAbove, type] { heardAbove.push_back(type); });
  }
  game->acierto();
  game->error();
  game->complete();
  // The second call must raise nothing, so COMPLETE appears once in the list below.
  game->complete();
  EXPECT_EQ(heard, (std::vector<std::string>{"ACIERTO", "ERROR", "COMPLETE"}));
  EXPECT_TRUE(heardAbove.empty());
  // The container still holds this "game", so it is complete() that ended the check, not the
  // game's removal.
  EXPECT_FALSE(game->checkingFocus());
  auto other = std::make_shared<engine::Shape>(engine::Rect{0, 0, 10, 10}, 0);
  engine::stage().addChild(other);
  engine::input().setFocus(other);
  steps(1);
  EXPECT_EQ(engine::input().focus(), other);
}

// A bare game whose screen the test builds, its reading helpers in reach.
class ReadingGame : public Game {
 public:
  ReadingGame() : Game("", GameArgs{}) {}
  using Game::questionChanged;
  using Game::kAsked;
  using Game::Spoken;
  using Game::spokenParts;
  void add(engine::Container& into, const std::string& name, const std::string& text, bool visible = true) {
    auto field = std::make_shared<engine::TextField>(text, engine::TextFormat{});
    field->name = name;
    field->visible = visible;
    into.addChild(field);
  }
};

TEST_F(GameContract, SpokenPartsReadTheShownFieldsInWordsAndPREGUNTAStaysOnTheGame) {
  auto game = std::make_shared<ReadingGame>();
  container->addChild(game);
  EXPECT_EQ(game->spokenInstruction(), "");
  EXPECT_EQ(game->spokenQuestion(), "");
  game->add(*game, "txt_title", "Empezamos a sumar");
  game->add(*game, "txt_rule", "¿Qué número falta?");
  game->add(*game, "txt_sum_0", "3");
  game->add(*game, "txt_signo", "+");
  game->add(*game, "txt_empty", "");
  game->add(*game, "txt_hidden", "9", false);
  auto box = std::make_shared<engine::Container>();
  box->name = "marco";
  game->addChild(box);
  game->add(*box, "txt_in", "7");
  // In the Phrase case "3" becomes "tres", "+" becomes "más", kAsked becomes "¿cuánto?" and the
  // "7" inside marco becomes "siete"; the empty, hidden and missing fields add nothing, not even a
  // space. In the Lines case the title gains a full stop, while the rule keeps its own question
  // mark.
  const struct {
    std::vector<std::string> paths;
    ReadingGame::Spoken how;
    const char* words;
  } cases[] = {
      {{"txt_title", "txt_rule", "txt_sum_0"}, ReadingGame::Spoken::Lines, "Empezamos a sumar. ¿Qué número falta? tres"},
      {{"txt_sum_0", "txt_signo", ReadingGame::kAsked, "txt_empty", "txt_hidden", "txt_none", "marco.txt_in"},
       ReadingGame::Spoken::Phrase, "tres más ¿cuánto? siete"},
      {{"txt_hidden", "txt_none"}, ReadingGame::Spoken::Lines, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(game->spokenParts(c.paths, c.how), c.words);
  // The inner field's own visible flag stays true; hiding its parent is enough to leave "siete"
  // out.
  box->visible = false;
  EXPECT_EQ(game->spokenParts({"txt_sum_0", "marco.txt_in"}, ReadingGame::Spoken::Phrase), "tres");

  int onGame = 0, above = 0;
  engine::Connections c;
  c += game->on(Game::kPregunta, [&onGame] { ++onGame; });
  c += container->on(Game::kPregunta, [&above] { ++above; });
  game->questionChanged();
  EXPECT_EQ(onGame, 1);
  EXPECT_EQ(above, 0);
}

}  // namespace
