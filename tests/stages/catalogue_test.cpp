/*
 * Checks the stage catalogue: getGames turns a stage id given as text into a list of game entries,
 * while stageStrings, stageTitles and introNumbers give the tables to compare with. A stage string
 * holds games separated by "/", each with a type, an intro number and optional parameters
 * separated by commas. Some tests compare chosen stages with written-out values, others walk the
 * ids below kCatalogueStages, and join rebuilds the strings to check the splitting against its own
 * source.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "stages/catalogue.h"
#include "tests/support/log_capture.h"

namespace sumaventura {
// Readable failures for entry comparisons.
void PrintTo(const GameEntry& e, std::ostream* os) {
  *os << "{" << e.type << ", " << e.intro << ", " << (e.parameters ? "\"" + *e.parameters + "\"" : "absent")
      << ", " << e.id << "}";
}
}  // namespace sumaventura

using namespace sumaventura;

namespace {

// A stage's entries joined back into a stage string.
std::string join(const std::vector<GameEntry>& games) {
  std::string s;
  for (const GameEntry& g : games) {
    if (!s.empty()) s += "/";
    s += g.type + "," + std::to_string(g.intro);
    // Absent parameters add no comma, so a two-field segment comes back as "choose,1"; present but
    // empty ones would give "choose,1," and fail the round trip.
    if (g.parameters) s += "," + *g.parameters;
  }
  return s;
}

}  // namespace

TEST(Catalogue, HoldsOneStringAndOneTitlePerStage) {
  EXPECT_EQ(stageStrings().size(), size_t(kCatalogueStages));
  EXPECT_EQ(stageTitles().size(), size_t(kCatalogueStages));
}

TEST(Catalogue, SegmentsSplitIntoTypeIntroAndOptionalParameters) {
  const std::optional<std::string> none;
  struct Case {
    std::string stage;
    std::vector<GameEntry> games;
  };
  // Stage 3 shows both forms: "tablapal,9,0|10|decenas/series,0" gives one entry with parameters
  // and one without, both carrying the stage id 3.
  const std::vector<Case> cases = {
      // Two-field segments carry no parameters, not empty ones.
      {"0", {{"choose", 1, none, 0}}},
      {"1", {{"numdib", 2, none, 1}}},
      {"3", {{"tablapal", 9, "0|10|decenas", 3}, {"series", 0, none, 3}}},
      {"39", {{"marcamitad_a", 0, none, 39}, {"marcamitad_b", 0, none, 39}}},
      {"15", {{"suma", 3, "15|[1:9]|[1:9]|001|1", 15}}},
      // A fourth field ends the parameters early.
      {"44", {{"ninosdobles", 76, "4|[2:18]x2|01|0", 44}, {"ninosdobles", 0, "4|[2:9]x10|01|0", 44}}},
      // Intro numbers are not limited to two digits.
      {"22",
       {{"suma", 320, "8|[na]|[0:4]|ii1|0|99|h|m|5", 22}, {"suma", 32, "10|[0:4]|[0:4]|ii1|0|99|h|m|10", 22}}},
  };
  for (const Case& c : cases) EXPECT_EQ(getGames(c.stage), c.games) << "stage " << c.stage;
}

TEST(Catalogue, LongestSequencesHoldFourGames) {
  EXPECT_EQ(getGames("20").size(), 4u);
  EXPECT_EQ(getGames("26").size(), 4u);
  for (int id = 0; id < kCatalogueStages; ++id) {
    size_t n = getGames(std::to_string(id)).size();
    EXPECT_TRUE(n >= 1 && n <= 4) << "stage " << id << " has " << n << " games";
  }
}

TEST(Catalogue, TitlesKeepTheirAccentsAndSpelling) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "¿Hay una decena?"},
      {1, "Marca una decena y después escribe el total"},
      {9, "Cuenta con claves"},
      {15, "Empezamos a sumar"},
      {33, "Hagamos unas restas, ¡es muy fácil!"},
      {44, "¿Cuántos niños son..."},
  };
  for (const auto& [id, title] : cases) EXPECT_EQ(stageTitles()[id], title) << "stage " << id;
}

TEST(Catalogue, TextThatIsNoStageIdGivesNoGamesAndSaysSo) {
  // The whole text must be a plain decimal id: signs, blanks, fractions and trailing letters are
  // refused, even "-0", whose value would be a stage. "47" lies past the last stage, and
  // "99999999999" does not fit a 32-bit int.
  for (std::string bad : {"", "47", "-1", "-0", "x", "3x", " 3", "3 ", "+3", "1.5", "99999999999"}) {
    // A fresh capture for each text keeps earlier warnings out of its count.
    testing_support::LogCapture log;
    EXPECT_TRUE(getGames(bad).empty()) << "\"" << bad << "\"";
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "catalogue: \"" + bad + "\" is not a stage id"), 1) << log.text();
  }
}

TEST(Catalogue, LeadingZeroStillReadsAsTheDecimalId) {
  EXPECT_EQ(getGames("07"), getGames("7"));
  // Two empty lists would also compare equal, so this shows that "07" really was read as a stage.
  EXPECT_FALSE(getGames("07").empty());
}

TEST(Catalogue, EveryIntroBelongsToItsGame) {
  struct Intro {
    int intro, stage;
    size_t position;
    std::string type;
  };
  // Rows give the intro number, the stage, the game's place in it counted from 0, and its type:
  // {26, 12, 1, "dobleigual"} is the second game of stage 12. They stand in ascending intro order,
  // and the comparison with introNumbers() at the end depends on that order, so a new intro needs
  // a row in its sorted place.
  const std::vector<Intro> table = {
      {1, 0, 0, "choose"},      {2, 1, 0, "numdib"},       {3, 15, 0, "suma"},       {4, 16, 0, "suma"},
      {5, 17, 0, "suma"},       {9, 3, 0, "tablapal"},     {11, 4, 0, "palsum"},     {14, 17, 1, "suma"},
      {18, 5, 0, "cuenta"},     {19, 6, 0, "cuenta"},      {20, 7, 0, "cuenta"},     {22, 9, 0, "tablapal"},
      {23, 10, 0, "tablapal"},  {26, 12, 1, "dobleigual"}, {32, 22, 1, "suma"},      {41, 24, 0, "suma"},
      {44, 36, 0, "multininos"}, {47, 32, 0, "restatabla"}, {51, 28, 0, "protosuma"}, {57, 34, 0, "protoresta"},
      {76, 44, 0, "ninosdobles"}, {77, 45, 0, "sumatabla"}, {78, 9, 1, "tablapal"},  {320, 22, 0, "suma"},
  };
  std::vector<int> expected;
  for (const Intro& i : table) {
    auto games = getGames(std::to_string(i.stage));
    // Stops the test before the index below could go past the end of the stage's games.
    ASSERT_LT(i.position, games.size()) << "intro " << i.intro;
    EXPECT_EQ(games[i.position].intro, i.intro);
    EXPECT_EQ(games[i.position].type, i.type) << "intro " << i.intro;
    expected.push_back(i.intro);
  }
  EXPECT_EQ(introNumbers(), expected);
}

TEST(Catalogue, EveryGameHasAKnownTypeAndItsStageId) {
  const std::set<std::string> types = {
      "choose",     "numdib",      "tablapal",     "palsum",       "series",       "cuenta",
      "sumadyu",    "dobleigual",  "cofres",       "suma",         "sumacombo",    "sumatabla",
      "sumadobles", "sumachoose",  "sumadib",      "faltandib",    "sumachooseinverse",
      "restatabla", "protoresta",  "multininos",   "multidobles",  "probledobles", "marcamitad_a",
      "marcamitad_b", "problemas", "ninosdobles",  "protosuma"};
  // A set drops repeats, so a type listed twice above would show here as a smaller count.
  ASSERT_EQ(types.size(), 27u);
  for (int id = 0; id < kCatalogueStages; ++id)
    for (const GameEntry& g : getGames(std::to_string(id))) {
      EXPECT_TRUE(types.count(g.type)) << "stage " << id << ": \"" << g.type << "\"";
      EXPECT_EQ(g.id, id);
    }
}

TEST(Catalogue, EntriesJoinBackIntoTheirStageString) {
  for (int id = 0; id < kCatalogueStages; ++id) {
    std::string expected = stageStrings()[id];
    // Stage 44's dropped fourth fields.
    if (id == 44) expected = "ninosdobles,76,4|[2:18]x2|01|0/ninosdobles,0,4|[2:9]x10|01|0";
    EXPECT_EQ(join(getGames(std::to_string(id))), expected) << "stage " << id;
  }
}
