/*
 * Builds number pictures, grids and answer texts into clips, and turns numbers into words and
 * typed text into a comparable form. The drawing helpers rest on place, which sets one picture and
 * wraps it when it can be marked, and on coloca and Flow, which repeat it in rows. Several measure
 * the clip as it fills, so the order of the pieces matters and the scale is set afterwards. A mark
 * lives in the picture's own filters, so no list of picked pictures is kept.
 */
#include "kit/utils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <utility>

#include "engine/display/text_field.h"
#include "engine/input/input.h"
#include "kit/images.h"
#include "kit/parameter_text.h"

namespace sumaventura {

namespace {

double draw() { return engine::random().next(); }

// A real kept as a 32-bit unsigned number: the fraction is cut and the
// whole part wraps modulo 2^32, never undefined for any real.
uint32_t toUnsigned(double v) {
  // NaN and the infinities give 0. fmod keeps the sign of v, so a negative remainder is lifted
  // into range: -1.7 is cut to -1 and becomes 4294967295.
  if (!std::isfinite(v)) return 0;
  double m = std::fmod(std::trunc(v), 4294967296.0);
  if (m < 0) m += 4294967296.0;
  return static_cast<uint32_t>(m);
}

// A real count of pictures as an int; fractions cut, absurd sizes held to
// a range the cast can take.
int toCount(double v) {
  // Written as a negation so that NaN also ends here; v <= 0 would let it through to the cast.
  if (!(v > 0)) return 0;
  return static_cast<int>(std::min(v, 1e9));
}

// n as it appears in a symbol name: "3", not "3.000000".
std::string numberText(double n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", n);
  return buf;
}

// A grid picture the child can mark. It stands for the picture it holds,
// and it owns its tap listener, so the listener lives exactly as long as the
// picture does.
class Pickable : public engine::Container {
 public:
  explicit Pickable(engine::NodePtr picture) {
    mouseChildren = false;
    addChild(std::move(picture));
    // The mark goes on this container and not on the picture inside it, so isMarked has to be
    // asked of the container, the node that place hands back.
    tap_ = on(engine::kClick, [this] { Utils::toogle_img(*this); });
  }

 private:
  engine::Connection tap_;
};

// One instance of symbol at (x, y) in into; clickable ones can be marked.
engine::NodePtr place(engine::Container& into, const std::string& symbol, double x, double y, bool clickable) {
  engine::NodePtr node = Images::getImage(symbol);
  if (clickable) node = std::make_shared<Pickable>(std::move(node));
  node->x = x;
  node->y = y;
  into.addChild(node);
  return node;
}

// Pieces flowing left to right, a new line when the next one would reach
// past maxWidth once the clip is scaled.
struct Flow {
  engine::Clip& clip;
  double maxWidth, scale;
  unsigned gap;
  bool clickable;
  double x = 0, y = 0;
  int row = 0, column = 0;

