// Every text the child can read, spelt against the Spanish hunspell
// dictionary: the stage titles, the texts of every clip, the texts the code
// writes into fields, and the number words.

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <hunspell.hxx>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kit/enunciados.h"
#include "kit/speakable.h"
#include "kit/utils.h"
#include "stages/catalogue.h"

namespace {

namespace fs = std::filesystem;

// Right Spanish that the dictionary does not know, each with its reason.
// Words are compared in lower case.
const std::map<std::string, std::string> kAccepted = {
    {"sumaventura", "the game's own name"},
    {"sumandos", "plural of \"sumando\", the addend; the dictionary only has the gerund"},
    {"súmalos", "an imperative with an enclitic pronoun (\"suma\" + \"los\"), missing from the dictionary"},
    {"escríbelo", "an imperative with an enclitic pronoun (\"escribe\" + \"lo\"), missing from the dictionary"},
    {"ayúdalos", "an imperative with an enclitic pronoun (\"ayuda\" + \"los\"), missing from the dictionary"},
    {"x", "the \"times\" sign before a count (\"x 3\") on the statistics screens"},
};

// Spanish words too, but never what a text for the child means: each
// stands for its accented form.
const std::set<std::string> kNeedAccent = {"numero", "numeros", "mas"};
// Question words, accented right after "¿".
const std::set<std::string> kQuestionWords = {"que",    "cual",   "cuales",  "quien",   "quienes", "como",  "cuando",
                                              "cuanto", "cuanta", "cuantos", "cuantas", "donde",   "adonde"};

// A text the child sees and where it comes from.
struct Text {
  std::string where;
  std::string text;
};

// The dictionary's folders on Debian and the other usual places; DICPATH first.
std::vector<fs::path> dictionaryFolders() {
  std::vector<fs::path> out;
  if (const char *env = std::getenv("DICPATH")) {
    std::stringstream list(env);
    for (std::string dir; std::getline(list, dir, ':');)
      if (!dir.empty()) out.emplace_back(dir);
  }
  for (const char *dir : {"/usr/share/hunspell", "/usr/share/myspell", "/usr/share/myspell/dicts"})
    out.emplace_back(dir);
  return out;
}

// The Spanish dictionary, loaded once; null (and `missing` says why) when it is
// not installed.
Hunspell *spanish(std::string *missing) {
  static std::string why;
  static std::unique_ptr<Hunspell> dictionary = [] {
    std::string looked;
    for (const fs::path &dir : dictionaryFolders()) {
      fs::path aff = dir / "es_ES.aff", dic = dir / "es_ES.dic";
      if (fs::exists(aff) && fs::exists(dic)) return std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
      looked += (looked.empty() ? "" : ", ") + dir.string();
    }
    why =
        "the Spanish hunspell dictionary (es_ES.aff and es_ES.dic) is in "
        "none of " +
        looked +
        ": install the packages hunspell and hunspell-es (scripts/deps.sh "
        "does)";
    return std::unique_ptr<Hunspell>();
  }();
  *missing = why;
  return dictionary.get();
}

// Lower case for ASCII and the accented capitals of Latin-1 (Á, É, Ñ...).
std::string lower(std::string word) {
  for (size_t i = 0; i < word.size(); ++i) {
    auto c = static_cast<unsigned char>(word[i]);
    if (c >= 'A' && c <= 'Z') word[i] = static_cast<char>(c + 32);
    auto next = i + 1 < word.size() ? static_cast<unsigned char>(word[i + 1]) : 0;
    if (c == 0xC3 && next >= 0x80 && next <= 0x9E && next != 0x97) word[++i] = static_cast<char>(next + 32);
  }
  return word;
}

// The words of a text: runs of letters, ASCII or Latin-1 (á, ñ, ü...).
// Digits, signs, ¿, ¡, «, » and ✓ separate them.
std::vector<std::string> wordsOf(const std::string &text) {
  std::vector<std::string> out(1);
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    bool latin1Letter = c == 0xC3 && next >= 0x80 && next != 0x97 && next != 0xB7;
    if (std::isalpha(c)) {
      out.back() += static_cast<char>(c);
    } else if (latin1Letter) {
      out.back() += text.substr(i++, 2);
    } else if (!out.back().empty()) {
      out.emplace_back();
    }
  }
  if (out.back().empty()) out.pop_back();
  return out;
}

// The words of a text that are neither Spanish nor accepted.
std::vector<std::string> misspelt(Hunspell &dictionary, const std::string &text) {
  std::vector<std::string> out;
  for (const std::string &word : wordsOf(text)) {
    std::string w = lower(word);
    bool accentLost = kNeedAccent.count(w) || (kQuestionWords.count(w) && text.find("¿" + word) != std::string::npos);
    if (accentLost || (!dictionary.spell(word) && !kAccepted.count(w))) out.push_back(word);
  }
  return out;
}

