#pragma once
// The addition table: one long row of cells slides sideways under a fixed
// marker. The child taps the marker, types the marked cell's number on the
// pop-up keypad and, when it is right, the row slides on to the next cell.
// Three kinds of row:
//   column table  a header "+a" (or "MITAD") and ten cells holding b; the
//                 child writes a + b (half mode: b ÷ a), or in position "1"
//                 the number that plus a makes the given sum (b − a);
//   "alt"         a, +b1, a+b1, +b2, …: the running totals (position "0")
//                 or the numbers added (position "1"); in half mode each
//                 even number is halved and one is added to each odd one,
//                 until the chain reaches 1;
//   "dbl"         a, x2, 2a, x2, 4a, … up to the last number not above 100.
//
// Parameters "max_questions|range A|range B, alt or dbl|position|number
// line|max_solution|nr|mit", e.g. "4|[1:10]|[0:9]|0|0|99|nr": tables played
// one after another; ranges "[lo:hi]" with "x10" or "x2" are rounded draws;
// "0" hides the number line; max_solution (99999, and never above what three
// digits type) bounds a + b of a column table outside half mode; "nr" draws
// no number twice in a table; "mit" is half mode.
//
// Screen: "SumaTabla" (assets/clips/games/SumaTabla.yaml), cells
// "SumaTabla_Bloque". Tutorial: intro 77 mc_intro_77 (the half chain).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/shape.h"
#include "engine/display/text_field.h"
#include "engine/time/tween.h"
#include "kit/parameters.h"
#include "kit/tecla_pop.h"
#include "stages/game.h"

namespace sumaventura {

class SumaTabla : public Game {
 public:
  static constexpr std::string_view kType = "sumatabla";
  static constexpr std::string_view kSymbol = "SumaTabla";
  static constexpr double kCellWidth = 280, kCellY = 150;
  static constexpr double kWindowHeight = 450;
  static constexpr double kSlideSeconds = 0.3;
  // The marker frames the cell's txt_num_1 at the first y, txt_num_0 at the second.
  static constexpr double kMarkerY[2] = {374.4, 150};
  // Three digits on the pop-up keypad.
  static constexpr unsigned kDigits = 3;
  static constexpr int kLargestAnswer = 999;
  // A doubling chain ends at the last number not above this.
  static constexpr int kDoublingTop = 100;

  enum class Kind { Column, Addition, Doubling, Halving };

  explicit SumaTabla(const GameArgs& args);
  std::string spokenInstruction() const override;
  std::string spokenQuestion() const override;

  void renderSuma();
  void typeNumber();
  void checkAnswer();
  void nextQuestion();
  void showMarker();
  // A draw from range A or B.
  int generateNumber(const Range& range) const;
  // Whether "nr" is set and the value is already in this table's cells.
  bool checkRepeat(int value) const;
  void showHelpTexto();

  bool isChain() const { return kind != Kind::Column; }
  // The number the marked cell asks for.
  int expected() const;
  // Whether the row is sliding to the next cell.
  bool sliding() const { return tween_x && tween_x->playing(); }
  engine::ClipPtr bloque(unsigned i) const;
  // The field of cell i that the child fills.
  engine::TextFieldPtr answerField(unsigned i) const;
  engine::NodePtr marker() const { return marco_; }
  // The pop-up keypad that is open or fading out, if any.
  std::shared_ptr<TeclaPop> popUp() const;

  std::vector<std::string> game_parameters;
  unsigned max_questions = 1;
  int max_solution = 99999;
  std::string position = "0";
  bool allow_repeat = true;
  std::string mode;
  Kind kind = Kind::Column;

  unsigned q_index = 0, t_index = 0, start_index = 0, end_index = 9, avance = 1;
  int sum_a = 0;
  std::vector<int> sum_b;
  engine::ContainerPtr tabla;
  std::shared_ptr<engine::Shape> tabla_mask;
  engine::TweenPtr tween_x;
  double start_x = 420, marco_x = 415, scroll_dist = 280;
  std::weak_ptr<TeclaPop> teclado;

 private:
  void readParameters(const std::string& parameters);
  // Range A brought within what keeps every cell of a chain typeable.
  void boundChainStart(const Parameters& p);
  void drawA();
  void renderColumn();
  void renderChain();
  // A value of `range` that `takes` accepts and, with "nr", new in this
  // table; once none is new, repeats are allowed for the rest of it.
  std::optional<int> drawFresh(const Range& range, const std::function<bool(int)>& takes, int repeated = 0);
  engine::ClipPtr addCell(unsigned i);
  engine::Rect window() const;
  // Each problem of the draws is said once per game.
  void warnOnce(const std::string& text);

  Range rangeA_ = Range::between(1, 10), rangeB_ = Range::between(0, 9);
  OperandDraw operands_;
  bool repeatsNow_ = false;
  std::set<std::string> warned_;
  engine::NodePtr marco_;
  double iniY_ = 0;
  uint64_t setUpFrame_ = 0;
  engine::Connection marcoTap_, slid_, hintCheck_;
};

}  // namespace sumaventura
