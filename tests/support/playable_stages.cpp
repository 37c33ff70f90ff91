/*
 * Filters the stage catalogue down to what the autoplayer can finish, then flattens those stages
 * into single games. Both lists are rebuilt on each call, while the registration and the intro
 * clips are set up once and kept in function statics.
 */
#include "tests/support/playable_stages.h"

#include <algorithm>

#include "app/config.h"
#include "engine/library/library.h"
#include "engine/timeline/timeline.h"
#include "games/games.h"
#include "stages/catalogue.h"
#include "stages/game_registry.h"
#include "tests/support/autoplayer.h"
#include "tests/support/game_strategies.h"

namespace testing_support {

namespace {

// Whether the stage runner has something to show for the intro: 0 is none,
// and a tutorial not drawn yet is an empty frame no one can leave.
bool introPlayable(int intro) {
  if (intro == 0) return true;
  // Loaded at the first nonzero intro, then reused by later calls.
  static const auto clips = [] {
    engine::Library assets;
    assets.open(sumaventura::assetsDir());
    return assets.timeline("IntroClips");
  }();
  const int frame = clips->frameOf("intro_" + std::to_string(intro));
  // The frame must lie inside some track, where a `last` of 0 means no end: for frame 9, a track
  // from 5 to 0 counts, one from 5 to 8 does not.
  return frame > 0 && std::any_of(clips->tracks.begin(), clips->tracks.end(), [frame](const engine::Track& t) {
           return t.first <= frame && (t.last == 0 || t.last >= frame);
         });
}

}  // namespace

std::vector<int> playableStages() {
  static const bool registered = [] {
    sumaventura::registerGames();
    testing_support::registerGameStrategies();
    return true;
  }();
  (void)registered;
  std::vector<int> ids;
  for (int id = 0; id < sumaventura::kCatalogueStages; ++id) {
    auto entries = sumaventura::getGames(std::to_string(id));
    // all_of is true for an empty range, so a stage without entries has to be ruled out first.
    if (!entries.empty() && std::all_of(entries.begin(), entries.end(), [](const sumaventura::GameEntry& e) {
          return sumaventura::hasGame(e.type) && testing_support::hasStrategy(e.type) && introPlayable(e.intro);
        }))
      ids.push_back(id);
  }
  return ids;
}

std::vector<PlayableGame> playableGames() {
  std::vector<PlayableGame> out;
  for (int id : playableStages()) {
    auto entries = sumaventura::getGames(std::to_string(id));
    // The index starts again at 0 in each stage, so only stage and index together identify a game.
    for (unsigned k = 0; k < entries.size(); ++k) out.push_back({id, k, entries[k].type});
  }
  return out;
}

}  // namespace testing_support
