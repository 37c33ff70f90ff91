#pragma once
// A fresh engine world for each test: empty stage, frame 0, seeded random
// source, headless drivers.

#include <gtest/gtest.h>

#include "engine/app/frame_step.h"

namespace testing_support {

// Headless SDL drivers for every test, whatever the shell says.
void useHeadlessDrivers();

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useHeadlessDrivers();
    engine::resetWorld(1);
  }
  void TearDown() override { engine::resetWorld(1); }
  static void steps(int n) {
    for (int i = 0; i < n; ++i) engine::stepFrame();
  }
};

}  // namespace testing_support
