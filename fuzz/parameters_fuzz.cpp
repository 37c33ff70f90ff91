// Every game built from any parameter string, as the stage runner builds it,
// and stepped a few frames. An input is "<type>\n<parameters>"; the seeds
// are the catalogue's own entries.

#include <cstdlib>

#include "app/config.h"
#include "engine/app/frame_step.h"
#include "engine/display/stage.h"
#include "engine/library/library.h"
#include "fuzz/fuzz_support.h"
#include "games/games.h"
#include "kit/kit.h"
#include "stages/game_registry.h"

namespace {

// The entry's game in a fresh world, stepped a few frames, then gone.
void play(const sumaventura::GameEntry& entry) {
  engine::resetWorld(1);
  auto container = std::make_shared<engine::Container>();
  engine::stage().addChild(container);
  if (auto game = sumaventura::createGame(entry, "Fuzz", container)) {
    game->name = "game";
    container->addChild(game);
  }
  for (int i = 0; i < 5; ++i) engine::stepFrame();
  engine::resetWorld(1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  fuzzing::quietLog();
  sumaventura::configureEngine();
  engine::resetWorld(1);
  engine::library().open(sumaventura::assetsDir());
  sumaventura::registerKitClasses();
  sumaventura::registerGames();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = fuzzing::text(data, size);
  const size_t line = input.find('\n');
  if (line == std::string::npos) return 0;
  sumaventura::GameEntry entry{input.substr(0, line), 0, input.substr(line + 1), 1};
  if (!sumaventura::hasGame(entry.type)) return 0;
  fuzzing::quietLog();
  play(entry);
  return 0;
}
