#include <gtest/gtest.h>

#include <filesystem>

#include "app/config.h"
#include "engine/library/library.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

// The game's own assets: nothing broken, and every symbol builds.
class AssetsCheck : public testing_support::EngineTest {};

TEST_F(AssetsCheck, EveryAssetOfTheGameLoadsAndBuilds) {
  auto dir = sumaventura::assetsDir();
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  Library lib;
  lib.open(dir);
  for (const auto& message : lib.validateAll()) ADD_FAILURE() << message;
  // Building every symbol builds every child it names, down the tree.
  for (const auto& symbol : lib.symbols()) lib.create(symbol);
  for (const auto& symbol : lib.missing()) ADD_FAILURE() << "no asset named " << symbol;
  EXPECT_EQ(lib.bytesLoaded(), lib.bytesTotal());
}
