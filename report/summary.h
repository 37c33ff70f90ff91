#pragma once
// The numbers behind a child's report, worked out from the history of play:
// what the page draws and what its tests check.

#include <string>
#include <vector>

#include "progress/history_log.h"

namespace sumaventura {

struct MapSummary {
  std::string name;
  int stages = 0;    // the map's stages
  int finished = 0;  // different stages finished at least once
  int perfect = 0;   // different stages finished at least once without a wrong answer
  bool operator==(const MapSummary&) const = default;
};

struct DaySummary {
  std::string day;  // YYYY-MM-DD
  unsigned questions = 0;
  unsigned wrong = 0;
  double wrongPerTen = 0;
  bool operator==(const DaySummary&) const = default;
};

struct TypeSummary {
  std::string type;
  std::string description;  // in Spanish, for the grown-ups
  unsigned questions = 0;
  unsigned wrong = 0;
  double wrongPerTen = 0;
  bool operator==(const TypeSummary&) const = default;
};

struct WeekSummary {
  std::string monday;  // YYYY-MM-DD of the week's Monday
  double seconds = 0;
  bool operator==(const WeekSummary&) const = default;
};

struct ReportSummary {
  std::string child;
  std::string firstDay, lastDay;  // empty without history
  unsigned stagesPlayed = 0;      // history lines
  unsigned stagesFinished = 0;
  unsigned questions = 0, wrong = 0;
  double seconds = 0;
  std::vector<MapSummary> maps;       // one per map, in map order
  std::vector<DaySummary> days;       // days with at least one question, in date order
  std::vector<TypeSummary> practise;  // up to kPractiseTypes types with wrong answers, the most first
  std::vector<WeekSummary> weeks;     // every week from the first day's to the last day's
};

inline constexpr std::size_t kPractiseTypes = 3;

// mapNames: one per map, in map order (mapNames()).
ReportSummary summarise(const std::string& child, const std::vector<HistoryEntry>& history,
                        const std::vector<std::string>& mapNames);

// The maps' Spanish names as the statistics screens show them, read from
// the game's library (which must be open); "Mapa N" with a log line for a
// map the assets lack.
std::vector<std::string> mapNames();

// The map index (0…5) of a stage id in the game's stage layout, and the id
// of a map's first stage.
int mapOfStage(int stage);
int firstStageOfMap(int map);

// What a game type asks, in Spanish, for the grown-ups; the type itself when
// it has no description.
std::string typeDescription(const std::string& type);
bool hasTypeDescription(const std::string& type);

// A whole number as Spanish writes it: digits in threes from five on
// ("43 721"; "2920"), and with its noun: "1 error", "4 errores".
std::string spanishNumber(unsigned long n);
std::string spanishCount(unsigned long n, const std::string& one, const std::string& many);

// Days since 1970-01-01 of "YYYY-MM-DD", and back.
long daysFromCivil(const std::string& day);
std::string civilFromDays(long days);
// "14 de marzo de 2026", or brief: "14 mar".
std::string spanishDate(const std::string& day, bool brief = false);

}  // namespace sumaventura
