// The three doubles games built directly in a game container: what each
// draws and shows, how the pop-up keypad fills a box, how a box is read and
// judged, the fault cases of their parameters, and the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/display/picture.h"
#include "games/multi_dobles.h"
#include "games/ninos_dobles.h"
#include "games/suma_dobles.h"
#include "tests/games/game_fixture.h"
#include "tests/support/log_capture.h"

using sumaventura::Dobles;
using sumaventura::MultiDobles;
using sumaventura::NinosDobles;
using sumaventura::SumaDobles;

namespace {

// The games share one parameter layout: the number of questions, the range with an optional
// factor, two slot flags where 1 marks a slot to be filled in, and a flag that shows
// recta_numerica. In "5|[1:10]|01|0" the first slot is given and the second is asked.
class DoblesGame : public games_testing::GameFixture {
 protected:
  // The first seed from 1 whose first question draws `wanted` (and, for
  // NinosDobles, asks about `part` when given).
  template <class G>
  std::shared_ptr<G> withFirst(const std::string& parameters, int wanted, const std::string& part = "") {
    // Searching for a seed keeps the tests independent of how a seed maps to a draw; a fixed seed
    // would break whenever the order of draws changed.
    for (uint64_t seed = 1; seed < 2000; ++seed) {
      auto game = build<G>(seed, parameters, "Los dobles");
      if (game->sum_a != wanted) continue;
      // Only NinosDobles has its miembro read here, and if constexpr keeps that line from being
      // instantiated for the other games.
      if constexpr (std::is_same_v<G, NinosDobles>)
        if (!part.empty() && game->miembro != part) continue;
      return game;
    }
    // The callers assert on the pointer before using it, since a failed search returns null.
    ADD_FAILURE() << "no seed draws " << wanted << " " << part;
    return nullptr;
  }

  static std::string text(const engine::Container& game, const std::string& name) {
    auto field = game.getChild<engine::TextField>(name);
    // A missing field reads as "(none)", so a test that expects an empty field cannot pass on a
    // wrong name.
    return field ? field->text() : "(none)";
  }
  // A child's entry: taps the box, types on the pop-up that opens, OK;
  // then the pop-up's fade.
  void fill(Dobles& game, const std::string& box, const std::string& entry) {
    tap(*game.getChildByName(box));
    ASSERT_TRUE(game.teclado && game.getChildByName("teclapop")) << "no pop-up on " << box;
    enter(*game.teclado->teclado(), entry);
    // The pop-up has to be gone before the next tap, because a tap while one is open does not open
    // another.
    steps(12);
    ASSERT_FALSE(game.getChildByName("teclapop")) << "the pop-up stayed";
  }
  static int pictures(const engine::Container& in, const std::string& name) {
    int n = 0;
    in.forEachDescendant([&](const engine::NodePtr& node) {
      if (auto* p = dynamic_cast<const engine::Picture*>(node.get()); p && p->asset().name == name) ++n;
    });
    return n;
  }
};

TEST_F(DoblesGame, SumaDoblesShowsTheDoubleFirstAndAsksTheNumber) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    auto game = build<SumaDobles>(seed, "5|[1:10]|01|0", "Los dobles");
    EXPECT_GE(game->sum_a, 1);
    EXPECT_LE(game->sum_a, 10);
    EXPECT_EQ(text(*game, "txt_sum_0"), std::to_string(2 * game->sum_a));
    EXPECT_EQ(text(*game, "txt_sum_1"), "");
    EXPECT_EQ(game->solution, game->sum_a);
    auto box = game->getChildByName("marco_num"), slot = game->getChildByName("txt_sum_1");
    EXPECT_EQ(box->x, slot->x - 15);
    EXPECT_EQ(box->y, slot->y - 10);
    EXPECT_FALSE(game->getChildByName("recta_numerica")->visible);
  }
  auto fourteen = withFirst<SumaDobles>("5|[1:10]|01|0", 7);
  ASSERT_TRUE(fourteen);
  EXPECT_EQ(text(*fourteen, "txt_sum_0"), "14");
  EXPECT_EQ(text(*fourteen, "txt_title"), "Los dobles");
  // 14 repeats the number shown instead of halving it. An empty OK is also an error here, as this
  // game has a single box.
  fill(*fourteen, "marco_num", "14");
  fill(*fourteen, "marco_num", "");
  EXPECT_EQ(events, (std::vector<std::string>{Dobles::kError, Dobles::kError}));
  // The box is read as a number, so a leading zero does no harm: "07" counts as 7.
  fill(*fourteen, "marco_num", "07");
  EXPECT_EQ(events.back(), Dobles::kAcierto);

  // The number in the first slot asks for its double.
  auto first = build<SumaDobles>(3, "5|[1:10]|10|1", "Los dobles");
  EXPECT_EQ(text(*first, "txt_sum_0"), "");
  EXPECT_EQ(text(*first, "txt_sum_1"), std::to_string(first->sum_a));
  EXPECT_EQ(first->solution, 2 * first->sum_a);
  EXPECT_TRUE(first->getChildByName("recta_numerica")->visible);
}

