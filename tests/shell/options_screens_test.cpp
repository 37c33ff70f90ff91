#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/audio/audio.h"
#include "engine/display/container.h"
#include "engine/display/stage.h"
#include "engine/display/text_field.h"
#include "kit/gira.h"
#include "tests/support/game_session.h"

using testing_support::GameSession;
using testing_support::TempSaveDir;

namespace {

// A save folder holding a record of per-stage counts (stage id: count).
struct SavedRecord {
  TempSaveDir dir;
  explicit SavedRecord(const std::map<int, int>& completed, const std::map<int, int>& perfect = {}) {
    nlohmann::json c = std::vector<int>(47, 0), p = std::vector<int>(47, 0);
    for (auto [id, n] : completed) c[id] = n;
    for (auto [id, n] : perfect) p[id] = n;
    nlohmann::json file = {{"stats", {{"stages_completed", c}, {"stages_perfect", p}, {"volume", 1}}}};
    std::ofstream(dir.path() / "savegame.json") << file.dump();
  }
};

void toOptions(GameSession& g) {
  ASSERT_TRUE(g.toMenu());
  g.ok("tap btn_p");
  ASSERT_EQ(g.screen(), "options");
}

void toStats(GameSession& g) {
  toOptions(g);
  g.ok("tap stats_btn");
  ASSERT_EQ(g.screen(), "stats");
}

std::string text(GameSession& g, const std::string& name) { return g.ok("text " + name)["text"]; }
bool visible(GameSession& g, const std::string& name) { return g.ok("find " + name)["visible"]; }
// Where the row of stage blocks stands now.
double tableX() {
  auto table = drive::Driver::resolve("stats_table");
  return table ? table->x : NAN;
}

// The channel of the music that plays now.
engine::ChannelPtr musicChannel(const std::string& sound) {
  auto* rec = dynamic_cast<engine::RecordingAudio*>(&engine::audio());
  if (!rec) return nullptr;
  for (auto& c : rec->playingChannels())
    if (c->sound() == sound) return c;
  return nullptr;
}

}  // namespace

TEST(OptionsScreens, FreshRecordShowsNothingDoneAndEveryStagePending) {
  GameSession g;
  toStats(g);
  EXPECT_EQ(text(g, "stats_block_0.percent_txt"), "0%");
  EXPECT_EQ(text(g, "stats_block_0.medal_txt"), "x 0");
  EXPECT_EQ(text(g, "stats_block_0.pass_txt"), "x 0");
  EXPECT_EQ(text(g, "stats_block_0.bad_txt"), "x 15");
  EXPECT_EQ(text(g, "stats_block_3.bad_txt"), "x 3");
  EXPECT_EQ(text(g, "stats_block_4.bad_txt"), "x 3");
}

TEST(OptionsScreens, PercentRoundsThePerfectAndTheFinishedHalvesEachOnItsOwn) {
  // Map index 0: one perfect and one more finished, 3 + 7. Map 1: all
  // perfect. Map 2: all finished, none perfect. Map 3: one of three perfect,
  // 17 + 17 (rounding the sum instead would give 33). Map 4: two of three
  // finished, 0 + 33.
  std::map<int, int> completed{{0, 1}, {1, 1}, {36, 1}, {39, 1}, {40, 1}}, perfect{{0, 1}, {36, 1}};
  for (int id = 15; id < 36; ++id) completed[id] = 1;
  for (int id = 15; id < 30; ++id) perfect[id] = 2;
  SavedRecord saved(completed, perfect);
  GameSession g(saved.dir.path(), "x86");
  toStats(g);
  const char* expected[] = {"10%", "100%", "50%", "34%", "33%", "0%"};
  for (int m = 0; m < 6; ++m)
    EXPECT_EQ(text(g, "stats_block_" + std::to_string(m) + ".percent_txt"), expected[m]) << "map index " << m;
  EXPECT_EQ(text(g, "stats_block_0.medal_txt"), "x 1");
  EXPECT_EQ(text(g, "stats_block_0.pass_txt"), "x 2");
  EXPECT_EQ(text(g, "stats_block_0.bad_txt"), "x 13");
  EXPECT_EQ(text(g, "stats_block_1.medal_txt"), "x 15");
}

