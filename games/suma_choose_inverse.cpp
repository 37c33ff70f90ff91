/*
 * Builds a board of additions, some of which make the target, and counts the right ones as their
 * tiles are made. The constructor first draws all the pairs, then ensures that one fits, and only
 * then creates the tiles. Each right tap raises q_index through ticked until it reaches
 * correct_questions.
 */
#include "games/suma_choose_inverse.h"

#include <algorithm>
#include <string>

#include "engine/display/text_field.h"
#include "kit/parameters.h"
#include "kit/utils.h"
#include "kit/speakable.h"

namespace sumaventura {

namespace {

// Three columns of 400 by four rows of 150 fill the board, twelve tiles.
const engine::Rect kBoard{170, 120, 1200, 600};
constexpr double kCellWidth = 400, kCellHeight = 150;

}  // namespace

SumaChooseInverse::SumaChooseInverse(const GameArgs& args)
    : Game(kSymbol, args), board(kBoard, kCellWidth, kCellHeight) {
  Parameters p(kType, args.parameters, 4);
  max_questions = static_cast<unsigned>(p.count({0, "tiles"}, 12, TileBoard::kCells));
  solution = p.number({4, "target"}, 10, 0, kLargestRangeEnd);
  Range first = p.range({1, "first number"}, Range::between(1, 9));
  Range second = p.range({2, "second number"}, Range::between(1, 9));
  if (p.field({3, "number_line"}, "1") == "0")
    if (auto recta = getChildByName("recta_numerica")) recta->visible = false;
  if (auto title = part<engine::TextField>("txt_title")) title->setText(args.title);

  // With target 10, a range of 12 to 20 becomes 1 to 10; with target 0 it becomes 0 to 0.
  // Afterwards first.least() never exceeds the target, which ensureOneMakesTarget relies on.
  if (first.least() > solution) {
    // No tile could ever make the target.
    first = Range::between(std::min(1, solution), solution);
    p.warn({1, "first number"}, "its numbers are all above the target " + std::to_string(solution), first.text());
  }

  // b is the target's complement one time in two, or drawn: always drawn
  // when a is above the target, so that no tile shows a negative number.
  OperandDraw drawn(kType, first, second, Operation::Addition, kLargestRangeEnd);
  for (int i = 0; i < static_cast<int>(max_questions); ++i) {
    Operands pair = drawn.next();
    // The complement ignores the second range: with target 20 and a = 4, b becomes 16 even if that
    // range ends at 9. A b left as drawn may still make the target by chance.
    if (pair.a <= solution && Utils::rndMinMax(0, 1) != 1) pair.b = solution - pair.a;
    sum_a.push_back(pair.a);
    sum_b.push_back(pair.b);
  }
  // This must come before the tiles are made, as generateSolution copies the numbers into their
  // texts and counts the right ones.
  ensureOneMakesTarget(first);
  for (int i = 0; i < static_cast<int>(max_questions); ++i) generateSolution(i);
}

void SumaChooseInverse::ensureOneMakesTarget(const Range& first) {
  if (sum_a.empty()) return;
  for (size_t i = 0; i < sum_a.size(); ++i)
    if (makesTarget(static_cast<int>(i))) return;
  // The last tile that can make it does; if none can, the last one with the
  // smallest first number.
  size_t last = sum_a.size() - 1;
  while (last > 0 && sum_a[last] > solution) --last;
  // With target 10 and first numbers 4, 12, 15 the search stops at tile 0, whose b becomes 6. With
  // 11, 12, 15 it also stops at 0, but on a number too large, so the last tile gets the smallest
  // first number instead and b stays at 0 or more.
  if (sum_a[last] > solution) {
    last = sum_a.size() - 1;
    sum_a[last] = first.least();
  }
  sum_b[last] = solution - sum_a[last];
}

bool SumaChooseInverse::makesTarget(int i) const {
  return sum_a.at(static_cast<size_t>(i)) + sum_b.at(static_cast<size_t>(i)) == solution;
}

void SumaChooseInverse::generateSolution(int i) {
  if (makesTarget(i)) ++correct_questions;
  auto tile = board.addTile(*this, std::string(kTile), i, {"numero_a", "txt_signo", "numero_b"},
                            [this](int t) { checkAnswer(t); });
  if (!tile) return;
  const std::pair<const char*, std::string> texts[] = {{"numero_a", std::to_string(sum_a[static_cast<size_t>(i)])},
                                                       {"txt_signo", "+"},
                                                       {"numero_b", std::to_string(sum_b[static_cast<size_t>(i)])}};
  for (const auto& [name, text] : texts)
    if (auto field = tile->getChild<engine::TextField>(name)) field->setText(text);
}

void SumaChooseInverse::checkAnswer(int i) {
  if (busy() || board.used_numbers.at(static_cast<size_t>(i))) return;
  auto tile = getChildByName(TileBoard::kTilePrefix + std::to_string(i));
  if (!tile) return;
  if (!makesTarget(i)) {
    judgeWrong(tile, WrongCue::Shake);
    return;
  }
  // Marking the tile keeps a second tap from counting it twice in q_index, which would end the
  // game with right tiles still unticked.
  board.used_numbers[static_cast<size_t>(i)] = true;
  // The tick stands on the "+", leaving both numbers to read.
  judgeRight(tile, [this] { ticked(); }, Then::AfterCue, RightCue::Tick, Target::ShownAtOnce,
             TileBoard::centredTick(tile->height()));
}

void SumaChooseInverse::ticked() {
  ++q_index;
  if (q_index >= correct_questions) complete();
}

std::string SumaChooseInverse::spokenInstruction() const { return spokenParts({"txt_title"}); }

// One question for the whole board.
std::string SumaChooseInverse::spokenQuestion() const {
  return "Toca las sumas que dan " + spokenNumber(solution) + ".";
}

}  // namespace sumaventura
