/*
 * Turns a game's parameter string into typed, bounded values and draws questions from them. The
 * Parameters constructor splits the text once; number(), text(), range() and interval() then ask
 * missing() first, parse their field and report trouble through warn(), so a bad string still
 * gives a usable value. Ranges and position codes read this way can be drawn from again for each
 * question, and OperandDraw joins two ranges into pairs that suit the operation. The retry loops
 * are bounded or guarded by a check made at construction.
 */
#include "kit/parameters.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "engine/log/log.h"
#include "engine/time/random.h"
#include "kit/parameter_text.h"
#include "kit/utils.h"

namespace sumaventura {

namespace {

// Tries of one pair, and of the second operand for one first operand,
// before settling on a pair that is known to fit.
constexpr int kPairDraws = 100, kOperandDraws = 200;

// Digits, after an optional "-", and nothing else. Too many digits saturate
// rather than wrap, so the caller's bounds still apply.
std::optional<long long> wholeNumber(std::string_view text) {
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // A lone "-" ends here too and is no number.
  if (text.empty()) return std::nullopt;
  // Below this cap, value * 10 + 9 still fits in a long long. Once the value reaches it, further
  // digits are checked but no longer added.
  constexpr long long kCap = std::numeric_limits<long long>::max() / 10 - 9;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    if (value < kCap) value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// value brought within [lo, hi]; `problem` says which end it passed.
long long bounded(long long value, long long lo, long long hi, std::string& problem) {
  if (value < lo) {
    problem = engine::format("%lld is below %lld", value, lo);
    return lo;
  }
  if (value > hi) {
    problem = engine::format("%lld is above %lld", value, hi);
    return hi;
  }
  return value;
}

// Both ends of an interval brought within [least, most] and put in order;
// every problem met is added to `problems`.
Interval ordered(long long lo, long long hi, int least, int most, std::vector<std::string>& problems) {
  // Both ends are bounded before they are compared. With bounds 0 to 100, "[500:3]" first becomes
  // 100 and 3, then is swapped to 3 and 100, and both problems are reported.
  for (long long* end : {&lo, &hi}) {
    std::string problem;
    *end = bounded(*end, least, most, problem);
    if (!problem.empty()) problems.push_back(problem);
  }
  if (lo > hi) {
    problems.push_back("its ends run high to low");
    std::swap(lo, hi);
  }
  // The casts lose nothing, as both ends now lie between two ints.
  return {static_cast<int>(lo), static_cast<int>(hi)};
}

std::string joined(const std::vector<std::string>& problems) {
  std::string out;
  for (const auto& p : problems) out += (out.empty() ? "" : ", ") + p;
  return out;
}

}  // namespace

// ---- Range ----

int Range::draw(int repeated) const {
  switch (kind) {
    case Kind::Same: return repeated;
    case Kind::None: return 0;
    case Kind::Draw: break;
  }
  // The factor is applied after the draw, so [1:3]x10 gives 10, 20 or 30 and nothing between.
  return times * static_cast<int>(Utils::rndMinMax(ends.lo, ends.hi));
}

std::optional<int> Range::drawWhere(const std::function<bool(int)>& takes, int repeated) const {
  for (int draws = 0; draws < kOperandDraws; ++draws) {
    int v = draw(repeated);
    if (takes(v)) return v;
  }
  if (kind != Kind::Draw) return std::nullopt;  // one value, refused every time
  std::vector<int> taken;
  // Random tries can miss a rare value, so the whole range is searched before giving up. For
  // [1:50] where just 37 is accepted, this finds 37 however the tries went.
  for (int n = ends.lo; n <= ends.hi; ++n)
    if (takes(times * n)) taken.push_back(times * n);
  if (taken.empty()) return std::nullopt;
  return taken[static_cast<size_t>(std::floor(engine::random().next() * static_cast<double>(taken.size())))];
}

// "[=]" and "[na]" give one value and draw nothing.
int Range::least(int repeated) const { return kind == Kind::Draw ? times * ends.lo : draw(repeated); }

int Range::most(int repeated) const { return kind == Kind::Draw ? times * ends.hi : draw(repeated); }

std::string Range::text() const {
  switch (kind) {
    case Kind::Same: return "[=]";
    case Kind::None: return "[na]";
    case Kind::Draw: break;
  }
  // Rebuilds the field's own notation, such as "[2:9]x10", for use in log messages.
  return engine::format("[%d:%d]", ends.lo, ends.hi) + (times == 1 ? "" : "x" + std::to_string(times));
}

// ---- Parameters ----

Parameters::Parameters(std::string_view type, std::string_view text, size_t required)
    : type_(type), fields_(splitFields(text, '|')), required_(required) {
  // An empty string holds no field at all, not one empty field.
  if (text.empty()) fields_.clear();
}

void Parameters::warn(Field f, const std::string& problem, const std::string& used) const {
  // The first problem of a field is the one logged; later ones are dropped, even if they differ.
  // The set is mutable so that the const readers can record this.
  if (!warned_.insert(f.index).second) return;
  std::string which = engine::format("field %zu", f.index);
  if (!f.name.empty()) which += " (" + std::string(f.name) + ")";
  engine::logWarning(type_, which + " " + problem + "; using " + used);
}

bool Parameters::missing(Field f, const std::string& used) const {
  if (has(f.index)) return false;
  // Fields at or beyond required_ count as missing without a message. With required_ 2, an empty
  // field 1 is reported and an empty field 2 is not.
  if (f.index < required_) warn(f, "is missing", used);
  return true;
}

std::string Parameters::field(Field f, std::string_view fallback) const {
  if (missing(f, fallback.empty() ? "nothing" : quoted(fallback))) return std::string(fallback);
  return fields_[f.index];
}

int Parameters::number(Field f, int fallback, int lo, int hi) const {
  // The fallback is returned as given, without being checked against lo and hi, so the caller must
  // pass one that suits.
  if (missing(f, std::to_string(fallback))) return fallback;
  const std::string& text = fields_[f.index];
  auto value = wholeNumber(text);
  if (!value) {
    warn(f, quoted(text) + " is no whole number", std::to_string(fallback));
    return fallback;
  }
  std::string problem;
  // The value is bounded as a long long first; casting a huge number straight to int could turn it
  // into one that looks valid.
  auto kept = static_cast<int>(bounded(*value, lo, hi, problem));
  if (!problem.empty()) warn(f, problem, std::to_string(kept));
  return kept;
}

std::string Parameters::text(Field f, std::string_view fallback,
                             std::initializer_list<std::string_view> allowed) const {
  if (missing(f, quoted(fallback))) return std::string(fallback);
  const std::string& text = fields_[f.index];
  // The match is exact, so case and stray spaces count.
  if (std::find(allowed.begin(), allowed.end(), text) != allowed.end()) return text;
  std::string words;
  for (auto word : allowed) words += (words.empty() ? "" : ", ") + std::string(word);
  warn(f, quoted(text) + " is none of " + words, quoted(fallback));
  return std::string(fallback);
}

Range Parameters::range(Field f, const Range& fallback, int least, int most) const {
  if (missing(f, fallback.text())) return fallback;
  // least is settled first because std::clamp needs its lower limit to be no greater than its
  // upper one. A most below least is raised to least.
  least = std::clamp(least, -kLargestRangeEnd, kLargestRangeEnd);
  most = std::clamp(most, least, kLargestRangeEnd);
  std::string_view text = fields_[f.index];
  if (text == "[=]") return Range::same();
  if (text == "[na]") return Range::none();

  int times = 1;
  // The suffix is cut off so that the rest can be read as a plain range: "[1:9]x10" leaves "[1:9]"
  // with times 10. A field that is nothing but a suffix is left whole and refused below.
  for (auto [suffix, factor] : {std::pair{"x10", 10}, std::pair{"x2", 2}}) {
    std::string_view s(suffix);
    if (text.size() > s.size() && text.ends_with(s)) {
      times = factor;
      text.remove_suffix(s.size());
      break;
    }
  }
  std::optional<long long> lo, hi;
  if (text.size() > 2 && text.front() == '[' && text.back() == ']') {
    // Exactly two pieces are needed, so "[5]" and "[1:2:3]" both end in the fallback.
    auto ends = splitFields(text.substr(1, text.size() - 2), ':');
    if (ends.size() == 2) {
      lo = wholeNumber(ends[0]);
      hi = wholeNumber(ends[1]);
    }
  }
  if (!lo || !hi) {
    warn(f, quoted(fields_[f.index]) + " is no [lo:hi] range, [=] or [na]", fallback.text());
    return fallback;
  }
  std::vector<std::string> problems;
  Range read = Range::between(0, 0, times);
  // The bounds apply to the ends as written, before the factor: with most 100, "[1:200]x10"
  // becomes [1:100]x10 and can give up to 1000.
  read.ends = ordered(*lo, *hi, least, most, problems);
  if (!problems.empty()) warn(f, quoted(fields_[f.index]) + ": " + joined(problems), read.text());
  return read;
}

Interval Parameters::interval(Field f, Interval fallback, int least, int most) const {
  auto written = [](Interval i) { return engine::format("%d-%d", i.lo, i.hi); };
  if (missing(f, written(fallback))) return fallback;
  const std::string& text = fields_[f.index];
  // Every "-" separates, so an end cannot be negative here: "-3-5" splits into three pieces and
  // gives the fallback.
  auto ends = splitFields(text, '-');
  auto lo = ends.size() == 2 ? wholeNumber(ends[0]) : std::nullopt;
  auto hi = ends.size() == 2 ? wholeNumber(ends[1]) : std::nullopt;
  if (!lo || !hi) {
    warn(f, quoted(text) + " is no min-max pair", written(fallback));
    return fallback;
  }
  std::vector<std::string> problems;
  Interval read = ordered(*lo, *hi, least, most, problems);
  if (!problems.empty()) warn(f, quoted(text) + ": " + joined(problems), written(read));
  return read;
}

bool Parameters::strip(size_t i, char c) {
  if (i >= fields_.size()) return false;
  // A field made up of c alone becomes empty, and from then on reads as left out. Strip before
  // reading the field as a number.
  return std::erase(fields_[i], c) > 0;
}

// ---- PositionsCode ----

PositionsCode::PositionsCode(const Parameters& p, Field f) : code_(p.field(f, "001")) {
  if (code_.size() != 3) {
    p.warn(f, quoted(code_) + " needs 3 characters", quoted("001"));
    code_ = "001";
  }
  // Settled once here, since draw() relies on it to know that its loop can end.
  askable_ = asks(0) || asks(1) || asks(2);
  if (!askable_) p.warn(f, quoted(code_) + " asks nothing", "its pictures, with the result asked");
}

bool PositionsCode::asks(int place) const {
  // place must be 0, 1 or 2; the constructor keeps the code at three characters.
  char c = code_[static_cast<size_t>(place)];
  return c == '1' || c == 'a';
}

bool PositionsCode::pictured(int place) const {
  char c = code_[static_cast<size_t>(place)];
  return c == 'i' || c == 'a';
}

int PositionsCode::draw() const {
  // Without this exit the loop below would never find a place to ask.
  if (!askable_) return 2;
  int k;
  do {
    // U below 0.25 gives 0, below 0.75 gives 1, and the rest gives 2. With "101" a 1 is drawn
    // again, leaving places 0 and 2 equally likely.
    k = static_cast<int>(engine::roundHalfUp(engine::random().next() * 2));
  } while (!asks(k));
  return k;
}

// ---- OperandDraw ----

OperandDraw::OperandDraw(std::string_view type, const Range& first, const Range& second, Operation operation,
                         int maximum)
    : first_(first), second_(second), operation_(operation), maximum_(maximum) {
  // Replaced before canFit_ is worked out, which reads the first range's ends.
  if (first_.isSame()) {
    engine::logWarning(type, "the first operand has none before it to repeat ([=]); using [na]");
    first_ = Range::none();
  }
  // Additions fit best with the smallest first operand, subtractions with
  // the largest; if that one has no partner, none has.
  canFit_ = hasPartner(operation_ == Operation::Addition ? first_.least() : first_.most());
  // For additions from [8:9] and [5:7] with a maximum of 12, even 8 + 5 = 13 is too much, so no
  // pair can fit.
  if (!canFit_) {
    bool add = operation_ == Operation::Addition;
    std::string rule = add ? engine::format("a + b <= %d", maximum_) : "a - b >= 0";
    engine::logWarning(type, "no pair from " + first_.text() + " and " + second_.text() + " keeps " + rule +
                                 (add ? "; using a + 0" : "; using a - a"));
  }
}

bool OperandDraw::fits(int a, int b) const {
  return operation_ == Operation::Addition ? a + b <= maximum_ : a - b >= 0;
}

Operands OperandDraw::next() const {
  if (!canFit_) {
    int a = first_.draw();
    // A second operand of 0 leaves a sum of a, and one equal to a leaves a difference of 0.
    return {a, operation_ == Operation::Addition ? 0 : a};
  }
  for (int pairs = 0; pairs < kPairDraws; ++pairs) {
    int a = first_.draw();
    // Tests a with the smallest second operand, so a hopeless first operand costs one draw instead
    // of kOperandDraws.
    if (!hasPartner(a)) continue;
    for (int draws = 0; draws < kOperandDraws; ++draws) {
      // Passing a is what lets a second range of "[=]" repeat the first operand.
      int b = second_.draw(a);
      if (fits(a, b)) return {a, b};
    }
  }
  // Out of luck: the first operand that fits best, with its best partner.
  int a = operation_ == Operation::Addition ? first_.least() : first_.most();
  // This pair is the one the constructor tested for canFit_, so it is known to fit.
  return {a, second_.least(a)};
}

}  // namespace sumaventura
