/*
 * Checks the play history log, a text file with one JSON object per line, using real files in a
 * temporary save folder. Entries go in through appendHistory or as raw bytes, and readHistory must
 * give back the readable ones in order, with a skipped count, a cut-last-line mark and an error
 * text. Damage is made by hand: a shortened last line, bad lines between good ones, an oversized
 * file, a directory in the file's place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/store/store.h"
#include "progress/history_log.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_save_dir.h"

using namespace sumaventura;
using testing_support::LogCapture;
using testing_support::TempSaveDir;
namespace fs = std::filesystem;

namespace {

// The entries vary what the format must carry: an offset and a plain Z, whole and fractional
// seconds, stage 0, and more wrong answers than questions (4 against 3), which is valid.
const std::vector<HistoryEntry> kThree = {
    HistoryEntry{"2026-03-02T17:05:09+01:00", 12, {{"suma", 10, 2}, {"sumatabla", 5, 0}}, 95.5, true, false},
    HistoryEntry{"2026-03-02T17:09:40+01:00", 13, {{"suma", 3, 4}}, 40, false, false},
    HistoryEntry{"2026-03-03T08:00:00Z", 0, {{"choose", 8, 0}}, 61.2, true, true},
};

std::string fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

TEST(HistoryLog, LinesComeBackAsWrittenOneLinePerAppend) {
  TempSaveDir dir;
  const fs::path file = dir.path() / kHistoryFile;
  for (const auto& e : kThree) EXPECT_EQ(appendHistory(file, e), "");
  std::string bytes = fileBytes(file);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 3);
  HistoryRead r = readHistory(file);
  EXPECT_EQ(r.entries, kThree);
  EXPECT_EQ(r.skipped, 0u);
  EXPECT_EQ(currentHistoryFile(), file);
}

// A stop while appending leaves the last line cut anywhere inside it; the
// lines before it stay, the cut one goes with one message, and the next
// append starts a line of its own.
TEST(HistoryLog, ACutLastLineLosesThatLineOnlyWhereverItIsCut) {
  TempSaveDir dir;
  const fs::path file = dir.path() / kHistoryFile;
  for (const auto& e : kThree) appendHistory(file, e);
  const std::string whole = fileBytes(file);
  // Starting at size - 2 passes over the file's final newline, so the search finds the one that
  // ends the second line; one past it is where the third begins.
  const std::size_t lastStart = whole.rfind('\n', whole.size() - 2) + 1;
  const std::size_t lastLength = whole.size() - lastStart;  // with its newline
  struct Cut {
    std::size_t keep;  // bytes of the last line left
    bool lineLost;
  };
  // At lastLength - 2 the closing brace is gone and the entry with it. At lastLength - 1 only the
  // newline is missing: the JSON is whole and must still be read.
  const Cut cuts[] = {{1, true},  {2, true},  {10, true},           {lastLength / 2, true},
                      {lastLength - 3, true}, {lastLength - 2, true}, {lastLength - 1, false}};
  for (const Cut& cut : cuts) {
    SCOPED_TRACE("last line cut after " + std::to_string(cut.keep) + " of " + std::to_string(lastLength) + " bytes");
    writeBytes(file, whole.substr(0, lastStart + cut.keep));
    LogCapture log;
    HistoryRead r = readHistory(file);
    std::vector<HistoryEntry> expected(kThree.begin(), kThree.end() - (cut.lineLost ? 1 : 0));
    EXPECT_EQ(r.entries, expected);
    EXPECT_EQ(r.cutLastLine, cut.lineLost);
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "cut short"), cut.lineLost ? 1 : 0) << log.text();
    EXPECT_TRUE(r.error.empty());

    // Glued to the leftover bytes, this entry would be unreadable. After the lastLength - 1 cut
    // four entries are expected, after the other cuts three.
    const HistoryEntry next = HistoryEntry{"2026-03-04T10:00:00+01:00", 5, {{"cuenta", 9, 1}}, 30, true, false};
    EXPECT_EQ(appendHistory(file, next), "");
    expected.push_back(next);
    EXPECT_EQ(readHistory(file).entries, expected);
  }
}

TEST(HistoryLog, DamagedLinesInTheMiddleAreSkippedEachWithAMessage) {
  TempSaveDir dir;
  const fs::path file = dir.path() / kHistoryFile;
  const std::string good0 = toJson(kThree[0]).dump(), good2 = toJson(kThree[2]).dump();
  const std::string damaged[] = {
      "{\"at\":\"2026-03-02T17:09:40+01:00\",\"stage\":13,\"gam",                      // no JSON
      R"({"at":"yesterday","stage":1,"games":[],"seconds":1,"finished":true,"perfect":true})",  // bad date
      R"({"at":"2026-03-02T10:00:00","stage":47,"games":[],"seconds":1,"finished":true,"perfect":true})",
      R"({"at":"2026-03-02T10:00:00","stage":1,"games":[{"type":"suma","questions":-1,"wrong":0}],"seconds":1,"finished":true,"perfect":true})",
      R"({"at":"2026-03-02T10:00:00","stage":1,"games":[],"seconds":-5,"finished":true,"perfect":true})",
      R"({"at":"2026-03-02T10:00:00","stage":1,"games":[],"seconds":5,"finished":"yes","perfect":true})",
      "[1,2,3]",
  };
  for (const std::string& bad : damaged) {
    SCOPED_TRACE(bad);
    writeBytes(file, good0 + "\n" + bad + "\n\n" + good2 + "\n");
    LogCapture log;
    HistoryRead r = readHistory(file);
    EXPECT_EQ(r.entries, (std::vector<HistoryEntry>{kThree[0], kThree[2]}));
    EXPECT_EQ(r.skipped, 1u);
    EXPECT_FALSE(r.cutLastLine);
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "line 2 skipped"), 1) << log.text();
  }
}

TEST(HistoryLog, AFileTooLargeOrNoFileIsRefusedWithAMessageAndNeverChanged) {
  TempSaveDir dir;
  const fs::path file = dir.path() / kHistoryFile;
  {
    std::ofstream out(file, std::ios::binary);
    std::string line = toJson(kThree[0]).dump() + "\n";
    // The <= writes one line more than fits: with a limit of 90 and lines of 30 bytes, n would run
    // from 0 to 3 and give 120.
    for (std::size_t n = 0; n <= kHistoryMaxBytes / line.size(); ++n) out << line;
  }
  const auto size = fs::file_size(file);
  LogCapture log;
  HistoryRead r = readHistory(file);
  EXPECT_TRUE(r.entries.empty());
  EXPECT_NE(r.error, "");
  EXPECT_EQ(log.count(engine::LogLevel::Error, "16 MiB"), 1) << log.text();
  EXPECT_EQ(fs::file_size(file), size);

  fs::remove(file);
  // A directory under the file's name makes reading and appending fail without any change of
  // permissions.
  fs::create_directory(file);
  EXPECT_NE(readHistory(file).error, "");
  EXPECT_NE(appendHistory(file, kThree[0]), "");
  EXPECT_TRUE(fs::is_directory(file));
  // No file yet is an empty history, no fault.
  EXPECT_EQ(readHistory(dir.path() / "none.jsonl").error, "");
}

TEST(HistoryLog, TimestampsAreLocalIsoWithTheirOffset) {
  const std::string at = localTimestamp();
  std::string why;
  EXPECT_TRUE(historyEntryFromJson(toJson(HistoryEntry{at, 0, {}, 0, false, false}), &why)) << at << ": " << why;
  // Nineteen characters of date and time plus six of offset, as in 2026-03-02T17:05:09+01:00, make
  // 25; index 22 is the colon inside the offset.
  EXPECT_EQ(at.size(), 25u) << at;
  EXPECT_EQ(at[22], ':') << at;
}