TEST_F(DoblesGame, ASecondSubmitInTheBurstIsIgnoredAndFiveRightAnswersEnd) {
  auto game = build<SumaDobles>(5, "5|[1:10]|01|0", "Los dobles");
  for (int q = 0; q < 5; ++q) {
    EXPECT_EQ(count(Dobles::kComplete), 0);
    tap(*game->getChildByName("marco_num"));
    enter(*game->teclado->teclado(), std::to_string(game->solution));
    // busy marks the burst, and the submit sent next must be dropped because the question has
    // already been answered.
    EXPECT_TRUE(game->busy());
    // The pop-up's "SUBMIT" again while the burst plays.
    game->teclado->dispatchEvent(sumaventura::kSubmit);
    EXPECT_EQ(count(Dobles::kAcierto), q + 1);
    EXPECT_EQ(count(Dobles::kError), 0);
    waitWhileBusy(*game);
    steps(12);
  }
  EXPECT_EQ(count(Dobles::kComplete), 1);
  EXPECT_EQ(game->q_index, 6u);
  // No pop-up opens on the finished game's box... and nothing reaches it
  // once it is removed.
  container->removeChildren();
  // The test's own pointer is dropped as well as the container's, and the steps that follow give
  // any leftover timer the chance to send a second COMPLETE.
  game.reset();
  steps(60);
  EXPECT_EQ(count(Dobles::kComplete), 1);
}

TEST_F(DoblesGame, OnePopUpAtATimeWritesIntoTheTappedBox) {
  auto game = build<MultiDobles>(2, "5|[1:12]|11|0", "¡El doble de dinero!");
  tap(*game->getChildByName("marco_num_1"));
  auto pop = game->teclado;
  ASSERT_TRUE(pop);
  tap(*game->getChildByName("marco_num_0"));
  EXPECT_EQ(game->teclado, pop) << "a second pop-up opened";
  enter(*pop->teclado(), "5");
  // Box 1 was tapped first and keeps the pop-up, so the 5 lands there even though box 0 was tapped
  // later.
  EXPECT_EQ(text(*game->getChild<engine::Container>("marco_num_1"), "txt_resultado"), "5");
  EXPECT_TRUE(events.empty()) << "judged with a box empty";
}

TEST_F(DoblesGame, MultiDoblesWantsTheWorthAndTwiceItInBothBoxes) {
  auto game = withFirst<MultiDobles>("5|[1:12]|11|0", 12);
  ASSERT_TRUE(game);
  // 12 and nothing: ignored.
  fill(*game, "marco_num_0", "12");
  EXPECT_TRUE(events.empty());
  // 12 and 25: wrong, glass over both boxes, the numbers stay.
  fill(*game, "marco_num_1", "25");
  EXPECT_EQ(events, std::vector<std::string>{Dobles::kError});
  EXPECT_EQ(pictures(*game, "texture_brokenglass"), 2);
  EXPECT_EQ(game->boxValue("marco_num_0"), 12);
  EXPECT_EQ(game->boxValue("marco_num_1"), 25);
  steps(60);
  // 12 and 24: right, both boxes burst and show again at once.
  fill(*game, "marco_num_1", "24");
  EXPECT_EQ(events.back(), Dobles::kAcierto);
  EXPECT_TRUE(game->getChildByName("marco_num_0")->visible && game->getChildByName("marco_num_1")->visible);
  waitWhileBusy(*game);
  // An empty box has no value, which is different from a box holding 0.
  EXPECT_EQ(game->boxValue("marco_num_0"), std::nullopt) << "the next question starts empty";
}

TEST_F(DoblesGame, TheMoneyIsWorthTheNumberInRowsOfAtMost800) {
  const std::map<std::string, int> worth = {{"euro_5", 5}, {"euro_2", 2}, {"euro_1", 1}};
  std::set<int> seen;
  // 400 seeds over 40 possible numbers are enough for both ends of the range to turn up, which the
  // last two checks need.
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE(seed);
    auto game = build<MultiDobles>(seed, "5|[1:40]|11|0", "");
    auto money = game->getChild<engine::Container>("img_0");
    ASSERT_TRUE(money);
    int total = 0;
    // Notes and coins are counted by name and multiplied by their worth: two euro_5 and one euro_2
    // would make 12.
    for (const auto& [name, value] : worth) total += value * pictures(*money, name);
    EXPECT_EQ(total, game->sum_a);
    EXPECT_LE(money->width(), 800);
    // Clear of the title, and above the sentence's panel.
    EXPECT_GE(money->y, 76);
    EXPECT_LE(money->y + money->height(), 446);
    seen.insert(game->sum_a);
  }
  EXPECT_EQ(*seen.begin(), 1);
  EXPECT_EQ(*seen.rbegin(), 40);
}

