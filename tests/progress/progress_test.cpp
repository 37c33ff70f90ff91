/*
 * Checks the record of finished stages, unlocks, hints, volume and endings, both as a Progress
 * object holds it and as the store keeps it. A test opens a TempSaveDir first, puts a prepared
 * record into the store if it needs one, and only then builds the Progress that reads it. Calling
 * reopen() on the folder and reading the store again tells what was really saved from what was
 * only in memory.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/store/store.h"
#include "progress/progress.h"
#include "tests/support/temp_save_dir.h"

using namespace sumaventura;
using nlohmann::json;
using testing_support::TempSaveDir;

namespace {

// Reads the store directly, past any Progress, and gives null when no record is stored. The result
// is a copy, so it does not depend on the store staying open.
json storedStats() {
  const json* s = engine::Store::get(kSaveStore).find(kStatsKey);
  return s ? *s : json();
}

}  // namespace

TEST(Progress, FreshRecordHasEveryDefaultAndNothingIsStoredUntilSaved) {
  TempSaveDir dir;
  Progress p;
  const json& r = p.stats().json();
  EXPECT_EQ(r[keys::kCompleted], json(std::vector<int>(47, 0)));
  std::vector<int> unlocked(47, 0);
  // These are the first stages of the six maps, the running sums of the layout below: 0, 15, 30,
  // 36, 39, 42. The last map's 5 stages bring the total to 47.
  for (int s : {0, 15, 30, 36, 39, 42}) unlocked[s] = 1;
  EXPECT_EQ(r[keys::kUnlocked], json(unlocked));
  EXPECT_EQ(r[keys::kCutscenes], json(std::vector<int>(6, 0)));
  EXPECT_EQ(r[keys::kLayout], json({15, 15, 6, 3, 3, 5}));
  for (auto* k : {&keys::kHelpSumaTabla, &keys::kHelpSumaCombo, &keys::kHelpRecta, &keys::kHelpTabla,
                  &keys::kEndA, &keys::kEndB})
    EXPECT_EQ(r[*k], 0) << *k;
  EXPECT_EQ(r[keys::kVolume], 1);
  EXPECT_TRUE(storedStats().is_null());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "savegame.json"));
}

TEST(Progress, FinishCountsPerfectCountsAndUnlocks) {
  TempSaveDir dir;
  Progress p;
  // A finish with errors still counts as completed, so after both calls stage 3 has two
  // completions but one perfect run.
  EXPECT_FALSE(p.setStageCompleted("3", /*hadErrors=*/true));
  EXPECT_TRUE(p.setStageCompleted("3", false));
  EXPECT_EQ(p.stats().completed(3), 2u);
  EXPECT_EQ(p.stats().perfect(3), 1u);
  EXPECT_TRUE(p.stats().unlocked(4));
  // The last stage unlocks nothing and the array keeps its 47 elements.
  p.setStageCompleted("46", false);
  EXPECT_EQ(p.stats().json()[keys::kUnlocked].size(), 47u);
  // Each finish is saved at once.
  dir.reopen();
  EXPECT_EQ(storedStats()[keys::kCompleted][3], 2);
  EXPECT_EQ(storedStats()[keys::kPerfect][46], 1);
  // Text that is no stage id records nothing.
  EXPECT_FALSE(p.setStageCompleted("47", false));
  EXPECT_FALSE(p.setStageCompleted("x", false));
  EXPECT_EQ(p.stats().completed(46), 1u);
}

TEST(Progress, StageArithmeticWithTheDefaultLayout) {
  TempSaveDir dir;
  Progress p;
  // A stage id is the sizes of the maps before it plus the place within the map, both counted from
  // 0: 15 + 15 + 0 = 30, and 42 + 4 = 46.
  EXPECT_EQ(p.getStageId(2, 0), 30);
  EXPECT_EQ(p.getStageId(5, 4), 46);
  EXPECT_EQ(p.getStagesPending(3), 3);
  p.setStageCompleted("0", false);
  p.setStageCompleted("1", true);
  p.setStageCompleted("15", false);
  EXPECT_EQ(p.getStagesPerfect(0), 1);
  EXPECT_EQ(p.getStagesPassed(0), 2);
  // Stages 0 and 1 are passed, the second with errors, which leaves 15 - 2 = 13. Stage 15 belongs
  // to the next map.
  EXPECT_EQ(p.getStagesPending(0), 13);
  EXPECT_EQ(p.getStagesPassed(1), 1);
}

TEST(Progress, StoredRecordReplacesTheDefaultsWhole) {
  TempSaveDir dir;
  engine::Store::get(kSaveStore).set(kStatsKey, json{{"stages_completed", std::vector<int>(47, 2)}, {"volume", 0.3}});
  Progress p;
  EXPECT_EQ(p.stats().completed(10), 2u);
  EXPECT_FALSE(p.stats().json().contains(keys::kHelpRecta));  // not merged back
  EXPECT_FALSE(p.stats().flagSet(keys::kHelpRecta));           // so the hint shows
  EXPECT_DOUBLE_EQ(p.stats().volume(), 0.3);
  EXPECT_DOUBLE_EQ(storedVolume(), 0.3);
}

