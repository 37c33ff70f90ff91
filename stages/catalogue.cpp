/*
 * Holds the table of stages and turns a stage's compact string into the list of games it plays. A
 * string is cut at "/" into games and each game at "," into type, intro number and parameters; the
 * parameters stay one unparsed text for the game itself to read. A stage's id is its position in
 * the table, and the strings, the titles and the parsed games all follow that numbering. The set
 * of intro numbers is gathered by running every stage through the same parser.
 */
#include "stages/catalogue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <utility>

#include "engine/log/log.h"
#include "progress/stats_record.h"

namespace sumaventura {

// Stops the build if a stage is added on one side only, since a stage's id must mean the same in
// both.
static_assert(kCatalogueStages == kStageCount, "the catalogue and the progress record count stages alike");

namespace {

// One row per stage, in id order; moving a row renumbers the stages. The table's size is fixed by
// kCatalogueStages: a surplus row does not compile, but a missing one does and leaves null
// pointers at the end, which the code below cannot read. Change the count and the rows together.
struct StageData {
  // For example "cuenta,18,0|9|suma1y2|3-30" is type "cuenta", intro 18 and parameters
  // "0|9|suma1y2|3-30". Neighbouring literals join into one string, so each but the last must keep
  // its closing "/", or two games would run together.
  const char* games;  // segments split across literals at each "/" for reading only
  const char* title;
};

// Stage strings and titles exactly as the game parses and shows them.
constexpr std::array<StageData, kCatalogueStages> kStages{{
    // 0
    {"choose,1",
     "¿Hay una decena?"},
    // 1
    {"numdib,2",
     "Marca una decena y después escribe el total"},
    // 2
    {"tablapal,0,0|1;dib_11-2;dib_11-3;dib_11-4;dib_11-5;dib_11-6;dib_11-7;dib_11-8;dib_11-9;dib_11-10;dib_11-3;dib_11@7;dib_7-5;dib_11@8;dib_7-7;dib_11@8;dib_7|palillos",
     "Escribe el total"},
    // 3
    {"tablapal,9,0|10|decenas/"
     "series,0",
     "Escribe el total"},
    // 4
    {"palsum,11,1|5;dib_11-7;dib_11-9;dib_11-8;dib_11-6;dib_11-4;dib_11|palillos",
     "Completa las series"},
    // 5
    {"cuenta,18,0|9|suma1y2|3-30",
     "Completa en dos, tres y cuatro sumandos"},
    // 6
    {"cuenta,19,0|9|resta2y1|3-30",
     "Trabaja con la recta numérica"},
    // 7
    {"cuenta,20,0|15|resta1y2|3-30",
     "Trabaja con la recta numérica"},
    // 8
    {"cuenta,0,1|6|suma1y2|3-30",
     "Trabaja con la recta numérica"},
    // 9
    {"tablapal,22,1|3|palRandom|2-99|1|triangulo|suma/"
     "tablapal,78,1|3|palRandom|2-99|1|triangulo|resta",
     "Cuenta con claves"},
    // 10
    {"tablapal,23,1|12|palRandom|10-99|1",
     "¿Qué número se forma?"},
    // 11
    {"sumadyu,0,a|9|1|99/"
     "sumadyu,0,b|9|1|99",
     "Completa con el resultado o el sumando que falta"},
    // 12
    {"sumadyu,0,c|9|1|99/"
     "dobleigual,26,a|40;50;60;70;80;90",
     "Completa las operaciones"},
    // 13
    {"cuenta,0,1|6|suma1y2|3-30/"
     "tablapal,0,1|6|palRandom|2-99|1|triangulo|suma",
     "Completa las operaciones"},
    // 14
    {"cofres,0,a|9|1|99/"
     "cofres,0,b|9|1|99",
     "Completa las operaciones para que los cofres cuadren"},
    // 15
    {"suma,3,15|[1:9]|[1:9]|001|1",
     "Empezamos a sumar"},
    // 16
    {"suma,4,9|[1:5]|[1:5]|001|0",
     "Suma con los dedos"},
    // 17
    {"suma,5,10|[5:9]|[1:9]|001|0/"
     "suma,14,10|[9:9]|[1:9]|001|0",
     "Suma con los dedos"},
    // 18
    {"suma,0,15|[1:8]x10|[1:8]x10|ii1|0|90|v",
     "Sumamos paquetes de palillos"},
    // 19
    {"sumacombo,0,5|[1:40]|[1:40]|ii1|0|99/"
     "sumacombo,0,5|[10:60]|[10:60]|ii1|0|99",
     "Escribe cuántos palillos hay y súmalos"},
    // 20
    {"sumatabla,0,4|[1:10]|[0:9]|0|0|99|nr/"
     "sumatabla,0,2|[1:10]|[1:10]|0|0|99|nr/"
     "sumatabla,0,1|[1:10]|[10:19]|1|0|99|nr/"
     "sumatabla,0,1|[1:10]|[11:20]|1|0|99|nr",
     "Completa las tablas"},
    // 21
    {"suma,0,5|[1:9]|[=]|001|0/"
     "sumadobles,0,5|[1:10]|01|0",
     "Los dobles"},
    // 22
    {"suma,320,8|[na]|[0:4]|ii1|0|99|h|m|5/"
     "suma,32,10|[0:4]|[0:4]|ii1|0|99|h|m|10",
     "Suma con los dedos números grandes"},
    // 23
    {"sumachoose,0,10|[1:9]|[1:9]|001|0/"
     "sumatabla,0,1|[1:9]|alt|0|0/"
     "sumatabla,0,1|[1:9]|alt|1|0",
     "Practicamos la suma"},
    // 24
    {"suma,41,6|[1:50]|[1:50]|ii1|0|99|v/"
     "suma,0,6|[1:90]|[1:90]|ii1|0|99|v",
     "Sumamos con palillos"},
    // 25
    {"suma,0,4|[1:30]|[1:30]|001|0|99/"
     "suma,0,4|[20:50]|[2:50]|001|0|99/"
     "suma,0,4|[10:90]|[10:90]|001|0|99",
     "Completa las operaciones"},
    // 26
    {"sumadib,0,4|[4:9]|faces|euros|0/"
     "sumadib,0,4|[4:9]|toys|num|0/"
     "sumadib,0,2|[5:15]|faces|euros|0/"
     "sumadib,0,2|[5:15]|toys|num|0",
     "¿Cuánto dinero suma?"},
    // 27
    {"suma,0,5|[1:30]|[1:30]|111|0|99/"
     "suma,0,5|[20:50]|[20:50]|111|0|99/"
     "suma,0,5|[10:90]|[10:90]|111|0|99",
     "Completa las operaciones"},
    // 28
    {"protosuma,51,4|[10:50]|[10:50]|10|99",
     "Sumamos con tablas"},
    // 29
    {"protosuma,0,4|[20:80]|[20:80]|10|99",
     "Completa las tablas"},
    // 30
    {"suma,0,8|[1:10]|[1:10]|010|1/"
     "suma,0,8|[1:20]|[1:20]|010|1",
     "Restamos con la recta numérica"},
    // 31
    {"faltandib,0,2|[1:9]|0|manos/"
     "faltandib,0,4|[1:9]|0|bloques/"
     "sumachooseinverse,0,12|[1:9]|[1:9]|0|10/"
     "faltandib,0,9|[1:9]|0|euros",
     "¿Cuánto falta para llegar a 10?"},
    // 32
    {"restatabla,47,2|[10:80]|[10:80]|10|1",
     "¿Cuánto falta para la siguiente decena?"},
    // 33
    {"suma,0,8|[15:99]|-[3:70]|001|0/"
     "suma,0,8|[2:7]x10|-[1:70]|001|0/"
     "suma,0,4|[8:9]x10|-[1:90]|001|1",
     "Hagamos unas restas, ¡es muy fácil!"},
    // 34
    {"protoresta,57,6|[10:60]|[1:40]",
     "¡Vamos a restar!"},
    // 35
    {"protoresta,0,12|[20:99]|[10:90]",
     "¡Más difícil!"},
    // 36
    {"multininos,44,10|[1:10]|1|ojos/"
     "multininos,0,2|[1:9]|1|manos",
     "Contamos ojos y manos"},
    // 37
    {"multidobles,0,5|[1:12]|11|0/"
     "multidobles,0,5|[1:40]|11|0",
     "¡El doble de dinero!"},
    // 38
    {"sumatabla,0,2|[1:12]|dbl|0|0/"
     "probledobles,0,8|0|nr",
     "Practicamos los dobles"},
    // 39
    {"marcamitad_a,0/"
     "marcamitad_b,0",
     "Marca la mitad y después escribe cuánto es"},
    // 40
    {"tablapal,0,1|1;dib_11-2;dib_11-3;dib_11-4;dib_11-5;dib_11-6;dib_11-7;dib_11-8;dib_11-9;dib_11-10;dib_11-3;dib_11|palillos|mitad|1",
     "Escribe el número de palillos que son la mitad de los que aparecen"},
    // 41
    {"sumatabla,0,3|[2:2]|[1:49]x2|0|0|0|nr|mit",
     "Completa la tabla escribiendo la mitad del número dado."},
    // 42
    {"problemas,0,10|1|nr|suma",
     "Pequeños problemas"},
    // 43
    {"problemas,0,5|1|nr|multi/"
     "problemas,0,5|1|nr|divide",
     "Pequeños problemas"},
    // 44
    {"ninosdobles,76,4|[2:18]x2|01|0,0/"
     "ninosdobles,0,4|[2:9]x10|01|0,0",
     "¿Cuántos niños son..."},
    // 45
    {"sumatabla,77,2|[20:49]x2|alt|0|0|99|nr|mit/"
     "problemas,0,8|0|nr|mitad",
     "Practicamos las mitades"},
    // 46
    {"problemas,0,10|1|nr|all",
     "Más problemas"},
}};

// The parts are views into `text`, not copies, so the text must outlive them; the table's literals
// last for the whole program. There is always at least one part: an empty text gives one empty
// part, and "a,,b" gives three with the middle one empty.
std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  for (size_t from = 0;;) {
    size_t at = text.find(sep, from);
    // At the last part `at` is npos, so the count is huge and substr() cuts it to what remains.
    parts.push_back(text.substr(from, at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

// Plain decimal digits only: no sign, no spaces.
std::optional<int> parseDecimal(std::string_view s) {
  // from_chars takes a leading minus by itself, so it has to be refused here; a plus or a space it
  // already rejects.
  if (s.empty() || s.front() == '-') return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be used up: "12" gives 12, but "12x" gives nothing, and so does a number
  // too large for an int.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

}  // namespace

const std::vector<std::string>& stageStrings() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference. The index is the stage's id.
  static const std::vector<std::string> strings = [] {
    std::vector<std::string> v;
    for (const auto& s : kStages) v.emplace_back(s.games);
    return v;
  }();
  return strings;
}

const std::vector<std::string>& stageTitles() {
  static const std::vector<std::string> titles = [] {
    // Built once in the same way and in the same order, so one index serves a stage's string and
    // its title.
    std::vector<std::string> v;
    for (const auto& s : kStages) v.emplace_back(s.title);
    return v;
  }();
  return titles;
}

std::vector<GameEntry> getGames(const std::string& stage) {
  std::optional<int> id = parseStageId(stage);
  // A bad id is logged and gives an empty list, so callers must cope with a stage without games.
  // The table lookup below has no bounds check of its own and relies on parseStageId() accepting
  // only ids within the table.
  if (!id) {
    engine::logWarning("catalogue", engine::format("\"%s\" is not a stage id (0 to %d); no games", stage.c_str(),
                                                   kCatalogueStages - 1));
    return {};
  }
  std::vector<GameEntry> games;
  // Games come out in the order written. Stage 3, "tablapal,9,0|10|decenas/series,0", gives
  // "tablapal" with intro 9 and then "series" with intro 0 and no parameters set.
  for (std::string_view segment : split(kStages[*id].games, '/')) {
    std::vector<std::string_view> fields = split(segment, ',');
    GameEntry e;
    // Needs no size check, as split() never returns an empty list.
    e.type = fields[0];
    // An absent or unreadable intro number becomes 0, the value introNumbers() takes to mean no
    // intro.
    if (fields.size() > 1) e.intro = parseDecimal(fields[1]).value_or(0);
    if (fields.size() > 2) e.parameters = std::string(fields[2]);
    // Every game of a stage carries the same id, the stage's own.
    e.id = *id;
    games.push_back(std::move(e));
  }
  return games;
}

// Each number is listed once, in ascending order, however many games use it. Every call parses the
// whole table again, so a caller needing the list often should keep it.
std::vector<int> introNumbers() {
  std::vector<int> intros;
  for (int id = 0; id < kCatalogueStages; ++id)
    for (const GameEntry& g : getGames(std::to_string(id)))
      if (g.intro != 0) intros.push_back(g.intro);
  // unique() merges only neighbours, so equal numbers must first be brought together by sorting.
  // It also leaves spare elements at the end, which erase() cuts off.
  std::sort(intros.begin(), intros.end());
  intros.erase(std::unique(intros.begin(), intros.end()), intros.end());
  return intros;
}

}  // namespace sumaventura
