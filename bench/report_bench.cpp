// The grown-ups' report of a year of daily play (eight stages a day, about
// 2 900 history lines): reading the history, working out its numbers and
// writing the PDF page and the CSV, beside its floor measured in the same
// run: the report of an empty history, which draws the same page with
// nothing in it.
//
//   sumaventura-report-bench            the figures (median of 9 runs each, taken in turns)
//   sumaventura-report-bench --out DIR  also keeps the year's history and
//                                       report in DIR, to look at them

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/config.h"
#include "engine/library/library.h"
#include "engine/time/random.h"
#include "report/report.h"
#include "stages/catalogue.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace sumaventura;

namespace {

constexpr int kDays = 365, kStagesADay = 8, kRuns = 9;

// A child who plays every day, moving through the stages over the year and
// making fewer mistakes as it goes.
void writeYear(const fs::path& file) {
  engine::Random random(7);
  const long first = daysFromCivil("2026-01-05");
  for (int day = 0; day < kDays; ++day) {
    const std::string date = civilFromDays(first + day);
    for (int k = 0; k < kStagesADay; ++k) {
      HistoryEntry e;
      char at[32];
      std::snprintf(at, sizeof at, "%sT%02d:%02d:00+01:00", date.c_str(), 16 + k / 4, (k % 4) * 14);
      e.at = at;
      e.stage = std::clamp(day * kCatalogueStages / kDays - 2 + random.index(4), 0, kCatalogueStages - 1);
      const double skill = 0.3 + 0.6 * day / kDays;
      for (const GameEntry& game : getGames(std::to_string(e.stage))) {
        GamePlay& play = e.game(game.type);
        play.questions += 5 + random.index(8);
        for (unsigned q = 0; q < play.questions; ++q)
          if (random.next() > skill + 0.08) ++play.wrong;
      }
      e.finished = random.next() < 0.9;
      e.perfect = e.finished && e.wrong() == 0;
      e.seconds = 40 + random.index(260);
      appendHistory(file, e);
    }
  }
}

// One report's time in ms, or a negative number when it failed.
double reportMs(const fs::path& history, const fs::path& out) {
  auto start = Clock::now();
  ReportFiles files = writeReport("Ana", history, out);
  if (!files.error.empty()) {
    std::printf("the report failed: %s\n", files.error.c_str());
    return -1;
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  configureEngine();
  engine::library().open(assetsDir());
  fs::path keep = argc == 3 && std::strcmp(argv[1], "--out") == 0 ? fs::path(argv[2]) : fs::path();
  const fs::path work = fs::temp_directory_path() / ("sumaventura-report-bench-" + std::to_string(getpid()));
  fs::create_directories(work);
  const fs::path year = (keep.empty() ? work : keep) / kHistoryFile;
  std::error_code ec;
  fs::remove(year, ec);
  if (!keep.empty()) fs::create_directories(keep);
  writeYear(year);
  const auto lines = readHistory(year).entries.size();
  const double kib = fs::file_size(year, ec) / 1024.0;
  // The two taken in turns, so that a change in the machine's load falls on both.
  std::vector<double> floors, reports;
  for (int run = 0; run < kRuns; ++run) {
    floors.push_back(reportMs(work / "none.jsonl", work / "empty"));
    reports.push_back(reportMs(year, keep.empty() ? work / "year" : keep));
    if (floors.back() < 0 || reports.back() < 0) {
      fs::remove_all(work, ec);
      return 1;
    }
  }
  fs::remove_all(work, ec);
  const double floor = median(floors), report = median(reports);
  std::printf("floor (the report of an empty history): median %.1f ms over %d runs\n", floor, kRuns);
  std::printf("report of a year of daily play (%zu lines, %.0f KiB): median %.1f ms over %d runs; x floor %.1f\n",
              lines, kib, report, kRuns, floor > 0 ? report / floor : 0);
  return 0;
}