TEST(OptionsScreens, SummaryBlocksRockSlowlyWhileShown) {
  GameSession g;
  toStats(g);
  g.steps(60);
  auto block = std::dynamic_pointer_cast<sumaventura::GiraSuave>(drive::Driver::resolve("stats_block_5"));
  ASSERT_NE(block, nullptr);
  EXPECT_GT(std::abs(block->rotation), 0.0);
  EXPECT_LE(std::abs(block->rotation), sumaventura::Gira::kAngle);
}

TEST(OptionsScreens, StageBlocksShowTheirCountsAndTheBestStateReached) {
  // Stage 0 finished three times, once perfect; stage 1 finished twice with
  // errors; stage 2 never.
  SavedRecord saved({{0, 3}, {1, 2}, {17, 1}}, {{0, 1}});
  GameSession g(saved.dir.path(), "x86");
  toStats(g);
  g.ok("tap stats_btn_0");
  ASSERT_EQ(g.screen(), "substats");
  EXPECT_EQ(g.mode(), "substats");
  EXPECT_EQ(g.ok("find id_blocks")["frame"], 1);
  EXPECT_EQ(text(g, "stat_block_0.txt_num"), "#1");
  EXPECT_EQ(text(g, "stat_block_0.txt_perfect"), "1");
  EXPECT_EQ(text(g, "stat_block_0.txt_passed"), "3");
  EXPECT_EQ(g.ok("find stat_block_0.icon")["label"], "perfect");
  EXPECT_EQ(text(g, "stat_block_1.txt_perfect"), "0");
  EXPECT_EQ(text(g, "stat_block_1.txt_passed"), "2");
  EXPECT_EQ(g.ok("find stat_block_1.icon")["label"], "passed");
  EXPECT_EQ(g.ok("find stat_block_2.icon")["label"], "pending");
  EXPECT_EQ(text(g, "stat_block_14.txt_num"), "#15");
  EXPECT_FALSE(g.run("find stat_block_15")["ok"]);
  // The second map's row starts at its own first stage id (15).
  g.ok("key back");
  g.ok("tap stats_btn_1");
  EXPECT_EQ(g.ok("find id_blocks")["frame"], 2);
  EXPECT_EQ(g.ok("find stat_block_2.icon")["label"], "passed");
  EXPECT_EQ(g.ok("find stat_block_0.icon")["label"], "pending");
}

TEST(OptionsScreens, ArrowsAndRightEdgeShowOnlyForMapsLongerThanTheWindow) {
  GameSession g;
  toStats(g);
  struct Case {
    int mapIndex, stages;
    bool scrolls;
  };
  for (Case c : {Case{2, 6, false}, Case{0, 15, true}, Case{5, 5, false}}) {
    SCOPED_TRACE(c.mapIndex);
    g.ok("tap stats_btn_" + std::to_string(c.mapIndex));
    EXPECT_TRUE(visible(g, "stats_left_shadow"));
    EXPECT_EQ(visible(g, "stats_right_shadow"), c.scrolls);
    EXPECT_EQ(visible(g, "btn_stat_left"), c.scrolls);
    EXPECT_EQ(visible(g, "btn_stat_right"), c.scrolls);
    EXPECT_TRUE(g.run("find stat_block_" + std::to_string(c.stages - 1))["ok"]);
    EXPECT_FALSE(g.run("find stat_block_" + std::to_string(c.stages))["ok"]);
    g.ok("key back");
  }
}

