#pragma once
// The progress record: how often each stage was finished and finished
// perfectly, which stages are unlocked, which one-time scenes and hints were
// shown, and the volume. Stored whole, as a JSON object, under "stats".
//
// A stored record replaces the defaults whole, so an absent one-time flag
// reads as "not shown yet". Values the screens index or compute with are
// read defensively: an absent, mistyped or out-of-range per-stage array,
// "drno_cutscenes", "stage_layout" or "volume" reads as its default
// (element by element for arrays; a volume outside 0…1 is clamped), and a
// writer stores the repaired value back.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

namespace sumaventura {

inline constexpr int kStageCount = 47;
inline constexpr int kMapCount = 6;

namespace keys {
inline const std::string kCompleted = "stages_completed";
inline const std::string kUnlocked = "stages_unlocked";
inline const std::string kPerfect = "stages_perfect";
inline const std::string kCutscenes = "drno_cutscenes";
inline const std::string kHelpSumaTabla = "help_texto_sumatabla";
inline const std::string kHelpSumaCombo = "help_texto_sumacombo";
inline const std::string kHelpRecta = "help_recta";
inline const std::string kHelpTabla = "help_tabla";
inline const std::string kVolume = "volume";
inline const std::string kLayout = "stage_layout";
inline const std::string kEndA = "end_a";
inline const std::string kEndB = "end_b";
}  // namespace keys

class StatsRecord {
 public:
  StatsRecord();  // every key at its default
  explicit StatsRecord(nlohmann::json stored);

  // Sets every known key to its default; other keys stay.
  void initStats();
  const nlohmann::json& json() const { return data_; }

  // Per-stage counts and flags (index = stage id; 0 outside 0…46).
  uint32_t completed(int stage) const { return element(keys::kCompleted, stage); }
  uint32_t perfect(int stage) const { return element(keys::kPerfect, stage); }
  bool unlocked(int stage) const { return element(keys::kUnlocked, stage) == 1; }
  // The whole array of a per-stage or per-map key, repaired.
  std::vector<uint32_t> array(const std::string& key) const;
  void setArray(const std::string& key, const std::vector<uint32_t>& values);

  // A one-time flag counts as set only when it equals 1.
  bool flagSet(const std::string& key) const;
  void setFlag(const std::string& key);
  bool cutsceneShown(int mapNumber) const;  // map 1…6
  void setCutsceneShown(int mapNumber);

  double volume() const;
  void setVolume(double v);
  // Six stage counts, one per map; the default when the stored one does not
  // describe the 47 stages.
  std::vector<int> stageLayout() const;

 private:
  uint32_t element(const std::string& key, int index) const;
  nlohmann::json data_;
};

// A stage id written as decimal text ("15"), or nothing when the text is
// not one of 0…46.
std::optional<int> parseStageId(std::string_view text);

// Defaults of the arrays, for tests and repairs.
std::vector<uint32_t> defaultArray(const std::string& key);
const std::vector<int>& defaultLayout();

}  // namespace sumaventura
