// The progress record built from any JSON object the store can deliver
// (nested at most 64 deep), every reading and writing of it exercised.

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_support.h"
#include "progress/stats_record.h"

namespace {

bool shallow(const nlohmann::json& v, int depth) {
  if (depth > 64) return false;
  if (v.is_structured())
    for (const auto& child : v)
      if (!shallow(child, depth + 1)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sumaventura;
  fuzzing::quietLog();
  // nlohmann's parser keeps its own stack, so any depth parses; deeper
  // records never leave the store.
  auto stored = nlohmann::json::parse(data, data + size, nullptr, false);
  if (stored.is_discarded() || !shallow(stored, 1)) return 0;
  StatsRecord r(stored);
  for (int s = -1; s <= kStageCount; ++s) {
    (void)r.completed(s);
    (void)r.perfect(s);
    (void)r.unlocked(s);
  }
  for (const auto& key : {keys::kCompleted, keys::kUnlocked, keys::kPerfect, keys::kCutscenes}) {
    auto values = r.array(key);
    values.push_back(1);
    r.setArray(key, values);
  }
  for (int m = 0; m <= kMapCount + 1; ++m) {
    (void)r.cutsceneShown(m);
    r.setCutsceneShown(m);
  }
  for (const auto& key : {keys::kHelpRecta, keys::kHelpTabla, keys::kEndA}) {
    (void)r.flagSet(key);
    r.setFlag(key);
  }
  (void)r.stageLayout();
  r.setVolume(r.volume() / 2);
  (void)r.json().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  (void)parseStageId(fuzzing::text(data, size));
  return 0;
}
