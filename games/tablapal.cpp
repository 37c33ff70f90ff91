/*
 * Runs a series of questions in which a typed number is compared with the one a picture, a
 * notation or a sentence stands for. The constructor reads the parameters, builds the question
 * list and opens the first question. For each question, nextQuestion clears the last picture,
 * places a keypad and lets one of the show methods draw into contenedor and set solu. comprueba
 * compares the box with solu and on a match raises total, which is both the score and the index of
 * the next question. Once total reaches numQuestions the game completes.
 */
#include "games/tablapal.h"

#include "engine/log/log.h"
#include "games/picture_item.h"
#include "kit/parameter_text.h"
#include "kit/parameters.h"
#include "kit/utils.h"
#include "kit/speakable.h"

namespace sumaventura {

namespace {

constexpr double kPictureX = 50, kPictureY = 150, kPictureScale = 0.6;
constexpr unsigned kDigits = 3;
// The largest number three digits can type.
constexpr unsigned kLargest = 999;
constexpr double kDecenasX = 200, kDecenasY = 250;
constexpr double kCountingBoxX = 40, kCountingBoxY = 510;
constexpr double kCountingX = 20, kCountingY = 160, kCountingRow = 2000;
// The counting picture keeps clear of the keypad.
constexpr double kCountingRight = 790;

// Even first counts to the front in the order met, odd ones to the back,
// so the odd ones end in reverse order of meeting.
std::vector<std::string> evenFirst(const std::vector<std::string>& items) {
  std::vector<std::string> out(items.size());
  // The two indexes close in from both ends and each item takes one slot, so they meet exactly
  // when the items run out. First counts of 3, 4, 5 and 6 come out as 4, 6, 5, 3. Only an item's
  // first group is looked at, and an item that parses to nothing counts as 0, hence even.
  size_t front = 0, back = items.size();
  for (const std::string& item : items) {
    PictureItem parsed = parsePictureItem(item);
    unsigned first = parsed.empty() ? 0 : parsed.front().count;
    if (first % 2 == 0) out[front++] = item;
    else out[--back] = item;
  }
  return out;
}

}  // namespace

Tablapal::Tablapal(const GameArgs& args) : Game(kSymbol, args), contenedor(std::make_shared<engine::Container>()) {
  // The parameters come first because triangulo(), used for the tray below, and buildList both
  // depend on them.
  readParameters(args.parameters);
  if (auto field = part<engine::TextField>("txt_title")) field->setText(args.title);
  txt_cuenta_ = part<engine::TextField>("txt_cuenta");
  txt_llegas_ = part<engine::TextField>("txt_llegas");
  cuadro_solucion_ = part<engine::Container>("cuadro_solucion");
  solucion_ = part<engine::TextField>("cuadro_solucion.solucion");
  // The one box the keypad writes into carries the mark throughout.
  if (cuadro_solucion_) Utils::marca_img(*cuadro_solucion_, true);

  // The paper tray is for pictures; the counting-on sentences stand on the sky.
  if (auto tray = getChildByName("bandeja")) tray->visible = !triangulo();
  contenedor->name = "contenedor";
  contenedor->x = kPictureX;
  contenedor->y = kPictureY;
  addChild(contenedor);

  buildList();
  fase = 1;
  total = 0;
  if (numQuestions() == 0) {
    // Nothing to ask: the game ends on its first frame, once the runner
    // listens.
    addFrameScript(1, [this] { complete(); });
    return;
  }
  nextQuestion();
}

// "decenas" makes up each question as it opens and leaves dibujos_arr empty, so its count is
// numpreg. In the other modes the count is the list's size, which holds only once buildList has
// run.
unsigned Tablapal::numQuestions() const {
  return tipo == "decenas" ? numpreg : static_cast<unsigned>(dibujos_arr.size());
}

// tipo is read before field 1, because it decides whether that field is a number or a list. mitad_
// is set only for a given list, so pictures made from a range are never halved.
void Tablapal::readParameters(const std::string& parameters) {
  Parameters p(kType, parameters, 3);
  game_parameters = p.fields();
  is_alea = p.field(0);
  tipo = p.field({2, "tipo"}, "palillos");
  subtipo = p.field(5);
  sumaoresta = p.field(6);
  if (tipo == "decenas" || tipo == "palRandom") {
    // No more questions than three digits can tell apart.
    numpreg = static_cast<unsigned>(p.count({1, "numpreg"}, 10, kLargest));
  } else {
    std::string list = p.field({1, "pictures"});
    if (!list.empty()) dibujos_arr = splitPictureItems(list);
    mitad_ = p.flag(3, "mitad");
  }
  if (tipo == "palRandom") {
    // Each number is a picture of at least one stick, and one the keypad can type.
    Interval range = p.interval({3, "min-max"}, {10, 99}, 1, kLargest);
    minimo = static_cast<unsigned>(range.lo);
    maximo = static_cast<unsigned>(range.hi);
  }
}

void Tablapal::buildList() {
  if (tipo == "decenas") return;
  if (tipo != "palRandom") {
    if (mitad_) {
      // evenFirst keeps the order in which it meets the items, so shuffling beforehand varies the
      // order inside the even and the odd group.
      dibujos_arr = Utils::randomizeArray(dibujos_arr);
      dibujos_arr = evenFirst(dibujos_arr);
    }
  } else if (triangulo()) {
    // The targets are the upper half of the range when counting up and the lower half when
    // counting down; minimo plays no part. With maximo 99 that is 49 to 99 going up and 2 to 49
    // going down. With maximo 3 going down, the loop would run from 2 to 1, so the list stays
    // empty.
    unsigned from = contandoHaciaArriba() ? maximo / 2 : 2;
    unsigned to = contandoHaciaArriba() ? maximo : maximo / 2;
    for (unsigned t = from; t <= to; ++t) dibujos_arr.push_back(std::to_string(t));
  } else {
    for (unsigned n = minimo; n <= maximo; ++n) {
      // Splits n into hundreds, tens and units, and a digit of 0 adds no group. With the default
      // pictures 247 becomes "2;pal_centena@4;dib_11@7;dib_7", and 105 becomes
      // "1;pal_centena@5;dib_7". As n is at least 1, no item is empty.
      unsigned h = n / 100, t = (n - 100 * h) / 10, u = (n - 100 * h) % 10;
      std::vector<std::string> groups;
      if (h > 0) groups.push_back(std::to_string(h) + ";" + dib_centena);
      if (t > 0) groups.push_back(std::to_string(t) + ";" + dib_decena);
      if (u > 0) groups.push_back(std::to_string(u) + ";" + dib_unidad);
      std::string item;
      for (const std::string& g : groups) item += (item.empty() ? "" : "@") + g;
      dibujos_arr.push_back(item);
    }
  }
  if (is_alea == "1") dibujos_arr = Utils::randomizeArray(dibujos_arr);
  // Cutting after the shuffle makes the questions a sample of the whole range. Without the shuffle
  // they are its first numpreg entries.
  if (tipo == "palRandom" && dibujos_arr.size() > numpreg) dibujos_arr.resize(numpreg);
  if (numQuestions() == 0) engine::logWarning(kType, "the parameters give no question; the game ends at once");
}

// Opens the question that total points to, or completes the game when none is left. It serves both
// the constructor and the callback after a right answer, so it must clear whatever the question
// before left behind.
void Tablapal::nextQuestion() {
  if (total >= numQuestions()) {
    complete();
    return;
  }
  if (solucion_) solucion_->setText("");
  contenedor->removeChildren();

  teclado = placeKeypad(solucion_, kDigits, kKeypadBesideTray, [this] { comprueba(); }, [this] { return fase == 1; });

  if (tipo == "decenas") showDecenas();
  else if (triangulo()) showTriangulo();
  else showSticks();
  // The first question opens inside the constructor and is not announced as a change.
  if (total > 0) questionChanged();
}

void Tablapal::showSticks() {
  contenedor->x = kPictureX;
  contenedor->y = kPictureY;
  contenedor->scaleX = contenedor->scaleY = kPictureScale;
  PictureItem item = parsePictureItem(dibujos_arr[total]);
  layPictureItem(item, *contenedor);
  unsigned long worth = pictureWorth(item, true);
  // Halving is whole-number division, so a picture worth 14 asks for 7 and one worth 15 also asks
  // for 7.
  solu = static_cast<unsigned>(mitad_ ? worth / 2 : worth);
}

void Tablapal::showDecenas() {
  contenedor->scaleX = contenedor->scaleY = 1;
  Utils::coloca_decenas(1, 99, *contenedor, kDecenasX, kDecenasY);
  auto th = contenedor->getChild<engine::TextField>("th");
  // The answer is read back from the text field "th" in contenedor, so the container must be
  // filled first. If the field is absent or gives no number, solu is 0.
  solu = th ? static_cast<unsigned>(leadingNumber(th->text()).value_or(0)) : 0;
}

// Draws the distance between a random start and the listed target; the answer is the target, not
// the distance. Counting up from 12 to 60 draws 48, and counting down from 70 to 30 draws 40.
void Tablapal::showTriangulo() {
  if (cuadro_solucion_) {
    cuadro_solucion_->x = kCountingBoxX;
    cuadro_solucion_->y = kCountingBoxY;
  }
  contenedor->x = contenedor->y = 0;
  contenedor->scaleX = contenedor->scaleY = 1;
  unsigned target = wholeField(dibujos_arr[total]);
  bool up = contandoHaciaArriba();
  inicio_ = static_cast<unsigned>(up ? Utils::rndMinMax(2, 50) : Utils::rndMinMax(49, 99));
  // Counting up from 50 cannot reach 49: the question starts at the target
  // itself and counts on by nothing, as counting down from 49 to 49 does.
  if (up && inicio_ > target) inicio_ = target;
  // Both numbers become double before the subtraction, since unsigned values would wrap round if
  // the result fell below zero.
  double steps = up ? double(target) - double(inicio_) : double(inicio_) - double(target);
  auto picture = Utils::numToMc(steps, "triangulo", kCountingRow);
  picture->name = "dibujo";
  picture->x = kCountingX;
  picture->y = kCountingY;
  double right = picture->x + picture->width();
  if (right > kCountingRight) {
    // One factor for both directions keeps the picture's proportions, and it is worked out before
    // either scale changes the width. A picture 1000 wide starting at 20 has 770 to fill, so it
    // shrinks to 0.77.
    double fit = (kCountingRight - picture->x) / picture->width();
    picture->scaleX *= fit;
    picture->scaleY *= fit;
  }
  contenedor->addChild(picture);
  std::string start = std::to_string(inicio_);
  if (txt_cuenta_)
    txt_cuenta_->setText((up ? "Cuenta hacia arriba empezando en el " : "Cuenta hacia abajo empezando en el ") +
                         start + "...");
  if (txt_llegas_) txt_llegas_->setText("... y llegas al número ");
  solu = target;
}

// Does nothing while busy() holds or after the last answer, so a repeated press cannot count one
// answer twice. The box must match solu digit for digit, and an empty box is wrong.
void Tablapal::comprueba() {
  if (busy() || total >= numQuestions()) return;
  if (!solucion_ || solucion_->text() != std::to_string(solu)) {
    judgeWrong(cuadro_solucion_);
    return;
  }
  // total goes up before the callback is handed over, because nextQuestion uses it to pick the
  // next entry or to end the game.
  ++total;
  judgeRight(cuadro_solucion_, [this] { nextQuestion(); }, Then::AtOnce);
}

std::string Tablapal::spokenInstruction() const { return spokenParts({"txt_title"}); }

// Sticks are counted; the tens-and-units text and the counting-on
// sentences are read.
std::string Tablapal::spokenQuestion() const {
  if (triangulo()) return spokenParts({"txt_cuenta", "txt_llegas", kAsked}, Spoken::Phrase);
  if (tipo == "decenas") {
    // Speaks the first visible text field directly inside contenedor and passes over hidden ones.
    for (const auto& child : contenedor->children())
      if (auto shown = std::dynamic_pointer_cast<engine::TextField>(child); shown && shown->visible)
        return "¿Qué número es " + speakable(shown->text()) + "?";
    return "";
  }
  return mitad_ ? "¿Cuánto es la mitad de los palillos?" : "¿Cuántos palillos hay?";
}

}  // namespace sumaventura
