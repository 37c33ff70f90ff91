/*
 * Applies the rules of play to one in-memory record and writes it to the record store. Changes
 * mostly follow one path: copy an array out of stats_, alter it, put it back, then save the whole
 * record. The reading-aloud setting lives in the same store under a key of its own, and free
 * functions read it and the volume without a Progress.
 */
#include "progress/progress.h"


#include "engine/log/log.h"
#include "engine/store/store.h"

namespace sumaventura {

namespace {
// Looked up afresh at each use, because Profiles closes this store and moves it to another folder
// when the child changes.
engine::Store& saveStore() { return engine::Store::get(kSaveStore); }

}  // namespace

Progress::Progress() {
  // Fields missing from a stored record are not filled in here; the readers of StatsRecord supply
  // their defaults.
  if (const auto* stored = saveStore().find(kStatsKey)) stats_ = StatsRecord(*stored);
}

void Progress::save() {
  saveStore().set(kStatsKey, stats_.json());
  saveStore().flush();
}

bool Progress::setStageCompleted(const std::string& stage, bool hadErrors) {
  auto parsed = parseStageId(stage);
  if (!parsed) {
    engine::logWarning("progress", "\"" + stage + "\" is not a stage id; nothing recorded");
    return false;
  }
  int id = *parsed;
  auto completed = stats_.array(keys::kCompleted);
  // The index is in range: parseStageId accepts only 0 to kStageCount - 1, and array() returns
  // kStageCount entries for this key.
  ++completed[id];
  stats_.setArray(keys::kCompleted, completed);
  if (!hadErrors) {
    auto perfect = stats_.array(keys::kPerfect);
    ++perfect[id];
    stats_.setArray(keys::kPerfect, perfect);
  }
  // Opens the next stage even after a run with errors. The last stage has none after it.
  if (id + 1 < kStageCount) {
    auto unlocked = stats_.array(keys::kUnlocked);
    unlocked[id + 1] = 1;
    stats_.setArray(keys::kUnlocked, unlocked);
  }
  save();
  return !hadErrors;
}

void Progress::saveStatHelpTexto(const std::string& key) {
  stats_.setFlag(key);
  save();
}

void Progress::closeHelp(const std::string& key) { saveStatHelpTexto(key); }

void Progress::saveVolume(double v) {
  stats_.setVolume(v);
  save();
}

void Progress::saveCutsceneShown(int mapNumber) {
  stats_.setCutsceneShown(mapNumber);
  save();
}

void Progress::clearSavegame() {
  // Read before the clear, which takes this key away with the rest. Only "off" has to be written
  // back, since a missing value means on.
  const bool voice = storedVoiceOn();
  saveStore().clear();
  stats_.initStats();
  // Reading aloud is a grown-up's setting, not the child's progress: it stays.
  if (!voice) saveVoiceOn(false);
}

// Adds up the maps before m: with the default layout, m = 2 and k = 3 give 15 + 15 + 3 = 33. k is
// not checked against the size of the map.
int Progress::getStageId(int m, int k) const {
  auto layout = stats_.stageLayout();
  int first = 0;
  for (int i = 0; i < m && i < kMapCount; ++i) first += layout[i];
  return first + k;
}

int Progress::countStages(int m, const std::string& countKey) const {
  if (m < 0 || m >= kMapCount) return 0;
  auto counts = stats_.array(countKey);
  int n = 0;
  for (int k = 0; k < stats_.stageLayout()[m]; ++k) {
    int id = getStageId(m, k);
    if (id >= 0 && id < kStageCount && counts[id] > 0) ++n;
  }
  return n;
}

int Progress::getStagesPerfect(int m) const { return countStages(m, keys::kPerfect); }

int Progress::getStagesPassed(int m) const { return countStages(m, keys::kCompleted); }

int Progress::getStagesPending(int m) const {
  if (m < 0 || m >= kMapCount) return 0;
  return stats_.stageLayout()[m] - getStagesPassed(m);
}

std::string Progress::takeDueEnding() {
  int finished = 0, perfect = 0;
  auto completed = stats_.array(keys::kCompleted);
  auto perfects = stats_.array(keys::kPerfect);
  for (int i = 0; i < kStageCount; ++i) {
    if (completed[i] > 0) ++finished;
    if (perfects[i] > 0) ++perfect;
  }
  // The perfect ending comes first and shuts out the other: once all stages are perfect, "fin_a"
  // is no longer given, even if it was never shown. With 47 stages finished and 40 perfect,
  // "fin_a" is due once.
  if (perfect == kStageCount) {
    if (stats_.flagSet(keys::kEndB)) return {};
    stats_.setFlag(keys::kEndB);
    return "fin_b";
  }
  if (finished == kStageCount) {
    if (stats_.flagSet(keys::kEndA)) return {};
    stats_.setFlag(keys::kEndA);
    return "fin_a";
  }
  return {};
}

double storedVolume() {
  const auto* stored = saveStore().find(kStatsKey);
  if (!stored) return 1;
  // Goes through StatsRecord so that a damaged or out-of-range volume gets the same treatment as
  // in the game.
  return StatsRecord(*stored).volume();
}

bool storedVoiceOn() {
  const auto* stored = saveStore().find(kVoiceKey);
  if (!stored) return true;
  if (!stored->is_boolean()) {
    engine::logOnce(engine::LogLevel::Warning, "progress",
                    "the stored \"" + kVoiceKey + "\" is no true or false; reading aloud stays on");
    return true;
  }
  return stored->get<bool>();
}

void saveVoiceOn(bool on) {
  saveStore().set(kVoiceKey, on);
  saveStore().flush();
}

}  // namespace sumaventura
