#include "engine/timeline/timeline.h"

#include <algorithm>

namespace engine {

void TimelineDef::resolveKeys() {
  for (auto& t : tracks) {
    std::sort(t.keys.begin(), t.keys.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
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