TEST(OptionsScreens, ScrollTakesOneStepAtATimeWithinItsLimits) {
  GameSession g;
  toStats(g);
  g.ok("tap stats_btn_0");
  EXPECT_EQ(drive::Driver::resolve("stat_block_0")->x, 172);
  EXPECT_EQ(drive::Driver::resolve("stat_block_14")->x, 172 + 14 * 125);
  EXPECT_EQ(tableX(), 0);
  g.ok("tap btn_stat_left");  // already at the left end
  g.steps(15);
  EXPECT_EQ(tableX(), 0);
  // The second tap falls during the running step and is ignored.
  g.ok("tap btn_stat_right");
  g.steps(2);
  g.ok("tap btn_stat_right");
  g.steps(15);
  EXPECT_EQ(tableX(), -125);
  // Seven steps at most, whatever is tapped after.
  for (int i = 0; i < 9; ++i) {
    g.ok("tap btn_stat_right");
    g.steps(15);
  }
  EXPECT_EQ(tableX(), -875);
  g.ok("tap btn_stat_left");
  g.steps(15);
  EXPECT_EQ(tableX(), -750);
}

TEST(OptionsScreens, BackKeyTearsTheRowDownAndWalksBackToTheMenu) {
  GameSession g;
  toStats(g);
  g.ok("tap stats_btn_0");
  ASSERT_TRUE(g.run("find stats_table")["ok"]);
  // Back in the middle of a scroll step: the step must not outlive the row.
  g.ok("tap btn_stat_right");
  g.steps(2);
  g.ok("key back");
  EXPECT_EQ(g.screen(), "stats");
  EXPECT_EQ(g.mode(), "stats");
  EXPECT_FALSE(g.run("find stats_table")["ok"]);
  EXPECT_FALSE(g.run("find stats_table_mask")["ok"]);
  EXPECT_FALSE(g.run("find stat_block_0")["ok"]);
  g.steps(20);
  // A new visit builds the row afresh, at its start, and scrolls again.
  g.ok("tap stats_btn_0");
  EXPECT_EQ(tableX(), 0);
  g.ok("tap btn_stat_right");
  g.steps(15);
  EXPECT_EQ(tableX(), -125);
  g.ok("key back");
  g.ok("key back");
  EXPECT_EQ(g.screen(), "options");
  EXPECT_EQ(g.mode(), "options");
  g.ok("key back");
  EXPECT_EQ(g.screen(), "menu");
}

TEST(OptionsScreens, VolumeStepsReachTheMusicAtOnceAndTheStoreAsARunningSum) {
  GameSession g;
  toOptions(g);
  // Fresh: level 100, every bar; up does nothing.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(visible(g, "bar_" + std::to_string(i))) << i;
  g.ok("tap btn_right");
  EXPECT_EQ(g.ok("record")["stored"]["volume"], 1.0);
  double expected = 1;
  for (int step = 1; step <= 10; ++step) {
    SCOPED_TRACE(step);
    g.ok("tap btn_left");
    expected -= 0.1;
    auto music = musicChannel("music_menu");
    ASSERT_NE(music, nullptr);
    EXPECT_NEAR(music->volume(), std::max(expected, 0.0), 1e-12);
    EXPECT_EQ(g.ok("record")["stored"]["volume"].get<double>(), std::clamp(expected, 0.0, 1.0));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(visible(g, "bar_" + std::to_string(i)), i < 10 - step) << i;
  }
  // Level 0 shows no bar, and down does nothing.
  const double atZero = g.ok("record")["stored"]["volume"];
  g.ok("tap btn_left");
  EXPECT_EQ(g.ok("record")["stored"]["volume"].get<double>(), atZero);
  g.ok("tap btn_right");
  EXPECT_TRUE(visible(g, "bar_0"));
  EXPECT_FALSE(visible(g, "bar_1"));
}

