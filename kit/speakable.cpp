/*
 * Turns numbers, sums and on-screen text into Spanish words for a voice. spokenNumber splits a
 * number at the thousands and takes the words for each part from Utils::numToText; counts, money
 * and operations are built on it. speakable works in three passes: it drops bracketed capital
 * labels, cuts the text into typed pieces, then joins the words of the pieces. Whether a space
 * goes between two pieces depends on the shown text and on the kinds of both.
 */
#include "kit/speakable.h"

#include <array>
#include <cctype>
#include <vector>

#include "engine/log/log.h"
#include "kit/utils.h"

namespace sumaventura {

namespace {

constexpr std::string_view kArea = "speech";
constexpr long kLargest = 999999;
// The no-break space between a word and its label.
constexpr std::string_view kNoBreak = "\u00A0";

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// "uno" at the end becomes "una", hundreds become "-ientas".
std::string feminine(std::string words) {
  // Matches the plural hundreds, so "doscientos" becomes "doscientas" and "quinientos" becomes
  // "quinientas", while "ciento" has no final s and stays.
  words = Utils::strReplace("ientos", "ientas", words);
  if (endsWith(words, "uno")) words.back() = 'a';
  return words;
}

// The short form before a masculine noun or "mil": "un", "veintiún".
std::string shortened(std::string words) {
  // Must come before the plain "uno" test, which also matches "veintiuno" and would leave
  // "veintiun" without its accent.
  if (endsWith(words, "veintiuno")) return words.substr(0, words.size() - 3) + "ún";
  if (endsWith(words, "uno")) words.pop_back();
  return words;
}

std::string inGender(std::string words, Gender g) { return g == Gender::Feminine ? feminine(std::move(words)) : words; }

// 1 to 999.
std::string belowThousand(long n, Gender g) { return inGender(Utils::numToText(std::to_string(n)), g); }

std::string digitByDigit(std::string_view digits) {
  std::string out;
  for (char d : digits) {
    if (!out.empty()) out += ' ';
    out += spokenNumber(d - '0');
  }
  return out;
}

}  // namespace

std::string spokenNumber(long n, Gender g) {
  // Checked before the sign, so that -n below is only taken of a small number and cannot overflow,
  // even for the lowest long.
  if (n < -kLargest || n > kLargest) {
    engine::logOnce(engine::LogLevel::Warning, kArea, "a number too large to say is read digit by digit");
    std::string digits = std::to_string(n);
    if (n < 0) return "menos " + digitByDigit(std::string_view(digits).substr(1));
    return digitByDigit(digits);
  }
  if (n < 0) return "menos " + spokenNumber(-n, g);
  if (n == 0) return "cero";
  if (n < 1000) return belowThousand(n, g);
  long thousands = n / 1000, rest = n % 1000;
  // 1000 is plain "mil", without "un". 21500 splits into 21 and 500: "veintiuno" shortens to
  // "veintiún", then come " mil" and "quinientos". A feminine 21000 is "veintiuna mil", as
  // shortening leaves "una" alone.
  std::string out = thousands == 1 ? "mil" : shortened(belowThousand(thousands, g)) + " mil";
  if (rest) out += " " + belowThousand(rest, g);
  return out;
}

std::string spokenCount(long n, std::string_view singular, std::string_view plural, Gender g) {
  std::string number = spokenNumber(n, g);
  if (g == Gender::Masculine) number = shortened(std::move(number));
  // Only exactly 1 takes the singular; 0 and negative numbers, -1 included, take the plural.
  return number + " " + std::string(n == 1 ? singular : plural);
}

std::string spokenOperation(long a, char sign, long b) {
  const char* word = nullptr;
  switch (sign) {
    case '+': word = "más"; break;
    case '-': word = "menos"; break;
    case 'x': case 'X': case '*': word = "por"; break;
    case ':': case '/': word = "entre"; break;
    default:
      engine::logOnce(engine::LogLevel::Warning, kArea, std::string("an operation with the unknown sign '") + sign +
                                                            "' reads as \"y\"");
      word = "y";
  }
  return spokenNumber(a) + " " + word + " " + spokenNumber(b);
}

std::string spokenOperation(long a, std::string_view sign, long b) {
  if (sign == "−") return spokenOperation(a, '-', b);
  if (sign == "×") return spokenOperation(a, 'x', b);
  if (sign == "÷") return spokenOperation(a, ':', b);
  // The three signs above take several bytes in UTF-8 and so cannot be a char. Any other text that
  // is not one byte long, the empty one included, goes on as '?' and reads as "y".
  return spokenOperation(a, sign.size() == 1 ? sign[0] : '?', b);
}

std::string spokenTensUnits(int tens, int units) {
  std::string out;
  if (tens) out = spokenCount(tens, "decena", "decenas", Gender::Feminine);
  // Zero units are left out after tens, so 4 and 0 give just "cuatro decenas".
  if (units || !tens) out += (out.empty() ? "" : " y ") + spokenCount(units, "unidad", "unidades", Gender::Feminine);
  return out;
}

std::string spokenMoney(long euros) { return spokenCount(euros, "euro", "euros", Gender::Masculine); }

namespace {

// One piece of a shown text.
struct Piece {
  // Blank and Euro carry no text: speakable holds their words.
  enum Kind { Words, Number, Sign, Blank, Euro } kind;
  std::string text;        // Words: as shown; Sign: '+', '-', 'x', ':', '='
  std::string digits;      // Number
  char unit = 0;           // Number: 'C', 'D', 'U' right after it
  bool spaceBefore = false;
  bool maybeSign = false;  // Words: "x", ":" or "/", an operation only between numbers
};

// Every byte of a multi-byte UTF-8 character is 0x80 or above, so accented letters stay inside
// their word. Marks such as "¿" count too: "¿Cuántos" is one piece.
bool isLetter(unsigned char c) { return std::isalpha(c) || c >= 0x80; }

std::vector<Piece> pieces(std::string_view s) {
  // The signs written with more than one byte.
  static const std::array<std::pair<std::string_view, char>, 3> kWide = {{{"−", '-'}, {"×", 'x'}, {"÷", ':'}}};
  std::vector<Piece> out;
  int openQuestions = 0;
  // Blanks make no piece of their own. They set this flag, which the next piece takes over and
  // clears, so a run counts once and blanks at the end vanish.
  bool space = false;
  auto add = [&](Piece p) {
    p.spaceBefore = space;
    space = false;
    out.push_back(std::move(p));
  };
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (std::isspace(c) || s.substr(i, kNoBreak.size()) == kNoBreak) {
      space = true;
      i += std::isspace(c) ? 1 : kNoBreak.size();
      continue;
    }
    if (std::isdigit(c)) {
      size_t end = i;
      while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end]))) ++end;
      Piece p{Piece::Number, "", std::string(s.substr(i, end - i))};
      // The letter is a unit only where no other letter follows: "4D3U" gives 4 tens and 3 units,
      // but "4Dos" gives the number 4 and the word "Dos".
      if (end < s.size() && (s[end] == 'C' || s[end] == 'D' || s[end] == 'U') &&
          (end + 1 == s.size() || !isLetter(static_cast<unsigned char>(s[end + 1])))) {
        p.unit = s[end];
        ++end;
      }
      add(std::move(p));
      i = end;
      continue;
    }
    // Wide signs and "€" are tested before letters, because their bytes pass isLetter and would be
    // taken for a word.
    bool wide = false;
    for (auto [sign, op] : kWide)
      if (s.substr(i, sign.size()) == sign) {
        add({Piece::Sign, std::string(1, op)});
        i += sign.size();
        wide = true;
        break;
      }
    if (wide) continue;
    if (s.substr(i, 3) == "€") {
      add({Piece::Euro});
      i += 3;
      continue;
    }
    // Counts the questions still open, so that the "?" in "¿3 + 4?" closes one and stays a mark,
    // while the "?" in "3 + 4 = ?" has none to close and is a blank.
    if (s.substr(i, 2) == "¿") ++openQuestions;
    // A hyphen inside a word, as in "sub-total", is no minus; it falls through to the other marks
    // and stays as shown.
    bool betweenLetters =
        i > 0 && i + 1 < s.size() && isLetter(static_cast<unsigned char>(s[i - 1])) && isLetter(static_cast<unsigned char>(s[i + 1]));
    if (c == '+' || c == '*' || c == '=' || (c == '-' && !betweenLetters)) {
      add({Piece::Sign, std::string(1, c == '*' ? 'x' : static_cast<char>(c))});
      ++i;
      continue;
    }
    if (c == '_' || (c == '?' && openQuestions == 0)) {
      while (i < s.size() && s[i] == c) ++i;
      add({Piece::Blank});
      continue;
    }
    if (c == '?') --openQuestions;
    if (isLetter(c)) {
      size_t end = i;
      while (end < s.size() && isLetter(static_cast<unsigned char>(s[end]))) ++end;
      Piece p{Piece::Words, std::string(s.substr(i, end - i))};
      p.maybeSign = p.text == "x";
      add(std::move(p));
      i = end;
      continue;
    }
    // Any other mark, whole (a UTF-8 sequence stays in one piece).
    size_t end = i + 1;
    while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
    Piece p{Piece::Words, std::string(s.substr(i, end - i))};
    p.maybeSign = c == ':' || c == '/';
    add(std::move(p));
    i = end;
  }
  // "x", ":" and "/" are operations only between a number (or a blank) and another.
  auto isOperand = [&](size_t k) { return k < out.size() && (out[k].kind == Piece::Number || out[k].kind == Piece::Blank); };
  // Runs after the cutting because it needs the piece on both sides, so the first and last are
  // left out. In "12/3" the "/" becomes ':', read as "entre"; in "Total: 5" the colon stays a
  // mark.
  for (size_t k = 1; k + 1 < out.size(); ++k)
    if (out[k].maybeSign && isOperand(k - 1) && isOperand(k + 1)) {
      out[k].kind = Piece::Sign;
      out[k].text = out[k].text == "x" ? "x" : ":";
    }
  return out;
}

