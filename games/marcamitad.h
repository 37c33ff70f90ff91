#pragma once
// "Marca la mitad": five questions, each an even number of copies of one
// picture. The child marks exactly half of them and taps btn_1 (fase 1, a
// right count is an "ACIERTO"), then reads "La mitad de 8 es... " and types
// the half (fase 2, read as exact text). Marcamitad_a asks 2 to 10 copies,
// Marcamitad_b 8 to 24. No parameters.
//
// Screen: "Marcamitad" (assets/clips/games/Marcamitad.yaml). No tutorial.

#include <string>
#include <string_view>
#include <vector>

#include "games/marca_dibujos.h"

namespace sumaventura {

class Marcamitad : public MarcaDibujos {
 public:
  static constexpr std::string_view kSymbol = "Marcamitad";
  static constexpr unsigned kQuestions = 5;

  void comprueba(const engine::NodePtr& origen) override;

  // The draw: min + round(U × max), raised to even.
  const unsigned min, max;
  // The question's number of copies.
  unsigned numero = 0;

 protected:
  Marcamitad(const GameArgs& args, unsigned min, unsigned max);

 private:
  std::vector<std::string> dibujos() const override;
  void siguiente() override;
  void escribir();
};

class Marcamitad_a : public Marcamitad {
 public:
  static constexpr std::string_view kType = "marcamitad_a";
  explicit Marcamitad_a(const GameArgs& args) : Marcamitad(args, 2, 8) {}
};

class Marcamitad_b : public Marcamitad {
 public:
  static constexpr std::string_view kType = "marcamitad_b";
  explicit Marcamitad_b(const GameArgs& args) : Marcamitad(args, 8, 15) {}
};

}  // namespace sumaventura
