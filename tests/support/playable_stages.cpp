#include "tests/support/playable_stages.h"

#include <algorithm>
#include <set>

#include "app/config.h"
#include "engine/library/library.h"
#include "engine/timeline/timeline.h"
#include "games/games.h"
#include "stages/catalogue.h"
#include "stages/game_registry.h"
#include "tests/support/autoplayer.h"
#include "tests/support/game_strategies.h"
#include "tests/support/tap_game.h"

namespace testing_support {

namespace {

// Whether the stage runner has something to show for the intro: 0 is none,
// and a tutorial not drawn yet is an empty frame no one can leave.
bool introPlayable(int intro) {
  if (intro == 0) return true;
  static const auto clips = [] {
    engine::Library assets;
    assets.open(sumaventura::assetsDir());
    return assets.timeline("IntroClips");
  }();
  const int frame = clips->frameOf("intro_" + std::to_string(intro));
  return frame > 0 && std::any_of(clips->tracks.begin(), clips->tracks.end(), [frame](const engine::Track& t) {
           return t.first <= frame && (t.last == 0 || t.last >= frame);
         });
}

// The type of the first stage that lacks only one game class and no
// tutorial: the stand-in makes it playable.
std::string standInCandidate() {
  for (int id = 0; id < sumaventura::kCatalogueStages; ++id) {
    std::set<std::string> missing;
    bool tutorials = true;
    for (const auto& entry : sumaventura::getGames(std::to_string(id))) {
      if (!sumaventura::hasGame(entry.type)) missing.insert(entry.type);
      tutorials = tutorials && introPlayable(entry.intro);
    }
    if (missing.size() == 1 && tutorials) return *missing.begin();
  }
  return "";
}

}  // namespace

const std::string& standInType() {
  static const std::string type = [] {
    sumaventura::registerGames();
    testing_support::registerGameStrategies();
    return standInCandidate();
  }();
  // Registered for the whole test run, like the game's own classes.
  static const testing_support::TapGames standIn(type.empty() ? std::vector<std::string>{}
                                                              : std::vector<std::string>{type},
                                                 2);
  return type;
}

std::vector<int> playableStages() {
  standInType();
  std::vector<int> ids;
  for (int id = 0; id < sumaventura::kCatalogueStages; ++id) {
    auto entries = sumaventura::getGames(std::to_string(id));
    if (!entries.empty() && std::all_of(entries.begin(), entries.end(), [](const sumaventura::GameEntry& e) {
          return sumaventura::hasGame(e.type) && testing_support::hasStrategy(e.type) && introPlayable(e.intro);
        }))
      ids.push_back(id);
  }
  return ids;
}

}  // namespace testing_support