std::string numberWords(const Piece& p) {
  // Seven digits or more would pass the spoken range, and a long enough run would make std::stol
  // throw.
  if (p.digits.size() > 6) return digitByDigit(p.digits);
  long n = std::stol(p.digits);
  switch (p.unit) {
    case 'C': return spokenCount(n, "centena", "centenas", Gender::Feminine);
    case 'D': return spokenCount(n, "decena", "decenas", Gender::Feminine);
    case 'U': return spokenCount(n, "unidad", "unidades", Gender::Feminine);
    default: return spokenNumber(n);
  }
}

std::string signWords(char sign) {
  switch (sign) {
    case '+': return "más";
    case '-': return "menos";
    case 'x': return "por";
    case ':': return "entre";
    // Only '=' is left here: pieces makes no other sign.
    default: return "es igual a";
  }
}

// Marks that hold on to the word before them or after them.
bool closes(std::string_view t) { return t == "," || t == "." || t == ";" || t == "?" || t == "!" || t == ")" || t == ":"; }
bool opens(std::string_view t) { return t == "¿" || t == "¡" || t == "("; }

// "decenas (D)": the letter in brackets only labels the word before it.
std::string withoutLabels(std::string_view shown) {
  std::string out;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == '(' && i + 2 < shown.size() && std::isupper(static_cast<unsigned char>(shown[i + 1])) &&
        shown[i + 2] == ')') {
      // With the blank before it.
      if (out.ends_with(kNoBreak)) out.resize(out.size() - kNoBreak.size());
      else if (out.ends_with(' ')) out.pop_back();
      // With the loop's own step this passes all three characters of "(D)".
      i += 2;
      continue;
    }
    out += shown[i];
  }
  return out;
}

}  // namespace

