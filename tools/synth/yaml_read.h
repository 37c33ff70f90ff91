#pragma once
// Reading recipe fields with messages a composer can act on: every problem
// names where it is ("track 'bass': volume ..."). Values out of range are
// clamped with a warning; keys nobody reads (usually typos) are reported.

#include <stdexcept>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

namespace synth {

struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void warn(const std::string& message);

class Fields {
 public:
  // A null node reads as an empty map; anything else but a map throws.
  Fields(const YAML::Node& node, std::string context);
  Fields(const Fields&) = delete;
  Fields& operator=(const Fields&) = delete;
  ~Fields();  // warns about the keys never read

  YAML::Node get(const std::string& key);
  double number(const std::string& key, double fallback, double lo, double hi);
  std::string text(const std::string& key, const std::string& fallback);
  bool flag(const std::string& key, bool fallback);
  const std::string& context() const { return context_; }
  [[noreturn]] void fail(const std::string& key, const std::string& why) const;

 private:
  YAML::Node node_;
  std::string context_;
  std::vector<std::string> read_;
};

// Reads a scalar as a number; throws RecipeError naming `what` otherwise.
double asNumber(const YAML::Node& node, const std::string& what);

}  // namespace synth
