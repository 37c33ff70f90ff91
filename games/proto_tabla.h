#pragma once
// The step tables: adding (ProtoSuma) and subtracting (ProtoResta) in free
// steps, row by row, under a header that states the operation. In each row
// the child writes an amount and the two numbers it leaves: adding moves
// the amount from the second number to the first; subtracting takes it from
// both, so that their difference stays. Any amount goes, as long as every
// row agrees with the one above it (the header for row 0); the operation is
// solved when the first column of the current row holds a + b (or a − b),
// the second then being 0. The buttons move the current row up and down.
//
// Parameters, "|"-separated: operations, one table each | a: "[lo:hi]" (with
// "x10" ten times it) | b, the same | rows per table (10) | ProtoSuma only:
// the largest a + b (99999).
//
// Screens: "ProtoSuma", "ProtoResta" (assets/clips/games/); rows
// "ProtoSuma_Bloque" in both. Tutorials, by intro: 51 mc_intro_51
// (ProtoSuma), 57 mc_intro_57 (ProtoResta).

#include <string_view>

#include "games/step_table.h"

namespace sumaventura {

class ProtoTabla : public StepTable {
 public:
  static constexpr double start_y = 521;

  int sum_a = 0, sum_b = 0;
  int max_solution = kLargestRangeEnd;

  Operation operation() const { return operation_; }
  // What the first column ends on.
  int endValue() const { return operation_ == Operation::Addition ? sum_a + sum_b : sum_a - sum_b; }
  // Whether every row from 0 to `upTo` agrees with the one above it.
  bool rowsRight(unsigned upTo) const;

  void renderSuma();

  // The title and the rule; the operation of the header.
  std::string spokenInstruction() const override;
  std::string spokenQuestion() const override;

 protected:
  ProtoTabla(std::string_view type, std::string_view symbol, const GameArgs& args, Operation operation);
  bool rowIsRight() const override { return rowsRight(current_row); }
  void nextQuestion() override;

 private:
  void slideBy(const std::string& button, bool down);

  Operation operation_;
  OperandDraw operands_;
  engine::Connections buttons_;
};

class ProtoSuma : public ProtoTabla {
 public:
  static constexpr std::string_view kType = "protosuma";
  static constexpr std::string_view kSymbol = "ProtoSuma";
  explicit ProtoSuma(const GameArgs& args) : ProtoTabla(kType, kSymbol, args, Operation::Addition) {}
};

class ProtoResta : public ProtoTabla {
 public:
  static constexpr std::string_view kType = "protoresta";
  static constexpr std::string_view kSymbol = "ProtoResta";
  explicit ProtoResta(const GameArgs& args) : ProtoTabla(kType, kSymbol, args, Operation::Subtraction) {}
};

}  // namespace sumaventura
