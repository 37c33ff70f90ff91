#pragma once
// Money chests: a chest holds one, two or three lines, each a number with
// "D" (tens, shown with a ten-euro note) or "U" (units, a one-euro coin),
// and together the lines are worth a drawn number. In kind "a" the child
// writes the chest's total; in kind "b" the total is given and one line is
// empty, and the child fills it in so that the chest holds the total. A new
// two-digit keypad comes with every chest.
//
// Parameters, "|"-separated: kind "a" or "b" | chests | the lowest number |
// how many numbers the draw covers from it. Two digits type at most 99, so
// a draw that reaches past it is cut there.
//
// Screen: "Cofres" (assets/clips/games/Cofres.yaml): txt_title, the chest
// `cofre` that the lines are put into, and the answer box cuadro_solucion
// with its field solucion. No tutorial.

#include <compare>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/container.h"
#include "engine/display/text_field.h"
#include "kit/teclado_num.h"
#include "stages/game.h"

namespace sumaventura {

class Cofres : public Game {
 public:
  static constexpr std::string_view kType = "cofres";
  static constexpr std::string_view kSymbol = "Cofres";
  // The most a chest is worth: what two digits can type.
  static constexpr unsigned kLargest = 99;
  static constexpr unsigned kMaxLines = 3;

  // One line of a chest: a count of tens ("D") or of units ("U").
  struct Line {
    unsigned count;
    char letter;
    auto operator<=>(const Line&) const = default;
  };

  explicit Cofres(const GameArgs& args);
  std::string spokenInstruction() const override;
  std::string spokenQuestion() const override;

  // The lines a chest worth `numero` is drawn as; they are always worth it.
  static std::vector<Line> llenaCofre(unsigned numero);

  std::vector<std::string> game_parameters;
  std::string tipo = "a";
  unsigned numpreg = 9;
  // The draw: `maximo` numbers from `minimo` on.
  unsigned minimo = 1, maximo = 99;
  unsigned numero = 0;
  // The current chest's lines, and which of them (from 1) is left empty in
  // kind "b" (0 in kind "a").
  std::vector<Line> lineas;
  unsigned max_ocultar = 0;
  unsigned oculta = 0;
  // Chests answered right.
  unsigned total = 0;
  // The number fields of the current chest's lines 1 to 3 (null past its
  // last line).
  engine::TextFieldPtr texto, texto2, texto3;
  // Kind "b": the marker on the empty line.
  engine::NodePtr marco;
  TecladoNumPtr teclado;

  // What the lines as written now are worth; nothing while a line holds no
  // number.
  std::optional<long long> worth() const;
  engine::TextFieldPtr lineField(unsigned line) const;

 private:
  void readParameters(const std::string& parameters);
  void nextChest();
  void fillChest();
  void addLine(unsigned index, const Line& line, double y);
  void comprueba();

  engine::ContainerPtr cofre_;
  engine::ContainerPtr cuadro_solucion_;
  engine::TextFieldPtr solucion_;
};

}  // namespace sumaventura
