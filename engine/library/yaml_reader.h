#pragma once
// Typed reading of YAML values for the asset descriptions. A value that
// cannot be used is reported, naming the symbol, the line and the keys
// that lead to it, and reads as unset, so the rest of the file still loads.

#include <yaml-cpp/yaml.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace engine {

std::optional<double> toNumber(const YAML::Node& v);
std::optional<int> toInteger(const YAML::Node& v);
// How a value reads in a message.
std::string shown(const YAML::Node& v);

// The faults of one file: `Barco (line 12): children[1] "casco": x: ...`.
class Faults {
 public:
  Faults(const std::string& symbol, std::vector<std::string>& out) : symbol_(symbol), out_(out) {}
  std::string locate(const YAML::Node& at, const std::string& where) const;
  void add(const YAML::Node& at, const std::string& where, const std::string& what);

 private:
  const std::string& symbol_;
  std::vector<std::string>& out_;
};

// Reads values at one place of a file (`where`, a path of keys).
struct Reader {
  Faults& faults;
  std::string where;

  Reader at(const std::string& sub) const { return {faults, where.empty() ? sub : where + ": " + sub}; }
  void fault(const YAML::Node& n, const std::string& what) const { faults.add(n, where, what); }
  void unknown(const YAML::Node& key) const { fault(key, "unknown key " + shown(key)); }

  std::optional<double> number(const YAML::Node& v, const std::string& key,
                               std::optional<double> min = std::nullopt) const;
  std::optional<double> fraction(const YAML::Node& v, const std::string& key) const;  // 0 to 1
  std::optional<int> integer(const YAML::Node& v, const std::string& key, int min) const;
  std::optional<int> frame(const YAML::Node& v, const std::string& key) const;  // from 1
  std::optional<bool> flag(const YAML::Node& v, const std::string& key) const;
  std::optional<std::string> name(const YAML::Node& v, const std::string& key) const;  // not empty
  std::optional<uint32_t> color(const YAML::Node& v, const std::string& key) const;   // "#RRGGBB"
  // One of a few words: the index of the one given.
  std::optional<size_t> word(const YAML::Node& v, const std::string& key,
                             std::initializer_list<const char*> words) const;
  bool isMap(const YAML::Node& v, const std::string& key) const;
};

}  // namespace engine
