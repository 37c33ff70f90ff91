#pragma once
// Each test gets its own empty store folder, removed afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/store.h"

namespace store_test {

namespace fs = std::filesystem;

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  fs::path file(const std::string& name) const { return dir / name; }
  // The file names in the store folder, sorted.
  std::vector<std::string> listing() const;

  fs::path dir;
};

std::string readBytes(const fs::path& p);
void writeBytes(const fs::path& p, const std::string& bytes);

}  // namespace store_test
