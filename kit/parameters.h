#pragma once
// The games' parameter strings: "|"-separated fields read by position, each
// as a typed value with a default. A bad field (no number, out of its
// bounds, an unknown word, a required field left out) says so once in the
// log, under the game type, naming the field and what is used instead; an
// optional field left out takes its default silently. Also the range fields
// drawn anew for every question, and the bounded draw of an operand pair.

#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sumaventura {

// The largest end a range field may have, so that a range times 10, and a
// sum of two, stay far inside an int.
constexpr int kLargestRangeEnd = 99999;

// Two whole ends, lo <= hi.
struct Interval {
  int lo = 0, hi = 0;
  // How many whole numbers lie from lo to hi.
  int size() const { return hi - lo + 1; }
};

// A range field: "[lo:hi]" (a rounded draw, lo + round(U × (hi − lo)) with
// halves up, so each end comes up half as often as each value between),
// optionally followed by "x10" or "x2" (the draw times 10 or 2); "[=]" (the
// value the caller names again, such as the question's first operand);
// "[na]" (0; a game may give it a meaning of its own, such as hiding the
// first operand).
struct Range {
  enum class Kind { Draw, Same, None };
  Kind kind = Kind::None;
  Interval ends;
  int times = 1;

  static Range between(int lo, int hi, int times = 1) { return {Kind::Draw, {lo, hi}, times}; }
  static Range same() { return {Kind::Same, {}, 1}; }
  static Range none() { return {Kind::None, {}, 1}; }

  bool isSame() const { return kind == Kind::Same; }
  bool isNone() const { return kind == Kind::None; }
  // One value, from the shared random source (Draw only draws); `repeated`
  // is what "[=]" gives.
  int draw(int repeated = 0) const;
  // A value that `takes` accepts: drawn as draw() does, a bounded number of
  // times; failing that, one of the accepted values picked uniformly; nothing
  // when the range holds none. Never a loop without an end.
  std::optional<int> drawWhere(const std::function<bool(int)>& takes, int repeated = 0) const;
  // The smallest and largest value it can give.
  int least(int repeated = 0) const;
  int most(int repeated = 0) const;
  // As written in a parameter string.
  std::string text() const;
};

// A field's place, and the name the game knows it by for the log.
struct Field {
  Field(size_t i) : index(i) {}  // a bare number is a field too
  Field(size_t i, std::string_view n) : index(i), name(n) {}
  size_t index;
  std::string_view name;
};

class Parameters {
 public:
  // The first `required` fields must be there; later ones are optional.
  // An empty field counts as left out.
  Parameters(std::string_view type, std::string_view text, size_t required = 0);

  const std::vector<std::string>& fields() const { return fields_; }
  size_t size() const { return fields_.size(); }
  bool has(size_t i) const { return i < fields_.size() && !fields_[i].empty(); }
  // The field as written, or the default when it is left out.
  std::string field(Field f, std::string_view fallback = "") const;

  // A whole number from lo to hi: a value outside is brought to the nearer
  // end, anything that is no whole number gives the default.
  int number(Field f, int fallback, int lo, int hi) const;
  // A count of things, from 1 to max.
  int count(Field f, int fallback, int max) const { return number(f, fallback, 1, max); }
  // One of the allowed words, else the default.
  std::string text(Field f, std::string_view fallback, std::initializer_list<std::string_view> allowed) const;
  // Whether the field is exactly `on`; any other word means off, so it
  // never complains.
  bool flag(Field f, std::string_view on) const { return has(f.index) && fields_[f.index] == on; }
  // A range field; its ends are brought within [least, most] (themselves
  // kept within ±kLargestRangeEnd), and ends written high to low are
  // swapped.
  Range range(Field f, const Range& fallback, int least = 0, int most = kLargestRangeEnd) const;
  // Two whole numbers joined by "-" ("3-30"), brought within [least, most],
  // swapped when written high to low.
  Interval interval(Field f, Interval fallback, int least, int most) const;

  // Takes every c out of field i, saying whether there was any (the "-"
  // that makes a subtraction of an operand field).
  bool strip(size_t i, char c);

  // Says, once per field, what is wrong with it and what is used instead:
  // for the checks a game makes of its own fields.
  void warn(Field f, const std::string& problem, const std::string& used) const;

 private:
  // The field is left out: true, after saying so when it is required.
  bool missing(Field f, const std::string& used) const;

  std::string type_;
  std::vector<std::string> fields_;
  size_t required_;
  mutable std::set<size_t> warned_;
};

// The positions code of an operation written "a + b = result": one
// character per place (0 the first operand, 1 the second, 2 the result):
// "1" asked, else shown as its number; "a" asked, else shown as a picture;
// "0" never asked, a number; "i" never asked, a picture.
class PositionsCode {
 public:
  PositionsCode() = default;
  // Field f of p. A code of other than three characters is read as "001";
  // one that asks nothing asks the result. Either says so once.
  PositionsCode(const Parameters& p, Field f);

  bool asks(int place) const;
  bool pictured(int place) const;
  // The place to ask: round(U × 2), drawn again until it can be asked, so
  // that with "111" the places come up 1/4, 1/2, 1/4. A code that asks
  // nothing asks the result and draws nothing.
  int draw() const;
  const std::string& text() const { return code_; }

 private:
  std::string code_ = "001";
  bool askable_ = true;
};

// Whether an operand pair adds or takes away.
enum class Operation { Addition, Subtraction };

struct Operands {
  int a = 0, b = 0;
};

// Pairs drawn from two range fields for one operation: a + b at most
// `maximum` for additions, a − b at least 0 for subtractions. A first
// operand that leaves no second one that fits draws the pair again; every
// draw ends after a fixed number of tries with a pair that fits. When no
// pair can ever fit, that is said once, at construction, and each pair is
// the first operand with 0 (a + 0) or with itself (a − a). The second
// range's "[=]" repeats the first operand; in the first range it has
// nothing to repeat and draws 0.
class OperandDraw {
 public:
  OperandDraw() = default;
  OperandDraw(std::string_view type, const Range& first, const Range& second, Operation operation, int maximum);

  Operands next() const;
  bool canFit() const { return canFit_; }

 private:
  bool fits(int a, int b) const;
  // The second operand fits with a at best.
  bool hasPartner(int a) const { return fits(a, second_.least(a)); }

  Range first_ = Range::none(), second_ = Range::none();
  Operation operation_ = Operation::Addition;
  int maximum_ = kLargestRangeEnd;
  bool canFit_ = true;
};

}  // namespace sumaventura