TEST(OptionsScreens, NoClosesTheBoxAndTheBoxIsClosedAtEveryVisit) {
  SavedRecord saved({{0, 2}}, {{0, 1}});
  GameSession g(saved.dir.path(), "x86");
  toOptions(g);
  const auto before = g.ok("record");
  EXPECT_FALSE(visible(g, "confirm_restart"));
  g.ok("tap reset_btn");
  EXPECT_TRUE(visible(g, "confirm_restart"));
  // The veil takes taps meant for what lies under it (here the statistics
  // button, beside the box).
  g.ok("tapxy 260 490");
  EXPECT_EQ(g.screen(), "options");
  g.ok("tap btn_no");
  EXPECT_FALSE(visible(g, "confirm_restart"));
  EXPECT_EQ(g.screen(), "options");
  EXPECT_EQ(g.ok("record"), before);
  // Left open by the back key, it is closed again on the next visit.
  g.ok("tap reset_btn");
  g.ok("key back");
  g.ok("tap btn_p");
  EXPECT_FALSE(visible(g, "confirm_restart"));
}

TEST(OptionsScreens, YesWipesTheSaveShowsTheTitleAndTheMenuSavesTheDefaults) {
  SavedRecord saved({{0, 2}, {20, 1}}, {{0, 1}});
  GameSession g(saved.dir.path(), "x86");
  toOptions(g);
  g.ok("tap reset_btn");
  g.ok("tap btn_yes");
  EXPECT_EQ(g.screen(), "title");
  EXPECT_EQ(g.mode(), "title");
  const auto record = testing_support::firstChildFolder(saved.dir.path()) / "savegame.json";
  EXPECT_FALSE(std::filesystem::exists(record));
  EXPECT_TRUE(g.ok("record")["stored"].is_null());
  auto rec = g.ok("record")["record"];
  EXPECT_EQ(rec["stages_completed"][0], 0);
  EXPECT_EQ(rec["stages_perfect"][0], 0);
  g.ok("tap title_btn");
  g.ok("tap saltar_btn");
  ASSERT_EQ(g.screen(), "menu");
  nlohmann::json file;
  std::ifstream(record) >> file;
  EXPECT_EQ(file["stats"]["stages_completed"][20], 0);
  EXPECT_EQ(file["stats"]["stages_perfect"][0], 0);
  EXPECT_EQ(file["stats"]["volume"], 1);
}

// ---- Layout of the statistics, for the longest words and counts ----

namespace {

using engine::Rect;

bool meets(const Rect& a, const Rect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}
bool holds(const Rect& outer, const Rect& inner, double slack = 0.5) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.right() <= outer.right() + slack &&
         inner.bottom() <= outer.bottom() + slack;
}

// What a part of a card or block takes up in `space`: a text by its box,
// after checking that its measured lines fit that box (across, and down to
// their baseline); a picture by its bounds.
struct Part {
  std::string name;
  Rect box;
};

void collectParts(const engine::Node& node, const engine::Node& space, std::vector<Part>& out) {
  if (!node.visible) return;
  if (auto* field = dynamic_cast<const engine::TextField*>(&node)) {
    const Rect box = field->box();
    const auto& layout = field->layout();
    for (size_t i = 0; i < layout.lines.size(); ++i) {
      const engine::Point at = field->lineOrigin(i);
      EXPECT_TRUE(holds(box, {at.x, at.y, layout.lines[i].width, layout.ascent}))
          << "\"" << field->text() << "\" runs out of " << field->name;
    }
    out.push_back({field->name, field->getBounds(&space)});
    return;
  }
  if (auto* c = dynamic_cast<const engine::Container*>(&node); c && c->numChildren() > 0) {
    for (const auto& child : c->children()) collectParts(*child, space, out);
    return;
  }
  out.push_back({node.name, node.getBounds(&space)});
}

// Every text and every icon of a card stands on its own, inside the card.
void expectPartsApart(const engine::Node& card, const Rect& inside, const std::vector<std::string>& backdrops) {
  std::vector<Part> parts;
  collectParts(card, card, parts);
  auto backdrop = [&](const Part& p) {
    return std::find(backdrops.begin(), backdrops.end(), p.name) != backdrops.end();
  };
  for (size_t i = 0; i < parts.size(); ++i) {
    if (backdrop(parts[i])) continue;
    EXPECT_TRUE(holds(inside, parts[i].box)) << parts[i].name << " leaves its card";
    for (size_t j = i + 1; j < parts.size(); ++j)
      if (!backdrop(parts[j])) {
        EXPECT_FALSE(meets(parts[i].box, parts[j].box)) << parts[i].name << " meets " << parts[j].name;
      }
  }
}

}  // namespace

