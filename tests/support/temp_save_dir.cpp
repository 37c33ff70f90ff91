/*
 * Points the engine's stores at a new temporary folder while the object lives, closing open stores
 * at both ends so none carries over.
 */
#include "tests/support/temp_save_dir.h"

#include <cstdlib>
#include <string>

#include "engine/store/store.h"

namespace testing_support {

std::filesystem::path firstChildFolder(const std::filesystem::path& saveDir) {
  return saveDir / "profiles" / "p1";
}

TempSaveDir::TempSaveDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "sv-test-XXXXXX").string();
  if (char* made = mkdtemp(tmpl.data())) path_ = made;
  engine::Store::closeAll();
  engine::setStoreDirectory(path_);
}

TempSaveDir::~TempSaveDir() {
  engine::Store::closeAll();
  // With an error code, a failed removal cannot throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempSaveDir::reopen() const { engine::Store::closeAll(); }

}  // namespace testing_support
