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
// A strategy for the game class G, registered under G::kType: it is given
// the game as a G.
template <class G>
void registerStrategyFor(std::function<nlohmann::json(G& game, bool right, const DriverCommand& command)> answer) {
  registerStrategy(std::string(G::kType),
                   [answer](sumaventura::Game& game, bool right, const DriverCommand& command) -> nlohmann::json {
                     auto* as = dynamic_cast<G*>(&game);
                     if (!as) return {{"ok", false}, {"error", std::string(G::kType) + ": the game is of another class"}};
                     return answer(*as, right, command);
                   });
}

// What a child does on a keypad (the game's "teclado", or a pop-up's): deletes
// what its target holds, taps the digits of `number`, then, with confirm,
// taps OK. Answers with the last tap's answer (an error as soon as one fails).
nlohmann::json typeOnKeypad(const sumaventura::TecladoNum& keypad, const std::string& number,
                            const DriverCommand& command, bool confirm = true);
void unregisterStrategy(const std::string& type);
bool hasStrategy(const std::string& type);

// The game in the shell's game container answered by its type's strategy,
// once the game is no longer busy (the effect of the answer before is
// waited out, as a child waits for it); an error when there is no game, no
// strategy for its type, or the game is over.
nlohmann::json answer(bool right, const DriverCommand& command);
// Taps the intro's skip button (salta_intro) or, failing that, its
// gotit_btn, whichever shows; `ended` tells whether the intro went away.
nlohmann::json skipIntro(const DriverCommand& command);

}  // namespace testing_support