  void add(const std::string& symbol, double advance) {
    // x counts unscaled units and maxWidth final ones, hence x * scale, while advance is taken as
    // it is. With maxWidth 500, scale 0.6, gap 20 and advance 225, two pieces bring x to 490; 500
    // - 294 leaves 206, so the third starts a new line.
    if (maxWidth - x * scale < advance) {
      x = 0;
      y = clip.height() + gap;
      ++row;
      column = 0;
    }
    auto node = place(clip, symbol, x, y, clickable);
    // Named as a grid's pictures are: pieces the child may mark to count.
    if (clickable) node->name = "img_ejer_" + std::to_string(row) + "_" + std::to_string(column);
    ++column;
    x += advance + gap;
  }
};

void drawSticks(engine::Clip& clip, double n, unsigned gap) {
  int tens = n < 10 ? 0 : toCount(std::floor(n / 10));
  double rest = std::fmod(n, 10);
  int units = rest > 0 ? toCount(engine::roundHalfUp(rest)) : 0;
  Utils::coloca("dib_11", tens, clip, 0, 0, 1366, gap, true);
  // The width is read after the bundles are in, which puts the sticks to their right.
  Utils::coloca("dib_7", units, clip, clip.width() + 10, 0, 1366, gap, true);
}

void drawHands(engine::Clip& clip, double n, unsigned gap) {
  double left = 0, right = 0;
  if (n > 5) {
    // The lower bound n - 5 keeps the right hand at five fingers or fewer: 8 gives a left hand of
    // 3 to 5 and a right hand of 5 to 3. Up to 5, one hand shows everything and the other is still
    // drawn, showing 0.
    left = Utils::rndMinMax(n - 5, 5);
    right = n - left;
  } else if (Utils::rndMinMax(0, 1) == 1) {
    left = n;
  } else {
    right = n;
  }
  place(clip, "mano_i_" + numberText(left), 0, 0, false);
  place(clip, "mano_d_" + numberText(right), clip.width() + gap, 0, false);
}

void drawBlocks(engine::Clip& clip, double n) {
  std::string filled = "bloque_" + numberText(Utils::rndMinMax(0, 2));
  int count = toCount(n);
  Utils::coloca(filled, count, clip, 0, 0, 1366, 1, false);
  Utils::coloca("bloque_empty", 10 - count, clip, clip.width() + 1, 0, 1366, 1, false);
}

void drawMoney(engine::Clip& clip, double n, double maxWidth, unsigned gap, double scale) {
  double fives = 0, twos = 0;
  // Each draw is capped by what still fits, so the notes and coins of 2 never exceed n. For 18, up
  // to three notes: with two of them 8 remain, so up to four coins of 2; with one of those, six
  // coins of 1 complete it.
  if (n > 5) fives = engine::roundHalfUp(draw() * std::floor(n / 5));
  double remainder = n - 5 * fives;
  if (remainder > 2) twos = engine::roundHalfUp(draw() * std::floor(remainder / 2));
  double ones = n - 5 * fives - 2 * twos;
  Flow flow{clip, maxWidth, scale, gap, true};
  for (int i = 0; i < fives; ++i) flow.add("euro_5", 225);
  for (int i = 0; i < twos; ++i) flow.add("euro_2", 76);
  for (int i = 0; i < ones; ++i) flow.add("euro_1", 60);
}

void drawTensAndOnes(engine::Clip& clip, double n, double maxWidth) {
  constexpr double kTen = 160, kOne = 45, kSecondRow = 170;
  std::vector<bool> tens;  // the pieces in order: true for a ten
  double value = 0;
  // For whole n, "until value ≥ n"; a fractional n also stops once no
  // piece fits any more.
  do {
    // A ten that would overshoot is dropped and the draw repeated. For 12, a ten first leaves room
    // for ones alone (10, 11, 12), while a one first still admits a ten (1, 11, 12).
    if (engine::roundHalfUp(draw()) == 0) {
      if (value + 10 <= n) {
        value += 10;
        tens.push_back(true);
      }
    } else if (value + 1 <= n) {
      value += 1;
      tens.push_back(false);
    }
  } while (value + 1 <= n);

  bool secondRow = false;
  double x = 0;
  for (bool ten : tens) {
    // The rounded quotient reaches 1 at half of maxWidth, so 683 units of 1366 end the first row.
    // Once set, secondRow stays set.
    if (!secondRow && engine::roundHalfUp(clip.width() / maxWidth) >= 1) secondRow = true;
    if (secondRow) {
      // The second row keeps its own x, because clip.width() spans both rows and cannot say where
      // this one ends.
      place(clip, ten ? "triangulo" : "palote", x, kSecondRow, true);
      x += ten ? kTen : kOne;
    } else {
      place(clip, ten ? "triangulo" : "palote", clip.width(), 0, true);
    }
  }
}

void drawChildren(engine::Clip& clip, double n, double maxWidth, unsigned gap, double scale) {
  constexpr double kChildWidth = 82, kChildHeight = 64;
  Flow flow{clip, maxWidth, scale, gap, false};
  for (int i = 0; i < n; ++i) flow.add(i % 2 == 0 ? "nina" : "nino", kChildWidth);

  double twoRows = 2 * (kChildHeight + gap);
  if (clip.width() >= maxWidth && clip.height() < twoRows) return;
  if (clip.height() <= 0) return;
  double s = twoRows / clip.height();
  clip.scaleX = clip.scaleY = s;
  // The width is read again now that the scale is set. If it is still too wide, the scale shrinks
  // in proportion: 1500 in 1000 takes 2 down to 1.33.
  if (clip.width() > maxWidth) {
    s *= maxWidth / clip.width();
    clip.scaleX = clip.scaleY = s;
  }
}

const std::array<const char*, 31> kUpToThirty = {
    "",           "uno",         "dos",        "tres",        "cuatro",      "cinco",      "seis",
    "siete",      "ocho",        "nueve",      "diez",        "once",        "doce",       "trece",
    "catorce",    "quince",      "dieciséis",  "diecisiete",  "dieciocho",   "diecinueve", "veinte",
    "veintiuno",  "veintidós",   "veintitrés", "veinticuatro", "veinticinco", "veintiséis", "veintisiete",
    "veintiocho", "veintinueve", "treinta"};
const std::array<const char*, 10> kTens = {"",        "",          "",        "treinta", "cuarenta",
                                           "cincuenta", "sesenta", "setenta", "ochenta", "noventa"};
const std::array<const char*, 10> kHundreds = {"",           "",           "doscientos", "trescientos",
                                               "cuatrocientos", "quinientos", "seiscientos", "setecientos",
                                               "ochocientos",   "novecientos"};

// 1 to 999.
std::string words(int n) {
  // Larger numbers hand their rest to a smaller case: 345 is "trescientos" and words(45),
  // "cuarenta y cinco". 100 needs its own case, since "ciento" stands only before a rest.
  // numToText keeps n within the tables.
  if (n <= 30) return kUpToThirty[n];
  if (n < 100) return std::string(kTens[n / 10]) + (n % 10 ? std::string(" y ") + kUpToThirty[n % 10] : "");
  if (n == 100) return "cien";
  if (n < 200) return "ciento " + words(n - 100);
  return std::string(kHundreds[n / 100]) + (n % 100 ? " " + words(n % 100) : "");
}

// ASCII and the accented capitals of Latin-1 (Á, É, Ñ, Ü…) in lower case.
std::string lowered(const std::string& text) {
  std::string out = text;
  for (size_t i = 0; i < out.size(); ++i) {
    // Unsigned, because a plain char may be negative and would then never equal 0xC3, the first
    // byte of these letters in UTF-8. Ñ is C3 91 and becomes C3 B1, so the length stays the same.
    auto c = static_cast<unsigned char>(out[i]);
    if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c + ('a' - 'A'));
    } else if (c == 0xC3 && i + 1 < out.size()) {
      auto next = static_cast<unsigned char>(out[i + 1]);
      // U+00C0–U+00DE are capitals, except U+00D7 (×).
      if (next >= 0x80 && next <= 0x9E && next != 0x97) out[i + 1] = static_cast<char>(next + 0x20);
      ++i;
    }
  }
  return out;
}

}  // namespace

