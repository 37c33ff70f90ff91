// The missing-to-ten game built directly in a game container: what each
// picture shows for a quantity, which entries are right, and its range.

#include <gtest/gtest.h>

#include <map>

#include "engine/display/picture.h"
#include "games/faltandib.h"
#include "tests/games/game_fixture.h"
#include "tests/support/log_capture.h"

using sumaventura::Faltandib;

namespace {

// Builds one game from a parameters string and a seed, then reads the result in three places: the
// game's public fields, the pictures under img_0 and the event list the fixture records. Answers
// go in through enter, which writes the keypad's target and submits it, so no key is tapped. A
// right answer leaves the game busy, so a test that goes on to another question calls
// waitWhileBusy first. Each build clears the events and replaces the game before it, which is why
// the loops can compare the whole list.
class FaltandibGame : public games_testing::GameFixture {
 protected:
  // How many pictures of each symbol the question's picture holds.
  static std::map<std::string, int> pictures(const Faltandib& game) {
    std::map<std::string, int> found;
    auto picture = game.getChild<engine::Container>("img_0");
    // With no img_0 the map stays empty, so a check for a quantity above zero fails instead of
    // reading through a null pointer.
    if (!picture) return found;
    for (const auto& child : picture->children()) {
      const engine::Node* node = child.get();
      // Tappable pictures stand inside a holder.
      if (auto* holder = dynamic_cast<const engine::Container*>(node); holder && holder->numChildren() == 1)
        node = holder->getChildAt(0).get();
      if (auto* p = dynamic_cast<const engine::Picture*>(node)) ++found[p->asset().name];
    }
    return found;
  }
};

TEST_F(FaltandibGame, EachPictureShowsItsQuantityAndTakesWhatIsMissingToTen) {
  struct Case {
    const char* parameters;
    int quantity;
    std::vector<std::string> right, wrong;
  };
  // The right entry is ten less the quantity, so 7 takes 3, and a leading zero ("03") is accepted.
  // The empty entry is judged too and counts as an error. A quantity of 12 is held to 10, which
  // leaves 0 to enter.
  const Case cases[] = {
      {"1|[7:7]|0|bloques", 7, {"3", "03"}, {"4", ""}},
      {"1|[4:4]|0|manos", 4, {"6"}, {"4"}},
      {"1|[8:8]|0|manos", 8, {"2"}, {"3"}},
      {"1|[9:9]|0|euros", 9, {"1"}, {"2"}},
      {"1|[12:12]|0|bloques", 10, {"0"}, {"2"}},
  };
  for (const auto& c : cases) {
    // One quantity can be drawn in several ways, so each case runs over eight seeds.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
      SCOPED_TRACE(std::string(c.parameters) + " seed " + std::to_string(seed));
      for (const auto& entry : c.wrong) {
        auto game = build<Faltandib>(seed, c.parameters, "¿Cuánto falta para llegar a 10?");
        EXPECT_EQ(game->sum_a, c.quantity);
        enter(*game->teclado, entry);
        EXPECT_EQ(events, std::vector<std::string>{"ERROR"}) << "\"" << entry << "\"";
        EXPECT_EQ(game->teclado->target.lock()->text(), entry) << "the entry stays";
      }
      for (const auto& entry : c.right) {
        auto game = build<Faltandib>(seed, c.parameters);
        auto shown = pictures(*game);
        const std::string kind = game->theme;
        if (kind == "bloques") {
          // For 7 blocks the map holds one coloured symbol counted 7 times and bloque_empty
          // counted 3 times. With 10 filled there is no bloque_empty entry, and the lookup below
          // then yields 0.
          int filled = 0, colours = 0;
          for (const auto& [symbol, n] : shown)
            if (symbol != "bloque_empty") filled += n, ++colours;
          EXPECT_EQ(filled, c.quantity);
          EXPECT_LE(colours, 1) << "the filled blocks are of one colour";
          EXPECT_EQ(shown["bloque_empty"], 10 - c.quantity);
        } else if (kind == "manos") {
          // The finger count follows a seven-character prefix, so mano_i_4 reads as 4. Starting
          // from -1 makes an absent hand spoil the sum: 4 and no other hand gives 3.
          int left = -1, right = -1;
          for (const auto& [symbol, n] : shown) {
            if (symbol.rfind("mano_i_", 0) == 0) left = std::stoi(symbol.substr(7));
            if (symbol.rfind("mano_d_", 0) == 0) right = std::stoi(symbol.substr(7));
          }
          EXPECT_EQ(left + right, c.quantity);
          if (c.quantity <= 5) {
            EXPECT_TRUE(left == 0 || right == 0) << "all fingers on one hand";
          }
          else EXPECT_TRUE(left >= 3 && right >= 3) << left << " and " << right;
        } else {
          EXPECT_EQ(shown["euro_1"], c.quantity);
        }
        enter(*game->teclado, entry);
        // No frame has run since the submit, so ACIERTO stands alone even though this was the only
        // question.
        EXPECT_EQ(events, std::vector<std::string>{"ACIERTO"}) << "\"" << entry << "\"";
      }
    }
  }
}

