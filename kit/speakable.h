#pragma once
// What a voice reads: plain Spanish words, never symbols. A speech
// synthesiser drops "-", says nothing for "×" or "÷", pauses on ":" and
// reads "1 palillo" as "uno palillo", so every game turns what it shows
// into these words before it is spoken. Stateless.

#include <string>
#include <string_view>

namespace sumaventura {

// The gender of the noun a number goes with.
enum class Gender { Masculine, Feminine };

// 0 to 999999 as words said alone: "cero", "uno"/"una", "veintiuno",
// "doscientas" (feminine), "veintiún mil". Below 0: "menos" first. Above
// 999999: the digits one by one, after one log line.
std::string spokenNumber(long n, Gender g = Gender::Masculine);

// n things of a noun: "un palillo", "una decena", "veintiún palillos",
// "veintiuna decenas", "cero palillos".
std::string spokenCount(long n, std::string_view singular, std::string_view plural, Gender g);

// "tres más cuatro", "diez menos siete", "dos por cinco", "doce entre tres".
// Signs: '+', '-', 'x', '*', ':', '/'; the overload also takes "−", "×"
// and "÷". An unknown sign logs once and reads as "y".
std::string spokenOperation(long a, char sign, long b);
std::string spokenOperation(long a, std::string_view sign, long b);

// "cuatro decenas y siete unidades", "una decena", "siete unidades";
// nothing at all is "cero unidades".
std::string spokenTensUnits(int tens, int units);

// "un euro", "cinco euros", "veintiún euros".
std::string spokenMoney(long euros);

// A shown text in words: numbers through spokenNumber, "+" "-" "−" "×" "÷"
// and a ":" or "/" or "x" between numbers as operations, "=" as "es igual
// a", a lone "?" or a blank of "_" as "¿cuánto?", "4D", "1C" and "7U" as
// tens, hundreds and units, "5 €" as money. "¿¡", accents and every other
// letter stay; a capital letter in brackets that labels the word before
// it ("decenas (D)") goes; runs of blanks and new lines become one space.
// "3 + 4 = ?" is "tres más cuatro es igual a ¿cuánto?".
std::string speakable(std::string_view shown);

}  // namespace sumaventura
