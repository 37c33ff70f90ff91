// The price game built directly in a game container: the prices it gives
// the pictures, the pictures of each question, how each mode judges its
// boxes, the money it shows, and what it makes of bad parameters.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/display/picture.h"
#include "games/suma_dib.h"
#include "tests/games/game_fixture.h"
#include "tests/support/log_capture.h"

using sumaventura::SumaDib;

namespace {

// Builds the game and writes through its pop-up as the other fixtures do. It also reads back what
// the frames show, the picture by its asset name and the money by adding up its pieces.
class SumaDibGame : public games_testing::GameFixture {
 protected:
  std::shared_ptr<SumaDib> make(const std::string& parameters, uint64_t seed = 1) {
    return build<SumaDib>(seed, parameters, "¿Cuánto dinero suma?");
  }
  // The question's prices made 5 and 7.
  static void fivePlusSeven(SumaDib& game) {
    // sum_a and sum_b are indexes into numbers and imgs, not prices. They differ, so the two
    // writes do not overwrite each other and the right sum is 12.
    game.numbers[static_cast<size_t>(game.sum_a)] = 5;
    game.numbers[static_cast<size_t>(game.sum_b)] = 7;
  }
  // The entry written on the pop-up of box j, then its OK; the pop-up is
  // waited out.
  void write(SumaDib& game, int j, const std::string& entry) {
    // Opens the keypad by a direct call instead of a tap, so the box's tap area plays no part
    // here.
    game.openKeypad(j);
    ASSERT_TRUE(game.teclado);
    enter(*game.teclado->teclado(), entry);
    steps(12);
    ASSERT_FALSE(game.getChildByName("teclapop"));
  }
  static std::string shown(SumaDib& game, int frame) {
    auto img = game.getChild<engine::Container>("marco_img_" + std::to_string(frame))->getChild<engine::Container>("img");
    // Exactly one child is demanded, so a picture left over from the question before gives an
    // empty name and fails the comparison.
    auto* picture = img->numChildren() == 1 ? dynamic_cast<engine::Picture*>(img->getChildAt(0).get()) : nullptr;
    return picture ? picture->asset().name : "";
  }
  // What the money in frame j is worth, and its pieces.
  static int worth(SumaDib& game, int frame, std::vector<engine::NodePtr>& pieces) {
    int total = 0;
    auto num = game.getChild<engine::Container>("marco_img_" + std::to_string(frame))->getChild<engine::Container>("num");
    // Walks the whole subtree, so the way the pieces are grouped into rows does not matter.
    num->forEachDescendant([&](const engine::NodePtr& n) {
      auto* p = dynamic_cast<engine::Picture*>(n.get());
      if (!p) return;
      const std::string& name = p->asset().name;
      // An unknown picture counts as 1000, which pushes the total far beyond a price and makes the
      // comparison fail.
      total += name == "euro_5" ? 5 : name == "euro_2" ? 2 : name == "euro_1" ? 1 : 1000;
      pieces.push_back(n);
    });
    return total;
  }
};

TEST_F(SumaDibGame, FacesFromFourToNineTakeEachPriceOnceAndKeepItAllGame) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    auto game = make("4|[4:9]|faces|euros|0", seed);
    ASSERT_EQ(game->imgs.size(), 6u);
    // A copy, so that the prices can be compared with the ones at the start after each question.
    const std::vector<int> prices = game->numbers;
    // Six pictures and the six prices from 4 to 9: the set can only be full if no price was given
    // twice.
    EXPECT_EQ(std::set<int>(prices.begin(), prices.end()), (std::set<int>{4, 5, 6, 7, 8, 9}));
    for (int q = 0; q < 4; ++q) {
      EXPECT_NE(game->sum_a, game->sum_b);
      EXPECT_EQ(shown(*game, 0), game->imgs[static_cast<size_t>(game->sum_a)]);
      EXPECT_EQ(shown(*game, 1), game->imgs[static_cast<size_t>(game->sum_b)]);
      // In this mode the sum box alone is written. If the two pictures cost 4 and 9, the entry is
      // 13.
      write(*game, 2, std::to_string(prices[static_cast<size_t>(game->sum_a)] + prices[static_cast<size_t>(game->sum_b)]));
      waitWhileBusy(*game);
      EXPECT_EQ(game->numbers, prices);
    }
    EXPECT_EQ(count("ACIERTO"), 4);
    EXPECT_EQ(events.back(), "COMPLETE");
  }
}

