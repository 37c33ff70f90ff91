/*
 * Checks that a library reads its folder in byte-limited steps, with progress that adds up
 * exactly. The fixture writes files of known sizes and contents, so the tests can predict the
 * loaded count after a step and compare sounds byte for byte. They also cover an asset requested
 * in the middle of loading and a folder that does not exist.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/library/library.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Values wrap at 256: index 37 gives 259 + 3 = 262, stored as 6. Neighbouring bytes differ, so a
// piece lost or joined at the wrong place shows up.
std::vector<uint8_t> pattern(size_t n, int seed = 3) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 7 + seed);
  return v;
}

// A throwaway assets folder: 100 + 0 + 30 + 250 + 40 bytes of assets, read
// in that order, plus a file that is no asset.
class LoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("library_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, which would upset the byte totals.
    fs::remove_all(dir_);
    put("svg/A.svg", pattern(100));
    put("clips/B.yaml", {});
    put("clips/more/D.yaml", pattern(30));
    put("sounds/C.wav", pattern(250));
    put("sounds/E.ogg", pattern(40, 5));
    put("sounds/C.score", pattern(500));
  }
  void TearDown() override { fs::remove_all(dir_); }

  void put(const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  // The 500 bytes of C.score are left out.
  static constexpr size_t kTotal = 420;
  fs::path dir_;
};

TEST_F(LoadingTest, ProgressReachesExactlyTheTotalAndNoStepExceedsItsBudget) {
  Library lib;
  lib.open(dir_);
  EXPECT_EQ(lib.bytesTotal(), kTotal);
  EXPECT_EQ(lib.bytesLoaded(), 0u);
  EXPECT_EQ(lib.symbols(), (std::vector<std::string>{"A", "B", "D"}));

  size_t before = 0;
  for (int step = 0; step < 20; ++step) {
    // Six steps of 64 reach 384, and the seventh reads the remaining 36 and reports done.
    bool done = lib.loadStep(64);
    // Full steps across file boundaries; only the last one is short.
    EXPECT_EQ(lib.bytesLoaded() - before, std::min<size_t>(64, kTotal - before)) << "step " << step;
    before = lib.bytesLoaded();
    EXPECT_EQ(done, before == kTotal) << "step " << step;
    if (done) break;
  }
  EXPECT_EQ(lib.bytesLoaded(), kTotal);
  EXPECT_TRUE(lib.loadStep(64));
  EXPECT_EQ(lib.bytesLoaded(), kTotal);
  // Pieces read in separate steps join up.
  ASSERT_TRUE(lib.sound("C"));
  EXPECT_EQ(*lib.sound("C"), pattern(250));
}

TEST_F(LoadingTest, AssetAskedForMidLoadIsReadWholeAndCountedOnce) {
  Library lib;
  lib.open(dir_);
  lib.loadStep(140);  // A, B, D and 10 bytes into C
  auto e = lib.sound("E");
  ASSERT_TRUE(e);
  EXPECT_EQ(*e, pattern(40, 5));
  // The 140 bytes so far plus E's 40, while C is still partly read.
  EXPECT_EQ(lib.bytesLoaded(), 180u);
  lib.loadAll();
  EXPECT_EQ(lib.bytesLoaded(), kTotal);
  EXPECT_EQ(lib.sound("E"), e);
  ASSERT_TRUE(lib.sound("C"));
  EXPECT_EQ(*lib.sound("C"), pattern(250));  // picked up where it was left
}

TEST_F(LoadingTest, MissingFolderGivesAnEmptyLibrary) {
  Library lib;
  lib.open(dir_ / "nowhere");
  EXPECT_EQ(lib.bytesTotal(), 0u);
  EXPECT_TRUE(lib.loadStep(64));
  EXPECT_TRUE(lib.symbols().empty());
}

}  // namespace