double Utils::rndMinMax(double min, double max) { return min + engine::roundHalfUp(draw() * (max - min)); }

uint32_t Utils::alea(double threshold, double fixed, double min, double max) {
  // p runs from 1 to 100, so a threshold of 0 never gives fixed, 100 gives it without exception
  // and 50 in half of the cases. The second draw happens on the other path alone.
  double p = engine::roundHalfUp(draw() * 99 + 1);
  if (p > threshold) return toUnsigned(rndMinMax(min, max));
  return toUnsigned(fixed);
}

engine::ClipPtr Utils::numToMc(double n, const std::string& theme, double maxWidth, unsigned gap, double scale) {
  auto clip = std::make_shared<engine::Clip>();
  if (theme == "palillos" || theme == "formas") {
    drawSticks(*clip, n, gap);
  } else if (theme == "mano_i" || theme == "mano_d") {
    place(*clip, theme + "_" + numberText(n), 0, 0, false);
  } else if (theme == "manos") {
    drawHands(*clip, n, gap);
  } else if (theme == "bloques") {
    drawBlocks(*clip, n);
  } else if (theme == "dinero") {
    drawMoney(*clip, n, maxWidth, gap, scale);
  } else if (theme == "euros") {
    coloca("euro_1", toCount(n), *clip, 0, 0, maxWidth, gap, true);
  } else if (theme == "triangulo") {
    drawTensAndOnes(*clip, n, maxWidth);
  } else if (theme == "ninosojos") {
    drawChildren(*clip, n, maxWidth, gap, scale);
    // Leaves before the common scale, which would overwrite the fit drawChildren has just set.
    return clip;
  }
  clip->scaleX = clip->scaleY = scale;
  return clip;
}

