#include "games/cofres.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/time/random.h"
#include "kit/images.h"
#include "kit/parameter_text.h"
#include "kit/parameters.h"
#include "kit/utils.h"
#include "kit/speakable.h"

namespace sumaventura {

namespace {

constexpr unsigned kDigits = 2;
constexpr long long kFarPast = 1'000'000;

// A line in the chest: its number, its letter and its money, left to right.
constexpr double kNumberX = 60, kLetterX = 170, kFirstLineY = 330, kLineGap = 30;
constexpr double kNoteX = 270, kNoteDrop = 10, kNoteScale = 0.75;
constexpr double kCoinX = 290, kCoinScale = 1.8;
// Two digits at 96 reach a little past the letter's place: the number's field
// holds them whole, and the letter's field starts its glyph clear of them.
constexpr double kNumberWidth = 126, kLetterWidth = 90, kLetterInset = 12;
// The marker of the empty line, in the game, and how far below its line's
// top it stands on lines 1 to 3.
constexpr double kMarkerX = 125;
constexpr double kMarkerDrop[Cofres::kMaxLines] = {50, 25, -5};

engine::TextFormat lineFormat() {
  engine::TextFormat format;
  format.font = "Barmeno";
  format.size = 96;
  format.bold = true;
  format.align = engine::Align::Left;
  return format;
}

// A line's fields, measured from the line's top: the digits' baseline
// stands so that their middle is level with the money's, and the field
// reaches below it to leave the empty line's marker room between lines.
constexpr double kBaseline = 87, kLineBottom = 120;

engine::TextFieldPtr lineText(const std::string& name, const std::string& text, double x, double y, double left,
                              double width) {
  static const double top =
      kBaseline - engine::TextField::kGutter - engine::layoutText("0", lineFormat(), 0).ascent;
  auto field =
      std::make_shared<engine::TextField>(text, lineFormat(), engine::Rect{left, top, width, kLineBottom - top});
  field->name = name;
  field->x = x;
  field->y = y;
  return field;
}

}  // namespace

Cofres::Cofres(const GameArgs& args) : Game(kSymbol, args) {
  readParameters(args.parameters);
  gotoAndStop(1);
  if (auto title = part<engine::TextField>("txt_title")) title->setText(args.title);
  for (const char* kind : {"a", "b"})
    if (auto consigna = part("txt_consigna_" + std::string(kind))) consigna->visible = tipo == kind;
  cofre_ = part<engine::Container>("cofre");
  cuadro_solucion_ = part<engine::Container>("cuadro_solucion");
  solucion_ = part<engine::TextField>("cuadro_solucion.solucion");
  // Kind "a" types into the answer box; kind "b" into the chest's empty
  // line, which its marker shows.
  if (cuadro_solucion_ && tipo == "a") Utils::marca_img(*cuadro_solucion_, true);
  nextChest();
}

void Cofres::readParameters(const std::string& parameters) {
  Parameters p(kType, parameters, 4);
  game_parameters = p.fields();
  tipo = p.text({0, "tipo"}, "a", {"a", "b"});
  numpreg = static_cast<unsigned>(p.count({1, "numpreg"}, 9, 99));
  minimo = static_cast<unsigned>(p.number({2, "minimo"}, 1, 0, kLargest));
  maximo = static_cast<unsigned>(p.count({3, "maximo"}, 99, kLargestRangeEnd));
  // The keypad types two digits: a draw past 99 could never be answered.
  if (minimo + maximo - 1 > kLargest) {
    unsigned cut = kLargest - minimo + 1;
    p.warn({3, "maximo"}, engine::format("reaches %u, past the %u two digits can type", minimo + maximo - 1, kLargest),
           engine::format("%u (up to %u)", cut, kLargest));
    maximo = cut;
  }
}

std::vector<Cofres::Line> Cofres::llenaCofre(unsigned numero) {
  const unsigned tens = numero / 10, units = numero % 10;
  const unsigned k = tens < 2 ? 0 : static_cast<unsigned>(engine::random().index(static_cast<int>(tens)));
  if (k == 0) return {{numero, 'U'}};
  if (k == 1) return {{1, 'D'}, {numero - 10, 'U'}};
  const unsigned a = 1 + static_cast<unsigned>(engine::random().index(static_cast<int>(k - 1)));
  return {{a, 'D'}, {tens - a, 'D'}, {units, 'U'}};
}

engine::TextFieldPtr Cofres::lineField(unsigned line) const {
  return cofre_ ? cofre_->getChild<engine::TextField>("txt" + std::to_string(line)) : nullptr;
}

void Cofres::nextChest() {
  if (total >= numpreg) {
    if (teclado) teclado->kill();
    complete();
    return;
  }
  numero = static_cast<unsigned>(engine::random().index(static_cast<int>(maximo))) + minimo;

  if (solucion_) solucion_->setText("");
  if (auto old = getChildByName("cuadro_marco")) removeChild(old.get());
  marco = nullptr;
  if (cofre_) {
    Utils::limpia(*cofre_, "txt");
    Utils::limpia(*cofre_, "dinero");
  }
  teclado = placeKeypad(solucion_, kDigits, kKeypadBesideTray, [this] { comprueba(); });
  fillChest();
  if (total > 0) questionChanged();
}

void Cofres::addLine(unsigned index, const Line& line, double y) {
  const std::string i = std::to_string(index);
  cofre_->addChild(lineText("txt" + i, std::to_string(line.count), kNumberX, y, 0, kNumberWidth));
  cofre_->addChild(lineText("txt_letra" + i, std::string(1, line.letter), kLetterX, y, kLetterInset, kLetterWidth));
  const bool tens = line.letter == 'D';
  auto money = Images::getImage(tens ? "euro_10" : "euro_1");
  money->name = "dinero" + i;
  money->x = tens ? kNoteX : kCoinX;
  money->y = tens ? y + kNoteDrop : y;
  money->scaleX = money->scaleY = tens ? kNoteScale : kCoinScale;
  cofre_->addChild(money);
}

void Cofres::fillChest() {
  lineas = llenaCofre(numero);
  max_ocultar = static_cast<unsigned>(lineas.size());
  oculta = 0;
  texto = texto2 = texto3 = nullptr;
  if (!cofre_) return;
  double y = kFirstLineY;
  for (unsigned i = 0; i < max_ocultar; ++i) {
    addLine(i, lineas[i], y);
    // The next line stands below the bottom of this one's number.
    auto number = lineField(i);
    y = number->y + number->box().y + number->box().height + kLineGap;
  }
  texto = lineField(0);
  texto2 = lineField(1);
  texto3 = lineField(2);
  if (tipo != "b") return;

  if (solucion_) {
    solucion_->setText(std::to_string(numero));
    solucion_->readOnly = true;
  }
  oculta = 1 + static_cast<unsigned>(engine::random().index(static_cast<int>(max_ocultar)));
  auto empty = lineField(oculta - 1);
  marco = Images::getImage("Marco_tile_cofres");
  marco->name = "cuadro_marco";
  marco->x = kMarkerX;
  marco->y = empty->y + kMarkerDrop[oculta - 1];
  addChild(marco);
  empty->readOnly = false;
  empty->setText("");
  teclado->target = empty;
}

std::optional<long long> Cofres::worth() const {
  long long sum = 0;
  for (unsigned i = 0; i < lineas.size(); ++i) {
    auto field = lineField(i);
    auto value = field ? leadingNumber(field->text()) : std::nullopt;
    if (!value) return std::nullopt;
    // Far past any chest, and far from overflowing.
    sum += std::clamp(*value, -kFarPast, kFarPast) * (lineas[i].letter == 'D' ? 10 : 1);
  }
  return sum;
}

void Cofres::comprueba() {
  if (busy()) return;
  auto answer = solucion_ ? leadingNumber(solucion_->text()) : std::nullopt;
  // Kind "b" gives the total and judges the chest as the child filled it.
  const auto expected = tipo == "b" ? worth() : std::optional<long long>(numero);
  const bool right = answer && expected && *answer == *expected;
  if (!right) {
    judgeWrong(cuadro_solucion_, WrongCue::Shake);
    return;
  }
  ++total;
  judgeRight(cuadro_solucion_, [this] { nextChest(); }, Then::AfterCue, RightCue::Burst, Target::ShownAfterCue);
}

std::string Cofres::spokenInstruction() const { return spokenParts({"txt_title", "txt_consigna_a", "txt_consigna_b"}); }

// Line by line, the empty one asked; then the total, given in kind "b".
std::string Cofres::spokenQuestion() const {
  std::string said;
  for (unsigned i = 0; i < lineas.size(); ++i) {
    const bool tens = lineas[i].letter == 'D';
    if (!said.empty()) said += ", ";
    if (i + 1 == oculta) said += tens ? "¿cuántas decenas?" : "¿cuántas unidades?";
    else said += spokenCount(lineas[i].count, tens ? "decena" : "unidad", tens ? "decenas" : "unidades", Gender::Feminine);
  }
  if (said.back() != '?') said += '.';
  return said + " " + spokenParts({"txt_total"}) + ": " + (tipo == "b" ? spokenNumber(numero) : "¿cuánto?");
}

}  // namespace sumaventura
