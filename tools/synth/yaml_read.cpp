/*
 * Wraps a YAML map so that each lookup is remembered, and on destruction warns about keys that
 * were never asked for. The typed readers all go through get(), treat a missing or null value as
 * the fallback, and throw RecipeError for a value of the wrong kind. An object must therefore live
 * until its last field has been read.
 */
#include "tools/synth/yaml_read.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <iomanip>
#include <iostream>
#include <sstream>

namespace synth {

void warn(const std::string& message) { std::cerr << "warning: " << message << "\n"; }

Fields::Fields(const YAML::Node& node, std::string context) : node_(node), context_(std::move(context)) {
  if (node_.IsDefined() && !node_.IsNull() && !node_.IsMap())
    throw RecipeError(context_ + ": expected a map of fields");
}

// A key that cannot be read as a string is reported as '?'.
Fields::~Fields() {
  // While an error unwinds, the fields after it were simply not reached.
  if (!node_.IsMap() || std::uncaught_exceptions() > 0) return;
  for (const auto& kv : node_) {
    const std::string key = kv.first.as<std::string>("?");
    if (std::find(read_.begin(), read_.end(), key) == read_.end())
      warn(context_ + ": unknown field '" + key + "' ignored");
  }
}

YAML::Node Fields::get(const std::string& key) {
  // Recorded even when the key is absent or its value later proves bad, so asking for a key is
  // what makes it known.
  read_.push_back(key);
  if (!node_.IsMap()) return YAML::Node(YAML::NodeType::Undefined);
  return node_[key];
}

void Fields::fail(const std::string& key, const std::string& why) const {
  throw RecipeError(context_ + ": " + key + ": " + why);
}

double asNumber(const YAML::Node& node, const std::string& what) {
  if (!node.IsScalar()) throw RecipeError(what + ": expected a number");
  const std::string s = node.Scalar();
  double v = 0.0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be consumed: "12dB" stops at the d and is rejected. A leading plus sign is
  // refused too.
  if (ec != std::errc() || ptr != s.data() + s.size()) throw RecipeError(what + ": '" + s + "' is not a number");
  return v;
}

namespace {

std::string shortNumber(double v) {
  std::ostringstream s;
  s << std::setprecision(6) << v;
  return s.str();
}

}  // namespace

double Fields::number(const std::string& key, double fallback, double lo, double hi) {
  const YAML::Node n = get(key);
  if (!n.IsDefined() || n.IsNull()) return fallback;
  const double v = asNumber(n, context_ + ": " + key);
  // With limits 0 and 1, a value of 1.5 warns and becomes 1. The fallback above is returned
  // without this check, and lo must not exceed hi.
  if (v < lo || v > hi) {
    const double c = std::clamp(v, lo, hi);
    warn(context_ + ": " + key + " " + n.Scalar() + " is outside " + shortNumber(lo) + " .. " + shortNumber(hi) +
         ", using " + shortNumber(c));
    return c;
  }
  return v;
}

std::string Fields::text(const std::string& key, const std::string& fallback) {
  const YAML::Node n = get(key);
  if (!n.IsDefined() || n.IsNull()) return fallback;
  if (!n.IsScalar()) fail(key, "expected a word or a text");
  return n.Scalar();
}

bool Fields::flag(const std::string& key, bool fallback) {
  const YAML::Node n = get(key);
  if (!n.IsDefined() || n.IsNull()) return fallback;
  const std::string s = n.IsScalar() ? n.Scalar() : "";
  if (s == "true" || s == "yes" || s == "on") return true;
  if (s == "false" || s == "no" || s == "off") return false;
  // Lists, maps and other spellings such as "True" end here; fail() always throws, so no return
  // follows.
  fail(key, "expected true or false");
}

}  // namespace synth
