#pragma once
// Plays the game on screen as a child would: answers its current question
// right (or wrong on purpose) and skips tutorials, through the same taps
// and keys the driver sends. How to answer is known per game type: each
// game registers a strategy that reads the game's own state and issues
// driver commands.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace sumaventura {
class Game;
class TecladoNum;
}

namespace testing_support {

// Runs one driver command ("tap NAME", "key 5", "step 1", ...) and gives its answer.
using DriverCommand = std::function<nlohmann::json(const std::string&)>;
// Answers the game's current question; returns the driver-style answer.
using Strategy = std::function<nlohmann::json(sumaventura::Game& game, bool right, const DriverCommand& command)>;

void registerStrategy(const std::string& type, Strategy strategy);

// What a child does on a game's keypad (the game's child "teclado"): deletes
// what its target holds, taps the digits of `number`, then, with confirm,
// taps OK. Answers with the last tap's answer (an error as soon as one fails).
nlohmann::json typeOnKeypad(const sumaventura::TecladoNum& keypad, const std::string& number,
                            const DriverCommand& command, bool confirm = true);
void unregisterStrategy(const std::string& type);

// The game in the shell's game container answered by its type's strategy;
// an error when there is no game or no strategy for its type.
nlohmann::json answer(bool right, const DriverCommand& command);
// Taps the intro's skip button (salta_intro) or, failing that, its
// gotit_btn, whichever shows; `ended` tells whether the intro went away.
nlohmann::json skipIntro(const DriverCommand& command);

}  // namespace testing_support
