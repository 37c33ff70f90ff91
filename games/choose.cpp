/*
 * Runs a yes-or-no quiz over shuffled pictures. Frame 1's script sets up the buttons and starts
 * the round; a right tap raises total and moves on through siguiente, while a wrong one leaves the
 * picture in place. When total reaches the end, fin hides the buttons and completes the game.
 */
#include "games/choose.h"

#include "engine/input/input.h"
#include "kit/parameter_text.h"
#include "kit/utils.h"

namespace sumaventura {

namespace {

constexpr unsigned kPictures = 8;

}  // namespace

Choose::Choose(const GameArgs& args) : Game(kSymbol, args) {
  addFrameScript(1, [this] { preparar(); });
}

void Choose::preparar() {
  stop();
  dibujos_arr = {"0,1", "0,2", "0,3", "0,4", "1,5", "1,6", "1,7", "0,8"};
  total = 0;
  dibujos = part<engine::Clip>("dibujos");
  btn_1_ = part("btn_1");
  btn_0_ = part("btn_0");
  for (const auto& boton : {btn_1_, btn_0_})
    if (boton) taps_ += boton->on(engine::kClick, [this, b = std::weak_ptr<engine::Node>(boton)] {
      if (auto tapped = b.lock()) comprueba(tapped);
    });
  inicia();
}

void Choose::inicia() {
  auto entries = dibujos_arr;
  arrayDesorden = Utils::randomizeArray(entries);
  siguiente();
}

void Choose::siguiente() {
  if (total >= kPictures || total >= arrayDesorden.size()) {
    fin();
    return;
  }
  const std::string& entry = arrayDesorden[total];
  auto comma = entry.find(',');
  // "1,5" shows frame 5 of the picture clip; the part before the comma is the answer.
  if (dibujos && comma != std::string::npos) dibujos->gotoAndStop(static_cast<int>(wholeField(entry.substr(comma + 1))));
  if (total > 0) questionChanged();
}

char Choose::respuesta() const { return total < arrayDesorden.size() ? arrayDesorden[total].front() : '\0'; }

void Choose::comprueba(const engine::NodePtr& boton) {
  // Past the last picture respuesta gives '\0', which a name too short to hold a digit would
  // match.
  if (total >= arrayDesorden.size()) return;
  const std::string prefix = "btn_";
  const std::string& name = boton->name;
  // For "btn_1" the prefix is 4 long, so name[4] gives '1'.
  const char digit = name.size() > prefix.size() ? name[prefix.size()] : '\0';
  if (digit == respuesta()) {
    ++total;
    judgeRight(boton, [this] { siguiente(); }, Then::AtOnce);
  } else {
    judgeWrong(boton, WrongCue::Shake);
  }
}

void Choose::fin() {
  if (dibujos) dibujos->gotoAndStop("fin");
  for (const auto& boton : {btn_1_, btn_0_})
    if (boton) boton->visible = false;
  complete();
}

// The title is the question every picture asks: said once, as the question.
std::string Choose::spokenInstruction() const { return ""; }

std::string Choose::spokenQuestion() const { return spokenParts({"txt_title"}); }

}  // namespace sumaventura
