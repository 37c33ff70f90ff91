/*
 * Checks the Spanish number words from 1 to 999 and the text helpers that prepare a typed answer
 * for comparison. numToText gives either the proper spelling or, with true as second argument, a
 * form without spaces and accents. A typed answer reaches that same form through formateaTexto and
 * then hazmeHombre, so the two can be compared as plain strings. The last tests cover text
 * replacement and the check of a list of summands.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kit/utils.h"

using sumaventura::Utils;

TEST(UtilsWordsTest, NumberWordsFollowSpanishForEveryKindOfNumber) {
  struct Case {
    const char* decimal;
    const char* words;
    const char* formatted;
  } cases[] = {
      {"1", "uno", "uno"},
      {"16", "dieciséis", "dieciseis"},
      {"21", "veintiuno", "veintiuno"},
      {"22", "veintidós", "veintidos"},
      {"23", "veintitrés", "veintitres"},
      {"30", "treinta", "treinta"},
      {"31", "treinta y uno", "treintayuno"},
      {"45", "cuarenta y cinco", "cuarentaycinco"},
      {"90", "noventa", "noventa"},
      {"99", "noventa y nueve", "noventaynueve"},
      {"100", "cien", "cien"},
      {"101", "ciento uno", "cientouno"},
      {"116", "ciento dieciséis", "cientodieciseis"},
      {"150", "ciento cincuenta", "cientocincuenta"},
      {"200", "doscientos", "doscientos"},
      {"312", "trescientos doce", "trescientosdoce"},
      {"500", "quinientos", "quinientos"},
      {"571", "quinientos setenta y uno", "quinientossetentayuno"},
      {"726", "setecientos veintiséis", "setecientosveintiseis"},
      {"999", "novecientos noventa y nueve", "novecientosnoventaynueve"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::numToText(c.decimal), c.words) << c.decimal;
    EXPECT_EQ(Utils::numToText(c.decimal, true), c.formatted) << c.decimal;
  }
}

TEST(UtilsWordsTest, EveryNumberFromOneTo999HasWordsOfItsOwnAndNothingElseHasAny) {
  std::set<std::string> seen;
  for (int n = 1; n <= 999; ++n) {
    std::string words = Utils::numToText(std::to_string(n));
    ASSERT_FALSE(words.empty()) << n;
    // insert() reports false in second when the words were seen before, so two numbers that share
    // words fail here.
    ASSERT_TRUE(seen.insert(words).second) << n << " repeats " << words;
    // What a child types right, once normalised, matches the formatted words.
    std::string formatted = Utils::numToText(std::to_string(n), true);
    ASSERT_EQ(Utils::hazmeHombre(Utils::formateaTexto(words)), formatted) << n;
  }
  // Only the plain decimal form of 1 to 999 counts: a leading zero, a sign, a space or a decimal
  // point gives the empty string, in both forms.
  for (const char* none : {"0", "1000", "07", "", "-5", "4.0", " 7", "1e2", "abc"}) {
    EXPECT_EQ(Utils::numToText(none), "") << '"' << none << '"';
    EXPECT_EQ(Utils::numToText(none, true), "") << '"' << none << '"';
  }
}

TEST(UtilsWordsTest, TypedFeminineAndCapitalisedAnswersNormaliseToTheFormattedWords) {
  struct Case {
    const char* typed;
    const char* decimal;
  } cases[] = {
      {"Doscientas Veintiuna", "221"},
      {"treinta y una", "31"},
      {"QUINIENTAS DIECISÉIS", "516"},
      {"Veintitrés", "23"},
  };
  // formateaTexto must run first, since hazmeHombre does not lower-case: "Doscientas Veintiuna"
  // becomes "doscientasveintiuna" and then "doscientosveintiuno", the formatted words of 221.
  for (const auto& c : cases)
    EXPECT_EQ(Utils::hazmeHombre(Utils::formateaTexto(c.typed)), Utils::numToText(c.decimal, true)) << c.typed;
}

TEST(UtilsWordsTest, TextNormalisersChangeOnlyWhatTheyPromise) {
  struct Case {
    // The four helpers share this signature, so one table can run them. quitacentos and
    // quitaespacios both lower-case as well, and formateaTexto does the work of both.
    std::string (*fn)(const std::string&);
    const char* in;
    const char* out;
  } cases[] = {
      {Utils::quitacentos, "Canción del Ñandú", "cancion del ñandu"},  // ñ stays, spaces stay
      {Utils::quitacentos, "ÁÉÍÓÚ ü", "aeiou ü"},
      {Utils::quitaespacios, "Dos Cientos\tdos\n", "doscientosdos"},
      {Utils::quitaespacios, "é É", "éé"},  // accents stay
      {Utils::formateaTexto, " Treinta y Uno ", "treintayuno"},
      {Utils::formateaTexto, "DIECISÉIS", "dieciseis"},
      {Utils::hazmeHombre, "treintayuna", "treintayuno"},
      {Utils::hazmeHombre, "doscientas", "doscientos"},
      {Utils::hazmeHombre, "quinientasuna", "quinientosuno"},
      {Utils::hazmeHombre, "Una", "Una"},  // no lower-casing here
  };
  for (const auto& c : cases) EXPECT_EQ(c.fn(c.in), c.out) << '"' << c.in << '"';
}

TEST(UtilsWordsTest, StrReplaceTakesSearchReplacementSubjectAndReplacesEveryOccurrence) {
  struct Case {
    // The search text comes first and the subject last. An empty search leaves the subject as it
    // is. In "aaaaa" two pairs are replaced and the odd "a" stays, giving "bba".
    const char *search, *replacement, *subject, *result;
  } cases[] = {
      {"a", "o", "banana", "bonono"},
      {"aa", "b", "aaaaa", "bba"},    // left to right, no overlaps
      {"a", "aa", "aba", "aabaa"},    // the replacement is not searched again
      {"", "x", "abc", "abc"},
      {"zz", "y", "abc", "abc"},
      {"abc", "", "abcabc", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utils::strReplace(c.search, c.replacement, c.subject), c.result) << c.subject;
}

TEST(UtilsWordsTest, SumCheckRejectsZerosNonTensAndPiecesThatAreNotNumbers) {
  struct Case {
    const char* list;
    long long total;
    // With tensOnly, each piece must also be a multiple of ten: 25,25 makes 50 but passes only
    // without it. A zero or an empty piece fails the list even when the sum is right, as in "0,50"
    // and "20,".
    bool tensOnly, result;
  } cases[] = {
      {"20,30", 50, true, true},
      {"25,25", 50, true, false},
      {"25,25", 50, false, true},
      {"0,50", 50, false, false},
      {"20,", 20, false, false},
      {"abc", 0, false, false},   // not a number does not count as nothing
      {"x,10", 10, true, false},
      {"7cm,3", 10, false, true},  // the leading digits count
      {"10,20,30", 60, true, true},
      {"10,20,30", 50, true, false},
      {"", 0, false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utils::check_sum_array(c.list, c.total, c.tensOnly), c.result)
        << '"' << c.list << "\" total " << c.total << (c.tensOnly ? " tens" : "");
}
