#pragma once
// How many? The child types the number a picture makes on the keypad:
// bundles of ten and single sticks (or half of them), a tens-and-units
// notation such as "3D + 7U", or a counting-on question (start at a number
// and count on, or back, by a picture of triangles worth ten and strokes
// worth one). A right answer opens the next question at once.
//
// Parameters, fields joined by "|":
//   0 is_alea   "1" shuffles the question list
//   1           the number of questions ("decenas", "palRandom"), else the
//               picture items joined by "-" ("3;dib_11@7;dib_7-5;dib_11")
//   2 tipo      "decenas", "palRandom", or anything else for the list of 1
//   3           "palRandom": the range "min-max"; a list: "mitad" asks for
//               half of each picture
//   5 subtipo   "triangulo" with "palRandom": counting-on questions
//   6 sumaoresta with "triangulo": "suma" counts up, anything else down
//
// Screen: "Tablapal" (assets/clips/games/Tablapal.yaml). Tutorials, by
// intro: 9 mc_intro_9, 22 mc_intro_22, 23 mc_intro_23, 78 mc_intro_12.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/container.h"
#include "engine/display/text_field.h"
#include "kit/teclado_num.h"
#include "stages/game.h"

namespace sumaventura {

class Tablapal : public Game {
 public:
  static constexpr std::string_view kType = "tablapal";
  static constexpr std::string_view kSymbol = "Tablapal";

  explicit Tablapal(const GameArgs& args);
  std::string spokenInstruction() const override;
  std::string spokenQuestion() const override;

  std::vector<std::string> game_parameters;
  std::string is_alea;
  std::string tipo;
  std::string subtipo;
  std::string sumaoresta;
  // Questions of "decenas" and "palRandom"; the range of "palRandom".
  unsigned numpreg = 0;
  unsigned minimo = 0;
  unsigned maximo = 0;
  std::string dib_centena = "pal_centena";
  std::string dib_decena = "dib_11";
  std::string dib_unidad = "dib_7";
  // One entry per question: a picture item, or the target of a counting-on
  // question. Empty for "decenas".
  std::vector<std::string> dibujos_arr;
  // Right answers so far, which is also the current question's index.
  unsigned total = 0;
  // The current question's answer.
  unsigned solu = 0;
  // Always 1 here: the keypad gets the keyboard focus every frame while it is.
  unsigned fase = 1;
  // The current question's picture.
  std::shared_ptr<engine::Container> contenedor;
  // The current question's keypad; it stays after the last one.
  TecladoNumPtr teclado;

  // The counting-on question's start, drawn when it opens.
  unsigned inicio() const { return inicio_; }
  unsigned numQuestions() const;
  bool triangulo() const { return tipo == "palRandom" && subtipo == "triangulo"; }
  bool contandoHaciaArriba() const { return sumaoresta == "suma"; }

 private:
  void readParameters(const std::string& parameters);
  void buildList();
  void nextQuestion();
  void showSticks();
  void showDecenas();
  void showTriangulo();
  void comprueba();

  engine::ContainerPtr cuadro_solucion_;
  engine::TextFieldPtr solucion_;
  engine::TextFieldPtr txt_cuenta_;
  engine::TextFieldPtr txt_llegas_;
  bool mitad_ = false;
  unsigned inicio_ = 0;
};

}  // namespace sumaventura
