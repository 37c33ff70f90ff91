/*
 * Finds a screen's answer boxes by number at each call, holding no pointers, and ties the keypad
 * to one.
 */
#include "games/answer_boxes.h"

#include "kit/utils.h"

namespace sumaventura {

engine::ContainerPtr AnswerBoxes::box(int k) const {
  return screen_.part<engine::Container>("cuadro_solucion" + std::to_string(k));
}

engine::TextFieldPtr AnswerBoxes::field(int k) const {
  return screen_.part<engine::TextField>("cuadro_solucion" + std::to_string(k) + ".solucion");
}

void AnswerBoxes::clear() const {
  for (int k = first_; k <= last_; ++k)
    if (auto f = field(k)) f->setText("");
}

void AnswerBoxes::unmark() const {
  for (int k = first_; k <= last_; ++k)
    if (auto b = box(k)) Utils::marca_img(*b, false);
}

void AnswerBoxes::bind(TecladoNum& keypad, int k) const {
  // Clearing all marks first keeps the mark on one box, whichever was bound before. Without a
  // field k, the keypad's target becomes null.
  unmark();
  if (auto b = box(k)) Utils::marca_img(*b, true);
  keypad.target = field(k);
}

}  // namespace sumaventura
