/*
 * Plays the monkey and the soak in short, fixed runs, and feeds the record check damaged copies of
 * a default record. The runs hand back a report instead of throwing on a broken game rule, so each
 * test looks at `failure` first and prints the kept commands with it. Seeds are constants, so a
 * failing seed can be played again on its own.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "progress/stats_record.h"
#include "tests/monkey/runner/game_run.h"
#include "tests/monkey/runner/monkey.h"
#include "tests/monkey/runner/soak.h"

using nlohmann::json;

namespace {

std::string describe(const std::optional<std::string>& failure, const std::vector<std::string>& recent) {
  if (!failure) return "";
  std::string s = *failure + "\nlast commands:";
  for (auto& c : recent) s += "\n  " + c;
  return s;
}

}  // namespace

// Odd seeds run as a desktop, even ones as an ARM tablet that goes to the
// background and back.
class MonkeySeed : public ::testing::TestWithParam<int> {};

TEST_P(MonkeySeed, RandomChildEventsBreakNoInvariant) {
  monkey::MonkeyOptions o;
  o.seed = GetParam();
  o.events = 2500;
  const auto r = monkey::runMonkey(o);
  EXPECT_FALSE(r.failure) << describe(r.failure, r.recent);
  // The count includes a failing event, so a break at the very last one would still give 2500
  // here; only `failure` tells the two apart.
  EXPECT_EQ(r.events, o.events);
  // A monkey that never gets past the title tests nothing.
  EXPECT_GE(r.screens.size(), 5u);
  // The walk back has weight 1 of 98, so 2500 events draw it about 25 times, and it counts only
  // once the title has been seen.
  EXPECT_GT(r.backChecks, 0);
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, MonkeySeed, ::testing::Values(1, 2, 3, 4));

TEST(Monkey, ASeedAndEventCountReplayTheSameRun) {
  monkey::MonkeyOptions o;
  // An even seed, so the replay also covers the trips to the background.
  o.seed = 12;
  o.events = 400;
  const auto a = monkey::runMonkey(o);
  const auto b = monkey::runMonkey(o);
  ASSERT_FALSE(a.failure) << describe(a.failure, a.recent);
  EXPECT_EQ(a.recent, b.recent);
  EXPECT_EQ(a.screens, b.screens);
  EXPECT_EQ(a.restarts, b.restarts);
}

TEST(Monkey, RecordCheckRejectsEveryDamagedShape) {
  const json good = sumaventura::StatsRecord().json();
  EXPECT_EQ(monkey::recordProblem(good), "");
  // Each call damages its own copy of the good record, so one case can't hide behind the damage of
  // another.
  auto damaged = [&](const std::function<void(json&)>& damage) {
    json r = good;
    damage(r);
    return monkey::recordProblem(r);
  };
  using namespace sumaventura::keys;
  EXPECT_NE(damaged([](json& r) { r.erase(kCompleted); }), "");
  EXPECT_NE(damaged([](json& r) { r[kPerfect].erase(0); }), "");
  EXPECT_NE(damaged([](json& r) { r[kCutscenes].push_back(0); }), "");
  // The length stays right here, so only the look at each element can catch it.
  EXPECT_NE(damaged([](json& r) { r[kUnlocked][3] = "1"; }), "");
  EXPECT_NE(damaged([](json& r) { r[kLayout] = 15; }), "");
  EXPECT_NE(damaged([](json& r) { r[kVolume] = "loud"; }), "");
  EXPECT_NE(damaged([](json& r) { r.erase(kEndB); }), "");
  EXPECT_NE(monkey::recordProblem(json::array()), "");
}

TEST(Soak, RestartsOnOneSaveCountWhatWasPlayedAndReachEveryMap) {
  monkey::SoakOptions o;
  o.rounds = 3;
  const auto r = monkey::runSoak(o);
  ASSERT_FALSE(r.failure) << describe(r.failure, r.recent);
  // A round is counted after it has ended without a fault.
  EXPECT_EQ(r.rounds, 3);
  for (int m = 1; m <= sumaventura::kMapCount; ++m)
    EXPECT_TRUE(r.screens.count("map_" + std::to_string(m))) << "map_" << m << " never reached";
  std::printf("soak: %ld taps, %zu stages opened, %ld played; resident KB:", r.taps, r.stages.size(), r.stagesPlayed);
  for (long kb : r.residentKb) std::printf(" %ld", kb);
  std::printf("\n");
}
