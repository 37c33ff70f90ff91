// What a child who cannot read hears, for every game the stages play (each
// type with each of its catalogue strings): the instruction and the
// question in plain words, naming every number the question shows, and
// "PREGUNTA" whenever a right answer brings a new one. The games come from
// the catalogue and the registry, so a new game is covered by registering.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/display/text_field.h"
#include "kit/speakable.h"
#include "stages/game.h"
#include "tests/support/game_session.h"
#include "tests/support/playable_stages.h"

using sumaventura::Game;
using sumaventura::Gender;

namespace {

using GameCase = testing_support::PlayableGame;

// Right answers given to each game, each bringing its next step.
constexpr int kAnswers = 4;

// Parts of a game screen that are not its question: the keypads, the
// number line and the hundred table's button, the answer tiles, and the
// table rows sliding under their window.
bool aside(const std::string& name) {
  static const std::set<std::string> kAside = {"teclado", "teclapop", "recta_numerica", "btn_tabla100", "tabla"};
  return kAside.count(name) > 0 || name.rfind("num_txt_", 0) == 0;
}

void collectNumbers(const engine::Container& in, std::vector<long>& out) {
  for (const auto& child : in.children()) {
    if (!child->visible || aside(child->name)) continue;
    if (auto field = std::dynamic_pointer_cast<engine::TextField>(child)) {
      const std::string& text = field->text();
      for (size_t i = 0; i < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
          ++i;
          continue;
        }
        size_t end = i;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        out.push_back(std::stol(text.substr(i, end - i)));
        i = end;
      }
    }
    if (auto inner = std::dynamic_pointer_cast<engine::Container>(child)) collectNumbers(*inner, out);
  }
}

// The numbers the question shows in its texts, in order.
std::vector<long> shownNumbers(const Game& game) {
  std::vector<long> out;
  collectNumbers(game, out);
  return out;
}

// The words alone, lower case, each between spaces.
std::string wordsOf(const std::string& spoken) {
  std::string out = " ";
  for (size_t i = 0; i < spoken.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(spoken[i]);
    bool mark = std::ispunct(c) && c != '_';
    // ¿ ¡ « »: two bytes each.
    if (c == 0xC2 && i + 1 < spoken.size()) {
      unsigned char d = static_cast<unsigned char>(spoken[i + 1]);
      if (d == 0xBF || d == 0xA1 || d == 0xAB || d == 0xBB) {
        out += ' ';
        ++i;
        continue;
      }
    }
    out += mark || std::isspace(c) ? ' ' : static_cast<char>(std::tolower(c));
  }
  return out + " ";
}

// n as it may be said: alone, feminine, or short before a noun ("un", "veintiún").
bool names(const std::string& words, long n) {
  std::string shortForm = sumaventura::spokenCount(n, "", "", Gender::Masculine);
  shortForm.pop_back();
  for (const std::string& form : {sumaventura::spokenNumber(n), sumaventura::spokenNumber(n, Gender::Feminine), shortForm})
    if (words.find(" " + form + " ") != std::string::npos) return true;
  return false;
}

// Plain words: no digit, no sign of an operation, every "?" closing a "¿".
void expectPlainWords(const std::string& spoken, const std::string& what) {
  EXPECT_FALSE(spoken.empty()) << what << " is empty";
  EXPECT_TRUE(std::none_of(spoken.begin(), spoken.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      << what << ": " << spoken;
  for (const char* sign : {"+", "-", "−", "×", "÷", "=", "*", "_"})
    EXPECT_EQ(spoken.find(sign), std::string::npos) << what << " keeps " << sign << ": " << spoken;
  int open = 0;
  for (size_t i = 0; i < spoken.size(); ++i) {
    if (spoken.compare(i, 2, "¿") == 0) ++open;
    if (spoken[i] == '?') {
      EXPECT_GT(open, 0) << what << " has a lone ?: " << spoken;
      --open;
    }
  }
}

class SpokenQuestion : public testing::TestWithParam<GameCase> {};

TEST_P(SpokenQuestion, NamesItsNumbersInWordsAndTellsWhenANewOneComes) {
  const GameCase& c = GetParam();
  testing_support::GameSession g;
  ASSERT_TRUE(g.toMenu());
  auto game = g.reachGame(c.stage, c.index);
  ASSERT_TRUE(game) << "game " << c.index << " of stage " << c.stage << " never showed";
  ASSERT_EQ(game->type(), c.type);

  // The game starts with both said, one after the other: an instruction
  // that is the question itself is left empty rather than said twice.
  const std::string instruction = game->spokenInstruction();
  if (!instruction.empty()) expectPlainWords(instruction, "the instruction");
  const std::string first = game->spokenQuestion();
  expectPlainWords(first, "the question");
  if (!instruction.empty()) {
    EXPECT_EQ(first.find(instruction), std::string::npos) << "the question repeats the instruction: " << first;
  }
  const std::vector<long> shown = shownNumbers(*game);
  for (long n : shown)
    EXPECT_TRUE(names(wordsOf(instruction + " " + first), n)) << n << " is shown but not said: " << instruction
                                                               << " / " << first;

  int changes = 0;
  engine::Connection heard = game->on(Game::kPregunta, [&changes] { ++changes; });
  std::string before = first;
  std::vector<long> shownBefore = shown;
  for (int answer = 1; answer <= kAnswers; ++answer) {
    SCOPED_TRACE("after right answer " + std::to_string(answer));
    changes = 0;
    g.ok("answer right");
    for (int i = 0; i < 300 && game->busy() && !game->completed(); ++i) g.steps(1);
    if (game->completed()) return;
    const std::string next = game->spokenQuestion();
    const std::vector<long> shownNow = shownNumbers(*game);
    expectPlainWords(next, "the next question");
    for (long n : shownNow)
      EXPECT_TRUE(names(wordsOf(instruction + " " + next), n)) << n << " is shown but not said: " << next;
    if (next != before) {
      EXPECT_GT(changes, 0) << "the question changed without PREGUNTA: " << before << " / " << next;
    }
    if (shownNow != shownBefore) {
      EXPECT_NE(next, before) << "other numbers, the same words";
    }
    before = next;
    shownBefore = shownNow;
  }
}

INSTANTIATE_TEST_SUITE_P(Games, SpokenQuestion, testing::ValuesIn(testing_support::playableGames()),
                         [](const testing::TestParamInfo<GameCase>& info) {
                           return "stage_" + std::to_string(info.param.stage) + "_game_" +
                                  std::to_string(info.param.index) + "_" + info.param.type;
                         });

}  // namespace
