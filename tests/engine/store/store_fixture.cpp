/*
 * Gives each test a fresh temporary store folder and drops open stores before and after it, with
 * helpers that list the folder or read and write raw bytes.
 */
#include "tests/engine/store/store_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace store_test {

void StoreTest::SetUp() {
  std::string tmpl = (fs::temp_directory_path() / "sv-store-XXXXXX").string();
  // mkdtemp replaces the X's in tmpl in place, so dir can only be taken from it afterwards.
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  dir = tmpl;
  engine::Store::closeAll();
  engine::setStoreDirectory(dir);
}

void StoreTest::TearDown() {
  engine::Store::closeAll();
  // With an error code, a failed removal does not throw.
  std::error_code ec;
  fs::remove_all(dir, ec);
}

std::vector<std::string> StoreTest::listing() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace store_test
