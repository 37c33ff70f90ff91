/*
 * Asks for the tens and units of a number, or for the number they make, through one keypad that
 * writes into one box at a time. siguiente() draws the number, fills the given boxes and binds the
 * keypad to a missing one. The keypad calls comprueba(), which reads the boxes back, and a right
 * answer leads to siguiente() again until numpreg is reached.
 */
#include "games/sumadyu.h"

#include "engine/input/input.h"
#include "engine/time/random.h"
#include "kit/parameter_text.h"
#include "kit/parameters.h"
#include "kit/utils.h"
#include "kit/speakable.h"

namespace sumaventura {

namespace {

constexpr unsigned kDigits = 2;
// The largest number two digits can type.
constexpr unsigned kLargest = 99;
constexpr int kMostQuestions = 100;

}  // namespace

Sumadyu::Sumadyu(const GameArgs& args) : Game(kSymbol, args) {
  readParameters(args.parameters);
  if (auto title = part<engine::TextField>("txt_title")) title->setText(args.title);
  if (tipo == "c") {
    gotoAndStop(2);
    // Kind "c" leaves two boxes empty, so a tap chooses which one the keypad fills.
    for (int k : {1, 2})
      if (auto box = cuadro(k)) taps_ += box->on(engine::kClick, [this, k] { clickOKListener(k); });
  } else {
    gotoAndStop(1);
  }
  limpia();
  desmarca();
  // Must exist before siguiente(), since bindTo() dereferences it.
  teclado = placeKeypad(solucion(3), kDigits, kKeypadBesideExercise, [this] { comprueba(); });
  siguiente();
}

void Sumadyu::readParameters(const std::string& parameters) {
  Parameters p(kType, parameters, 4);
  tipo = p.text({0, "tipo"}, "a", {"a", "b", "c"});
  numpreg = static_cast<unsigned>(p.count({1, "numpreg"}, 1, kMostQuestions));
  minimo = static_cast<unsigned>(p.number({2, "minimo"}, 1, 0, kLargest));
  // Past 99 the keypad cannot type the number: the count stops there.
  const int room = static_cast<int>(kLargest + 1 - minimo);
  // A count of numbers from minimo up, not the largest number: with minimo 20 there is room for
  // 80, 20 to 99.
  maximo = static_cast<unsigned>(p.count({3, "maximo"}, room, room));
}

void Sumadyu::limpia() { boxes_.clear(); }

void Sumadyu::desmarca() { boxes_.unmark(); }

void Sumadyu::bindTo(int k) {
  // Remembered so that the verdict is shown on the box being written and the right part is asked
  // aloud.
  bound = k;
  boxes_.bind(*teclado, k);
}

void Sumadyu::siguiente() {
  if (total >= numpreg) {
    fin();
    return;
  }
  numero = static_cast<unsigned>(engine::random().next() * maximo) + minimo;
  // Numbers below ten keep a tens digit: 7 gives "0" and "7".
  const std::string tens = std::to_string(numero / 10), units = std::to_string(numero % 10);
  limpia();
  auto show = [this](int k, const std::string& text) {
    if (auto f = solucion(k)) f->setText(text);
  };
  if (tipo == "a") {
    show(1, tens);
    show(2, units);
    bindTo(3);
  } else if (tipo == "b") {
    show(3, std::to_string(numero));
    if (Utils::rndMinMax(1, 2) == 1) {
      show(1, tens);
      bindTo(2);
    } else {
      show(2, units);
      bindTo(1);
    }
  } else {
    show(3, std::to_string(numero));
    bindTo(1);
  }
  // total is still 0 when the constructor asks the first question, which needs no change notice.
  if (total > 0) questionChanged();
}

void Sumadyu::clickOKListener(int k) {
  if (!busy()) bindTo(k);
}

void Sumadyu::comprueba() {
  if (busy()) return;
  std::optional<long long> box[3];
  for (int k = 1; k <= 3; ++k)
    if (auto f = solucion(k)) box[k - 1] = leadingNumber(f->text());
  // The boxes are checked against each other: 4 and 7 need 47. An empty box makes the answer
  // wrong.
  const bool right = box[0] && box[1] && box[2] && *box[0] * 10 + *box[1] == *box[2];
  if (!right) {
    judgeWrong(cuadro(bound));
    return;
  }
  // Only right answers count, and the count must rise before siguiente() compares it with numpreg.
  ++total;
  judgeRight(cuadro(bound), [this] { siguiente(); });
}

void Sumadyu::fin() {
  teclado->kill();
  complete();
}

std::string Sumadyu::spokenInstruction() const { return spokenParts({"txt_title", "txt_consigna"}); }

// Box 1 tens, box 2 units, box 3 the number: each given one read, the
// box the keypad writes into asked (both tens and units, in kind "c").
std::string Sumadyu::spokenQuestion() const {
  const bool askTens = tipo == "c" || (tipo == "b" && bound == 1), askUnits = tipo == "c" || (tipo == "b" && bound == 2);
  const auto tens = static_cast<long>(numero / 10), units = static_cast<long>(numero % 10);
  std::string said = askTens ? "¿cuántas decenas?" : spokenCount(tens, "decena", "decenas", Gender::Feminine);
  said += " y ";
  said += askUnits ? "¿cuántas unidades?" : spokenCount(units, "unidad", "unidades", Gender::Feminine);
  return said + " es igual a " + (tipo == "a" ? "¿cuánto?" : spokenNumber(numero));
}

}  // namespace sumaventura
