#include "games/cuenta.h"

#include <array>
#include <cstdio>

#include "engine/library/library.h"
#include "engine/time/random.h"
#include "kit/effect.h"
#include "kit/parameter_text.h"
#include "kit/utils.h"

namespace sumaventura {

namespace {

// Where the keypad stands: right of the exercise, clear of the number line.
constexpr double kKeypadX = 840, kKeypadY = 80;
constexpr unsigned kMaxDigits = 2;

bool knownTipo(const std::string& tipo) { return tipo == "suma1y2" || tipo == "resta1y2" || tipo == "resta2y1"; }

// The three numbers of a question on N, field by field, for each frame.
std::array<unsigned, 3> fieldsFor(const std::string& tipo, unsigned n, unsigned a) {
  if (tipo == "resta1y2") return {n, a, n - a};
  if (tipo == "resta2y1") return {a, n, n - a};
  return {a, n - a, n};
}

}  // namespace

Cuenta::Cuenta(const std::string& parameters, const std::string& title, std::weak_ptr<engine::Container> ctx)
    : Game(engine::library().timeline(kSymbol), std::move(ctx)), titulo(title) {
  readParameters(parameters);
  for (unsigned n = minimo; n <= maximo; ++n) arr.push_back(n);
  arr = Utils::randomizeArray(arr);
  if (numpreg > arr.size()) {
    std::fprintf(stderr, "cuenta: %u questions asked but the range %u-%u holds %zu numbers; asking %zu\n", numpreg,
                 minimo, maximo, arr.size(), arr.size());
    numpreg = static_cast<unsigned>(arr.size());
  }
  gotoAndStop(tipo);
  for (int k = 0; k < 3; ++k)
    if (auto b = box(k)) Utils::marca_img(*b, true);
  teclado = TecladoNum::place(*this, field(0), kMaxDigits, kKeypadX, kKeypadY);
  submit_ = teclado->on(kSubmit, [this] { comprueba(); });
  keepFocusOn(teclado);
  siguiente();
}

void Cuenta::registerGame() {
  sumaventura::registerGame(kType, [](const GameArgs& args) {
    return std::make_shared<Cuenta>(args.parameters, args.title, args.context);
  });
}

void Cuenta::readParameters(const std::string& parameters) {
  game_parameters = splitFields(parameters, '|');
  if (game_parameters.size() < 4)
    std::fprintf(stderr, "cuenta: parameters \"%s\" should have 4 fields; the rest take defaults\n",
                 parameters.c_str());
  game_parameters.resize(4);
  is_alea = game_parameters[0];
  numpreg = wholeField(game_parameters[1]);
  tipo = game_parameters[2];
  if (!knownTipo(tipo)) {
    std::fprintf(stderr, "cuenta: unknown operation \"%s\"; using suma1y2\n", tipo.c_str());
    tipo = "suma1y2";
  }
  auto range = splitFields(game_parameters[3], '-');
  range.resize(2);
  minimo = wholeField(range[0]);
  maximo = wholeField(range[1]);
  // A question on N needs a number a between 1 and N − 1.
  if (minimo < 2 || maximo < minimo) {
    std::fprintf(stderr, "cuenta: range \"%s\" needs 2 <= min <= max; using 3-30\n", game_parameters[3].c_str());
    minimo = 3;
    maximo = 30;
  }
}

engine::TextFieldPtr Cuenta::field(int k) { return getChild<engine::TextField>("txt_sum_" + std::to_string(k)); }

engine::NodePtr Cuenta::box(int k) { return getChildByName("recuadro_" + std::to_string(k)); }

void Cuenta::siguiente() {
  gotoAndStop(tipo);
  if (auto title = getChild<engine::TextField>("txt_title")) title->setText(titulo);
  for (int k = 0; k < 3; ++k)
    if (auto b = box(k)) b->visible = false;
  if (total >= numpreg) {
    fin();
    return;
  }
  const unsigned n = arr[total];
  const auto a = static_cast<unsigned>(Utils::rndMinMax(1, n - 1));
  const auto numbers = fieldsFor(tipo, n, a);
  for (int k = 0; k < 3; ++k)
    if (auto f = field(k)) f->setText(std::to_string(numbers[static_cast<size_t>(k)]));
  missing_ = is_alea == "1" ? static_cast<int>(engine::roundHalfUp(engine::random().next() * 2)) : 2;
  aux = field(missing_);
  if (!aux) {
    std::fprintf(stderr, "cuenta: the screen has no txt_sum_%d\n", missing_);
    return;
  }
  solu = aux->text();
  aux->setText("");
  if (auto b = box(missing_)) b->visible = true;
  teclado->target = aux;
}

void Cuenta::comprueba() {
  if (celebrating_ || !aux) return;
  auto b = box(missing_);
  if (aux->text() == solu) {
    ++total;
    celebrating_ = true;
    if (b) {
      auto effect = Effect::create(b);
      burst_ = effect->on(kComplete, [this] {
        celebrating_ = false;
        siguiente();
      });
      effect->explode();
      b->visible = true;  // the burst plays over the box, which stays
    }
    acierto();
    if (!b) {
      celebrating_ = false;
      siguiente();
    }
  } else {
    if (b) Effect::create(b)->breakGlass();
    error();
  }
}

void Cuenta::fin() { complete(); }

}  // namespace sumaventura