std::string speakable(std::string_view shown) {
  auto all = pieces(withoutLabels(shown));
  std::string out;
  const Piece* before = nullptr;
  for (size_t k = 0; k < all.size(); ++k) {
    const Piece& p = all[k];
    std::string words;
    switch (p.kind) {
      case Piece::Words: words = p.text; break;
      case Piece::Sign: words = signWords(p.text[0]); break;
      case Piece::Blank: words = "¿cuánto?"; break;
      case Piece::Euro: words = "euros"; break;
      case Piece::Number:
        // "5 €" is money.
        if (k + 1 < all.size() && all[k + 1].kind == Piece::Euro && p.digits.size() <= 6 && !p.unit) {
          words = spokenMoney(std::stol(p.digits));
          ++k;
        } else {
          words = numberWords(p);
        }
        break;
    }
    if (before) {
      // Numbers, signs, blanks and euros get a space even where the text has none: "3+4" becomes
      // "tres más cuatro". Closing and opening marks hold on, so "Son 5." ends in "cinco." and
      // "(5" begins "(cinco". Two word pieces are parted only where the text parts them.
      bool spoken = p.kind != Piece::Words || before->kind != Piece::Words;
      bool glued = (p.kind == Piece::Words && closes(p.text)) || (before->kind == Piece::Words && opens(before->text));
      if (p.spaceBefore || (spoken && !glued)) out += ' ';
    }
    out += words;
    before = &p;
  }
  return out;
}

}  // namespace sumaventura
