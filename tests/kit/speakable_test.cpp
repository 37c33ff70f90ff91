/*
 * Checks the Spanish wording that turns numbers, sums, counted nouns, money and on-screen texts
 * into speech. Most tests are tables of input and exact expected words, accents included. Numbers
 * said alone are also compared with the kit's own number words, so the two sources cannot drift
 * apart between 1 and 100. Inputs outside the supported set still give speakable words, and a log
 * capture made just before the call proves the warning.
 */
#include "kit/speakable.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/utils.h"
#include "tests/support/log_capture.h"

using sumaventura::Gender;
using sumaventura::Utils;
namespace sv = sumaventura;

TEST(SpeakableTest, EveryOperationSignIsAWord) {
  struct Case {
    const char* sign;
    const char* words;
  } cases[] = {
      {"+", "tres más cuatro"}, {"-", "tres menos cuatro"}, {"−", "tres menos cuatro"},
      {"x", "tres por cuatro"}, {"*", "tres por cuatro"},   {"×", "tres por cuatro"},
      {":", "tres entre cuatro"}, {"/", "tres entre cuatro"}, {"÷", "tres entre cuatro"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sv::spokenOperation(3, std::string_view(c.sign), 4), c.words) << c.sign;
    // The typographic signs take several bytes in UTF-8, so they can reach the function only as a
    // string; the single-byte ones must give the same words through the char overload.
    if (std::string_view(c.sign).size() == 1) {
      EXPECT_EQ(sv::spokenOperation(3, c.sign[0], 4), c.words) << c.sign;
    }
  }
  testing_support::LogCapture log;
  // An unknown sign is read as "y", so the sentence still holds both numbers.
  EXPECT_EQ(sv::spokenOperation(3, '%', 4), "tres y cuatro");
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "unknown sign"), 1) << log.text();
}

// The noun is singular for 1 alone: 0, 101 and 1001 take the plural even where the number itself
// ends in "un" or "una".
TEST(SpeakableTest, NumbersBeforeANounAgreeWithIt) {
  struct Case {
    long n;
    Gender g;
    const char* words;
  } cases[] = {
      {0, Gender::Masculine, "cero palillos"},
      {1, Gender::Masculine, "un palillo"},
      {1, Gender::Feminine, "una decena"},
      {2, Gender::Feminine, "dos decenas"},
      {101, Gender::Masculine, "ciento un palillos"},
      {200, Gender::Feminine, "doscientas decenas"},
      {21000, Gender::Masculine, "veintiún mil palillos"},
      {1001, Gender::Feminine, "mil una decenas"},
  };
  for (const auto& c : cases) {
    bool fem = c.g == Gender::Feminine;
    EXPECT_EQ(sv::spokenCount(c.n, fem ? "decena" : "palillo", fem ? "decenas" : "palillos", c.g), c.words) << c.n;
  }
  // 21, 31 ... 91 before a noun: the short "un" in masculine, "una" in feminine.
  for (long tens = 2; tens <= 9; ++tens) {
    long n = tens * 10 + 1;
    std::string alone = Utils::numToText(std::to_string(n));
    // Cuts the three letters of "uno": "treinta y uno" leaves "treinta y ", to which "un" or "una"
    // is added.
    std::string stem = alone.substr(0, alone.size() - 3);
    // 21 is the exception because its short form is one word with an accent; the stem "veinti"
    // plus "un" would lack it.
    std::string masc = tens == 2 ? "veintiún" : stem + "un";
    EXPECT_EQ(sv::spokenCount(n, "palillo", "palillos", Gender::Masculine), masc + " palillos") << n;
    EXPECT_EQ(sv::spokenCount(n, "decena", "decenas", Gender::Feminine), stem + "una decenas") << n;
  }
}