TEST_F(SumaDibGame, EachModeJudgesItsOwnBoxes) {
  struct Case {
    const char* what;
    const char* parameters;
    std::vector<std::pair<int, std::string>> writes;
    std::vector<std::string> events;
  };
  // The modes differ on an empty sum: with "num" nothing is judged until all three boxes are
  // filled, in whichever order, while with "euros" an empty OK is an ERROR.
  const Case cases[] = {
      {"num: 5, 7, 12", "4|[4:9]|toys|num|0", {{0, "5"}, {1, "7"}, {2, "12"}}, {"ACIERTO"}},
      {"num: 7, 5, 12", "4|[4:9]|toys|num|0", {{0, "7"}, {1, "5"}, {2, "12"}}, {"ERROR"}},
      {"num: 5, 7, empty", "4|[4:9]|toys|num|0", {{0, "5"}, {1, "7"}}, {}},
      {"num: the sum first", "4|[4:9]|toys|num|0", {{2, "12"}, {0, "5"}, {1, "7"}}, {"ACIERTO"}},
      {"euros: 12", "4|[4:9]|faces|euros|0", {{2, "12"}}, {"ACIERTO"}},
      {"euros: empty", "4|[4:9]|faces|euros|0", {{2, ""}}, {"ERROR"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = make(c.parameters);
    // The prices are changed after the game is built, and 12 is still accepted, so the answer has
    // to be worked out from numbers at the time of judging.
    fivePlusSeven(*game);
    for (const auto& [j, entry] : c.writes) ASSERT_NO_FATAL_FAILURE(write(*game, j, entry));
    EXPECT_EQ(events, c.events);
    if (!c.events.empty() && c.events.back() == "ERROR") {
      // Holds because both cases that end in ERROR write box 2 last, so their last entry is what
      // that box must still show.
      EXPECT_EQ(game->box(2)->text(), c.writes.back().second) << "the numbers stay";
    }
    if (!c.events.empty() && c.events.back() == "ACIERTO") {
      EXPECT_TRUE(game->busy());
      EXPECT_TRUE(game->getChildByName("marco_num_2")->visible) << "shown again at once";
      // The first right answer is still playing its burst, so this call must neither count again
      // nor skip a question.
      game->checkAnswer();
      EXPECT_EQ(count("ACIERTO"), 1) << "a second OK in the burst";
      waitWhileBusy(*game);
      EXPECT_EQ(game->q_index, 2u);
    }
  }
  // In "euros" only the sum box is there to tap.
  testing_support::LogCapture log;
  auto euros = make("4|[4:9]|faces|euros|0");
  EXPECT_FALSE(euros->getChildByName("marco_num_0"));
  EXPECT_FALSE(euros->getChildByName("marco_num_1"));
  tap(*euros->getChildByName("marco_num_2"));
  ASSERT_TRUE(euros->teclado);
  // The pop-up writes into the box it was opened for, here the sum box.
  EXPECT_EQ(euros->teclado->target.lock(), euros->box(2));
  EXPECT_EQ(log.messages().size(), 0u) << log.text();
}

TEST_F(SumaDibGame, MoneyIsWorthThePriceInRowsWithinItsFrame) {
  std::set<int> seen;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    // A board prices six pictures at most and shows two, so the eleven prices from 5 to 15 need
    // many seeds to all turn up.
    auto game = make("2|[5:15]|faces|euros|0", seed);
    for (int frame = 0; frame < 2; ++frame) {
      const int price = game->numbers[static_cast<size_t>(frame == 0 ? game->sum_a : game->sum_b)];
      SCOPED_TRACE("seed " + std::to_string(seed) + ", price " + std::to_string(price));
      seen.insert(price);
      std::vector<engine::NodePtr> pieces;
      EXPECT_EQ(worth(*game, frame, pieces), price);
      // Within the frame's panel (the frame's own bounds hold the money).
      auto marco = game->getChild<engine::Container>("marco_img_" + std::to_string(frame));
      const engine::Rect inside = marco->getChildByName("panel")->getBounds(nullptr);
      double left = 1e9, right = -1e9;
      // Start beyond any real position, so the first piece sets both ends.
      for (const auto& piece : pieces) {
        engine::Rect r = piece->getBounds(nullptr);
        left = std::min(left, r.x);
        right = std::max(right, r.x + r.width);
        EXPECT_GE(r.x, inside.x);
        EXPECT_GE(r.y, inside.y);
        EXPECT_LE(r.x + r.width, inside.x + inside.width);
        EXPECT_LE(r.y + r.height, inside.y + inside.height);
      }
      // Measured over all pieces of the frame, so the limit covers every row at once. The tiny
      // margin allows for rounding in the sums of coordinates.
      EXPECT_LE(right - left, 240 + 1e-9) << "a row within 240";
    }
  }
  EXPECT_EQ(seen.size(), 11u) << "every price from 5 to 15 came up";
}

TEST_F(SumaDibGame, BadParametersPlayWithSafeValuesAndOneLogLineEach) {
  struct Case {
    const char* parameters;
    const char* warning;
    std::set<int> prices;
    size_t pictures;
  };
  // An empty price set means that the exact prices are not compared. For [40:60] the check is then
  // just the upper limit of 49, under which two prices add up to 98 at most.
  const Case cases[] = {
      {"2|[4:6]|faces|num|0", "sumadib: [4:6] holds 3 prices for 6 pictures", {4, 5, 6}, 6},
      {"2|[4:9]|cars|num|0", "sumadib: field 2 (picture set)", {4, 5, 6, 7, 8, 9}, 5},
      {"2|[40:60]|toys|num|0", "sumadib: field 1 (prices)", {}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters);
    testing_support::LogCapture log;
    auto game = make(c.parameters);
    EXPECT_EQ(game->imgs.size(), c.pictures);
    EXPECT_EQ(game->numbers.size(), c.pictures);
    std::set<int> prices(game->numbers.begin(), game->numbers.end());
    if (!c.prices.empty()) {
      // A subset is enough, because five pictures cannot show all six prices from 4 to 9.
      // std::includes needs sorted input, which the sets give.
      EXPECT_TRUE(std::includes(c.prices.begin(), c.prices.end(), prices.begin(), prices.end()));
    }
    for (int price : prices) EXPECT_LE(price, 49);
    EXPECT_EQ(log.count(engine::LogLevel::Warning, c.warning), 1) << log.text();
    // Together with the count above, this means that the expected warning is the only line logged.
    EXPECT_EQ(log.messages().size(), 1u) << log.text();
    EXPECT_NE(game->sum_a, game->sum_b);
  }
  // Three prices for six faces: all three given before any repeats.
  auto repeats = make("2|[4:6]|faces|num|0");
  // The first three entries must already hold 4, 5 and 6, which leaves the repeats to the last
  // three pictures.
  EXPECT_EQ(std::set<int>(repeats->numbers.begin(), repeats->numbers.begin() + 3), (std::set<int>{4, 5, 6}));
}

}  // namespace
