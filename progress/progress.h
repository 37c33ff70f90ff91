#pragma once
// The shell's progress record and every rule that changes it. Each change
// saves the whole record to the store "savegame" under "stats" at once.

#include <string>

#include "progress/stats_record.h"

namespace sumaventura {

inline const std::string kSaveStore = "savegame";
inline const std::string kStatsKey = "stats";
// Beside the record, so that the record's layout stays as it is.
inline const std::string kVoiceKey = "voz";

class Progress {
 public:
  // Opens the store: the defaults, replaced whole by a stored record.
  Progress();

  StatsRecord& stats() { return stats_; }
  const StatsRecord& stats() const { return stats_; }

  // Puts the record into the store and writes it to disk. A failed write
  // keeps the record in memory; the next save writes it all again.
  void save();

  // `stage` is the stage id as decimal text. Returns whether the run was
  // perfect (no wrong answer), which also counts it as perfect.
  bool setStageCompleted(const std::string& stage, bool hadErrors);
  void saveStatHelpTexto(const std::string& key);
  // The flag half of closing the number-line or hundred-table hint.
  void closeHelp(const std::string& key);
  void saveVolume(double v);
  void saveCutsceneShown(int mapNumber);
  // The reset: the store loses its record; the in-memory one goes back to
  // the defaults and reaches the disk at the next save.
  void clearSavegame();

  // Stage arithmetic over the record's own layout (map index 0…5).
  int getStageId(int mapIndex, int k) const;
  int getStagesPerfect(int mapIndex) const;
  int getStagesPassed(int mapIndex) const;
  int getStagesPending(int mapIndex) const;

  // The main menu's ending check: "fin_b" when every stage is perfect and
  // it was not shown, "fin_a" when every stage is finished and it was not
  // shown, else empty. The chosen ending's flag is set (saved with the
  // menu's save).
  std::string takeDueEnding();

 private:
  // Stages of map index m whose count under countKey is above 0.
  int countStages(int m, const std::string& countKey) const;

  StatsRecord stats_;
};

// The volume that sounds start with: the stored record's, or 1 when the
// store holds no record yet.
double storedVolume();

// Whether the game reads its texts aloud: the store's "voz", on when the
// store holds none (a value that is no boolean is reported and taken as on).
bool storedVoiceOn();
// Keeps the setting in the store and writes it to disk at once.
void saveVoiceOn(bool on);

}  // namespace sumaventura