void Utils::coloca(const std::string& symbol, int count, engine::Container& into, double x0, double y0,
                   double maxWidth, unsigned gap, bool clickable) {
  if (count <= 0) return;
  engine::NodePtr sample = Images::getImage(symbol);
  double w = std::trunc(sample->width()), h = std::trunc(sample->height());
  double step = w + gap;
  // A picture of no size and no gap: every picture lands at x0 anyway.
  double perRow = step > 0 ? std::floor(maxWidth / step) : count;
  if (perRow < 1) return;
  // With w 100, gap 20 and maxWidth 1366, 11 fit; of 25 pictures, the one with i = 24 then has row
  // 2, column 2. Taking the lesser number keeps the cast in range, and columns is at least 1 for
  // the division below.
  auto columns = static_cast<int>(std::min<double>(perRow, count));
  for (int i = 0; i < count; ++i) {
    int r = i / columns, c = i - r * columns;
    auto node = place(into, symbol, x0 + step * c, y0 + (h + gap) * r, clickable);
    node->name = "img_ejer_" + std::to_string(r) + "_" + std::to_string(c);
  }
}

void Utils::coloca_decenas(double min, double max, engine::Container& into, double x, double y, bool withUnits) {
  uint32_t n = toUnsigned(rndMinMax(min, max));
  // 347 becomes "3C4D + 7U" and 205 "2C + 5U": a part that is zero is left out with its letter, so
  // 0 gives an empty text while "th" still holds "0".
  uint32_t hundreds = n / 100, tens = (n - 100 * hundreds) / 10, units = n - 100 * hundreds - 10 * tens;
  std::string text;
  if (hundreds > 0) text += std::to_string(hundreds) + "C";
  if (tens > 0) text += std::to_string(tens) + "D";
  if (units > 0) {
    if (!text.empty()) text += withUnits ? " + " : " y ";
    text += std::to_string(units) + (withUnits ? "U" : "");
  }

  engine::TextFormat format;
  format.font = "Barmeno";
  format.size = 120;
  // Bold like every exercise number: the regular face reads as a second, thinner font.
  format.bold = true;
  format.color = 0x3399CC;
  format.align = engine::Align::Left;
  auto shown = std::make_shared<engine::TextField>(text, format);
  shown->readOnly = true;
  shown->setAutoSize(engine::AutoSize::Left);
  into.addChild(shown);

  auto answer = std::make_shared<engine::TextField>(std::to_string(n), format);
  answer->name = "th";
  answer->visible = false;
  answer->x = shown->x + shown->width();
  into.addChild(answer);

  into.x = x;
  into.y = y;
}

// Glows as {colour, alpha, blur x, blur y, strength, quality}.
engine::GlowFilter Utils::mark() { return {0x5CCAE0, 1, 12, 12, 5, 2}; }

