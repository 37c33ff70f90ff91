#pragma once
// Series of whole tens: ten fixed series, one per frame of the screen,
// counting up and down by ten and by twenty. The child types each missing
// number of a series on the keypad, first every box after two given ones,
// then only the gaps between given boxes. No parameters, no title.
//
// Each box is judged against its own place in the series: a right number
// in a box still to fill is done wherever the child tapped, the mark moves
// on to the next box still to fill, and the series is over when none is
// left. Given boxes take no typing. A game is 33 right answers.
//
// Screen: "Series" (assets/clips/games/Series.yaml, made by
// scripts/art/series_screen.py): boxes num1 ... num9 or num1 ... num5, each
// with txt_resultado. No tutorial.

#include <string>
#include <string_view>
#include <vector>

#include "engine/display/text_field.h"
#include "kit/teclado_num.h"
#include "stages/game.h"

namespace sumaventura {

class Series : public Game {
 public:
  static constexpr std::string_view kType = "series";
  static constexpr std::string_view kSymbol = "Series";
  static constexpr unsigned kSeries = 10;

  explicit Series(const GameArgs& args);
  std::string spokenInstruction() const override;
  std::string spokenQuestion() const override;

  void comprueba();
  void siguiente();
  void fin();

  // The current series, one value per box from the first.
  std::vector<unsigned> soluciones;
  unsigned num_cuadros = 0, start_cuadro = 0, step = 1;
  // The position the keypad writes into, and its box's name.
  unsigned index_cuadros = 0;
  std::string clip_name;
  // The positions of the series still to fill, in order.
  std::vector<unsigned> pendientes;
  // Series finished.
  unsigned total = 0;
  TecladoNumPtr teclado;

  engine::TextFieldPtr field(unsigned position) const;

 private:
  void setUpSeries();
  void bindTo(unsigned position);
  void clickOKListener(unsigned position);
  bool pending(unsigned position) const;

  engine::Connections taps_;
};

}  // namespace sumaventura
