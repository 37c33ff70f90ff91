#include "games/numdib.h"

#include "engine/input/input.h"
#include "kit/effect.h"
#include "kit/utils.h"

namespace sumaventura {

namespace {

constexpr double kPicturesX = 50, kPicturesY = 150, kRowWidth = 800;
const std::string kGridPart = "img_ejer_";

}  // namespace

Numdib::Numdib(const GameArgs& args) : Game(kSymbol, args) {
  addFrameScript(1, [this] { preparar(); });
}

void Numdib::preparar() {
  stop();
  total_dibujos = 10;
  fase = 1;
  btn_1_ = part("btn_1");
  cuadro_solucion_ = part("cuadro_solucion");
  solucion_ = part<engine::TextField>("cuadro_solucion.solucion");
  dibujos_arr.clear();
  for (unsigned i = 1; i <= total_dibujos; ++i) dibujos_arr.push_back("dib_" + std::to_string(i));
  total = 0;
  contenedor = std::make_shared<engine::Container>();
  contenedor->name = "contenedor";
  contenedor->x = kPicturesX;
  contenedor->y = kPicturesY;
  addChild(contenedor);
  if (btn_1_)
    conns_ += btn_1_->on(engine::kClick, [this] {
      if (btn_1_) comprueba(btn_1_);
    });
  inicia();
}

void Numdib::inicia() {
  auto names = dibujos_arr;
  arrayDesorden = Utils::randomizeArray(names);
  // Totals of 10 to 20: the keypad's default two digits. It takes the
  // keyboard only while the child types (mostrarFase).
  teclado = placeKeypad(solucion_, 2, kKeypadBesideTray, [this] { comprueba(teclado); }, [this] { return fase == 2; });
  siguiente();
}

void Numdib::siguiente() {
  if (total >= total_dibujos || total >= arrayDesorden.size()) {
    fin();
    return;
  }
  fase = 1;
  mostrarFase();
  if (solucion_) solucion_->setText("");
  Utils::limpia(*contenedor, kGridPart);
  const unsigned copies = Utils::alea(20, 10, 10, 20);
  Utils::coloca(arrayDesorden[total], static_cast<int>(copies), *contenedor, 0, 0, kRowWidth);
}

// The parts that belong to each phase; the keyboard goes to the keypad only
// while it is shown.
void Numdib::mostrarFase() {
  const bool typing = fase == 2;
  teclado->visible = typing;
  if (btn_1_) btn_1_->visible = !typing;
  if (cuadro_solucion_) cuadro_solucion_->visible = typing;
  if (auto marking = getChildByName("txt_fase_1")) marking->visible = !typing;
  if (auto counting = getChildByName("txt_fase_2")) counting->visible = typing;
  if (typing) {
    engine::input().setFocus(teclado);
    keepFocusOn(teclado);
  } else {
    keepFocusOn(nullptr);
    if (engine::input().focus() == teclado) engine::input().setFocus(nullptr);
  }
}

unsigned Numdib::getNumMarked(const engine::Container& container) {
  unsigned marked = 0;
  for (const auto& child : container.children())
    if (Utils::isMarked(*child)) ++marked;
  return marked;
}

bool Numdib::check_marked(unsigned n) const { return getNumMarked(*contenedor) == n; }

void Numdib::comprueba(const engine::NodePtr& origen) {
  if (busy() || total >= total_dibujos || !contenedor) return;
  if (fase == 1) {
    if (check_marked(10)) {
      // Ten marked is a step, not a judged answer: the count comes next.
      Effect::create(origen)->explode();
      origen->visible = true;
      fase = 2;
      mostrarFase();
    } else {
      judgeWrong(origen, WrongCue::Shake);
    }
    return;
  }
  const std::string typed = solucion_ ? solucion_->text() : "";
  if (typed == std::to_string(contenedor->numChildren())) {
    ++total;
    judgeRight(cuadro_solucion_, [this] { siguiente(); }, Then::AtOnce);
  } else {
    judgeWrong(cuadro_solucion_, WrongCue::Shake);
  }
}

void Numdib::fin() {
  if (btn_1_) btn_1_->visible = false;
  complete();
}

}  // namespace sumaventura
