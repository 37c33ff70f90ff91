#pragma once
// From a recipe to finished sound: notes, tracks, the shared room, the
// loop's fold and the final level.

#include "tools/synth/audio.h"
#include "tools/synth/recipe.h"

namespace synth {

// A loop comes out exactly one loop long: whatever rings past its end (reverb,
// echoes, releases) is added back onto its start, so it plays on seamlessly.
// Anything else is cut once it has died away.
struct Rendered {
  Audio audio;
  double gainDb = 0.0;  // what the final level took: how far the raw mix was from it
};
Rendered render(const Recipe& recipe);

// Seconds from the start for a beat, with the recipe's swing.
double beatTime(const Recipe& recipe, double beat);

}  // namespace synth
