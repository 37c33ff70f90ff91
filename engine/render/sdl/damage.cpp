#include "engine/render/sdl/damage.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{0, 0, 0, 0};
  if (!SDL_IntersectRect(&a, &b, &out)) out = {a.x, a.y, 0, 0};
  return out;
}

namespace {

int64_t area(const SDL_Rect& r) { return int64_t(r.w) * r.h; }

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

// Pixels drawn beyond those of a and b apart (their overlap counted once)
// when the two are drawn as their union.
int64_t extraPixels(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect both;
  int64_t overlap = SDL_IntersectRect(&a, &b, &both) ? area(both) : 0;
  return area(unite(a, b)) - (area(a) + area(b) - overlap);
}

// What both frames draw, in each one's order; the rest is damage. A look
// drawn k times in one and j in the other is common min(k, j) times.
std::vector<uint64_t> common(const std::vector<Drawn>& list, std::unordered_map<uint64_t, int> left, Damage& d,
                             const SDL_Rect& view) {
  std::vector<uint64_t> kept;
  for (const Drawn& item : list) {
    auto it = left.find(item.look);
    if (it != left.end() && it->second > 0) {
      --it->second;
      kept.push_back(item.look);
      continue;
    }
    SDL_Rect r;
    if (!SDL_IntersectRect(&item.bounds, &view, &r)) continue;
    d.areas.push_back(r);
    d.ambientOnly = d.ambientOnly && item.ambient;
  }
  return kept;
}

}  // namespace

void mergeAreas(std::vector<SDL_Rect>& areas, size_t maxAreas) {
  std::erase_if(areas, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
  // Two areas whose union costs hardly more pixels than the two apart (a
  // thing's place before and after a small move) become one; measured
  // against the smaller, so that merging does not snowball.
  for (size_t i = 0; i < areas.size(); ++i)
    for (size_t j = i + 1; j < areas.size(); ++j)
      if (extraPixels(areas[i], areas[j]) * 4 <= std::min(area(areas[i]), area(areas[j]))) {
        areas[i] = unite(areas[i], areas[j]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
        j = i;  // the grown area may take in ones already passed
      }
  // Too many: the pairs whose unions add the fewest pixels.
  while (areas.size() > maxAreas) {
    size_t bi = 0, bj = 1;
    int64_t best = INT64_MAX;
    for (size_t i = 0; i < areas.size(); ++i)
      for (size_t j = i + 1; j < areas.size(); ++j)
        if (int64_t extra = extraPixels(areas[i], areas[j]); extra < best) {
          best = extra;
          bi = i;
          bj = j;
        }
    areas[bi] = unite(areas[bi], areas[bj]);
    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bj));
  }
}

Damage damageBetween(const std::vector<Drawn>& before, const std::vector<Drawn>& now, const SDL_Rect& view,
                     size_t maxAreas, double allFraction) {
  std::unordered_map<uint64_t, int> inBefore, inNow, shared;
  for (const Drawn& d : before) ++inBefore[d.look];
  for (const Drawn& d : now) ++inNow[d.look];
  for (auto& [look, n] : inBefore)
    if (auto it = inNow.find(look); it != inNow.end()) shared[look] = std::min(n, it->second);
  Damage d;
  // What stays must stay in the same order, or the pixels where it overlaps
  // could change with nothing else around them.
  if (common(before, shared, d, view) != common(now, shared, d, view)) {
    d.all = true;
    d.areas.clear();
    d.ambientOnly = false;
    return d;
  }
  mergeAreas(d.areas, maxAreas);
  int64_t total = 0;
  for (const SDL_Rect& r : d.areas) total += area(r);
  if (total > allFraction * static_cast<double>(area(view))) {
    d.all = true;
    d.areas.clear();
  }
  return d;
}

}  // namespace engine