engine::FilterList Utils::markFilters() {
  // A short blur pushed to full strength: a solid band about 5 units wide
  // in ink, the outline colour of every shape.
  const engine::GlowFilter band{0x2B2D42, 1, 10, 10, 16, 1};
  return {band, mark()};
}

void Utils::toogle_img(engine::Node& picture) { marca_img(picture, !isMarked(picture)); }

void Utils::marca_img(engine::Node& picture, bool on) {
  picture.filters.clear();
  if (on) picture.filters = markFilters();
}

bool Utils::isMarked(const engine::Node& picture) { return !picture.filters.empty(); }

void Utils::limpia(engine::Container& container, const std::string& part) {
  // Gathered first, because removing a child while walking the list could upset the walk. Names
  // match anywhere, so "img_ejer_1" takes rows 10 to 19 along with row 1.
  std::vector<engine::NodePtr> doomed;
  for (auto& child : container.children())
    if (child->name.find(part) != std::string::npos) doomed.push_back(child);
  for (auto& child : doomed) container.removeChild(child.get());
}

void Utils::limpia_sprite(engine::Container& container, const std::string& part) { limpia(container, part); }

std::string Utils::numToText(const std::string& decimal, bool formatted) {
  // At most three digits without a leading zero: stoi cannot fail and words gets 1 to 999.
  bool canonical = !decimal.empty() && decimal.size() <= 3 && decimal[0] != '0' &&
                   std::all_of(decimal.begin(), decimal.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!canonical) return "";
  std::string text = words(std::stoi(decimal));
  return formatted ? formateaTexto(text) : text;
}

std::string Utils::formateaTexto(const std::string& text) { return quitaespacios(quitacentos(text)); }

std::string Utils::quitacentos(const std::string& text) {
  std::string out = lowered(text);
  static const std::pair<const char*, const char*> kPlain[] = {
      {"á", "a"}, {"é", "e"}, {"í", "i"}, {"ó", "o"}, {"ú", "u"}};
  for (auto [accented, plain] : kPlain) out = strReplace(accented, plain, out);
  return out;
}

std::string Utils::quitaespacios(const std::string& text) {
  std::string out = lowered(text);
  std::erase_if(out, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
  return out;
}

std::string Utils::hazmeHombre(const std::string& text) {
  // "doscientas una" becomes "doscientos una", then "doscientos uno".
  return strReplace("una", "uno", strReplace("ientas", "ientos", text));
}

std::string Utils::strReplace(const std::string& search, const std::string& replacement, const std::string& subject) {
  // An empty search matches at every position without moving on, so the loop would not end.
  if (search.empty()) return subject;
  std::string out;
  size_t from = 0;
  // The search resumes after the match in subject, so a replacement that contains search is not
  // replaced again: "aaa" with "aa" turned into "b" gives "ba".
  for (size_t at; (at = subject.find(search, from)) != std::string::npos; from = at + search.size())
    out.append(subject, from, at - from).append(replacement);
  return out.append(subject, from, std::string::npos);
}

bool Utils::check_sum_array(const std::string& list, long long total, bool tensOnly) {
  long long sum = 0;
  size_t from = 0;
  while (true) {
    size_t comma = list.find(',', from);
    std::string_view piece(list.data() + from, (comma == std::string::npos ? list.size() : comma) - from);
    // Not a number: not a ten, and the sum cannot come out right.
    auto number = leadingNumber(piece);
    // An empty list, or a comma at either end, gives an empty piece and ends here.
    if (!number || *number == 0) return false;
    long long value = *number;
    if (tensOnly && value % 10 != 0) return false;
    // A sum beyond long long counts as a wrong answer rather than wrapping round to a possible
    // match.
    if (__builtin_add_overflow(sum, value, &sum)) return false;
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return sum == total;
}

engine::Rect Utils::boxFrame(const engine::Container& box, const engine::Node* in) {
  auto frame = box.getChildByName("box");
  return frame ? frame->getBounds(in) : box.getBounds(in);
}

}  // namespace sumaventura
