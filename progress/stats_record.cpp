/*
 * Holds the progress record as raw JSON and checks values when they are read, not when the record
 * is loaded. A missing or damaged field therefore reads as its default while the stored data stays
 * as it was until a setter replaces it. Arrays are repaired entry by entry, but the stage layout
 * is taken whole or not at all, because stage ids are computed from its sums.
 */
#include "progress/stats_record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

namespace sumaventura {

namespace {

// The running sums of the default layout: 15, 15 + 15 = 30, 30 + 6 = 36 and so on. These stages
// are open in a new record.
const int kFirstStages[] = {0, 15, 30, 36, 39, 42};

bool isCount(const nlohmann::json& v) {
  // Unsigned values are tested first, because is_number_integer() is true for them too and a very
  // large one would not fit int64_t.
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= UINT32_MAX;
  if (v.is_number_integer()) return v.get<int64_t>() >= 0 && v.get<int64_t>() <= UINT32_MAX;
  if (v.is_number_float()) {
    double d = v.get<double>();
    // Whole numbers written as decimals count, so 3.0 passes and 2.5 does not.
    return d >= 0 && d <= UINT32_MAX && d == std::floor(d);
  }
  return false;
}

size_t arrayLength(const std::string& key) {
  if (key == keys::kCutscenes || key == keys::kLayout) return kMapCount;
  return kStageCount;
}

}  // namespace

std::optional<int> parseStageId(std::string_view text) {
  if (text.empty() || text.front() == '-') return std::nullopt;  // no sign, not even "-0"
  int id = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  // The whole text must be the number: "12" gives 12, while "12a", " 5", "+5" and "47" give
  // nothing. Leading zeros pass, so "007" is 7.
  if (ec != std::errc() || end != text.data() + text.size() || id < 0 || id >= kStageCount)
    return std::nullopt;
  return id;
}

const std::vector<int>& defaultLayout() {
  static const std::vector<int> layout{15, 15, 6, 3, 3, 5};
  return layout;
}

std::vector<uint32_t> defaultArray(const std::string& key) {
  if (key == keys::kLayout) return {defaultLayout().begin(), defaultLayout().end()};
  std::vector<uint32_t> a(arrayLength(key), 0);
  if (key == keys::kUnlocked)
    for (int s : kFirstStages) a[s] = 1;
  return a;
}

StatsRecord::StatsRecord() : data_(nlohmann::json::object()) { initStats(); }

// Keeps a stored object as it is, unknown keys included. Anything else becomes an empty object,
// which reads as all defaults.
StatsRecord::StatsRecord(nlohmann::json stored)
    : data_(stored.is_object() ? std::move(stored) : nlohmann::json::object()) {}

// Overwrites only the keys named here; others already in the data remain.
void StatsRecord::initStats() {
  for (const auto* k : {&keys::kCompleted, &keys::kUnlocked, &keys::kPerfect, &keys::kCutscenes, &keys::kLayout})
    data_[*k] = defaultArray(*k);
  for (const auto* k : {&keys::kHelpSumaTabla, &keys::kHelpSumaCombo, &keys::kHelpRecta, &keys::kHelpTabla,
                        &keys::kEndA, &keys::kEndB})
    data_[*k] = 0;
  data_[keys::kVolume] = 1;
}

// Always returns the full length for the key, so callers may index it without checking. A stored
// [2, "x", 1] for the finished stages reads as 2, 0, 1 and then zeros; extra entries are ignored.
std::vector<uint32_t> StatsRecord::array(const std::string& key) const {
  std::vector<uint32_t> out = defaultArray(key);
  auto it = data_.find(key);
  if (it == data_.end() || !it->is_array()) return out;
  for (size_t i = 0; i < out.size() && i < it->size(); ++i) {
    const auto& v = (*it)[i];
    // A double holds each count up to UINT32_MAX exactly, so one conversion serves all three kinds
    // of JSON number.
    if (isCount(v)) out[i] = static_cast<uint32_t>(v.get<double>());
  }
  return out;
}

void StatsRecord::setArray(const std::string& key, const std::vector<uint32_t>& values) { data_[key] = values; }

uint32_t StatsRecord::element(const std::string& key, int index) const {
  if (index < 0 || index >= static_cast<int>(arrayLength(key))) return 0;
  return array(key)[index];
}

bool StatsRecord::flagSet(const std::string& key) const {
  auto it = data_.find(key);
  // Only the number 1 (or 1.0) counts as set; true, "1" and 2 do not.
  return it != data_.end() && it->is_number() && it->get<double>() == 1;
}

void StatsRecord::setFlag(const std::string& key) { data_[key] = 1; }

// Map numbers start at 1 and the array at 0. Number 0 becomes index -1, for which element()
// returns 0, so the answer is false.
bool StatsRecord::cutsceneShown(int mapNumber) const { return element(keys::kCutscenes, mapNumber - 1) != 0; }

void StatsRecord::setCutsceneShown(int mapNumber) {
  if (mapNumber < 1 || mapNumber > kMapCount) return;
  auto a = array(keys::kCutscenes);
  a[mapNumber - 1] = 1;
  setArray(keys::kCutscenes, a);
}

double StatsRecord::volume() const {
  auto it = data_.find(keys::kVolume);
  if (it == data_.end() || !it->is_number()) return 1;
  double v = it->get<double>();
  // Tested before the clamp, which would let a NaN through.
  if (std::isnan(v)) return 1;
  return std::clamp(v, 0.0, 1.0);
}

void StatsRecord::setVolume(double v) { data_[keys::kVolume] = std::isnan(v) ? 1.0 : std::clamp(v, 0.0, 1.0); }

std::vector<int> StatsRecord::stageLayout() const {
  auto it = data_.find(keys::kLayout);
  if (it == data_.end() || !it->is_array() || it->size() != kMapCount) return defaultLayout();
  std::vector<int> out;
  for (const auto& v : *it) {
    if (!isCount(v)) return defaultLayout();
    out.push_back(static_cast<int>(v.get<double>()));
  }
  // A layout that does not cover exactly all stages would shift or lose stage ids: 15, 15, 6, 3,
  // 3, 4 adds up to 46, so the default is used.
  if (std::accumulate(out.begin(), out.end(), 0) != kStageCount) return defaultLayout();
  return out;
}

}  // namespace sumaventura
