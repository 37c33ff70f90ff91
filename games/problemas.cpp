/*
 * Runs a series of word problems, with nextQuestion as the hub: it draws a template, splits it
 * into statement, picture and answer, and refreshes the screen. A tap on the box opens the keypad,
 * whose confirmation leads to checkAnswer, and a right answer calls nextQuestion again.
 * used_enunciados records what was asked, so that drawTemplate can avoid it when repeats are off.
 * The statement has to be set before the box is placed, because the box follows its laid-out text.
 */
#include "games/problemas.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "kit/enunciados.h"
#include "kit/images.h"
#include "kit/parameter_text.h"
#include "kit/parameters.h"

namespace sumaventura {

namespace {

constexpr unsigned kMaxDigits = 2;
constexpr int kMostQuestions = 100;
// Draws of a used template before the first unused one is taken instead.
constexpr int kRedraws = 200;
// Between the statement's last word and the box.
constexpr double kBoxGap = 18;

}  // namespace

Problemas::Problemas(const GameArgs& args, std::optional<std::string> fixed) : Game(kSymbol, args) {
  readParameters(args.parameters, fixed);
  // The line is hidden before the first question, since showPicture reads its visibility to decide
  // how high the picture stands.
  if (game_parameters.size() > 1 && game_parameters[1] == "0")
    if (auto recta = part("recta_numerica")) recta->visible = false;
  if (auto title = part<engine::TextField>("txt_title")) title->setText(args.title);
  statement_ = part<engine::TextField>("txt_enunciado");
  box_ = part<engine::Container>("marco_num");
  typed_ = part<engine::TextField>("marco_num.txt_resultado");
  part("img_depth");
  if (box_) boxTap_ = box_->on(engine::kClick, [this] { openKeypad(); });
  nextQuestion();
}

void Problemas::readParameters(const std::string& parameters, const std::optional<std::string>& fixed) {
  Parameters p(type(), parameters, 1);
  max_questions = static_cast<unsigned>(p.count({0, "max_questions"}, 1, kMostQuestions));
  allow_repeat = !p.flag(2, "nr");
  grupo = fixed ? *fixed
                : p.text({3, "grupo"}, "all", {"doble", "multi", "divide", "mitad", "suma", "all"});
  const int templates = Enunciados::categoria(grupo).count();
  // With 8 problems asked for and 5 templates in the category, the game is cut to 5, so
  // drawTemplate does not run out of unused ones.
  if (!allow_repeat && max_questions > static_cast<unsigned>(templates)) {
    engine::logWarning(type(), engine::format("%u problems without repeats, but \"%s\" has %d templates: %d are asked",
                                              max_questions, grupo.c_str(), templates, templates));
    max_questions = static_cast<unsigned>(templates);
  }
  game_parameters = p.fields();
}

int Problemas::drawTemplate() const {
  auto used = [this](int k) {
    return std::find(used_enunciados.begin(), used_enunciados.end(), k) != used_enunciados.end();
  };
  int index = Enunciados::getBase(grupo);
  // Chance gets a limited number of redraws, which keeps the loop finite when few templates are
  // left. After that the scan below takes the first unused index between first and last, both
  // included.
  for (int tries = 0; !allow_repeat && used(index) && tries < kRedraws; ++tries) index = Enunciados::getBase(grupo);
  if (allow_repeat || !used(index)) return index;
  const auto& c = Enunciados::categoria(grupo);
  for (int k = c.first; k <= c.last; ++k)
    if (!used(k)) return k;
  return index;  // every template asked: the cap keeps this from coming
}

void Problemas::nextQuestion() {
  ++q_index;
  // q_index counts the question being started, so with 3 problems the fourth call finds 4 > 3 and
  // ends the game.
  if (q_index > max_questions) {
    complete();
    return;
  }
  if (typed_) typed_->setText("");
  int index = drawTemplate();
  used_enunciados.push_back(index);
  enunciado = splitFields(Enunciados::getEnunciado(index), '|');
  // The answer is the last piece, whether or not a picture name stands before it. If it does not
  // start with a number, the solution becomes 0.
  solution = static_cast<int>(leadingNumber(enunciado.back()).value_or(0));
  if (statement_) statement_->setText(enunciado.front());
  placeAnswerBox();
  // Two pieces are a statement and an answer; the middle one is a picture name when there are at
  // least three. An empty name just removes the old picture.
  showPicture(enunciado.size() > 2 ? enunciado[1] : "");
  if (q_index > 1) questionChanged();
}

void Problemas::showPicture(const std::string& name) {
  auto depth = getChildByName("img_depth");
  if (auto old = getChildByName("img_0")) {
    // The marker goes back to where it stood before the picture took its place.
    if (depth && getChildIndex(depth.get()) > getChildIndex(old.get())) swapChildren(depth.get(), old.get());
    removeChild(old.get());
  }
  if (name.empty()) return;
  auto picture = Images::getImage(name);
  picture->name = "img_0";
  picture->scaleX = picture->scaleY = kPictureScale;
  addChild(picture);
  // The bounds are taken after scaling and adding, in the game's own coordinates. The shifts below
  // then move the picture's visible centre, wherever its origin lies.
  engine::Rect r = picture->getBounds(this);
  double centreY = kPictureY;
  // A shown number line stays clear: the picture stands on it.
  if (auto recta = getChildByName("recta_numerica"); recta && recta->visible)
    centreY = std::min(centreY, recta->y - kPictureClearance - r.height / 2);
  picture->x += kPictureX - (r.x + r.width / 2);
  picture->y += centreY - (r.y + r.height / 2);
  // The picture takes the marker's place in the drawing order, so what stood above the marker
  // stays above the picture.
  if (depth && getChildIndex(depth.get()) < getChildIndex(picture.get())) swapChildren(depth.get(), picture.get());
}

void Problemas::placeAnswerBox() {
  if (!box_ || !statement_) return;
  const engine::TextLayout& layout = statement_->layout();
  if (layout.lines.empty()) return;
  auto frame = box_->getChildByName("box");
  // The inner "box" node is measured when there is one, so other children of the container do not
  // widen the result.
  engine::Rect own = frame ? frame->getBounds(box_.get()) : box_->getBounds(box_.get());
  const double w = own.width * box_->scaleX, h = own.height * box_->scaleY;
  const size_t last = layout.lines.size() - 1;
  engine::Point end = statement_->lineOrigin(last);
  double x = statement_->x + end.x + layout.lines[last].width + kBoxGap;
  double lineTop = statement_->y + end.y;
  // If the box would pass the right edge of the text, it wraps to the start of the first line's x,
  // one line further down.
  if (x + w > statement_->x + statement_->box().x + statement_->box().width) {
    x = statement_->x + statement_->lineOrigin(0).x;
    lineTop += layout.lineHeight + statement_->format().leading;
  }
  // own.x and own.y are where the drawn frame starts inside the container; taking them off,
  // scaled, puts the visible edge at x and centres the box on the line's height.
  box_->x = x - own.x * box_->scaleX;
  box_->y = lineTop + layout.lineHeight / 2 - h / 2 - own.y * box_->scaleY;
}

void Problemas::openKeypad() {
  if (!typed_) return;
  // The previous pointer is kept when no keypad comes back.
  if (auto pop = openPopKeypad(typed_, kMaxDigits, [this] { checkAnswer(); })) teclado = pop;
}

void Problemas::checkAnswer() {
  if (busy()) return;
  auto answer = typed_ ? leadingNumber(typed_->text()) : std::nullopt;
  if (answer && *answer == solution) judgeRight(box_, [this] { nextQuestion(); });
  else judgeWrong(box_);
}

std::string Problemas::spokenInstruction() const { return spokenParts({"txt_title"}); }

// A statement that does not end on its question ends on the box.
std::string Problemas::spokenQuestion() const {
  std::string said = spokenParts({"txt_enunciado"});
  // The empty test must come first, as back() needs at least one character; it also keeps the
  // closing prompt from being said alone.
  return said.empty() || said.back() == '?' ? said : said + " ¿cuánto?";
}

}  // namespace sumaventura
