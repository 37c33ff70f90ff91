/*
 * Runs the shared part of a mark-then-count question: a tray of picture copies, a button step,
 * then a typed number. The first frame's script builds the tray, the shuffled picture order and
 * the keypad, then calls the derived siguiente(). Button and keypad both end in the derived
 * comprueba(), which tells the two steps apart by `fase`. A derived class sets `fase` before
 * calling mostrarFase(), which reads it to choose what is visible and where the keyboard goes.
 */
#include "games/marca_dibujos.h"

#include "engine/input/input.h"
#include "kit/utils.h"

namespace sumaventura {

namespace {

const std::string kGridPart = "img_ejer_";

}  // namespace

MarcaDibujos::MarcaDibujos(std::string_view symbol, const GameArgs& args, double trayX, double trayY)
    : Game(symbol, args), trayX_(trayX), trayY_(trayY) {
  // dibujos() and siguiente() are pure virtual here, and a call from this constructor could not
  // reach the derived overrides, so the set-up waits for the frame.
  addFrameScript(1, [this] { preparar(); });
}

void MarcaDibujos::preparar() {
  stop();
  fase = 1;
  total = 0;
  btn_1_ = part("btn_1");
  cuadro_solucion_ = part("cuadro_solucion");
  solucion_ = part<engine::TextField>("cuadro_solucion.solucion");
  dibujos_arr = dibujos();
  total_dibujos = static_cast<unsigned>(dibujos_arr.size());
  contenedor = std::make_shared<engine::Container>();
  contenedor->name = "contenedor";
  contenedor->x = trayX_;
  contenedor->y = trayY_;
  addChild(contenedor);
  if (btn_1_)
    conns_ += btn_1_->on(engine::kClick, [this] {
      if (btn_1_) comprueba(btn_1_);
    });
  auto names = dibujos_arr;
  arrayDesorden = Utils::randomizeArray(names);
  // Two digits: the keypad's default. It takes the keyboard only while the
  // child types.
  teclado = placeKeypad(solucion_, 2, kKeypadBesideTray, [this] { comprueba(teclado); }, [this] { return fase == 2; });
  // Last, because the first question already uses the tray, the shuffled list and the keypad.
  siguiente();
}

void MarcaDibujos::mostrarFase() {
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
    // Focus is dropped only when the keypad holds it; focus held elsewhere is left alone.
    if (engine::input().focus() == teclado) engine::input().setFocus(nullptr);
  }
}

void MarcaDibujos::coloca(const std::string& symbol, int n, double rowWidth) {
  Utils::limpia(*contenedor, kGridPart);
  Utils::coloca(symbol, n, *contenedor, 0, 0, rowWidth);
}

unsigned MarcaDibujos::getNumMarked(const engine::Container& container) {
  unsigned marked = 0;
  for (const auto& child : container.children())
    if (Utils::isMarked(*child)) ++marked;
  return marked;
}

void MarcaDibujos::fin() {
  if (btn_1_) btn_1_->visible = false;
  complete();
}

std::string MarcaDibujos::spokenInstruction() const { return spokenParts({"txt_title"}); }

std::string MarcaDibujos::spokenQuestion() const {
  return spokenParts({fase == 1 ? "txt_fase_1" : "txt_fase_2", "txt_mitad"});
}

}  // namespace sumaventura