TEST(StatsLayout, SummaryCardsKeepApartWhenRockedAndTheirWordsFit) {
  // Map 1 all perfect ("100%", "x 15"); map 0 with every count in two digits.
  std::map<int, int> completed, perfect;
  for (int id = 0; id < 30; ++id) completed[id] = 3;
  for (int id = 0; id < 2; ++id) completed.erase(id);
  for (int id = 15; id < 30; ++id) perfect[id] = 2;
  for (int id = 2; id < 12; ++id) perfect[id] = 1;
  SavedRecord saved(completed, perfect);
  GameSession g(saved.dir.path(), "x86");
  toStats(g);
  EXPECT_EQ(text(g, "stats_block_1.percent_txt"), "100%");
  EXPECT_EQ(text(g, "stats_block_1.medal_txt"), "x 15");
  EXPECT_EQ(text(g, "stats_block_0.pass_txt"), "x 13");

  std::vector<Part> title;
  collectParts(*drive::Driver::resolve("stats_screen.txt_title"), engine::stage(), title);
  for (double angle : {-sumaventura::Gira::kAngle, sumaventura::Gira::kAngle}) {
    std::vector<Rect> cards;
    for (int m = 0; m < 6; ++m) {
      auto card = std::dynamic_pointer_cast<engine::Container>(drive::Driver::resolve("stats_block_" + std::to_string(m)));
      ASSERT_NE(card, nullptr);
      card->rotation = angle;
      cards.push_back(card->getBounds(nullptr));
      if (angle < 0) {  // the parts once, in the card's own space
        SCOPED_TRACE("card " + std::to_string(m));
        const Rect inside = card->getChildByName("card")->getBounds(card.get());
        expectPartsApart(*card, inside, {"card", "percent_box", "face", "face_down"});
      }
    }
    for (int m = 0; m < 6; ++m) {
      SCOPED_TRACE("card " + std::to_string(m) + " at " + std::to_string(angle));
      EXPECT_TRUE(holds({0, 0, engine::kStageWidth, engine::kStageHeight}, cards[m], 0));
      EXPECT_FALSE(meets(cards[m], title[0].box));
      for (int n = m + 1; n < 6; ++n) EXPECT_FALSE(meets(cards[m], cards[n])) << "card " << n;
    }
  }
}

TEST(StatsLayout, StageBlocksHoldThreeDigitCountsAndSitWhollyInTheWindow) {
  std::map<int, int> completed, perfect;
  for (int id = 0; id < 15; ++id) completed[id] = 123 + id;
  for (int id = 0; id < 15; id += 2) perfect[id] = 100 + id;
  SavedRecord saved(completed, perfect);
  GameSession g(saved.dir.path(), "x86");
  toStats(g);
  g.ok("tap stats_btn_0");
  ASSERT_EQ(text(g, "stat_block_14.txt_passed"), "137");
  const Rect window{208, 138, 998, 520};
  for (int i = 0; i < 15; ++i) {
    SCOPED_TRACE("block " + std::to_string(i));
    auto block = std::dynamic_pointer_cast<engine::Container>(drive::Driver::resolve("stat_block_" + std::to_string(i)));
    ASSERT_NE(block, nullptr);
    auto card = block->getChildByName("card");
    if (i == 14) expectPartsApart(*block, card->getBounds(block.get()), {"card"});
    // The first eight fill the window without being cut; the rest wait
    // wholly outside it until the row scrolls.
    const Rect onScreen = card->getBounds(nullptr);
    if (i < 8) {
      EXPECT_TRUE(holds(window, onScreen, 0));
    }
    else EXPECT_FALSE(meets(window, onScreen));
  }
}
