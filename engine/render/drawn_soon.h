#pragma once
// Trees that will be drawn soon (another look of what shows now, a screen
// about to be entered), handed to the screen so that it makes their rasters
// a few at a time on the frames before, and the frame that shows them finds
// them made. A tree is measured where it stands: a stand-in with no parent
// is taken as lying on the stage. The screen holds each one until its
// rasters are made.

#include <memory>
#include <vector>

#include "engine/display/node.h"

namespace engine {

void drawSoon(std::shared_ptr<const Node> tree);
// What was handed over since the last call, oldest first (the screen).
std::vector<std::shared_ptr<const Node>> takeDrawnSoon();
// Forgets them all (a new world).
void clearDrawnSoon();

// Waits until what worker threads are making ahead is made: for stepped
// runs, whose frames must not depend on how fast the workers are.
void finishDrawnSoon();
// The screen's workers: one more raster begun ahead, one finished.
void drawnSoonBegun();
void drawnSoonMade();

}  // namespace engine
