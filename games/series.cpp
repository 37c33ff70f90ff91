/*
 * Walks a fixed run of number series, one clip frame per series, with some boxes given and the
 * others to be filled. setUpSeries loads the frame chosen by total and lists the open positions in
 * pendientes; bindTo makes one of them live for the keypad. comprueba takes a solved position off
 * that list and binds another, or, when none is left, has siguiente load the next series after the
 * cue. Positions count from 0 here, while box names and clip frames count from 1.
 */
#include "games/series.h"

#include <algorithm>
#include <array>

#include "engine/input/input.h"
#include "kit/utils.h"
#include "kit/speakable.h"

namespace sumaventura {

namespace {

constexpr unsigned kDigits = 2;

struct SeriesFrame {
  std::vector<unsigned> values;
  unsigned num_cuadros, start_cuadro, step;
  bool taps;  // whether a tap on a box moves the keypad there
};

const std::array<SeriesFrame, Series::kSeries>& seriesFrames() {
  static const std::array<SeriesFrame, Series::kSeries> frames{{
      {{10, 20, 30, 40, 50, 60, 70, 80, 90}, 9, 2, 1, false},
      {{90, 80, 70, 60, 50, 40, 30, 20, 10}, 9, 2, 1, false},
      {{10, 30, 50, 70, 90}, 5, 2, 1, true},
      {{0, 20, 40, 60, 80}, 5, 2, 1, true},
      {{10, 20, 30, 40, 50, 60, 70, 80, 90}, 9, 2, 3, true},
      {{90, 80, 70, 60, 50, 40, 30, 20, 10}, 9, 1, 3, true},
      {{0, 20, 40, 60, 80}, 5, 2, 3, true},
      {{10, 30, 50, 70, 90}, 5, 1, 2, true},
      {{90, 70, 50, 30, 10}, 5, 2, 2, true},
      // The last box is given: four positions are walked, so it is not asked.
      {{80, 60, 40, 20, 0}, 4, 2, 1, true},
  }};
  return frames;
}

std::string boxName(unsigned position) { return "num" + std::to_string(position + 1); }

}  // namespace

Series::Series(const GameArgs& args) : Game(kSymbol, args) {
  gotoAndStop(1);
  // One keypad serves the whole game and starts without a target. It must exist before
  // setUpSeries, because bindTo uses it without a check.
  teclado = placeKeypad(nullptr, kDigits, kKeypadBesideExercise, [this] { comprueba(); });
  setUpSeries();
}

engine::TextFieldPtr Series::field(unsigned position) const {
  return part<engine::TextField>(boxName(position) + ".txt_resultado");
}

bool Series::pending(unsigned position) const {
  return std::find(pendientes.begin(), pendientes.end(), position) != pendientes.end();
}

void Series::setUpSeries() {
  gotoAndStop(static_cast<int>(total) + 1);
  const SeriesFrame& frame = seriesFrames()[total];
  soluciones = frame.values;
  num_cuadros = frame.num_cuadros;
  start_cuadro = frame.start_cuadro;
  step = frame.step;
  pendientes.clear();
  // With 9 boxes, start 2 and step 3, the open positions are 2, 5 and 8, so in 10 to 90 the child
  // fills in 30, 60 and 90.
  for (unsigned p = start_cuadro; p < num_cuadros; p += step) pendientes.push_back(p);

  taps_.clear();
  // This runs over the values rather than num_cuadros, so a given box beyond the walked positions
  // still gets its number.
  for (unsigned p = 0; p < soluciones.size(); ++p) {
    if (auto f = field(p)) f->setText(pending(p) ? "" : std::to_string(soluciones[p]));
    if (!frame.taps) continue;
    if (auto box = part(boxName(p))) taps_ += box->on(engine::kClick, [this, p] { clickOKListener(p); });
  }
  // The start position is below num_cuadros in every series of the table, so it is pending when it
  // is bound.
  bindTo(start_cuadro);
  if (total > 0) questionChanged();
}

void Series::bindTo(unsigned position) {
  index_cuadros = position;
  clip_name = boxName(position);
  for (unsigned p = 0; p < soluciones.size(); ++p)
    if (auto box = part(boxName(p))) Utils::marca_img(*box, p == position);
  teclado->target = field(position);
}

void Series::clickOKListener(unsigned position) {
  // Given boxes and boxes already right take no typing.
  if (!busy() && pending(position)) bindTo(position);
}

void Series::comprueba() {
  // After the last box of a series is solved, index_cuadros still points at it; the pending test
  // stops a second confirmation from counting it again.
  if (busy() || !pending(index_cuadros)) return;
  auto box = part(clip_name);
  auto typed = field(index_cuadros);
  // The comparison is of text, not of numbers, so an empty box or a leading zero is wrong.
  if (!typed || typed->text() != std::to_string(soluciones[index_cuadros])) {
    judgeWrong(box, WrongCue::Shake);
    return;
  }
  // The position is copied because bindTo below changes index_cuadros.
  const unsigned done = index_cuadros;
  std::erase(pendientes, done);
  if (pendientes.empty()) {
    judgeRight(box, [this] { siguiente(); });
    return;
  }
  // The next box still to fill after this one (or the first left) is live
  // at once, while the burst plays.
  auto next = std::find_if(pendientes.begin(), pendientes.end(), [done](unsigned p) { return p > done; });
  judgeRight(box, {}, Then::AtOnce);
  bindTo(next != pendientes.end() ? *next : pendientes.front());
  questionChanged();
}

void Series::siguiente() {
  ++total;
  // total is the index into the table of series, so it must be checked against kSeries before
  // setUpSeries uses it.
  if (total < kSeries) setUpSeries();
  else fin();
}

void Series::fin() {
  teclado->kill();
  complete();
}

std::string Series::spokenInstruction() const { return spokenParts({"txt_consigna"}); }

// The series in order, each box still to fill asked.
std::string Series::spokenQuestion() const {
  std::string said;
  // With 10, 20 and 40 given and 30 open, the third item is the question and the rest are spoken
  // numbers. Solved boxes are no longer pending, so they are read out as numbers too.
  for (unsigned p = 0; p < soluciones.size(); ++p)
    said += (p ? ", " : "") + (pending(p) ? "¿cuánto?" : spokenNumber(soluciones[p]));
  return said;
}

}  // namespace sumaventura
