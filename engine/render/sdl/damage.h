#pragma once
// What changed between two frames: each frame is surveyed as the list of
// what it draws, in order, each with a hash of how it looks and where, and
// the pixels it may touch. Only the places of what one frame draws and the
// other does not need drawing again.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

// One leaf or filtered group as a frame draws it.
struct Drawn {
  uint64_t look = 0;   // what it shows, where and how strongly
  SDL_Rect bounds{};   // target pixels it may touch
  bool ambient = false;  // decoration, whose changes alone may wait
};

struct Damage {
  bool all = false;  // everything, as when what stays is stacked in another order
  std::vector<SDL_Rect> areas;  // otherwise these, within the view (they may overlap)
  bool ambientOnly = true;  // every change is decoration
  bool none() const { return !all && areas.empty(); }
};

// The overlap of a and b: empty, at a's corner, where they do not meet.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b);

// Where `now` differs from `before` within `view`. Areas are merged where
// that costs few extra pixels, down to `maxAreas` of them; past
// `allFraction` of the view it is all of it.
Damage damageBetween(const std::vector<Drawn>& before, const std::vector<Drawn>& now, const SDL_Rect& view,
                     size_t maxAreas = 48, double allFraction = 0.7);

// Merges rectangles whose union adds few pixels, then the cheapest pairs
// until at most maxAreas remain.
void mergeAreas(std::vector<SDL_Rect>& areas, size_t maxAreas);

}  // namespace engine