// One failure per misspelt word, naming the text and where it is.
void expectSpelt(const std::vector<Text> &texts) {
  std::string missing;
  Hunspell *dictionary = spanish(&missing);
  ASSERT_TRUE(dictionary) << missing;
  for (const Text &t : texts)
    for (const std::string &word : misspelt(*dictionary, t.text))
      ADD_FAILURE() << t.where << ": \"" << t.text << "\": \"" << word
                    << "\" is not in the Spanish dictionary (fix it, or accept "
                       "it in kAccepted with a reason)";
}

// Every "text" value of a clip description, with the name of its child.
void clipTexts(const YAML::Node &node, const std::string &where, std::vector<Text> &out) {
  if (node.IsSequence()) {
    for (const auto &item : node) clipTexts(item, where, out);
  } else if (node.IsMap()) {
    for (const auto &kv : node) {
      if (kv.first.as<std::string>() == "text" && kv.second.IsScalar()) {
        std::string child = node["name"] ? " (" + node["name"].as<std::string>() + ")" : "";
        out.push_back({where + child, kv.second.as<std::string>()});
      } else {
        clipTexts(kv.second, where, out);
      }
    }
  }
}

std::vector<Text> allClipTexts() {
  std::vector<Text> out;
  const fs::path clips = fs::path(SV_SOURCE_ROOT) / "assets" / "clips";
  for (const auto &entry : fs::recursive_directory_iterator(clips)) {
    if (entry.path().extension() != ".yaml") continue;
    std::string where = "assets/clips/" + fs::relative(entry.path(), clips).generic_string();
    clipTexts(YAML::LoadFile(entry.path().string()), where, out);
  }
  return out;
}

// The string literals of each argument of the call whose parentheses open at
// `open`.
std::vector<std::vector<std::string>> argumentLiterals(const std::string &source, size_t open) {
  std::vector<std::vector<std::string>> args(1);
  int depth = 0;
  for (size_t i = open; i < source.size(); ++i) {
    char c = source[i];
    if (c == '"') {
      std::string literal;
      for (++i; i < source.size() && source[i] != '"'; ++i) {
        if (source[i] == '\\' && i + 1 < source.size()) ++i;
        literal += source[i];
      }
      args.back().push_back(literal);
    } else if (c == '(') {
      ++depth;
    } else if (c == ',' && depth == 1) {
      args.emplace_back();
    } else if (c == ')' && --depth == 0) {
      break;
    }
  }
  return args;
}

// The literal texts that code writes into a text field: the literals of
// the last argument of a setText (the field's own or the shell's helper
// that takes a field name first) and of the first argument of a new TextField.
std::vector<Text> codeTexts(const std::string &source, const std::string &where) {
  std::vector<Text> out;
  for (const std::string call : {"setText(", "make_shared<engine::TextField>("}) {
    bool last = call == "setText(";
    for (size_t at = source.find(call); at != std::string::npos; at = source.find(call, at + 1)) {
      auto args = argumentLiterals(source, at + call.size() - 1);
      int line = 1 + static_cast<int>(std::count(source.begin(), source.begin() + static_cast<long>(at), '\n'));
      for (const std::string &literal : last ? args.back() : args.front())
        out.push_back({where + ":" + std::to_string(line), literal});
    }
  }
  return out;
}

std::vector<Text> allCodeTexts() {
  std::vector<Text> out;
  const fs::path root = SV_SOURCE_ROOT;
  for (const char *layer : {"games", "shell", "kit", "stages"}) {
    for (const auto &entry : fs::recursive_directory_iterator(root / layer)) {
      auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(entry.path());
      std::stringstream source;
      source << in.rdbuf();
      auto found = codeTexts(source.str(), fs::relative(entry.path(), root).generic_string());
      out.insert(out.end(), found.begin(), found.end());
    }
  }
  return out;
}

std::vector<Text> catalogueTitles() {
  std::vector<Text> out;
  for (int id = 0; id < sumaventura::kCatalogueStages; ++id)
    out.push_back({"stage " + std::to_string(id) + "'s title", sumaventura::stageTitles()[static_cast<size_t>(id)]});
  return out;
}

// Every number that has words, 1 to 999.
std::vector<Text> numberWords() {
  std::vector<Text> out;
  for (int n = 1; n <= 999; ++n)
    out.push_back({"the words of " + std::to_string(n), sumaventura::Utils::numToText(std::to_string(n))});
  return out;
}

// What the voice says for numbers, beyond the words shown: the feminine
// and short forms before a noun, thousands, operations, tens and units and
// money.
std::vector<Text> spokenWords() {
  using sumaventura::Gender;
  std::vector<Text> out;
  for (int n = 1; n <= 999; ++n) {
    const std::string where = "the spoken forms of " + std::to_string(n);
    out.push_back({where, sumaventura::spokenNumber(n, Gender::Feminine)});
    out.push_back({where, sumaventura::spokenCount(n, "palillo", "palillos", Gender::Masculine)});
    out.push_back({where, sumaventura::spokenNumber(n * 1000 + n)});
  }
  for (const char *sign : {"+", "-", "x", ":"})
    out.push_back({std::string("the operation ") + sign, sumaventura::spokenOperation(12, sign, 3)});
  out.push_back({"tens and units", sumaventura::spokenTensUnits(1, 7)});
  out.push_back({"money", sumaventura::spokenMoney(21)});
  out.push_back({"a shown question", sumaventura::speakable("3 + _ = 7")});
  return out;
}

