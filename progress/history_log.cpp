/*
 * Keeps the history of play as one JSON object per line, appended and never rewritten here. An
 * entry goes out through toJson and appendHistory, and comes back through readHistory,
 * parseHistory and historyEntryFromJson, which checks the fields before it lets the entry in. A
 * damaged line costs only itself: it is counted and the reading goes on. Failures of the file are
 * logged and handed back as text.
 */
#include "progress/history_log.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "engine/log/log.h"
#include "engine/store/durable_file.h"
#include "engine/store/store.h"
#include "progress/progress.h"
#include "progress/stats_record.h"

namespace sumaventura {

namespace {

constexpr const char* kArea = "history";
// A stage line holds a few game types; anything far beyond is no line of ours.
constexpr std::size_t kMaxGames = 64;
// With at most 64 entries on a line, merging them all into one type gives 6.4 million at the most,
// well within unsigned.
constexpr unsigned kMaxCount = 100000;
constexpr double kMaxSeconds = 7 * 24 * 3600.0;
// Damaged lines named one by one in the log; the rest are counted.
constexpr unsigned kSkipsNamed = 5;

// There is no bounds check: s must hold from + n characters, as validTimestamp ensures before its
// calls. number in turn counts on this test, since stoi throws on text without digits.
bool digits(const std::string& s, std::size_t from, std::size_t n) {
  return std::all_of(s.begin() + from, s.begin() + from + n, [](char c) { return c >= '0' && c <= '9'; });
}

int number(const std::string& s, std::size_t from, std::size_t n) { return std::stoi(s.substr(from, n)); }

// YYYY-MM-DDThh:mm:ss, then nothing, "Z" or ±hh:mm.
bool validTimestamp(const std::string& s) {
  if (s.size() < 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') return false;
  if (!digits(s, 0, 4) || !digits(s, 5, 2) || !digits(s, 8, 2) || !digits(s, 11, 2) || !digits(s, 14, 2) ||
      !digits(s, 17, 2))
    return false;
  int month = number(s, 5, 2), day = number(s, 8, 2);
  if (month < 1 || month > 12 || day < 1 || day > 31 || number(s, 11, 2) > 23 || number(s, 14, 2) > 59 ||
      number(s, 17, 2) > 60)
    return false;
  std::string zone = s.substr(19);
  if (zone.empty() || zone == "Z") return true;
  // "+02:00" passes and "+0200" does not, which is why localTimestamp adds the colon.
  return zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && digits(zone, 1, 2) && zone[3] == ':' &&
         digits(zone, 4, 2);
}

template <class T>
bool readUnsigned(const nlohmann::json& j, const char* key, T max, T& out) {
  auto it = j.find(key);
  // Parsed numbers of 0 and up are unsigned; built ones may be signed.
  if (it == j.end() || !it->is_number_integer() || (!it->is_number_unsigned() && it->template get<long long>() < 0))
    return false;
  // Compared at full width before the cast, so 4294967297 is refused instead of shrinking to 1. On
  // any refusal out keeps its value.
  auto value = it->template get<unsigned long long>();
  if (value > max) return false;
  out = static_cast<T>(value);
  return true;
}

}  // namespace

// An unknown type is added with zero counts. The reference points into games, so a later call that
// adds a type can leave it dangling.
GamePlay& HistoryEntry::game(const std::string& type) {
  auto it = std::find_if(games.begin(), games.end(), [&](const GamePlay& g) { return g.type == type; });
  if (it != games.end()) return *it;
  games.push_back({type, 0, 0});
  return games.back();
}

unsigned HistoryEntry::questions() const {
  unsigned n = 0;
  for (const GamePlay& g : games) n += g.questions;
  return n;
}

unsigned HistoryEntry::wrong() const {
  unsigned n = 0;
  for (const GamePlay& g : games) n += g.wrong;
  return n;
}

nlohmann::json toJson(const HistoryEntry& e) {
  nlohmann::json games = nlohmann::json::array();
  for (const GamePlay& g : e.games) games.push_back({{"type", g.type}, {"questions", g.questions}, {"wrong", g.wrong}});
  // Tenths of a second are all a report shows.
  double seconds = std::round(std::max(0.0, e.seconds) * 10) / 10;
  // NaN was turned into 0 above, because std::max keeps its first argument when the comparison
  // fails; 83.26 is written as 83.3.
  return {{"at", e.at},           {"stage", e.stage},          {"games", std::move(games)},
          {"seconds", seconds},   {"finished", e.finished},    {"perfect", e.perfect}};
}

// Stops at the first bad field and names it in why, which may be null; keys it does not know are
// ignored.
std::optional<HistoryEntry> historyEntryFromJson(const nlohmann::json& j, std::string* why) {
  auto fail = [&](const char* field) -> std::optional<HistoryEntry> {
    if (why) *why = std::string("its \"") + field + "\" is missing or wrong";
    return std::nullopt;
  };
  if (!j.is_object()) {
    if (why) *why = "it is no JSON object";
    return std::nullopt;
  }
  HistoryEntry e;
  auto at = j.find("at");
  if (at == j.end() || !at->is_string() || !validTimestamp(at->get<std::string>())) return fail("at");
  e.at = at->get<std::string>();
  unsigned stage = 0;
  if (!readUnsigned(j, "stage", unsigned(kStageCount - 1), stage)) return fail("stage");
  e.stage = static_cast<int>(stage);
  auto games = j.find("games");
  if (games == j.end() || !games->is_array() || games->size() > kMaxGames) return fail("games");
  for (const auto& g : *games) {
    auto type = g.is_object() ? g.find("type") : g.end();
    GamePlay play;
    if (!g.is_object() || type == g.end() || !type->is_string() || type->get<std::string>().empty() ||
        type->get<std::string>().size() > 64 || !readUnsigned(g, "questions", kMaxCount, play.questions) ||
        !readUnsigned(g, "wrong", kMaxCount, play.wrong))
      return fail("games");
    play.type = type->get<std::string>();
    // A type listed twice is merged: 5 and 3 questions become one entry of 8.
    e.game(play.type).questions += play.questions;
    e.game(play.type).wrong += play.wrong;
  }
  auto seconds = j.find("seconds");
  if (seconds == j.end() || !seconds->is_number() || !(seconds->get<double>() >= 0) ||
      seconds->get<double>() > kMaxSeconds)
    return fail("seconds");
  e.seconds = seconds->get<double>();
  auto finished = j.find("finished"), perfect = j.find("perfect");
  if (finished == j.end() || !finished->is_boolean()) return fail("finished");
  if (perfect == j.end() || !perfect->is_boolean()) return fail("perfect");
  e.finished = finished->get<bool>();
  // An entry that was not finished is never perfect, whatever the line says.
  e.perfect = perfect->get<bool>() && e.finished;
  return e;
}

std::string localTimestamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
  // %z writes +hhmm; ISO 8601's extended form wants +hh:mm.
  std::string s = text;
  // 19 characters of date and time and "+0200" make 24, and the colon goes in at 22. Without a
  // zone the text has 19 and stays as it is, which validTimestamp accepts too.
  if (s.size() == 24) s.insert(22, ":");
  return s;
}

std::filesystem::path currentHistoryFile() {
  // Beside the record: in the chosen child's folder.
  auto dir = engine::storeDirectory(kSaveStore);
  // Without a folder the path stays empty; joining would give a bare file name in the working
  // directory.
  return dir.empty() ? dir : dir / kHistoryFile;
}

std::string appendHistory(const std::filesystem::path& file, const HistoryEntry& entry) {
  // Line breaks inside strings are escaped, so an entry is exactly one line. Bytes that are not
  // UTF-8 are replaced, where dump would otherwise throw.
  std::string line = toJson(entry).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::error_code ec;
  // Asked before the append, which may create the file. If the status cannot be read, the file
  // counts as new and the folder is merely synced once more.
  const bool fresh = !std::filesystem::exists(std::filesystem::symlink_status(file, ec));
  std::string error = engine::durable::appendFile(file, line, true);
  // A new file's name is on disk only once its folder is synced too.
  if (error.empty() && fresh)
    error = engine::durable::syncDirectory(file.has_parent_path() ? file.parent_path() : ".");
  if (!error.empty()) engine::logWarning(kArea, "the stage was not added to the history: " + error);
  return error;
}

HistoryRead parseHistory(const std::string& bytes, const std::string& name) {
  HistoryRead r;
  unsigned lineNumber = 0;
  std::size_t pos = 0;
  auto skip = [&](const std::string& why) {
    if (++r.skipped <= kSkipsNamed)
      engine::logWarning(kArea, name + ": line " + std::to_string(lineNumber) + " skipped: " + why);
  };
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    bool last = end == std::string::npos;
    std::string line = bytes.substr(pos, last ? std::string::npos : end - pos);
    pos = last ? bytes.size() : end + 1;
    ++lineNumber;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    auto j = nlohmann::json::parse(line, nullptr, false);
    std::string why = "it is no JSON";
    std::optional<HistoryEntry> entry = j.is_discarded() ? std::nullopt : historyEntryFromJson(j, &why);
    // A last line without its newline is kept when it parses whole; only a broken one counts as
    // cut.
    if (entry) {
      r.entries.push_back(std::move(*entry));
    } else if (last) {
      // A kill while appending leaves a line without its newline.
      ++r.skipped;
      r.cutLastLine = true;
      engine::logWarning(kArea, name + ": the last line (" + std::to_string(line.size()) +
                                    " bytes) was cut short, as by a stop while writing; dropped");
    } else {
      skip(why);
    }
  }
  // The cut line has had its own message, so the limit moves up by one: five skipped and one cut
  // make 6, all named, and no total is logged.
  if (r.skipped > kSkipsNamed + (r.cutLastLine ? 1 : 0))
    engine::logWarning(kArea, name + ": " + std::to_string(r.skipped) + " damaged lines skipped in all");
  return r;
}

HistoryRead readHistory(const std::filesystem::path& file) {
  auto read = engine::durable::readFile(file, kHistoryMaxBytes);
  using Status = engine::durable::ReadResult::Status;
  // No file yet is an empty history, not an error; callers tell a failed read by the text in
  // error.
  if (read.status == Status::Missing) return {};
  if (read.status != Status::Ok) {
    HistoryRead r;
    r.error = read.error;
    engine::logError(kArea, "the history of play could not be read: " + read.error +
                                " (a history is at most " + std::to_string(kHistoryMaxBytes >> 20) + " MiB)");
    return r;
  }
  return parseHistory(read.bytes, file.string());
}

}  // namespace sumaventura