TEST_F(DoblesGame, NinosDoblesAsksHowManyChildrenHaveTheTotal) {
  // The total is the number of children times the factor: 70 at x10 is 7 children, and 18 at x2 is
  // 9. Typing the total back is therefore wrong.
  struct Case {
    const char* parameters;
    int total;
    const char* part;
    int children;
  } cases[] = {{"4|[2:9]x10|01|0", 70, "dedos de los pies", 7}, {"4|[2:18]x2|01|0", 18, "orejas", 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    auto game = withFirst<NinosDobles>(c.parameters, c.total, c.part);
    ASSERT_TRUE(game);
    EXPECT_EQ(text(*game, "txt_sum_0"), std::to_string(c.total));
    EXPECT_EQ(text(*game, "txt_miembro"), std::string(c.part) + "?");
    EXPECT_EQ(game->solution, c.children);
    fill(*game, "marco_num", std::to_string(c.total));
    fill(*game, "marco_num", std::to_string(c.children));
    EXPECT_EQ(events, (std::vector<std::string>{Dobles::kError, Dobles::kAcierto}));
  }
  // With the first slot asked the children are given and the total asked.
  auto total = withFirst<NinosDobles>("4|[2:9]x10|10|0", 70);
  ASSERT_TRUE(total);
  EXPECT_EQ(text(*total, "txt_sum_0"), "");
  EXPECT_EQ(text(*total, "txt_sum_1"), "7");
  EXPECT_EQ(total->solution, 70);
}

TEST_F(DoblesGame, NinosDoblesTotalsAndPartsFollowTheFactor) {
  // lo and hi are the ends of the range times the factor: 2 x 2 = 4 and 18 x 2 = 36, or 20 and 90
  // at x10.
  struct Case {
    const char* parameters;
    int multi, lo, hi;
    size_t parts;
  } cases[] = {{"4|[2:18]x2|01|0", 2, 4, 36, NinosDobles::miembros_par.size()},
               {"4|[2:9]x10|01|0", 10, 20, 90, NinosDobles::miembros_dec.size()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters);
    std::set<int> totals;
    std::set<std::string> parts;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      auto game = build<NinosDobles>(seed, c.parameters, "");
      EXPECT_EQ(game->multi, c.multi);
      EXPECT_EQ(game->sum_a % c.multi, 0);
      EXPECT_EQ(game->solution * c.multi, game->sum_a);
      totals.insert(game->sum_a);
      parts.insert(game->miembro);
    }
    EXPECT_EQ(*totals.begin(), c.lo);
    EXPECT_EQ(*totals.rbegin(), c.hi);
    EXPECT_EQ(parts.size(), c.parts);
    // The two lists may differ in length and so in type, while both arms of the conditional need
    // one type, so the chosen list is copied into a vector.
    const auto& list = c.multi == 2 ? std::vector<std::string_view>(NinosDobles::miembros_par.begin(),
                                                                     NinosDobles::miembros_par.end())
                                    : std::vector<std::string_view>(NinosDobles::miembros_dec.begin(),
                                                                     NinosDobles::miembros_dec.end());
    // Together with the size check above, this means the drawn parts are the whole list and
    // nothing else.
    for (const auto& p : parts) EXPECT_NE(std::find(list.begin(), list.end(), p), list.end()) << p;
  }
}

// Parameters that could never give a question: one log line each, and a
// game that still asks and ends.
TEST_F(DoblesGame, FaultyParametersAreSaidOnceAndTheGameEnds) {
  // "00" is played as "01". The range [5:10]x2 gives 10 to 20, the last field 4 rules all of it
  // out, and the game then asks only the smallest, 10. A last field of 9 keeps sum_a at 2 or 4. A
  // range without a factor is played as x2, so 2 to 9 becomes 4 to 18.
  struct Case {
    const char* parameters;
    const char* said;
    int slot;      // the slot asked
    int least, most;  // sum_a
  } cases[] = {
      {"4|[1:10]x2|00|0", "leaves neither slot empty", 1, 2, 20},
      {"4|[5:10]x2|01|0|4", "no double of [5:10]x2", 1, 10, 10},
      {"4|[1:10]x2|01|0|9", "", 1, 2, 4},
      {"4|[2:9]|01|0", "has no \"x2\" or \"x10\"", 1, 4, 18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters);
    testing_support::LogCapture log;
    auto game = build<NinosDobles>(1, c.parameters, "");
    // An empty said marks a parameter string that is accepted as it stands and must log no
    // warning.
    EXPECT_EQ(log.count(engine::LogLevel::Warning), *c.said ? 1 : 0) << log.text();
    if (*c.said) {
      EXPECT_EQ(log.count(c.said), 1) << log.text();
    }
    for (int q = 0; q < 4; ++q) {
      EXPECT_GE(game->sum_a, c.least);
      EXPECT_LE(game->sum_a, c.most);
      EXPECT_EQ(text(*game, "txt_sum_" + std::to_string(c.slot)), "");
      fill(*game, "marco_num", std::to_string(game->solution));
      waitWhileBusy(*game);
    }
    EXPECT_EQ(count(Dobles::kComplete), 1);
    EXPECT_EQ(count(Dobles::kAcierto), 4);
  }
}

}  // namespace
