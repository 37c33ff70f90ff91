#pragma once
// Where to put a box (a hint, a pop-up) so that it covers none of the
// controls a child must reach: every rectangle is in screen units.

#include <vector>

#include "engine/display/geometry.h"

namespace engine {

class Node;

// The first of `candidates` that overlaps none of `avoid`, each first kept
// within `within`; when every one overlaps, the one overlapping least (the
// earlier among equals).
Rect firstClear(const std::vector<Rect>& candidates, const std::vector<Rect>& avoid, const Rect& within);

// `preferred` when it is clear of `avoid`; otherwise the nearest place of
// its size within `within` that is; otherwise the place overlapping least.
// With `parts` (the pieces the box shows, where they stand with it at
// `preferred`), only the pieces must keep clear: the gaps between them may
// lie over a control.
Rect placeClear(const Rect& preferred, const std::vector<Rect>& avoid, const Rect& within,
                const std::vector<Rect>& parts = {});

// Where a box of `size` (its width and height) stands beside `box`, never
// over it: below, above, right or left of it, centred on it and kept within
// `within`. The first side where it fits whole wins; when none does, the
// side where it fits largest, shrunk alike in width and height.
Rect placeBeside(const Rect& box, const Rect& size, const Rect& within);

// Moves `node` by (dx, dy) on the screen, whatever its parent's transform.
void moveOnScreen(Node& node, double dx, double dy);

// The screen bounds of `root` and of its descendants that show and listen
// for taps or presses: the controls a child may need to reach.
std::vector<Rect> tappableBounds(const Node& root);

}  // namespace engine
