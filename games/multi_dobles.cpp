/*
 * Shows an amount as a picture of money and checks two typed numbers, the amount and its double.
 * layout() draws sum_a and empties both boxes; checkAnswer() judges them as one answer and does
 * nothing until both can be read. A right pair leads on to nextQuestion().
 */
#include "games/multi_dobles.h"

#include <algorithm>

#include "kit/effect.h"
#include "kit/utils.h"

namespace sumaventura {

namespace {

constexpr double kRowWidth = 800, kCentreX = 683, kCentreY = 240;
// The money stays clear of the title above it.
constexpr double kTop = 76;
constexpr unsigned kGap = 5;

}  // namespace

MultiDobles::MultiDobles(const GameArgs& args) : Dobles(kType, kSymbol, args) {
  start({"marco_num_0", "marco_num_1"});
}

void MultiDobles::layout() {
  if (auto old = getChildByName("img_0")) removeChild(old.get());
  auto money = Utils::numToMc(sum_a, theme, kRowWidth, kGap, 1);
  money->name = "img_0";
  money->x = kCentreX - money->width() / 2;
  // Centred on 240 unless that would lift the top above 76: a picture 400 high would start at 40,
  // so it is put at 76.
  money->y = std::max(kTop, kCentreY - money->height() / 2);
  // On its tray, under the sentence and the boxes.
  auto tray = getChildByName("bandeja");
  addChildAt(money, tray ? getChildIndex(tray.get()) + 1 : 0);
  for (const char* box : {"marco_num_0.txt_resultado", "marco_num_1.txt_resultado"})
    if (auto typed = part<engine::TextField>(box)) typed->setText("");
  solution = 2 * sum_a;
}

void MultiDobles::checkAnswer() {
  if (busy()) return;
  auto worth = boxValue("marco_num_0"), twice = boxValue("marco_num_1");
  if (!worth || !twice) return;
  auto first = part("marco_num_0"), second = part("marco_num_1");
  if (*worth == sum_a && *twice == 2 * sum_a) {
    judgeRight(first, [this] { nextQuestion(); });
    // The judgement is given on the first box alone, so the second gets its own effect here.
    if (second) {
      Effect::create(second)->explode();
      second->visible = true;
    }
  } else {
    judgeWrong(first);
    if (second) Effect::create(second)->breakGlass();
  }
}

// The money is the picture to count: both boxes are asked.
std::string MultiDobles::spokenQuestion() const {
  return spokenParts({"txt_hay", kAsked, "txt_euros_0", "txt_doble", kAsked, "txt_euros_1"}, Spoken::Phrase);
}

}  // namespace sumaventura
