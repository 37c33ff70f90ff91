#pragma once
// What the table games share: rows of three fields that slide up under a
// window, 200 apart, with the row being filled always at the same height.
// Markers over that height open the pop-up keypad (3 digits) on the current
// row's field; the game judges the row once none of its fields is empty;
// right bursts and wrong cracks over the row's rectangle, and the entries
// of a wrong row stay. A slide takes 0.3 s; while it runs, and from a right
// row until the move-on after it is done, markers and slides are ignored.
//
// Rows are "bloque_" and their index from 0, each with `txt_num_0`,
// `txt_num_1` and `txt_num_2`, in the row container `tabla`. The screen
// carries the markers `marco_num_<k>`, `sombra_corte` (rows follow below)
// and `sombra_corte_b` (rows lie above, drawn over them).

#include <memory>
#include <optional>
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

class StepTable : public Game {
 public:
  static constexpr double kRowX = 267.5, scroll_dist = 200;
  static constexpr double kWindowWidth = 825, kWindowHeight = 420;
  static constexpr double kSlideSeconds = 0.3;
  static constexpr unsigned kDigits = 3;
  static constexpr int kDefaultRows = 10, kMostRows = 50;

  unsigned max_questions = 1;
  unsigned max_rows = kDefaultRows;
  // Tables finished.
  unsigned q_index = 0;
  unsigned current_row = 0;
  unsigned end_index = kDefaultRows - 1;
  bool scrolling = false;
  engine::ContainerPtr tabla;
  std::weak_ptr<TeclaPop> teclado;

  engine::ContainerPtr row(unsigned index) const;
  engine::TextFieldPtr rowField(unsigned index, int k) const;
  // The field's whole number, none while it is empty.
  static std::optional<int> valueOf(const engine::TextFieldPtr& field);

  // A tap on marker k.
  void typeNumber(int k);
  // The rows one step up (the next row comes under the markers) or down.
  void scrollDown();
  void scrollUp();

 protected:
  struct Layout {
    double windowY;     // the window's top edge
    double firstRowY;   // row 0, where the current row always stands
    std::vector<int> markers;  // the fields the child fills
    unsigned shadowFrom;       // the first current row with sombra_corte_b
  };
  StepTable(std::string_view symbol, const GameArgs& args, Layout layout);

  // max_rows from field f: below 1 it is 10, said once in the log.
  void readRows(const Parameters& p, Field f);
  // A new row of `symbol` at y, in the row container.
  engine::ContainerPtr addRow(const std::string& symbol, const std::string& name, double y);
  // Markers and the lower shadow shown, the rows back at the top, row 0 current.
  void resetTable();
  // Removes every row.
  void clean();

  // Whether the current row, full, is right.
  virtual bool rowIsRight() const = 0;
  // After a right row, once its burst is over.
  virtual void nextQuestion() = 0;

 private:
  void checkAnswer();
  void slideTo(unsigned target);
  void showShadows();
  engine::NodePtr cueSpot();

  Layout layout_;
  std::shared_ptr<engine::Node> window_;
  // Where a row's cue plays: over the current row, outside the window's
  // mask, so that neither the burst nor the glass is cut.
  std::shared_ptr<engine::Shape> cueSpot_;
  engine::TweenPtr tween_y_;
  engine::Connection slid_;
  engine::Connections taps_;
};

}  // namespace sumaventura
