/*
 * Turns YAML nodes into plain values, or into a fault message and an empty optional. toNumber and
 * toInteger convert silently; the Reader methods build on them, add range checks and word the
 * complaint, which goes through Reader::fault to Faults::add and ends up in the caller's list.
 * Faults holds references to the symbol and that list, and Reader one to Faults, so these must
 * outlive their readers.
 */
#include "engine/library/yaml_reader.h"

#include <charconv>
#include <cmath>

namespace engine {

std::optional<double> toNumber(const YAML::Node& v) {
  if (!v.IsScalar()) return std::nullopt;
  std::string_view s = v.Scalar();
  // from_chars refuses a leading '+', so it is dropped first and "+3.5" reads as 3.5.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double d = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  // Leftover characters ("12px"), values out of range ("1e999") and "inf" or "nan" all count as no
  // number.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<int> toInteger(const YAML::Node& v) {
  if (!v.IsScalar()) return std::nullopt;
  const std::string& s = v.Scalar();
  int i = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), i);
  // Stopping before the end refuses "3.0" and "3x"; a value too big for int is reported in ec.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return i;
}

std::string shown(const YAML::Node& v) {
  if (v.IsScalar()) return "\"" + v.Scalar() + "\"";
  if (v.IsMap()) return "a map";
  if (v.IsSequence()) return "a list";
  // A null value, such as a key with nothing after it, ends up here.
  return "nothing";
}

std::string Faults::locate(const YAML::Node& at, const std::string& where) const {
  std::string s = symbol_;
  if (at.IsDefined() && at.Mark().line >= 0) s += " (line " + std::to_string(at.Mark().line + 1) + ")";
  return where.empty() ? s : s + ": " + where;
}

void Faults::add(const YAML::Node& at, const std::string& where, const std::string& what) {
  out_.push_back(locate(at, where) + ": " + what);
}

std::optional<double> Reader::number(const YAML::Node& v, const std::string& key, std::optional<double> min) const {
  auto d = toNumber(v);
  if (!d) {
    fault(v, key + ": expected a number, got " + shown(v));
  } else if (min && *d < *min) {
    fault(v, key + ": " + v.Scalar() + " is below the least it can be (" + std::to_string(int(*min)) + ")");
  } else {
    return d;
  }
  return std::nullopt;
}

std::optional<double> Reader::fraction(const YAML::Node& v, const std::string& key) const {
  auto d = number(v, key);
  // An empty d was already reported by number, so one value never gets two faults. Both 0 and 1
  // are allowed.
  if (d && (*d < 0 || *d > 1)) {
    fault(v, key + ": " + v.Scalar() + " is outside 0 to 1");
    return std::nullopt;
  }
  return d;
}

std::optional<int> Reader::integer(const YAML::Node& v, const std::string& key, int min) const {
  auto i = toInteger(v);
  // Text that is no integer and an integer below min share the one message.
  if (i && *i >= min) return i;
  fault(v, key + ": expected a whole number from " + std::to_string(min) + ", got " + shown(v));
  return std::nullopt;
}

std::optional<int> Reader::frame(const YAML::Node& v, const std::string& key) const {
  auto i = toInteger(v);
  if (i && *i >= 1) return i;
  fault(v, key + ": " + shown(v) + " is not a frame number (frames count from 1)");
  return std::nullopt;
}

std::optional<bool> Reader::flag(const YAML::Node& v, const std::string& key) const {
  bool b = false;
  // yaml-cpp's own conversion decides, so other YAML spellings such as yes/no and on/off are
  // accepted too.
  if (YAML::convert<bool>::decode(v, b)) return b;
  fault(v, key + ": expected true or false, got " + shown(v));
  return std::nullopt;
}

std::optional<std::string> Reader::name(const YAML::Node& v, const std::string& key) const {
  if (v.IsScalar() && !v.Scalar().empty()) return v.Scalar();
  fault(v, key + ": expected a name, got " + shown(v));
  return std::nullopt;
}

std::optional<uint32_t> Reader::color(const YAML::Node& v, const std::string& key) const {
  const std::string s = v.IsScalar() ? v.Scalar() : "";
  uint32_t c = 0;
  // Exactly '#' and six digits: "#FF8000" gives 0xFF8000. The end check catches a stray character,
  // as in "#12G456", where parsing stops at the G.
  if (s.size() == 7 && s[0] == '#') {
    auto [end, ec] = std::from_chars(s.data() + 1, s.data() + 7, c, 16);
    if (ec == std::errc() && end == s.data() + 7) return c;
  }
  // An unquoted #FF8000 is a comment to YAML, which leaves the value null; that is the one case
  // that gets the hint.
  std::string hint = v.IsNull() ? " (quote it: an unquoted # starts a comment)" : "";
  fault(v, key + ": expected \"#RRGGBB\", got " + shown(v) + hint);
  return std::nullopt;
}

// The result is a position in the caller's list, so the order of words matters: with {"left",
// "right"}, "right" gives 1. The comparison is exact, including case.
std::optional<size_t> Reader::word(const YAML::Node& v, const std::string& key,
                                   std::initializer_list<const char*> words) const {
  std::string list;
  size_t i = 0;
  for (const char* w : words) {
    if (v.IsScalar() && v.Scalar() == w) return i;
    // The old value of i decides on the separator, so the first word gets none. The list is
    // complete whenever the fault below is reached.
    list += (i++ ? ", " : "") + std::string(w);
  }
  fault(v, key + ": expected one of " + list + ", got " + shown(v));
  return std::nullopt;
}

bool Reader::isMap(const YAML::Node& v, const std::string& key) const {
  if (v.IsMap()) return true;
  fault(v, key + ": expected a map, got " + shown(v));
  return false;
}

}  // namespace engine
