/*
 * Asks a run of pictures one after another, and for each the same total as a sum of two, then
 * three, then four addends. The constructor builds the list and openPicture lays out the picture
 * at index total; showPhase then shows the boxes for the phase and pick aims the keypad at one of
 * them. Confirming on the keypad leads to comprueba, which moves fase, and after the last phase
 * total, before the cue plays. phaseDone runs once the cue is over and picks between another phase
 * and another picture.
 */
#include "games/pal_sum.h"

#include "engine/display/text_field.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "games/picture_item.h"
#include "kit/parameters.h"
#include "kit/utils.h"

namespace sumaventura {

namespace {

constexpr double kPictureX = 50, kPictureY = 150, kPictureScale = 0.6;
constexpr unsigned kDigits = 2;
// Four non-zero whole tens need a total of at least 40.
constexpr unsigned kLeastTotal = 40;

engine::TextFieldPtr fieldOf(const engine::ContainerPtr& box) {
  return box ? box->getChild<engine::TextField>("solucion") : nullptr;
}

}  // namespace

PalSum::PalSum(const GameArgs& args)
    : Game(kSymbol, args),
      contenedor(std::make_shared<engine::Container>()) {
  if (auto field = part<engine::TextField>("txt_title")) field->setText(args.title);
  cuadros_ = part<engine::Clip>("cuadros");
  // Without its boxes the screen still runs, with an empty clip asking nothing.
  if (!cuadros_) {
    cuadros_ = std::make_shared<engine::Clip>();
    addChild(cuadros_);
  }
  contenedor->name = "contenedor";
  contenedor->x = kPictureX;
  contenedor->y = kPictureY;
  contenedor->scaleX = contenedor->scaleY = kPictureScale;
  addChild(contenedor);

  buildList(args.parameters);
  if (dibujos_arr.empty()) {
    // Nothing to ask: the game ends on its first frame, once the runner
    // listens.
    addFrameScript(1, [this] { complete(); });
    return;
  }
  openPicture();
}

void PalSum::buildList(const std::string& parameters) {
  Parameters p(kType, parameters, 2);
  game_parameters = p.fields();
  is_alea = p.field(0);
  std::string list = p.field({1, "pictures"});
  if (!list.empty()) dibujos_arr = splitPictureItems(list);
  if (is_alea == "1") dibujos_arr = Utils::randomizeArray(dibujos_arr);
}

engine::ContainerPtr PalSum::cuadro(int k) const {
  return cuadros_->getChild<engine::Container>("cuadro_solucion" + std::to_string(k));
}

void PalSum::openPicture() {
  // total doubles as the index of the picture to open, so reaching the list's size means that the
  // last picture is finished.
  if (total >= dibujos_arr.size()) {
    complete();
    return;
  }
  fase = 1;
  solu = 0;
  contenedor->removeChildren();

  teclado = placeKeypad(fieldOf(cuadro(1)), kDigits, kKeypadBesideTray, [this] { comprueba(); },
                        [this] { return fase == 1; });

  const std::string& text = dibujos_arr[total];
  PictureItem item = parsePictureItem(text);
  layPictureItem(item, *contenedor);
  // For "5;dib_11" this gives 5 × 10 = 50, which can be split as 20 + 10 + 10 + 10 in the last
  // phase. "3;dib_11" gives 30 and sets off the warning below, but the picture is still asked.
  solu = static_cast<unsigned>(pictureWorth(item, false));
  if (solu < kLeastTotal || solu % 10 != 0)
    engine::logOnce(engine::LogLevel::Warning, kType,
                    engine::format("picture \"%s\" is worth %u, not four whole tens; its last phase has no answer",
                                   text.c_str(), solu));
  showPhase(1);
}

void PalSum::showPhase(int frame) {
  cuadros_->gotoAndStop(frame);
  // The taps of the previous frame are dropped before those of the new one are added, so the set
  // holds just the boxes now on show.
  boxTaps_.clear();
  for (int k = 1; k <= kMaxBoxes; ++k) {
    auto box = cuadro(k);
    if (!box) continue;
    boxTaps_ += box->on(engine::kClick, [this, k] { pick(k); });
    if (auto field = fieldOf(box)) field->setText("");
  }
  pick(1);
  // The first phase of the first picture is shown from the constructor and is not announced as a
  // change.
  if (total > 0 || frame > 1) questionChanged();
}

void PalSum::pick(int k) {
  // Unmarking the other boxes in the same pass keeps the highlight on the box that receives the
  // typing.
  for (int i = 1; i <= kMaxBoxes; ++i)
    if (auto box = cuadro(i)) Utils::marca_img(*box, i == k);
  if (teclado) teclado->target = fieldOf(cuadro(k));
}

void PalSum::comprueba() {
  // fase is 4 from the last right answer until openPicture sets it back to 1, and no sum is open
  // in that time.
  if (busy() || fase < 1 || fase > 3) return;
  std::string addends;
  // Phase 2 reads boxes 1 to 3 and might build "20,30,10" for a total of 60. A box without a field
  // still gets its comma, leaving an empty addend.
  for (unsigned k = 1; k <= fase + 1; ++k) {
    if (k > 1) addends += ",";
    if (auto field = fieldOf(cuadro(static_cast<int>(k)))) addends += field->text();
  }
  if (!Utils::check_sum_array(addends, solu, true)) {
    // From its resting place, so that quick wrong answers do not walk it.
    contenedor->x = kPictureX;
    judgeWrong(contenedor, WrongCue::Shake);
    return;
  }
  // This test must come before fase moves on, since it looks for the phase just answered.
  if (fase == 3) ++total;
  ++fase;
  judgeRight(contenedor, [this] { phaseDone(); }, Then::AfterCue, RightCue::Burst, Target::ShownAfterCue);
}

void PalSum::phaseDone() {
  // Here fase is already the next phase: 2 or 3 stays on the same picture, while 4 goes on to the
  // one total now points at.
  if (fase <= 3) showPhase(static_cast<int>(fase));
  else openPicture();
}

std::string PalSum::spokenInstruction() const { return spokenParts({"txt_title"}); }

// The rule, then how many numbers this phase takes.
std::string PalSum::spokenQuestion() const { return spokenParts({"txt_consigna", "cuadros.txt_fase"}); }

}  // namespace sumaventura