// The word problems as the child reads them: every template with every
// name and every thing put in.
std::vector<Text> statementTexts() {
  using sumaventura::Enunciados;
  std::vector<Text> out;
  for (int index = 0; index < Enunciados::kTemplates; ++index) {
    const std::string where = "word problem " + std::to_string(index);
    for (const std::string &name : Enunciados::nombres)
      for (const std::string &item : Enunciados::items)
        out.push_back({where, Enunciados::rellena(index, 12, 3, name, name, item)});
  }
  return out;
}

bool hasText(const std::vector<Text> &texts, const std::string &part) {
  return std::any_of(texts.begin(), texts.end(), [&](const Text &t) { return t.text.find(part) != std::string::npos; });
}

}  // namespace

TEST(Spelling, TheCheckerFindsMisspeltWordsAndSkipsNumbersAndSigns) {
  std::string missing;
  Hunspell *dictionary = spanish(&missing);
  ASSERT_TRUE(dictionary) << missing;
  const struct {
    const char *text;
    std::vector<std::string> wrong;
  } cases[] = {
      {"Marca una decena y después escibe el total", {"escibe"}},
      {"veintidos", {"veintidos"}},
      {"veintidós", {}},
      {"¿Cuantos hay? Escribe el numero", {"Cuantos", "numero"}},
      {"¡Mas dificil!", {"Mas", "dificil"}},
      {"Mira que bien", {}},
      {"¿Cuántos hay? Escribe el número y pulsa el botón ✓.", {}},
      {"¡Muy bien! 3D + 7U es 37; «Sí» o «No»…", {}},
      {"Súmalos y escríbelo en Sumaventura", {}},
  };
  for (const auto &c : cases) EXPECT_EQ(misspelt(*dictionary, c.text), c.wrong) << c.text;
}

TEST(Spelling, CodeTextsAreTheLiteralsOfEverySetTextCall) {
  auto found = codeTexts(
      "a->setText(\"\");\n"
      "b->setText((up ? \"Cuenta hacia \\\"arriba\\\"\" : f(\"abajo\")) +\n"
      "           n + \" fin\");\n"
      "auto t = std::make_shared<engine::TextField>(std::string(\"hola\"), "
      "format);\n"
      "getChild<engine::TextField>(\"txt_title\");\n"
      "setText(*block, \"txt_num\", \"#\" + n);\n",
      "x.cpp");
  std::vector<std::string> texts, wheres;
  for (const Text &t : found) texts.push_back(t.text), wheres.push_back(t.where);
  EXPECT_EQ(texts, (std::vector<std::string>{"", "Cuenta hacia \"arriba\"", "abajo", " fin", "#", "hola"}));
  EXPECT_EQ(wheres, (std::vector<std::string>{"x.cpp:1", "x.cpp:2", "x.cpp:2", "x.cpp:2", "x.cpp:6", "x.cpp:4"}));
}

TEST(Spelling, StageTitles) { expectSpelt(catalogueTitles()); }

TEST(Spelling, ClipTexts) {
  auto texts = allClipTexts();
  // The walk reaches the tutorials, the games and the shell's screens.
  ASSERT_TRUE(hasText(texts, "¿Qué número falta? Cuenta en la recta.") && hasText(texts, "Elige un mapa"));
  expectSpelt(texts);
}

TEST(Spelling, TextsTheCodeWrites) {
  auto texts = allCodeTexts();
  ASSERT_TRUE(hasText(texts, "Cuenta hacia arriba empezando en el "));
  expectSpelt(texts);
}

TEST(Spelling, NumberWords) { expectSpelt(numberWords()); }

TEST(Spelling, SpokenWords) { expectSpelt(spokenWords()); }

TEST(Spelling, WordProblemStatements) {
  auto texts = statementTexts();
  ASSERT_TRUE(hasText(texts, "Lucía") && hasText(texts, "bombones"));
  expectSpelt(texts);
}

TEST(Spelling, EveryAcceptedWordIsUnknownToTheDictionaryAndShown) {
  std::string missing;
  Hunspell *dictionary = spanish(&missing);
  ASSERT_TRUE(dictionary) << missing;
  std::set<std::string> shown;
  for (const auto &texts : {catalogueTitles(), allClipTexts(), allCodeTexts(), numberWords(), statementTexts()})
    for (const Text &t : texts)
      for (const std::string &word : wordsOf(t.text)) shown.insert(lower(word));
  for (const auto &[word, reason] : kAccepted) {
    EXPECT_FALSE(dictionary->spell(word))
        << "\"" << word << "\" is in the dictionary now: take it off the accepted list";
    EXPECT_TRUE(shown.count(word)) << "no text shows \"" << word << "\": take it off the accepted list";
  }
}
