#pragma once
// The history of play: one JSON line per stage that was finished or left,
// appended to history.jsonl in the child's store folder. A line:
//
//   {"at":"2026-03-14T17:05:09+01:00","finished":true,"games":[{"questions":10,
//    "type":"suma","wrong":2}],"perfect":false,"seconds":95.5,"stage":12}
//
// "at" is the local date and time the stage ended; "questions" counts the
// right answers a game type got (each question ends with one), "wrong" its
// wrong answers; "seconds" is game time on the engine clock.
//
// The file is only ever appended to, one line in one synced write, so a
// kill while writing cuts at most that line short. Reading drops a cut last
// line with one log line and skips a damaged line elsewhere with one log
// line each; the next append starts on a fresh line. Files larger than
// kHistoryMaxBytes are refused with a message instead of being read.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sumaventura {

inline const std::string kHistoryFile = "history.jsonl";
inline constexpr std::size_t kHistoryMaxBytes = std::size_t{16} << 20;

struct GamePlay {
  std::string type;
  unsigned questions = 0;
  unsigned wrong = 0;
  bool operator==(const GamePlay&) const = default;
};

struct HistoryEntry {
  std::string at;  // local ISO 8601 with its offset: YYYY-MM-DDThh:mm:ss+hh:mm
  int stage = 0;   // 0…46
  std::vector<GamePlay> games;  // each type once, in the order first played
  double seconds = 0;
  bool finished = false;
  bool perfect = false;

  // The type's counts, added at the end when it is new.
  GamePlay& game(const std::string& type);
  // "YYYY-MM-DD" of `at`.
  std::string day() const { return at.substr(0, 10); }
  unsigned questions() const;
  unsigned wrong() const;
  bool operator==(const HistoryEntry&) const = default;
};

nlohmann::json toJson(const HistoryEntry& entry);
// Nothing when a field is missing, mistyped or out of range; *why says which.
std::optional<HistoryEntry> historyEntryFromJson(const nlohmann::json& j, std::string* why = nullptr);

// The local time now as "at" reads.
std::string localTimestamp();

// The history file beside the progress record in use (the chosen child's
// folder); empty while the record lives in memory only.
std::filesystem::path currentHistoryFile();

// Appends one line; an empty string on success, else what went wrong (also
// logged).
std::string appendHistory(const std::filesystem::path& file, const HistoryEntry& entry);

struct HistoryRead {
  std::vector<HistoryEntry> entries;  // in file order
  unsigned skipped = 0;               // damaged lines left out, a cut last line included
  bool cutLastLine = false;
  std::string error;                  // the file could not be read at all (missing is no error)
};
HistoryRead readHistory(const std::filesystem::path& file);
// The same, from the file's bytes; `name` is for the messages.
HistoryRead parseHistory(const std::string& bytes, const std::string& name);

}  // namespace sumaventura
