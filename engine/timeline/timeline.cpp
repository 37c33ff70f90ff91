/*
 * Reads clip parameters as numbers and completes the keyframes of a timeline's tracks.
 */
#include "engine/timeline/timeline.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

std::optional<double> TimelineDef::numberParam(const std::string& key) const {
  auto it = params.find(key);
  if (it == params.end()) return std::nullopt;
  const std::string& s = it->second;
  double d = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  // from_chars stops at the first character it can't use, so the end check turns away "12px"; it
  // does accept "inf" and "nan", hence isfinite.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

void TimelineDef::resolveKeys() {
  for (auto& t : tracks) {
    std::sort(t.keys.begin(), t.keys.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    // Needs the sorted order: each key copies from one already completed, so an x set at frame 1
    // passes through frame 10 to 20.
    for (size_t i = 1; i < t.keys.size(); ++i) {
      KeyProps& p = t.keys[i].props;
      const KeyProps& q = t.keys[i - 1].props;
      if (!p.x) p.x = q.x;
      if (!p.y) p.y = q.y;
      if (!p.scaleX) p.scaleX = q.scaleX;
      if (!p.scaleY) p.scaleY = q.scaleY;
      if (!p.rotation) p.rotation = q.rotation;
      if (!p.alpha) p.alpha = q.alpha;
      if (!p.visible) p.visible = q.visible;
    }
  }
}

}  // namespace engine
