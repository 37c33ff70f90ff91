#pragma once
// A fresh engine with stand-ins for the effects' and keypads' art
// (tests/kit/fx_assets, under the real symbol names), a private save folder,
// a game-like owner on the stage, and helpers to tap nodes and read the
// sounds that played.

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/library/library.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_save_dir.h"

namespace kit_testing {

class FxTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::library().open(SV_KIT_FX_ASSETS);
    engine::library().loadAll();
    owner = std::make_shared<engine::Container>();
    owner->name = "game";
    engine::stage().addChild(owner);
  }

  // A press and release at the centre of the node, as a finger would.
  static void tap(const engine::Node& node) {
    auto b = node.getBounds(nullptr);
    double x = b.x + b.width / 2, y = b.y + b.height / 2;
    engine::input().pointerDown(x, y);
    engine::input().pointerUp(x, y);
  }

  static std::vector<engine::PlayedSound> sounds() {
    return dynamic_cast<engine::RecordingAudio&>(engine::audio()).takePlayed();
  }
  static std::vector<std::string> soundNames() {
    std::vector<std::string> names;
    for (auto& s : sounds()) names.push_back(s.name);
    return names;
  }

  testing_support::TempSaveDir saves;
  engine::ContainerPtr owner;
};

}  // namespace kit_testing