TEST_F(FaltandibGame, QuantitiesPastTenAreKeptToItWithOneWarning) {
  struct Case {
    const char* parameters;
    const char* warning;
  };
  const Case cases[] = {{"3|[12:12]|0|manos", "faltandib: field 1 (quantity)"},
                        {"3|[1:9]x10|0|manos", "faltandib: field 1 (quantity)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters);
    // Capturing starts before the build, so a warning logged during construction is counted as
    // well.
    testing_support::LogCapture log;
    auto game = build<Faltandib>(5, c.parameters);
    for (int q = 0; q < 3; ++q) {
      EXPECT_GE(game->sum_a, 0);
      EXPECT_LE(game->sum_a, 10);
      EXPECT_EQ(game->solution, 10 - game->sum_a);
      int fingers = 0;
      for (const auto& [symbol, n] : pictures(*game)) fingers += std::stoi(symbol.substr(7)) * n;
      EXPECT_EQ(fingers, game->sum_a);
      // A hand drawn with more than five fingers would name a symbol the library lacks, and it
      // would be listed here.
      EXPECT_TRUE(engine::library().missing().empty()) << "a hand with more than five fingers";
      enter(*game->teclado, std::to_string(game->solution));
      waitWhileBusy(*game);
    }
    // Three questions were played, so a count of one shows that the warning is not repeated for
    // each question.
    EXPECT_EQ(log.count(engine::LogLevel::Warning, c.warning), 1) << log.text();
  }
}

TEST_F(FaltandibGame, AnEqualsSignRepeatsTheQuantity) {
  // There is no earlier quantity to repeat, so it stays at 0 and all three questions take 10.
  auto game = build<Faltandib>(3, "3|[=]|0|bloques");
  for (int q = 0; q < 3; ++q) {
    EXPECT_EQ(game->sum_a, 0);
    enter(*game->teclado, "10");
    waitWhileBusy(*game);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"ACIERTO", "ACIERTO", "ACIERTO", "COMPLETE"}));
}

TEST_F(FaltandibGame, ASecondOkDuringTheBurstCountsOnceAndTheFocusCheckEndsWithComplete) {
  auto game = build<Faltandib>(9, "2|[1:9]|0|euros");
  EXPECT_TRUE(game->checkingFocus());
  enter(*game->teclado, std::to_string(game->solution));
  // This submit comes while the game is still busy with the first, so it is dropped without a
  // second ACIERTO or an ERROR.
  enter(*game->teclado, std::to_string(game->solution));
  EXPECT_EQ(events, std::vector<std::string>{"ACIERTO"});
  waitWhileBusy(*game);
  EXPECT_TRUE(game->checkingFocus());
  EXPECT_EQ(game->teclado->target.lock()->text(), "") << "the next question starts empty";
  enter(*game->teclado, std::to_string(game->solution));
  waitWhileBusy(*game);
  EXPECT_EQ(events, (std::vector<std::string>{"ACIERTO", "ACIERTO", "COMPLETE"}));
  EXPECT_FALSE(game->checkingFocus());
}

}  // namespace
