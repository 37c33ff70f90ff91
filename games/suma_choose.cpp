/*
 * Draws every question before the first is shown, giving each a tile with its missing number, then
 * asks them in the order drawn. A tap is judged by the number on the tile, and a right one leads
 * to nextQuestion once the tick is over.
 */
#include "games/suma_choose.h"

#include <algorithm>

#include "engine/display/text_field.h"
#include "kit/utils.h"

namespace sumaventura {

namespace {

// The board has room for three columns and four rows of 150, twelve tiles.
const engine::Rect kBoard{840, 80, 450, 600};
constexpr double kCell = 150;

}  // namespace

SumaChoose::SumaChoose(const GameArgs& args) : OperationGame(kSymbol, args), board(kBoard, kCell, kCell) {
  readParameters(kType, args.parameters, OperandForms::DrawsOnly, TileBoard::kCells);
  setUpScreen(args.title);
  if (auto box = answerBox()) Utils::marca_img(*box, true);
  for (int i = 0; i < static_cast<int>(max_questions); ++i) generateSolution(i);
  nextQuestion();
}

void SumaChoose::generateSolution(int i) {
  auto pair = operands_.next();
  Question q{pair.a, pair.b, getPosition(), 0};
  q.solution = valueAt(q.asked, q.a, q.b);
  questions.push_back(q);
  auto tile = board.addTile(*this, std::string(kTile), i, {"numero"}, [this](int t) { checkAnswer(t); });
  if (auto number = tile ? tile->getChild<engine::TextField>("numero") : nullptr)
    number->setText(std::to_string(q.solution));
}

void SumaChoose::nextQuestion() {
  ++q_index;
  if (q_index >= static_cast<int>(questions.size())) {
    complete();
    return;
  }
  const Question& q = questions[static_cast<size_t>(q_index)];
  sum_a = q.a;
  sum_b = q.b;
  renderSuma(q.asked);
  if (q_index > 0) questionChanged();
}

int SumaChoose::tileNumber(int i) const { return questions.at(static_cast<size_t>(i)).solution; }

void SumaChoose::checkAnswer(int i) {
  if (busy() || board.used_numbers.at(static_cast<size_t>(i))) return;
  auto tile = getChildByName(TileBoard::kTilePrefix + std::to_string(i));
  if (!tile) return;
  // Numbers are compared, not indices. If questions 2 and 5 both need 7, either tile answers
  // question 2 and the other is left for question 5, because each right pick uses up one tile with
  // that number.
  if (tileNumber(i) != solution) {
    judgeWrong(tile, WrongCue::Shake);
    return;
  }
  board.used_numbers[static_cast<size_t>(i)] = true;
  if (auto typed = part<engine::TextField>("marco_num.txt_resultado")) typed->setText(std::to_string(solution));
  // The tick covers the picked number.
  judgeRight(tile, [this] { nextQuestion(); }, Then::AfterCue, RightCue::Tick, Target::ShownAtOnce,
             TileBoard::centredTick(std::min(tile->width(), tile->height())));
}

}  // namespace sumaventura
