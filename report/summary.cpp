/*
 * Condenses a list of history entries into the figures the report draws: totals, stages per map,
 * mistakes per day, the game types with most mistakes, and play time per week. summarise goes
 * through the entries once, collecting into ordered maps and sets, and then works out the ratios
 * and the sorted lists from them. Weeks rest on a pair of functions that turn a date into a day
 * number and back. The other functions supply Spanish wording for numbers, dates and game types,
 * and tie stage ids to maps through the default layout.
 */
#include "report/summary.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>

#include "engine/display/text_field.h"
#include "engine/library/library.h"
#include "engine/log/log.h"
#include "progress/stats_record.h"

namespace sumaventura {

namespace {

// The views point at string literals, which live for the whole run.
struct TypeText {
  std::string_view type;
  std::string_view text;
};

// What each game type of the catalogue asks, as a parent would put it.
constexpr std::array<TypeText, 27> kTypeTexts{{
    {"choose", "Reconocer si hay una decena"},
    {"numdib", "Marcar una decena y contar el total"},
    {"tablapal", "Contar decenas y unidades"},
    {"series", "Series de diez en diez y de veinte en veinte"},
    {"palsum", "Escribir un número como suma de decenas"},
    {"cuenta", "Sumar y restar con la recta numérica"},
    {"suma", "Sumas y restas con un número que falta"},
    {"sumachoose", "Elegir el número que falta en una suma"},
    {"sumachooseinverse", "Encontrar las sumas que dan diez"},
    {"sumacombo", "Contar palillos y sumarlos"},
    {"sumadib", "Sumar precios"},
    {"sumadobles", "El doble y la mitad de un número"},
    {"sumatabla", "Las tablas de sumar"},
    {"sumadyu", "Decenas y unidades de un número"},
    {"dobleigual", "Un número de decenas como dos sumas distintas"},
    {"faltandib", "Cuánto falta para llegar a diez"},
    {"marcamitad_a", "La mitad de un número hasta diez"},
    {"marcamitad_b", "La mitad de un número hasta veinticuatro"},
    {"multidobles", "El doble de una cantidad de dinero"},
    {"multininos", "Contar de dos en dos: ojos y manos"},
    {"ninosdobles", "Problemas de multiplicar por dos y por diez"},
    {"problemas", "Problemas con enunciado"},
    {"probledobles", "Problemas de dobles"},
    {"protosuma", "Sumar paso a paso"},
    {"protoresta", "Restar paso a paso"},
    {"restatabla", "Lo que falta hasta la decena siguiente"},
    {"cofres", "Contar dinero en decenas y unidades"},
}};

// 3 wrong in 12 questions give 2.5; no questions give 0 instead of a division by zero.
double perTen(unsigned wrong, unsigned questions) { return questions ? 10.0 * wrong / questions : 0; }

}  // namespace

bool hasTypeDescription(const std::string& type) {
  return std::any_of(kTypeTexts.begin(), kTypeTexts.end(), [&](const TypeText& t) { return t.type == type; });
}

std::string typeDescription(const std::string& type) {
  for (const TypeText& t : kTypeTexts)
    if (t.type == type) return std::string(t.text);
  // An unlisted type is shown under its own name, so its mistakes still appear in the report.
  return type;
}

int firstStageOfMap(int map) {
  int first = 0;
  // Adds up the stages of the maps before this one, with maps counted from 0. An index past the
  // last map gives the total of all stages.
  for (int m = 0; m < map && m < kMapCount; ++m) first += defaultLayout()[m];
  return first;
}

int mapOfStage(int stage) {
  // Finds the first map that starts after the stage and steps back one. A negative id falls to the
  // first map and one past the end to the last, so the result is a valid map index for any input.
  for (int m = 1; m < kMapCount; ++m)
    if (stage < firstStageOfMap(m)) return m - 1;
  return kMapCount - 1;
}

std::vector<std::string> mapNames() {
  std::vector<std::string> names;
  for (int m = 1; m <= kMapCount; ++m) {
    // Symbols are numbered from 1, while the returned list is indexed from 0.
    const std::string symbol = "StatsBlock_" + std::to_string(m);
    std::string name;
    if (engine::library().has(symbol))
      for (const auto& track : engine::library().timeline(symbol)->tracks)
        if (track.name == "txt_name" && track.make)
          if (auto text = std::dynamic_pointer_cast<engine::TextField>(track.make())) name = text->text();
    if (name.empty()) {
      engine::logWarning("report", symbol + " has no txt_name to name map " + std::to_string(m));
      name = "Mapa " + std::to_string(m);
    }
    names.push_back(name);
  }
  return names;
}

std::string spanishNumber(unsigned long n) {
  std::string digits = std::to_string(n);
  // Spanish usage leaves four digits unbroken: 1234 stays as it is, 12345 becomes "12 345".
  if (digits.size() < 5) return digits;
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += "\xC2\xA0";  // a no-break space
    out += digits[i];
  }
  return out;
}

std::string spanishCount(unsigned long n, const std::string& one, const std::string& many) {
  return spanishNumber(n) + " " + (n == 1 ? one : many);
}

