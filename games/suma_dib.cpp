/*
 * Gives each picture a price when the game is built, then asks questions that each pair two of
 * those pictures and add their prices. The parameters are read first, because the screen frame,
 * the boxes that take taps and the prices all depend on them. nextQuestion() picks two indexes and
 * showPicture() draws them; a tap opens the keypad, whose callback checkAnswer() judges, and a
 * right answer leads back to nextQuestion(). Display, judging and speech all go through sum_a and
 * sum_b into numbers, so they agree on the prices.
 */
#include "games/suma_dib.h"

#include <algorithm>
#include <set>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "kit/images.h"
#include "kit/parameter_text.h"
#include "kit/utils.h"
#include "kit/speakable.h"

namespace sumaventura {

namespace {

constexpr unsigned kDigits = 2;
constexpr int kMostQuestions = 100;
// Two prices of at most 49 add up to what two digits hold.
constexpr int kDearest = 49;
// Tries for a price not given yet, and for a second picture.
constexpr int kPriceDraws = 200, kPictureDraws = 100;
// The money: rows at most this wide, pieces this far apart, at full size.
constexpr double kMoneyRow = 240;
constexpr unsigned kMoneyGap = 5;

std::string frame(int j) { return "marco_img_" + std::to_string(j); }

}  // namespace

// The keys must match the words readParameters() allows for the picture set: it looks them up with
// at(), which throws on an unknown key.
const std::map<std::string, std::vector<std::string>>& SumaDib::img_pool() {
  static const std::map<std::string, std::vector<std::string>> pool{
      {"toys", {"barco", "conejo", "pato", "osito", "caballito"}},
      {"faces", {"bart", "burt", "bert", "lisa", "lucy", "lily"}}};
  return pool;
}

SumaDib::SumaDib(const GameArgs& args) : Game(kSymbol, args) {
  readParameters(args.parameters);
  gotoAndStop(std::max(1, frameOf(mode)));
  if (mode == "euros")
    for (int j = 0; j < 2; ++j)
      if (auto marco = part<engine::Clip>(frame(j))) marco->gotoAndStop(std::max(1, marco->frameOf("pos_1")));
  if (game_parameters[4] == "0")
    if (auto recta = part("recta_numerica")) recta->visible = false;
  if (auto title = part<engine::TextField>("txt_title")) title->setText(args.title);
  for (int j = mode == "num" ? 0 : 2; j < 3; ++j)
    if (auto marco = part("marco_num_" + std::to_string(j))) taps_ += marco->on(engine::kClick, [this, j] { openKeypad(j); });
  // Prices come before the first question, which already indexes numbers.
  assignNumbers();
  nextQuestion();
}

void SumaDib::readParameters(const std::string& parameters) {
  Parameters p(kType, parameters, 5);
  max_questions = static_cast<unsigned>(p.count({0, "max_questions"}, 1, kMostQuestions));
  Field range{1, "prices"};
  prices_ = p.range(range, Range::between(1, 9), 0, kDearest);
  // The bound applies to the multiplied price. With "x10" and [1:9] the top would be 90, so hi
  // becomes 49 / 10 = 4 and the dearest price 40; lo follows if it would end up above hi.
  if (prices_.times * prices_.ends.hi > kDearest) {
    prices_.ends.hi = kDearest / prices_.times;
    prices_.ends.lo = std::min(prices_.ends.lo, prices_.ends.hi);
    p.warn(range, "gives prices whose sum two digits cannot hold", prices_.text());
  }
  imgs = img_pool().at(p.text({2, "picture set"}, "toys", {"toys", "faces"}));
  mode = p.flag(3, "euros") ? "euros" : "num";
  std::string line = p.field({4, "number_line"}, "1");
  max_solution = p.number({5, "max_solution"}, max_solution, 0, kLargestRangeEnd);
  game_parameters = p.fields();
  // The constructor reads index 4 for the number line, so the list is grown to hold it and gets
  // the value just read.
  game_parameters.resize(std::max<size_t>(game_parameters.size(), 5));
  game_parameters[4] = line;
}

void SumaDib::assignNumbers() {
  numbers.clear();
  std::set<int> given;
  // How many different prices can be given out: a range that is not drawn from counts as one. With
  // [1:3] and five pictures, the first three get distinct prices and the last two repeat.
  const int values = prices_.kind == Range::Kind::Draw ? prices_.ends.size() : 1;
  bool repeating = false;
  for (size_t i = 0; i < imgs.size(); ++i) {
    int price = prices_.draw();
    if (static_cast<int>(given.size()) < values) {
      // Random tries come first to keep the prices mixed. The counting loop after them ends
      // because fewer prices are given than the range has values.
      for (int tries = 0; given.count(price) && tries < kPriceDraws; ++tries) price = prices_.draw();
      // Out of luck: the cheapest price not given yet.
      for (int v = prices_.ends.lo; given.count(price); ++v) price = prices_.times * v;
    } else if (!repeating) {
      repeating = true;
      engine::logWarning(kType, engine::format("%s holds %d prices for %zu pictures; the rest repeat",
                                               prices_.text().c_str(), values, imgs.size()));
    }
    given.insert(price);
    numbers.push_back(price);
  }
}

void SumaDib::nextQuestion() {
  ++q_index;
  // q_index counts questions started, so with three questions it is the fourth call that completes
  // the game.
  if (q_index > max_questions) {
    complete();
    return;
  }
  const double last = static_cast<double>(imgs.size()) - 1;
  sum_a = static_cast<int>(Utils::rndMinMax(0, last));
  sum_b = static_cast<int>(Utils::rndMinMax(0, last));
  for (int tries = 0; sum_b == sum_a && tries < kPictureDraws; ++tries) sum_b = static_cast<int>(Utils::rndMinMax(0, last));
  // If every redraw hit the same picture, its neighbour is taken, wrapping round: with five
  // pictures, index 4 gives 0.
  if (sum_b == sum_a) sum_b = (sum_a + 1) % static_cast<int>(imgs.size());
  showPicture(0, sum_a);
  showPicture(1, sum_b);
  for (int j = mode == "num" ? 0 : 2; j < 3; ++j)
    if (auto f = box(j)) f->setText("");
  // The constructor sets up the first question itself, so only later ones are announced as a
  // change.
  if (q_index > 1) questionChanged();
}

void SumaDib::showPicture(int j, int index) {
  const int price = numbers[static_cast<size_t>(index)];
  if (auto img = part<engine::Container>(frame(j) + ".img")) {
    // Emptied first, or the pictures of earlier questions would pile up in the frame.
    img->removeChildren();
    img->addChild(Images::getImage(imgs[static_cast<size_t>(index)]));
  }
  if (mode == "num") {
    if (auto tag = part<engine::TextField>(frame(j) + ".txt")) tag->setText(std::to_string(price) + "€");
    return;
  }
  auto num = part<engine::Container>(frame(j) + ".num");
  if (!num) return;
  num->removeChildren();
  auto money = Utils::numToMc(price, "dinero", kMoneyRow, kMoneyGap, 1);
  money->name = "dinero";
  num->addChild(money);
  // Centred on the container's origin.
  if (auto r = money->contentBounds()) {
    // Subtracting the bounds' own offset matters too: with x 10 and width 200 the money moves to
    // -110, which puts its middle at 0.
    money->x = -(r->x + r->width / 2);
    money->y = -(r->y + r->height / 2);
  }
}

void SumaDib::openKeypad(int j) {
  // teclado changes only when a keypad was opened; otherwise it keeps the earlier one.
  if (auto pop = openPopKeypad(box(j), kDigits, [this] { checkAnswer(); })) teclado = pop;
}

void SumaDib::checkAnswer() {
  if (busy()) return;
  const int a = numbers[static_cast<size_t>(sum_a)], b = numbers[static_cast<size_t>(sum_b)];
  auto read = [this](int j) {
    auto f = box(j);
    return f ? leadingNumber(f->text()) : std::nullopt;
  };
  bool right;
  if (mode == "num") {
    for (int j = 0; j < 3; ++j)
      if (auto f = box(j); !f || f->text().empty()) return;  // judged once all three are written
    auto first = read(0), second = read(1), sum = read(2);
    // Each price belongs in its own box: for 7 and 5 the boxes must read 7, 5 and 12, and 5, 7 and
    // 12 is wrong.
    right = first && second && sum && *first == a && *second == b && *sum == a + b;
  } else {
    auto sum = read(2);
    right = sum && *sum == a + b;
  }
  // The sum box stands for the whole answer, even when the mistake is in a price box.
  auto target = part("marco_num_2");
  if (right) judgeRight(target, [this] { nextQuestion(); });
  else judgeWrong(target);
}

engine::TextFieldPtr SumaDib::box(int j) const {
  return part<engine::TextField>("marco_num_" + std::to_string(j) + ".txt_resultado");
}

std::string SumaDib::spokenInstruction() const { return spokenParts({"txt_title"}); }

// Prices on tags are read; prices in coins are counted.
std::string SumaDib::spokenQuestion() const {
  auto price = [this](int index) {
    return mode == "num" ? spokenMoney(numbers[static_cast<size_t>(index)]) : std::string("este dinero");
  };
  return price(sum_a) + " más " + price(sum_b) + " es igual a ¿cuánto?";
}

}  // namespace sumaventura