TEST(Progress, DamagedValuesReadAsTheirDefaults) {
  // Each record is valid JSON with wrong contents. The negative layout adds up to 47 (-1 + 16 + 16
  // + 6 + 5 + 5), so a check of the sum alone would accept it.
  struct Case {
    const char* what;
    json stats;
  } cases[] = {
      {"arrays of the wrong type", {{"stages_completed", "lots"}, {"stages_perfect", 7}, {"drno_cutscenes", {{"a", 1}}}}},
      {"short arrays and bad elements", {{"stages_completed", {1, -4, "x", 2.5}}, {"stages_perfect", json::array()}}},
      {"a layout that is not 47 stages", {{"stage_layout", {50, 50, 50, 50, 50, 50}}}},
      {"a negative layout", {{"stage_layout", {-1, 16, 16, 6, 5, 5}}}},
      {"a volume out of range", {{"volume", 7}}},
      {"a volume that is text", {{"volume", "loud"}}},
  };
  for (auto& c : cases) {
    TempSaveDir dir;
    engine::Store::get(kSaveStore).set(kStatsKey, c.stats);
    Progress p;
    SCOPED_TRACE(c.what);
    EXPECT_EQ(p.stats().stageLayout(), defaultLayout());
    EXPECT_LE(p.stats().volume(), 1.0);
    EXPECT_GE(p.stats().volume(), 0.0);
    for (int m = 0; m < kMapCount; ++m) {
      EXPECT_GE(p.getStagesPending(m), 0);
      EXPECT_LE(p.getStagesPassed(m), defaultLayout()[m]);
    }
    // A writer stores the repaired array back, with its 47 elements.
    p.setStageCompleted("2", false);
    EXPECT_EQ(p.stats().json()[keys::kCompleted].size(), 47u);
    EXPECT_EQ(p.stats().json()[keys::kPerfect].size(), 47u);
    EXPECT_GE(p.stats().completed(2), 1u);
  }
  TempSaveDir dir;
  // Elements are repaired one by one: -4 and 2.5 read as 0, while the good 3 behind them keeps its
  // place at index 4. Dropping bad elements would shift later counts to other stages.
  engine::Store::get(kSaveStore).set(kStatsKey, {{"stages_completed", {1, -4, "x", 2.5, 3}}, {"volume", 7}});
  Progress p;
  EXPECT_EQ(p.stats().completed(0), 1u);
  EXPECT_EQ(p.stats().completed(1), 0u);
  EXPECT_EQ(p.stats().completed(3), 0u);
  EXPECT_EQ(p.stats().completed(4), 3u);
  EXPECT_DOUBLE_EQ(p.stats().volume(), 1.0);
}

TEST(Progress, ResetClearsTheStoreAndTheRecord) {
  TempSaveDir dir;
  Progress p;
  p.setStageCompleted("5", false);
  p.saveVolume(0.4);
  p.clearSavegame();
  EXPECT_EQ(p.stats().completed(5), 0u);
  EXPECT_DOUBLE_EQ(p.stats().volume(), 1.0);
  // Until the next save the store holds no record: sounds play at 1.
  EXPECT_TRUE(storedStats().is_null());
  EXPECT_DOUBLE_EQ(storedVolume(), 1.0);
  dir.reopen();
  EXPECT_TRUE(storedStats().is_null());
  // The cleared record lives on in p across the reopening; save() is what puts it into the store,
  // with stage 5 at 0.
  p.save();
  EXPECT_EQ(storedStats()[keys::kCompleted][5], 0);
}

TEST(Progress, FlagsAndVolumeAreSavedAtOnce) {
  TempSaveDir dir;
  Progress p;
  p.saveStatHelpTexto(keys::kHelpSumaCombo);
  p.closeHelp(keys::kHelpRecta);
  p.saveVolume(0.7);
  // Cutscenes are numbered from 1 and stored from index 0, so number 6 is element 5.
  p.saveCutsceneShown(6);
  dir.reopen();
  json s = storedStats();
  EXPECT_EQ(s[keys::kHelpSumaCombo], 1);
  EXPECT_EQ(s[keys::kHelpRecta], 1);
  EXPECT_DOUBLE_EQ(s[keys::kVolume].get<double>(), 0.7);
  EXPECT_EQ(s[keys::kCutscenes][5], 1);
  Progress again;
  EXPECT_TRUE(again.stats().cutsceneShown(6));
  EXPECT_FALSE(again.stats().cutsceneShown(5));
}

TEST(Progress, EndingsPlayOnceAndAllPerfectWinsOverAllFinished) {
  TempSaveDir dir;
  Progress p;
  for (int s = 0; s < 46; ++s) p.setStageCompleted(std::to_string(s), false);
  EXPECT_EQ(p.takeDueEnding(), "");
  // The stage that finishes the set also makes every stage perfect.
  p.setStageCompleted("46", false);
  // Taking an ending also marks it as played, hence the empty second answer. It stays empty
  // although every stage is finished too: fin_a does not follow fin_b.
  EXPECT_EQ(p.takeDueEnding(), "fin_b");
  EXPECT_EQ(p.takeDueEnding(), "");
  EXPECT_FALSE(p.stats().flagSet(keys::kEndA));

  // The second folder needs a Progress of its own, built after it, so that q starts from an empty
  // record. Only stage 20 has errors, so all are finished but not all perfect until it is played
  // again cleanly.
  TempSaveDir other;
  Progress q;
  for (int s = 0; s < 47; ++s) q.setStageCompleted(std::to_string(s), s == 20);
  EXPECT_EQ(q.takeDueEnding(), "fin_a");
  EXPECT_EQ(q.takeDueEnding(), "");
  q.setStageCompleted("20", false);
  EXPECT_EQ(q.takeDueEnding(), "fin_b");
}