// Howard Hinnant's days-from-civil and back, on the proleptic Gregorian calendar.
long daysFromCivil(const std::string& day) {
  int y = 1970, m = 1, d = 1;
  // Text that is not a date counts as day 0, 1 January 1970.
  if (std::sscanf(day.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3) return 0;
  // January and February count as the end of the year before, so a leap day falls last and shifts
  // no month. For 15 January 2026 the year becomes 2025 and the day of that year 320, with 1 March
  // as 0.
  y -= m <= 2;
  // An era is 400 years, or 146097 days. Division truncates towards zero, so negative years are
  // shifted first to round down.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the number of days from 1 March of year 0 to 1 January 1970.
  return era * 146097 + doe - 719468;
}

std::string civilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // The month counted from March as 0, so 10 and 11 are January and February, which belong to the
  // next calendar year; the lines below put that back.
  const long mp = (5 * doy + 2) / 153;
  const long d = doy - (153 * mp + 2) / 5 + 1;
  const long m = mp < 10 ? mp + 3 : mp - 9;
  const long y = yoe + era * 400 + (m <= 2);
  char text[72];
  std::snprintf(text, sizeof text, "%04ld-%02d-%02d", y, static_cast<int>(m), static_cast<int>(d));
  return text;
}

std::string spanishDate(const std::string& day, bool brief) {
  static const char* const kMonths[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                        "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
  int y = 0, m = 0, d = 0;
  // Text that can't be read as a date, or has no such month, comes back unchanged. The month is
  // checked because it indexes the table.
  if (std::sscanf(day.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3 || m < 1 || m > 12) return day;
  // Each month's first three letters are its usual abbreviation.
  if (brief) return std::to_string(d) + " " + std::string(kMonths[m - 1], 3);
  return std::to_string(d) + " de " + kMonths[m - 1] + " de " + std::to_string(y);
}

ReportSummary summarise(const std::string& child, const std::vector<HistoryEntry>& history,
                        const std::vector<std::string>& names) {
  ReportSummary s;
  s.child = child;
  const auto& layout = defaultLayout();
  for (int m = 0; m < kMapCount; ++m)
    s.maps.push_back({m < int(names.size()) ? names[m] : "Mapa " + std::to_string(m + 1), layout[m], 0, 0});

  // Sets, so a stage finished several times counts once on its map, while stagesFinished counts
  // each finished play.
  std::set<int> finished, perfect;
  std::map<std::string, DaySummary> days;
  std::map<std::string, TypeSummary> types;
  std::map<long, double> weekSeconds;  // by the Monday's day number
  for (const HistoryEntry& e : history) {
    const std::string day = e.day();
    // Plain text comparison orders dates written as YYYY-MM-DD, so the history need not be sorted.
    if (s.firstDay.empty() || day < s.firstDay) s.firstDay = day;
    if (s.lastDay.empty() || day > s.lastDay) s.lastDay = day;
    ++s.stagesPlayed;
    s.seconds += e.seconds;
    if (e.finished) {
      ++s.stagesFinished;
      finished.insert(e.stage);
      // A perfect stage counts only when finished as well, which keeps a map's perfect count
      // within its finished one.
      if (e.perfect) perfect.insert(e.stage);
    }
    DaySummary& d = days[day];
    d.day = day;
    for (const GamePlay& g : e.games) {
      d.questions += g.questions;
      d.wrong += g.wrong;
      TypeSummary& t = types[g.type];
      t.type = g.type;
      t.questions += g.questions;
      t.wrong += g.wrong;
    }
    long n = daysFromCivil(day);
    // Day 0 was a Thursday: Monday is 3 days before it.
    long monday = n - ((n + 3) % 7 + 7) % 7;
    weekSeconds[monday] += e.seconds;
  }
  for (int id : finished) ++s.maps[mapOfStage(id)].finished;
  for (int id : perfect) ++s.maps[mapOfStage(id)].perfect;
  // The map is ordered by date, and wrongLine relies on that when it takes the first and last
  // elements as the ends of its axis. Days without questions are left out, as they have no ratio
  // to plot.
  for (auto& [day, d] : days) {
    s.questions += d.questions;
    s.wrong += d.wrong;
    d.wrongPerTen = perTen(d.wrong, d.questions);
    if (d.questions > 0) s.days.push_back(d);
  }
  for (auto& [type, t] : types) {
    t.description = typeDescription(type);
    t.wrongPerTen = perTen(t.wrong, t.questions);
    if (t.wrong > 0) s.practise.push_back(t);
  }
  // The type name settles full ties, so the same history gives the same order each time.
  std::sort(s.practise.begin(), s.practise.end(), [](const TypeSummary& a, const TypeSummary& b) {
    if (a.wrong != b.wrong) return a.wrong > b.wrong;
    if (a.wrongPerTen != b.wrongPerTen) return a.wrongPerTen > b.wrongPerTen;
    return a.type < b.type;
  });
  // Cut only after sorting, so that the types with most mistakes are the ones kept.
  if (s.practise.size() > kPractiseTypes) s.practise.resize(kPractiseTypes);
  // Steps through each Monday from first to last and adds weeks without play as 0. The bars are
  // spaced by index, so a skipped week would otherwise vanish from the chart.
  if (!weekSeconds.empty())
    for (long monday = weekSeconds.begin()->first; monday <= weekSeconds.rbegin()->first; monday += 7)
      s.weeks.push_back({civilFromDays(monday), weekSeconds.count(monday) ? weekSeconds[monday] : 0.0});
  return s;
}

}  // namespace sumaventura
