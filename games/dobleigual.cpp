/*
 * Asks for a whole ten as two different sums, typed into four boxes that share one keypad. The
 * constructor filters and shuffles the listed numbers, and siguiente shows the one at index total
 * and binds the keypad to box 1. A tap on another box moves the keypad there, and comprueba judges
 * the four boxes together.
 */
#include "games/dobleigual.h"

#include "engine/input/input.h"
#include "kit/parameter_text.h"
#include "kit/parameters.h"
#include "kit/utils.h"
#include "kit/speakable.h"

namespace sumaventura {

namespace {

constexpr unsigned kDigits = 2;
constexpr unsigned kLeast = 40, kMost = 160;
const char* const kDefaultList = "40;50;60;70;80;90";

// A whole ten with two different sums of two tens from 10 to 90.
bool twoWays(const std::string& text) {
  // The round trip through std::to_string refuses entries such as "040" or "40x". The limits
  // follow from the sums: 30 has only 10 + 20 and 170 only 80 + 90, while 160 has 70 + 90 and 80 +
  // 80.
  auto n = leadingNumber(text);
  return n && std::to_string(*n) == text && *n % 10 == 0 && *n >= kLeast && *n <= kMost;
}

}  // namespace

Dobleigual::Dobleigual(const GameArgs& args) : Game(kSymbol, args) {
  teclado = placeKeypad(solucion(1), kDigits, kKeypadBesideExercise, [this] { comprueba(); });
  readParameters(args.parameters);
  num_array = Utils::randomizeArray(num_array);
  // Each kept entry is one question, so a number listed twice is asked twice.
  numpreg = static_cast<unsigned>(num_array.size());
  if (auto title = part<engine::TextField>("txt_title")) title->setText(args.title);
  for (int k = 1; k <= 4; ++k)
    if (auto box = cuadro(k)) taps_ += box->on(engine::kClick, [this, k] { clickOKListener(k); });
  limpia();
  desmarca();
  siguiente();
}

void Dobleigual::readParameters(const std::string& parameters) {
  Parameters p(kType, parameters, 2);
  tipo = p.text({0, "tipo"}, "a", {"a"});
  const Field list{1, "num_array"};
  std::string dropped;
  for (const std::string& entry : splitFields(p.field(list, kDefaultList), ';')) {
    // A stray ";" names no number to leave out.
    if (entry.empty()) continue;
    if (twoWays(entry)) num_array.push_back(entry);
    else dropped += (dropped.empty() ? "\"" : ", \"") + entry + "\"";
  }
  if (!dropped.empty()) p.warn(list, dropped + " cannot be written as two different sums of tens", "the others");
  // Reached when the list held only separators or dropped entries; without the default there would
  // be no question to ask.
  if (num_array.empty()) {
    p.warn(list, "names no number to ask", kDefaultList);
    num_array = splitFields(kDefaultList, ';');
  }
}

engine::ContainerPtr Dobleigual::cuadro(int k) const {
  return k == 0 ? part<engine::Container>("cuadro_solucion") : sums_.box(k);
}

engine::TextFieldPtr Dobleigual::solucion(int k) const {
  return k == 0 ? part<engine::TextField>("cuadro_solucion.solucion") : sums_.field(k);
}

void Dobleigual::limpia() {
  if (auto number = solucion(0)) number->setText("");
  sums_.clear();
}

void Dobleigual::desmarca() { sums_.unmark(); }

void Dobleigual::bindTo(int k) {
  bound = k;
  sums_.bind(*teclado, k);
}

void Dobleigual::siguiente() {
  if (total >= numpreg) {
    fin();
    return;
  }
  numero = static_cast<unsigned>(leadingNumber(num_array[total]).value_or(0));
  // limpia empties box 0 too, so the number has to be written after it.
  limpia();
  if (auto f = solucion(0)) f->setText(std::to_string(numero));
  bindTo(1);
  if (total > 0) questionChanged();
}

void Dobleigual::clickOKListener(int k) {
  // While the game is busy a tap is ignored, so the keypad stays on its box.
  if (!busy()) bindTo(k);
}

void Dobleigual::comprueba() {
  if (busy()) return;
  std::string text[5];
  for (int k = 1; k <= 4; ++k)
    if (auto f = solucion(k)) text[k] = f->text();
  // Testing the first addend is enough, because both pairs must also reach the same number: for
  // 40, 10 + 30 and then 30 + 10 fails as text[1] equals text[4].
  bool right = text[1] != text[3] && text[1] != text[4];
  for (int k = 1; k <= 4; ++k) right = right && text[k] != "0";
  right = right && Utils::check_sum_array(text[1] + "," + text[2], numero, true) &&
          Utils::check_sum_array(text[3] + "," + text[4], numero, true);
  if (!right) {
    // The verdict is shown on the number's box, since it covers both sums and not a single box.
    // The typed text is left as it is.
    judgeWrong(cuadro(0), WrongCue::Shake);
    return;
  }
  ++total;
  judgeRight(cuadro(0), [this] { siguiente(); });
}

void Dobleigual::fin() {
  teclado->kill();
  complete();
}

std::string Dobleigual::spokenInstruction() const { return spokenParts({"txt_title", "txt_consigna"}); }

std::string Dobleigual::spokenQuestion() const { return speakable(std::to_string(numero) + " = _ + _ = _ + _"); }

}  // namespace sumaventura
