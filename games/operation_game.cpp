/*
 * Turns a parameter string into an addition or subtraction on screen, with one of its three
 * numbers left as the answer box. readParameters() comes first, since setUpScreen() depends on the
 * orientation, theme and number line field it stores. For each question sum_a and sum_b must be
 * set before renderSuma(), which places the numbers and records solution and asked_.
 * spokenQuestion() rebuilds the line from that same state, so it matches the screen only after
 * renderSuma() has run.
 */
#include "games/operation_game.h"

#include <algorithm>

#include "engine/time/random.h"
#include "kit/speakable.h"
#include "kit/utils.h"

namespace sumaventura {

namespace {

constexpr unsigned kPictureGap = 15;


}  // namespace

OperationGame::OperationGame(std::string_view symbol, const GameArgs& args) : Game(symbol, args) {}

void OperationGame::readParameters(std::string_view type, const std::string& parameters, OperandForms allowed,
                                   int mostQuestions) {
  Parameters p(type, parameters, 5);
  // A "-" anywhere in the second operand makes every question a subtraction.
  if (allowed == OperandForms::Any && p.strip(2, '-')) signo = "-";
  max_questions = static_cast<unsigned>(p.count({0, "max_questions"}, 1, mostQuestions));
  positions = PositionsCode(p, {3, "positions"});
  std::string line = p.field({4, "number_line"}, "1");
  max_solution = p.number({5, "max_solution"}, max_solution, 0, kLargestRangeEnd);
  if (p.flag(6, "v")) orientation = "vertical";
  if (p.flag(7, "m")) {
    theme = "mano_";
    theme_l = "i";
    theme_r = "d";
    img_scale = 1;
  }
  add_value = p.number({8, "add_value"}, 0, 0, kLargestRangeEnd);
  const Range fallback = allowed == OperandForms::Any ? Range::between(0, 0) : Range::between(1, 9);
  auto operand = [&](Field f) {
    Range r = p.range(f, fallback);
    if (allowed == OperandForms::DrawsOnly && (r.isSame() || r.isNone())) {
      p.warn(f, "\"" + r.text() + "\" is no drawn range here", fallback.text());
      r = fallback;
    }
    return r;
  };
  Range first = operand({1, "first operand"});
  Range second = operand({2, "second operand"});
  hideFirst_ = first.isNone();
  // Built after signo and max_solution are read, because they give it its operation and its limit.
  operands_ = OperandDraw(type, first, second, signo == "-" ? Operation::Subtraction : Operation::Addition,
                          max_solution);
  game_parameters = p.fields();
  // Padded to five so that field 4 can be written even when the string was shorter; setUpScreen()
  // later tests it for "0".
  game_parameters.resize(std::max<size_t>(game_parameters.size(), 5));
  game_parameters[4] = line;
}

void OperationGame::setUpScreen(const std::string& title) {
  gotoAndStop(orientation == "vertical" ? frameOf("vertical") : 1);
  if (game_parameters.size() > 4 && game_parameters[4] == "0")
    if (auto recta = getChildByName("recta_numerica")) recta->visible = false;
  if (theme == "mano_") {
    for (auto* name : {"txt_signo", "txt_igual"})
      if (auto f = field(name)) f->visible = false;
  }
  if (auto shown = field("txt_title")) shown->setText(title);
}

int OperationGame::getPosition() const { return positions.draw(); }

// A position other than 0 or 1 means the result, and only the result takes add_value: with
// add_value 2, 3 + 4 gives 9 and 7 - 3 gives 6.
int OperationGame::valueAt(int position, int a, int b) const {
  if (position == 0) return a;
  if (position == 1) return b;
  return signo == "-" ? a - b + add_value : a + b + add_value;
}

void OperationGame::renderSuma(int k) {
  if (auto sign = field("txt_signo")) sign->setText(signo);
  // All three positions are cleared first, because the asked position can change between questions
  // and an old picture would stay beside the new one.
  for (int p = 0; p < 3; ++p) {
    if (auto f = positionField(p)) f->setText("");
    if (auto old = getChildByName("img_" + std::to_string(p))) removeChild(old.get());
  }

  auto box = answerBox();
  auto asked = positionField(k);
  if (box && asked) {
    box->x = asked->x - 15;
    box->y = asked->y - 10;
  }
  if (auto typed = box ? box->getChild<engine::TextField>("txt_resultado") : nullptr) typed->setText("");

  const int values[3] = {sum_a, sum_b, valueAt(2, sum_a, sum_b)};
  // For 4 + 5 with position 1 asked, the solution is 5.
  solution = values[k];
  asked_ = k;
  // Taken after the box has moved, since the column layout uses its x. Without a box it is a
  // default rectangle.
  engine::Rect frame = answerFrame();
  bool vertical = orientation == "vertical";

  // What stands at each position, for the column layout's signs.
  engine::NodePtr shown[3];
  if (box) shown[k] = box;
  for (int p = 0; p < 3; ++p) {
    if (p == k) continue;
    auto f = positionField(p);
    if (!f) continue;
    if (positions.pictured(p)) {
      auto picture = Utils::numToMc(values[p], theme + (p == 0 ? theme_l : theme_r), frame.width, kPictureGap,
                                    img_scale);
      picture->name = "img_" + std::to_string(p);
      // On a line the picture is centred on its text field: a field at 100, 80 wide, puts a
      // picture 40 wide at 120. In the column it starts at the field's left edge.
      picture->x = vertical ? f->x : f->x + f->width() / 2 - picture->width() / 2;
      picture->y = f->y + (frame.height - picture->height()) / 2;
      addChild(picture);
      shown[p] = picture;
    } else {
      f->setText(std::to_string(values[p]));
      shown[p] = f;
    }
  }

  if (vertical) {
    auto rightOf = [this, &frame](const engine::NodePtr& node) {
      // The box's own frame, not its taller text field.
      if (node == answerBox()) return frame.x + frame.width + 15;
      return node->x + node->width() + 15;
    };
    // The sign follows position 0 and the equals sign position 1. Where nothing stands at that
    // position, the sign keeps its place.
    if (auto sign = field("txt_signo"); sign && shown[0]) sign->x = rightOf(shown[0]);
    if (auto equals = field("txt_igual"); equals && shown[1]) equals->x = rightOf(shown[1]);
  }

  // Comes last so that it also catches the picture just added for position 0.
  if (hideFirst_) {
    for (const engine::NodePtr& node : {engine::NodePtr(field("txt_signo")), engine::NodePtr(positionField(0)),
                                        getChildByName("img_0")})
      if (node) node->visible = false;
  }
}

std::string OperationGame::spokenInstruction() const { return spokenParts({"txt_title"}); }

std::string OperationGame::spokenQuestion() const {
  const int values[3] = {sum_a, sum_b, valueAt(2, sum_a, sum_b)};
  auto said = [&](int p) -> std::string {
    if (p == asked_) return "_";
    if (positions.pictured(p)) return theme == "mano_" ? "estos dedos" : "estos palillos";
    return std::to_string(values[p]);
  };
  // A hidden first operand (the hidden hand) is worth what is added.
  std::string shown = !hideFirst_ ? said(0) + " " + signo + " " : add_value ? std::to_string(add_value) + " + " : "";
  // With the first operand hidden, sum_b 4, add_value 3 and the result asked, the text is "3 + 4 =
  // _"; with add_value 0 it is "4 = _".
  return speakable(shown + said(1) + " = " + said(2));
}

engine::TextFieldPtr OperationGame::field(const std::string& name) const { return getChild<engine::TextField>(name); }

engine::TextFieldPtr OperationGame::positionField(int position) const {
  return field("txt_sum_" + std::to_string(position));
}

engine::ContainerPtr OperationGame::answerBox() const { return part<engine::Container>("marco_num"); }

engine::Rect OperationGame::answerFrame() const {
  auto box = answerBox();
  return box ? Utils::boxFrame(*box, this) : engine::Rect{};
}

}  // namespace sumaventura
