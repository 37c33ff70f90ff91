// The games that mark copies, then type a number. One answer is one
// question: marks the copies (tapping unmarked ones, or unmarking extras),
// taps btn_1, then types the number and confirms. Wrong: in marking, marks
// one too few and taps btn_1; in typing, types one more.
//   Numdib: ten marked, then the number of copies.
//   Marcamitad: half marked, then the half.

#include <string>

#include "games/marcamitad.h"
#include "games/numdib.h"
#include "kit/utils.h"
#include "tests/support/autoplayer.h"

namespace testing_support {

namespace {

// Taps copies until exactly `wanted` carry the mark.
void markCopies(sumaventura::MarcaDibujos& game, unsigned wanted, const DriverCommand& command) {
  for (const auto& copy : game.contenedor->children()) {
    const unsigned marked = sumaventura::MarcaDibujos::getNumMarked(*game.contenedor);
    if (marked == wanted) return;
    if ((marked < wanted) != sumaventura::Utils::isMarked(*copy)) command("tap game.contenedor." + copy->name);
  }
}

// The game sets itself up when its first frame shows: a child sees nothing
// to answer before it.
void waitForSetUp(const sumaventura::MarcaDibujos& game, const DriverCommand& command) {
  if (!game.contenedor) command("step 1");
}

// `marks` copies marked, then `number` typed.
nlohmann::json markThenType(sumaventura::MarcaDibujos& game, unsigned marks, unsigned number, bool right,
                            const DriverCommand& command) {
  if (!game.contenedor || game.completed())
    return {{"ok", false}, {"error", std::string(game.type()) + " has no question to answer"}};
  if (game.fase == 1) {
    markCopies(game, right ? marks : marks - 1, command);
    auto tapped = command("tap game.btn_1");
    if (!right) return tapped;
  }
  return typeOnKeypad(*game.teclado, std::to_string(right ? number : number + 1), command);
}

template <class G>
void registerMarcamitad() {
  registerStrategyFor<G>([](G& game, bool right, const DriverCommand& command) {
    waitForSetUp(game, command);
    return markThenType(game, game.numero / 2, game.numero / 2, right, command);
  });
}

}  // namespace

void registerNumdibStrategy() {
  registerStrategyFor<sumaventura::Numdib>(
      [](sumaventura::Numdib& game, bool right, const DriverCommand& command) {
        waitForSetUp(game, command);
        return markThenType(game, 10, static_cast<unsigned>(game.contenedor ? game.contenedor->numChildren() : 0),
                            right, command);
      });
}

void registerMarcamitadStrategies() {
  registerMarcamitad<sumaventura::Marcamitad_a>();
  registerMarcamitad<sumaventura::Marcamitad_b>();
}

}  // namespace testing_support
