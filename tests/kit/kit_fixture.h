#pragma once
// Fresh engines for the kit's tests: with the kit's test pictures
// (tests/kit/assets, plain rectangles under the names the number pictures
// use), or with the game's own art.

#include <map>
#include <string>

#include "app/config.h"
#include "engine/display/container.h"
#include "engine/display/picture.h"
#include "engine/library/library.h"
#include "kit/kit.h"
#include "tests/support/engine_fixture.h"

namespace kit_testing {

class KitTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::library().open(SV_KIT_TEST_ASSETS);
    engine::library().loadAll();
  }
  static double widthOf(const std::string& symbol) { return engine::library().picture(symbol)->width; }
  static double heightOf(const std::string& symbol) { return engine::library().picture(symbol)->height; }
};

// A fresh engine with the game's own art and the kit's classes, for the
// clips that game screens carry.
class GameArtTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::library().open(sumaventura::assetsDir());
    sumaventura::registerKitClasses();
  }
};

// The library picture a placed node shows, looking through the container
// that holds a clickable picture; empty when it is no picture.
inline std::string symbolOf(const engine::Node& node) {
  if (auto* p = dynamic_cast<const engine::Picture*>(&node)) return p->asset().name;
  auto* c = dynamic_cast<const engine::Container*>(&node);
  return c && c->numChildren() == 1 ? symbolOf(*c->getChildAt(0)) : "";
}

// How often each value came up, as shares of all draws.
template <class K>
std::map<K, double> shares(const std::map<K, int>& counts) {
  int total = 0;
  for (auto& [k, n] : counts) total += n;
  std::map<K, double> out;
  for (auto& [k, n] : counts) out[k] = double(n) / total;
  return out;
}

}  // namespace kit_testing
