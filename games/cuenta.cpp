/*
 * Asks additions and subtractions with one of the three numbers left blank. The constructor reads
 * the parameters, shuffles the question numbers and places the keypad; siguiente then writes a
 * question and blanks one field, and the keypad's callback, comprueba, moves on to siguiente after
 * a right answer. Both share total, which counts right answers and indexes arr, so a wrong answer
 * leaves the same question standing.
 */
#include "games/cuenta.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "engine/time/random.h"
#include "kit/parameters.h"
#include "kit/utils.h"

namespace sumaventura {

namespace {

constexpr unsigned kMaxDigits = 2;
constexpr int kLargestN = 99;

// The three numbers of a question on N, field by field, for each frame.
std::array<unsigned, 3> fieldsFor(const std::string& tipo, unsigned n, unsigned a) {
  // With n = 9 and a = 4, "resta1y2" gives 9, 4, 5, "resta2y1" gives 4, 9, 5 and the sum gives 4,
  // 5, 9.
  if (tipo == "resta1y2") return {n, a, n - a};
  if (tipo == "resta2y1") return {a, n, n - a};
  return {a, n - a, n};
}

}  // namespace

Cuenta::Cuenta(const GameArgs& args) : Game(kSymbol, args), titulo(args.title) {
  readParameters(args.parameters);
  for (unsigned n = minimo; n <= maximo; ++n) arr.push_back(n);
  arr = Utils::randomizeArray(arr);
  gotoAndStop(tipo);
  for (int k = 0; k < 3; ++k)
    if (auto b = box(k)) Utils::marca_img(*b, true);
  // The keypad has to exist before siguiente runs, which points its target at the blanked field.
  teclado = placeKeypad(field(0), kMaxDigits, kKeypadBesideExercise, [this] { comprueba(); });
  siguiente();
}

void Cuenta::readParameters(const std::string& parameters) {
  Parameters p(kType, parameters, 4);
  game_parameters = p.fields();
  is_alea = p.field(0);
  tipo = p.text({2, "tipo"}, "suma1y2", {"suma1y2", "resta1y2", "resta2y1"});
  // A question on N needs a number a between 1 and N - 1, and N fits the
  // keypad.
  Interval range = p.interval({3, "min-max"}, {3, 30}, 2, kLargestN);
  minimo = static_cast<unsigned>(range.lo);
  maximo = static_cast<unsigned>(range.hi);
  // Each question has its own N.
  numpreg = static_cast<unsigned>(p.count({1, "numpreg"}, range.size(), range.size()));
}

engine::TextFieldPtr Cuenta::field(int k) { return part<engine::TextField>("txt_sum_" + std::to_string(k)); }

engine::NodePtr Cuenta::box(int k) { return part("recuadro_" + std::to_string(k)); }

void Cuenta::siguiente() {
  gotoAndStop(tipo);
  if (auto title = getChild<engine::TextField>("txt_title")) title->setText(titulo);
  for (int k = 0; k < 3; ++k)
    if (auto b = box(k)) b->visible = false;
  // Tested before arr is read: once numpreg questions are answered, total may equal the size of
  // arr.
  if (total >= numpreg) {
    fin();
    return;
  }
  const unsigned n = arr[total];
  // The range starts at 2 or more, so 1 to n - 1 holds a number and neither part is 0.
  const auto a = static_cast<unsigned>(Utils::rndMinMax(1, n - 1));
  const auto numbers = fieldsFor(tipo, n, a);
  for (int k = 0; k < 3; ++k)
    if (auto f = field(k)) f->setText(std::to_string(numbers[static_cast<size_t>(k)]));
  missing_ = is_alea == "1" ? static_cast<int>(engine::roundHalfUp(engine::random().next() * 2)) : 2;
  aux = field(missing_);
  if (!aux) return;
  // The answer must be read before the field is emptied. It is kept as text and compared as text,
  // so "05" does not match "5".
  solu = aux->text();
  aux->setText("");
  if (auto b = box(missing_)) b->visible = true;
  teclado->target = aux;
  if (total > 0) questionChanged();
}

void Cuenta::comprueba() {
  if (busy() || !aux) return;
  auto b = box(missing_);
  if (aux->text() == solu) {
    ++total;
    judgeRight(b, [this] { siguiente(); });
  } else {
    judgeWrong(b);
  }
}

void Cuenta::fin() { complete(); }

std::string Cuenta::spokenInstruction() const { return spokenParts({"txt_title", "txt_consigna"}); }

// The numbers left to right: each frame places the three fields its own way.
std::string Cuenta::spokenQuestion() const {
  int order[3] = {0, 1, 2};
  auto left = [this](int k) {
    auto f = getChild<engine::TextField>("txt_sum_" + std::to_string(k));
    return f ? f->getBounds(this).x : k;
  };
  std::sort(std::begin(order), std::end(order), [&](int a, int b) { return left(a) < left(b); });
  auto number = [this](int k) { return k == missing_ ? kAsked : "txt_sum_" + std::to_string(k); };
  return spokenParts({number(order[0]), "signo_0", number(order[1]), "signo_1", number(order[2])}, Spoken::Phrase);
}

}  // namespace sumaventura
