#include "games/suma.h"

#include <algorithm>
#include "kit/parameter_text.h"
#include "kit/parameters.h"
#include "kit/utils.h"

namespace sumaventura {

namespace {

constexpr unsigned kMaxDigits = 2;
constexpr unsigned kPictureGap = 15;
constexpr int kMostQuestions = 100;

}  // namespace

Suma::Suma(const GameArgs& args) : Game(kSymbol, args) {
  readParameters(args.parameters);
  gotoAndStop(orientation == "vertical" ? frameOf("vertical") : 1);
  if (game_parameters.size() > 4 && game_parameters[4] == "0")
    if (auto recta = getChildByName("recta_numerica")) recta->visible = false;
  if (theme == "mano_") {
    for (auto* name : {"txt_signo", "txt_igual"})
      if (auto f = field(name)) f->visible = false;
  }
  if (auto title = field("txt_title")) title->setText(args.title);

  if (auto box = answerBox()) Utils::marca_img(*box, true);
  teclado = placeKeypad(part<engine::TextField>("marco_num.txt_resultado"), kMaxDigits, kKeypadBesideExercise,
                        [this] { checkAnswer(); });
  nextQuestion();
}

void Suma::readParameters(const std::string& parameters) {
  Parameters p(kType, parameters, 5);
  // A "-" anywhere in the second operand makes every question a subtraction.
  if (p.strip(2, '-')) signo = "-";
  max_questions = static_cast<unsigned>(p.count({0, "max_questions"}, 1, kMostQuestions));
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
  Range first = p.range({1, "first operand"}, Range::between(0, 0));
  Range second = p.range({2, "second operand"}, Range::between(0, 0));
  hideFirst_ = first.isNone();
  operands_ = OperandDraw(kType, first, second, signo == "-" ? Operation::Subtraction : Operation::Addition,
                          max_solution);
  game_parameters = p.fields();
  game_parameters.resize(std::max<size_t>(game_parameters.size(), 5));
  game_parameters[4] = line;
}

int Suma::getPosition() const { return positions.draw(); }

void Suma::nextQuestion() {
  ++q_index;
  if (q_index > max_questions) {
    teclado->kill();
    complete();
    return;
  }
  drawOperands();
  renderSuma();
}

void Suma::drawOperands() {
  auto pair = operands_.next();
  sum_a = pair.a;
  sum_b = pair.b;
}

void Suma::renderSuma() {
  if (auto sign = field("txt_signo")) sign->setText(signo);
  for (int p = 0; p < 3; ++p) {
    if (auto f = positionField(p)) f->setText("");
    if (auto old = getChildByName("img_" + std::to_string(p))) removeChild(old.get());
  }

  int k = getPosition();
  auto box = answerBox();
  auto asked = positionField(k);
  if (box && asked) {
    box->x = asked->x - 15;
    box->y = asked->y - 10;
  }
  if (auto typed = box ? box->getChild<engine::TextField>("txt_resultado") : nullptr) typed->setText("");

  int result = signo == "-" ? sum_a - sum_b + add_value : sum_a + sum_b + add_value;
  const int values[3] = {sum_a, sum_b, result};
  solution = values[k];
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
    if (auto sign = field("txt_signo"); sign && shown[0]) sign->x = rightOf(shown[0]);
    if (auto equals = field("txt_igual"); equals && shown[1]) equals->x = rightOf(shown[1]);
  }

  if (hideFirst_) {
    for (const engine::NodePtr& node : {engine::NodePtr(field("txt_signo")), engine::NodePtr(positionField(0)),
                                        getChildByName("img_0")})
      if (node) node->visible = false;
  }
}

void Suma::checkAnswer() {
  if (busy()) return;
  auto box = answerBox();
  auto typed = box ? box->getChild<engine::TextField>("txt_resultado") : nullptr;
  auto answer = typed ? leadingNumber(typed->text()) : std::nullopt;
  if (answer && *answer == solution) judgeRight(box, [this] { nextQuestion(); });
  else judgeWrong(box);
}

engine::TextFieldPtr Suma::field(const std::string& name) const { return getChild<engine::TextField>(name); }

engine::TextFieldPtr Suma::positionField(int position) const {
  return field("txt_sum_" + std::to_string(position));
}

engine::ContainerPtr Suma::answerBox() const { return part<engine::Container>("marco_num"); }

engine::Rect Suma::answerFrame() const {
  auto box = answerBox();
  return box ? Utils::boxFrame(*box, this) : engine::Rect{};
}

}  // namespace sumaventura
