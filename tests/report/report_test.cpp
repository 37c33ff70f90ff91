/*
 * Checks the report made from a child's play history: the summary figures, the CSV and PDF files,
 * and the helpers for dates, numbers, file names and the documents folder. The figures are tested
 * on a fixed list of entries handed straight to summarise. The file tests write such entries to a
 * history log in a temporary folder, let writeReport read them back, and then inspect the output
 * with a small CSV reader and the pdffonts command.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/config.h"
#include "engine/library/library.h"
#include "report/report.h"
#include "stages/catalogue.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_save_dir.h"

using namespace sumaventura;
using testing_support::TempSaveDir;
namespace fs = std::filesystem;

namespace {

// Three weeks of play: 2026-03-02 is a Monday; stage 15 is the first of the
// second map, 42 the first of the sixth.
const std::vector<HistoryEntry> kHistory = {
    HistoryEntry{"2026-03-02T17:00:00+01:00", 0, {{"choose", 8, 0}}, 60, true, true},
    HistoryEntry{"2026-03-02T17:05:00+01:00", 1, {{"numdib", 10, 4}}, 120, true, false},
    HistoryEntry{"2026-03-04T10:00:00+01:00", 1, {{"numdib", 10, 0}}, 90, true, true},
    HistoryEntry{"2026-03-04T10:10:00+01:00", 15, {{"suma", 5, 3}}, 30, false, false},
    HistoryEntry{"2026-03-10T09:00:00+01:00", 15, {{"suma", 10, 2}, {"sumatabla", 6, 1}}, 200, true, false},
    HistoryEntry{"2026-03-24T09:00:00+01:00", 42, {{"problemas", 4, 6}}, 300, true, false},
};

// SetUp runs before every TEST_F, so each test finds the library open at assetsDir() whichever
// tests ran before it, or when it runs alone.
class Report : public ::testing::Test {
 protected:
  void SetUp() override { engine::library().open(assetsDir()); }
};

// A small CSV reader: fields split at commas outside quotes, "" inside them.
std::vector<std::vector<std::string>> readCsv(const std::string& text) {
  // One row with one empty field exists from the start, so rows.back().back() is valid at the
  // first character. Empty text therefore gives one row, not none.
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      // A doubled quote stands for one: the field written as "a""b" reads as a"b. The ++i uses up
      // the second quote, which would otherwise end the field.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') rows.back().back() += text[++i];
      else if (c == '"') quoted = false;
      else rows.back().back() += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // Only a CR LF pair outside quotes ends a row. The one at the very end opens no new row, so
      // the row count equals the number of lines.
      ++i;
      if (i + 1 < text.size()) rows.emplace_back(1);
    } else {
      rows.back().back() += c;
    }
  }
  return rows;
}

std::string fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string commandOutput(const std::string& command) {
  std::string out;
  // A pipe that cannot be opened gives an empty string. The exit status is dropped, so callers
  // must judge by the text alone.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) out += buf;
    pclose(pipe);
  }
  return out;
}

}  // namespace

TEST_F(Report, NumbersBehindThePageComeFromTheHistory) {
  const auto names = mapNames();
  EXPECT_EQ(names, (std::vector<std::string>{"Números", "Sumas", "Restas", "Multiplicar", "Dividir", "Problemas"}));
  ReportSummary s = summarise("Ana", kHistory, names);
  EXPECT_EQ(s.firstDay, "2026-03-02");
  EXPECT_EQ(s.lastDay, "2026-03-24");
  // All six runs count as played, with their questions, wrong answers and seconds, also the stage
  // 15 run that was left; only the finished count leaves it out, hence 5.
  EXPECT_EQ(s.stagesPlayed, 6u);
  EXPECT_EQ(s.stagesFinished, 5u);
  EXPECT_EQ(s.questions, 53u);
  EXPECT_EQ(s.wrong, 16u);
  EXPECT_DOUBLE_EQ(s.seconds, 800);

  // Different stages, each once however often played; stage 1 turned perfect
  // on its second go, the left stage 15 counts through its finished run.
  EXPECT_EQ(s.maps, (std::vector<MapSummary>{{"Números", 15, 2, 2},
                                             {"Sumas", 15, 1, 0},
                                             {"Restas", 6, 0, 0},
                                             {"Multiplicar", 3, 0, 0},
                                             {"Dividir", 3, 0, 0},
                                             {"Problemas", 5, 1, 0}}));
  // The last number is wrong answers per ten questions. On 2026-03-04 there are 10 + 5 questions
  // and 0 + 3 wrong, so 10 * 3 / 15 = 2. It can pass 10, as several wrong answers may fall on one
  // question: 6 on 4 gives 15.
  EXPECT_EQ(s.days, (std::vector<DaySummary>{{"2026-03-02", 18, 4, 10.0 * 4 / 18},
                                             {"2026-03-04", 15, 3, 2},
                                             {"2026-03-10", 16, 3, 10.0 * 3 / 16},
                                             {"2026-03-24", 4, 6, 15}}));
  // The most wrong answers first; sumatabla's one is fourth, choose had none.
  EXPECT_EQ(s.practise, (std::vector<TypeSummary>{{"problemas", typeDescription("problemas"), 4, 6, 15},
                                                  {"suma", typeDescription("suma"), 15, 5, 10.0 * 5 / 15},
                                                  {"numdib", typeDescription("numdib"), 20, 4, 2}}));
  // Every week from the first to the last, the empty one too.
  EXPECT_EQ(s.weeks, (std::vector<WeekSummary>{
                         {"2026-03-02", 300}, {"2026-03-09", 200}, {"2026-03-16", 0}, {"2026-03-23", 300}}));
}

TEST_F(Report, WeeksStartOnMondayAcrossMonthsAndYears) {
  // The cases are a Sunday, which belongs to the week begun six days earlier, a Monday, which is
  // its own start, a week across New Year, a leap day, and a date before 1970, where a day count
  // from that year would be negative.
  const std::pair<const char*, const char*> cases[] = {{"2026-03-01", "2026-02-23"}, {"2026-03-02", "2026-03-02"},
                                                       {"2027-01-01", "2026-12-28"}, {"2024-02-29", "2024-02-26"},
                                                       {"1969-12-31", "1969-12-29"}};
  for (const auto& [day, monday] : cases) {
    ReportSummary s = summarise("x", {HistoryEntry{std::string(day) + "T12:00:00", 0, {}, 10, false, false}}, mapNames());
    ASSERT_EQ(s.weeks.size(), 1u) << day;
    EXPECT_EQ(s.weeks[0].monday, monday) << day;
    // Turning the day into a number and back must give the same text, which covers the leap day
    // and the date before 1970 as well.
    EXPECT_EQ(civilFromDays(daysFromCivil(day)), day);
  }
}

TEST_F(Report, EveryGameTypeOfTheCatalogueIsDescribed) {
  for (int stage = 0; stage < kCatalogueStages; ++stage)
    for (const GameEntry& game : getGames(std::to_string(stage)))
      EXPECT_TRUE(hasTypeDescription(game.type)) << game.type;
}

TEST_F(Report, CsvHasAHeaderAndOneRowPerReadableHistoryLine) {
  TempSaveDir dir;
  const fs::path history = dir.path() / kHistoryFile;
  std::vector<HistoryEntry> lines = kHistory;
  // A type no spreadsheet may run as a formula, and a damaged line between.
  lines[1].games[0].type = "=1+1";
  // The broken line goes in after the third entry and ends with a newline, so it is a damaged line
  // and not a cut last one. The file then has seven lines, six of them readable, and row i + 1
  // still belongs to entry i.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    appendHistory(history, lines[i]);
    if (i == 2) std::ofstream(history, std::ios::app) << "{\"at\":\n";
  }
  testing_support::LogCapture log;
  ReportFiles files = writeReport("Ana", history, dir.path() / "out");
  ASSERT_EQ(files.error, "") << log.text();
  const std::string csv = fileBytes(files.csv);
  // The file opens with the UTF-8 byte order mark, by which spreadsheets recognise the encoding of
  // accented letters. It is taken off before parsing, or it would stick to "fecha".
  ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  auto rows = readCsv(csv.substr(3));
  ASSERT_EQ(rows.size(), lines.size() + 1);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"fecha", "hora", "mapa", "etapa", "juegos", "preguntas", "errores",
                                               "segundos", "terminada", "perfecta"}));
  const auto names = mapNames();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    const HistoryEntry& e = lines[i];
    const auto& row = rows[i + 1];
    ASSERT_EQ(row.size(), 10u);
    EXPECT_EQ(row[0], e.at.substr(0, 10));
    // Characters 11 to 18 are the time as it was on the child's clock; the offset is not carried
    // into the CSV.
    EXPECT_EQ(row[1], e.at.substr(11, 8));
    EXPECT_EQ(row[2], names[mapOfStage(e.stage)]);
    EXPECT_EQ(row[5], std::to_string(e.questions()));
    EXPECT_EQ(row[6], std::to_string(e.wrong()));
    EXPECT_EQ(row[7], std::to_string(std::lround(e.seconds)));
    EXPECT_EQ(row[8], e.finished ? "sí" : "no");
    EXPECT_EQ(row[9], e.perfect ? "sí" : "no");
    // The cell is searched, not compared whole, since it may hold several games and may begin with
    // an added apostrophe.
    for (const GamePlay& g : e.games)
      EXPECT_NE(row[4].find(typeDescription(g.type) + ": " + spanishCount(g.questions, "pregunta", "preguntas") +
                            ", " + spanishCount(g.wrong, "error", "errores")),
                std::string::npos)
          << row[4];
  }
  // The stage within its map: 15 is the second map's first, 42 the sixth's.
  EXPECT_EQ(rows[4][3], "1");
  // Rows are one ahead of the entries because of the header: rows[6] is stage 42 and rows[2] is
  // stage 1, the second of its map, as the column counts from 1.
  EXPECT_EQ(rows[6][3], "1");
  EXPECT_EQ(rows[2][3], "2");
  EXPECT_EQ(rows[2][4].substr(0, 2), "'=");
}

TEST_F(Report, PdfIsWrittenInsideTheFolderWithItsFontEmbedded) {
  TempSaveDir dir;
  const fs::path history = dir.path() / kHistoryFile;
  for (const auto& e : kHistory) appendHistory(history, e);
  const fs::path out = dir.path() / "docs";
  ReportFiles files = writeReport("../../Ana", history, out);
  ASSERT_EQ(files.error, "");
  for (const fs::path& f : {files.pdf, files.csv}) {
    // The slashes and dots of "../../Ana" become six underscores, so the name cannot lead out of
    // the folder. The rfind with position 0 tests only whether the file name begins with the text.
    EXPECT_EQ(f.parent_path(), out) << f;
    EXPECT_EQ(f.filename().string().rfind("Informe ______Ana ", 0), 0u) << f;
  }
  const std::string pdf = fileBytes(files.pdf);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  // pdffonts: one row per font, "yes" in the emb column for each embedded one.
  const std::string fonts = commandOutput("pdffonts '" + files.pdf.string() + "' 2>&1");
  // The test needs pdffonts installed. Without it the output holds the shell's message, no row
  // names the font, and the count below fails with that message shown.
  std::istringstream rows(fonts);
  std::string row;
  int andika = 0;
  while (std::getline(rows, row)) {
    if (row.find("Andika") == std::string::npos) continue;
    ++andika;
    EXPECT_NE(row.find(" yes "), std::string::npos) << fonts;
  }
  EXPECT_EQ(andika, 2) << fonts;  // regular and bold
  std::size_t count = 0;
  for (auto& entry : fs::directory_iterator(out)) {
    (void)entry;
    ++count;
  }
  EXPECT_EQ(count, 2u);  // no temporary left behind

  // A child with no history yet still gets a page.
  ReportFiles empty = writeReport("Luis", dir.path() / "none.jsonl", out);
  // A missing history file counts as an empty history, so both the summary and the page must cope
  // with no entries at all.
  EXPECT_EQ(empty.error, "");
  EXPECT_GT(fs::file_size(empty.pdf), 1000u);
}

TEST_F(Report, NamesBecomeSafeFileNames) {
  // Path characters and broken bytes become underscores, outer spaces go, and accented letters
  // stay. A name of nothing but dots or nothing at all gets a fixed text, and a long one is cut:
  // 52 letters come back as 40.
  const std::pair<const char*, const char*> cases[] = {
      {"Ana", "Ana"},
      {"María José", "María José"},
      {"../x", "___x"},
      {"a/b\\c:d", "a_b_c_d"},
      {"  Leo ", "Leo"},
      {"", "sin nombre"},
      {"..", "sin nombre"},
      {"Ana\xC3", "Ana_"},  // a cut UTF-8 sequence
      {"Ñandú-2_b", "Ñandú-2_b"},
      {"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyzabcdefghijklmn"},
  };
  for (const auto& [name, safe] : cases) EXPECT_EQ(safeFileName(name), safe) << name;
}

TEST_F(Report, NumbersAndDatesReadAsSpanishWritesThem) {
  // Four digits stay together; from five on, groups of three are parted by a no-break space, which
  // keeps a number from being split across lines.
  EXPECT_EQ(spanishNumber(2920), "2920");
  EXPECT_EQ(spanishNumber(43721), "43\u00A0721");
  EXPECT_EQ(spanishNumber(1234567), "1\u00A0234\u00A0567");
  EXPECT_EQ(spanishCount(1, "error", "errores"), "1 error");
  EXPECT_EQ(spanishCount(0, "error", "errores"), "0 errores");
  EXPECT_EQ(spanishDate("2026-09-14"), "14 de septiembre de 2026");
  EXPECT_EQ(spanishDate("2026-09-14", true), "14 sep");
  // Text that is no date comes back unchanged instead of failing.
  EXPECT_EQ(spanishDate("not a day"), "not a day");
}

TEST_F(Report, DocumentsFolderFollowsUserDirsElseHome) {
  TempSaveDir dir;
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  // The old value is copied because setenv may invalidate what getenv returned. The pointer is
  // used later only to tell whether the variable was set at all.
  const std::string savedConfig = oldConfig ? oldConfig : "";
  setenv("HOME", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir.path() / "cfg").c_str(), 1);
  fs::create_directories(dir.path() / "cfg");
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before documentsFolder() reads it. Each call replaces the former contents.
  auto writeDirs = [&](const std::string& text) { std::ofstream(dir.path() / "cfg" / "user-dirs.dirs") << text; };

  EXPECT_EQ(documentsFolder(), dir.path());  // no user-dirs.dirs
  writeDirs("# comment\nXDG_DESKTOP_DIR=\"$HOME/Escritorio\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n");
  EXPECT_EQ(documentsFolder(), dir.path());  // named, but not there
  fs::create_directories(dir.path() / "Documentos");
  EXPECT_EQ(documentsFolder(), dir.path() / "Documentos");
  // The entry may also hold an absolute path, with no $HOME to replace.
  writeDirs("XDG_DOCUMENTS_DIR=\"" + (dir.path() / "Documentos").string() + "\"\n");
  EXPECT_EQ(documentsFolder(), dir.path() / "Documentos");

  // The environment belongs to the whole process, so later tests would see the temporary folder.
  // The checks above are EXPECTs, which do not leave the test, so a failed one still gets here.
  setenv("HOME", oldHome.c_str(), 1);
  if (oldConfig) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}
