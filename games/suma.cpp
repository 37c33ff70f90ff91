#include "games/suma.h"

#include <cstdio>

#include "engine/library/library.h"
#include "engine/time/random.h"
#include "kit/effect.h"
#include "kit/parameter_text.h"
#include "kit/utils.h"

namespace sumaventura {

namespace {

constexpr double kKeypadX = 840, kKeypadY = 80;
constexpr unsigned kMaxDigits = 2;
constexpr unsigned kPictureGap = 15;
// Draws of a second operand for one first operand, and of whole pairs:
// ranges that never meet the maximum (or a non-negative result) would
// otherwise draw for ever.
constexpr int kOperandDraws = 200, kPairDraws = 100;

bool asks(char c) { return c == '1' || c == 'a'; }
bool pictured(char c) { return c == 'i' || c == 'a'; }

}  // namespace

Suma::Suma(const GameArgs& args) : Game(engine::library().timeline(kSymbol), args.context) {
  readParameters(args.parameters);
  gotoAndStop(orientation == "vertical" ? frameOf("vertical") : 1);
  if (game_parameters.size() > 4 && game_parameters[4] == "0")
    if (auto recta = getChildByName("recta_numerica")) recta->visible = false;
  if (theme == "mano_") {
    for (auto* name : {"txt_signo", "txt_igual"})
      if (auto f = field(name)) f->visible = false;
  }
  if (auto title = field("txt_title")) title->setText(args.title);

  auto box = answerBox();
  auto target = box ? box->getChild<engine::TextField>("txt_resultado") : nullptr;
  if (!target) std::fprintf(stderr, "suma: the screen has no marco_num.txt_resultado\n");
  if (box) Utils::marca_img(*box, true);
  teclado = TecladoNum::place(*this, target, kMaxDigits, kKeypadX, kKeypadY);
  submit_ = teclado->on(kSubmit, [this] { checkAnswer(); });

  nextQuestion();
  keepFocusOn(teclado);
}

void Suma::registerGame() {
  sumaventura::registerGame(kType, [](const GameArgs& args) { return std::make_shared<Suma>(args); });
}

void Suma::readParameters(const std::string& parameters) {
  game_parameters = splitFields(parameters, '|');
  if (game_parameters.size() < 5) {
    std::fprintf(stderr, "suma: parameters \"%s\" should have at least 5 fields; the rest take defaults\n",
                 parameters.c_str());
    game_parameters.resize(5);
  }
  max_questions = wholeField(game_parameters[0]);
  if (max_questions == 0) {
    std::fprintf(stderr, "suma: \"%s\" is no number of questions; asking 1\n", game_parameters[0].c_str());
    max_questions = 1;
  }
  positions = game_parameters[3];
  if (positions.size() != 3) {
    std::fprintf(stderr, "suma: positions code \"%s\" needs 3 characters; asking the result\n", positions.c_str());
    positions = "001";
  }
  askable_ = asks(positions[0]) || asks(positions[1]) || asks(positions[2]);
  if (!askable_) std::fprintf(stderr, "suma: positions code \"%s\" asks nothing; asking the result\n", positions.c_str());

  const auto& f = game_parameters;
  if (f.size() > 5) {
    if (auto m = leadingNumber(f[5])) max_solution = static_cast<int>(*m);
    else std::fprintf(stderr, "suma: maximum \"%s\" is no number; using %d\n", f[5].c_str(), max_solution);
  }
  if (f.size() > 6 && f[6] == "v") orientation = "vertical";
  if (f.size() > 7 && f[7] == "m") {
    theme = "mano_";
    theme_l = "i";
    theme_r = "d";
    img_scale = 1;
  }
  if (f.size() > 8) {
    if (auto v = leadingNumber(f[8])) add_value = static_cast<int>(*v);
    else std::fprintf(stderr, "suma: added value \"%s\" is no number; adding 0\n", f[8].c_str());
  }
  if (f[2].find('-') != std::string::npos) {
    signo = "-";
    std::erase(game_parameters[2], '-');
  }
  hideFirst_ = f[1] == "[na]";
}

int Suma::generateNumber(const std::string& operand) const {
  if (operand.find('=') != std::string::npos) return sum_a;
  if (operand.find("na") != std::string::npos) return 0;
  std::string range = operand;
  bool tens = false;
  if (auto at = range.find("x10"); at != std::string::npos) {
    tens = true;
    range.erase(at, 3);
  }
  std::erase(range, '[');
  std::erase(range, ']');
  auto ends = splitFields(range, ':');
  auto lo = ends.size() == 2 ? leadingNumber(ends[0]) : std::nullopt;
  auto hi = ends.size() == 2 ? leadingNumber(ends[1]) : std::nullopt;
  if (!lo || !hi) {
    std::fprintf(stderr, "suma: operand \"%s\" is no [lo:hi] range; using 0\n", operand.c_str());
    return 0;
  }
  auto value = static_cast<int>(Utils::rndMinMax(static_cast<double>(*lo), static_cast<double>(*hi)));
  return tens ? value * 10 : value;
}

int Suma::getPosition() const {
  if (!askable_) return 2;
  int k;
  do {
    k = static_cast<int>(engine::roundHalfUp(engine::random().next() * 2));
  } while (!asks(positions[static_cast<size_t>(k)]));
  return k;
}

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
  bool subtraction = signo == "-";
  auto fits = [&] { return subtraction ? sum_a - sum_b >= 0 : sum_a + sum_b <= max_solution; };
  // Some first operands leave no second one that fits ("[10:90]" twice
  // under 99 draws 90 now and then): those draw the whole pair again.
  for (int pairs = 0; pairs < kPairDraws; ++pairs) {
    sum_a = generateNumber(game_parameters[1]);
    for (int draws = 0; draws < kOperandDraws; ++draws) {
      sum_b = generateNumber(game_parameters[2]);
      if (fits()) return;
    }
  }
  std::fprintf(stderr, "suma: no pair from \"%s\" and \"%s\" fits %d; using %s\n", game_parameters[1].c_str(),
               game_parameters[2].c_str(), max_solution, subtraction ? "the first operand" : "0");
  sum_b = subtraction ? sum_a : 0;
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
    if (pictured(positions[static_cast<size_t>(p)])) {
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
  if (lock) return;
  auto box = answerBox();
  auto typed = box ? box->getChild<engine::TextField>("txt_resultado") : nullptr;
  auto answer = typed ? leadingNumber(typed->text()) : std::nullopt;
  if (answer && *answer == solution) {
    lock = true;
    auto burst = Effect::create(box);
    burst_ = burst->on(kComplete, [this] { explosionComplete(); });
    burst->explode();
    box->visible = true;
    acierto();
  } else {
    if (box) Effect::create(box)->breakGlass();
    error();
  }
}

void Suma::explosionComplete() {
  nextQuestion();
  lock = false;
}

engine::TextFieldPtr Suma::field(const std::string& name) const { return getChild<engine::TextField>(name); }

engine::TextFieldPtr Suma::positionField(int position) const {
  return field("txt_sum_" + std::to_string(position));
}

engine::ContainerPtr Suma::answerBox() const { return getChild<engine::Container>("marco_num"); }

engine::Rect Suma::answerFrame() const {
  auto box = answerBox();
  if (!box) return {};
  auto inner = box->getChildByName("box");
  return inner ? inner->getBounds(this) : box->getBounds(this);
}

}  // namespace sumaventura