// Gender reaches the hundreds on both sides of "mil", as in "trescientas mil quinientas" for
// 300500.
TEST(SpeakableTest, NumbersSaidAloneMatchTheKitsWordsAndGoOnToThousands) {
  EXPECT_EQ(sv::spokenNumber(0), "cero");
  for (long n = 1; n <= 100; ++n) EXPECT_EQ(sv::spokenNumber(n), Utils::numToText(std::to_string(n))) << n;
  struct Case {
    long n;
    Gender g;
    const char* words;
  } cases[] = {
      {1, Gender::Feminine, "una"},
      {21, Gender::Feminine, "veintiuna"},
      {500, Gender::Feminine, "quinientas"},
      {1000, Gender::Masculine, "mil"},
      {2022, Gender::Masculine, "dos mil veintidós"},
      {21000, Gender::Masculine, "veintiún mil"},
      {31001, Gender::Masculine, "treinta y un mil uno"},
      {300500, Gender::Feminine, "trescientas mil quinientas"},
      {999999, Gender::Masculine, "novecientos noventa y nueve mil novecientos noventa y nueve"},
      {-7, Gender::Masculine, "menos siete"},
  };
  for (const auto& c : cases) EXPECT_EQ(sv::spokenNumber(c.n, c.g), c.words) << c.n;
  testing_support::LogCapture log;
  // 999999 is the largest number read as words here; one more is spelled out digit by digit with a
  // warning.
  EXPECT_EQ(sv::spokenNumber(1000000), "uno cero cero cero cero cero cero");
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "digit by digit"), 1) << log.text();
}

// A part that is zero is left out, except that 0 and 0 still say "cero unidades". Tens are not
// carried into hundreds: 21 tens stay "veintiuna decenas".
TEST(SpeakableTest, TensUnitsAndMoney) {
  struct Case {
    std::string got;
    const char* words;
  } cases[] = {
      {sv::spokenTensUnits(4, 7), "cuatro decenas y siete unidades"},
      {sv::spokenTensUnits(1, 1), "una decena y una unidad"},
      {sv::spokenTensUnits(1, 0), "una decena"},
      {sv::spokenTensUnits(0, 7), "siete unidades"},
      {sv::spokenTensUnits(0, 0), "cero unidades"},
      {sv::spokenTensUnits(21, 0), "veintiuna decenas"},
      {sv::spokenMoney(1), "un euro"},
      {sv::spokenMoney(5), "cinco euros"},
      {sv::spokenMoney(21), "veintiún euros"},
      {sv::spokenMoney(0), "cero euros"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.words);
}

// The same character is read by its surroundings. A colon divides in "12 : 3" but stays
// punctuation in "Escribe: 45", and the hyphen and x of "extra-largo" are left alone. A lone ? or
// a run of _ becomes "¿cuánto?", while the ? that closes a question stays. (D) and (U) after their
// nouns are dropped, but (a) and (DU) are kept. Repeated spaces and line breaks shrink to one
// space, and 07 is read as seven.
TEST(SpeakableTest, ShownTextsBecomeWords) {
  struct Case {
    const char* shown;
    const char* words;
  } cases[] = {
      {"3 + 4 = ?", "tres más cuatro es igual a ¿cuánto?"},
      {"100 - 37", "cien menos treinta y siete"},
      {"6×2=12", "seis por dos es igual a doce"},
      {"12 ÷ 3", "doce entre tres"},
      {"12 : 3 = __", "doce entre tres es igual a ¿cuánto?"},
      {"3 x 5", "tres por cinco"},
      {"8 − _ = 5", "ocho menos ¿cuánto? es igual a cinco"},
      {"¿Cuántos  palillos\nhay?", "¿Cuántos palillos hay?"},
      {"¡Muy bien!", "¡Muy bien!"},
      {"Escribe: 45", "Escribe: cuarenta y cinco"},
      {"1C2D", "una centena dos decenas"},
      {"4D + 7U", "cuatro decenas más siete unidades"},
      {"4D y 7", "cuatro decenas y siete"},
      {"Tienes 5 € y 1€", "Tienes cinco euros y un euro"},
      {"¿Cuánto es 07+1?", "¿Cuánto es siete más uno?"},
      {"extra-largo", "extra-largo"},
      {"¿cuántas decenas\u00A0(D) y unidades (U)?", "¿cuántas decenas y unidades?"},
      {"(a) y (DU)", "(a) y (DU)"},
  };
  for (const auto& c : cases) EXPECT_EQ(sv::speakable(c.shown), c.words) << c.shown;
}
