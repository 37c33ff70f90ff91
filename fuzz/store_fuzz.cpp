// The store opened on any bytes: the main file, the backup, or both (the
// first byte says which; a 0 byte splits main from backup), then a save and
// a second opening. Only the store's folder is touched.

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/store/store.h"
#include "fuzz/fuzz_support.h"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::quietLog();
  if (size == 0) return 0;
  const fs::path& dir = fuzzing::runFolder("store");
  if (dir.empty()) return 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
  engine::Store::closeAll();
  engine::setStoreDirectory(dir);

  const std::string bytes = fuzzing::text(data + 1, size - 1);
  const size_t split = bytes.find('\0');
  const std::string first = bytes.substr(0, split), second = split == std::string::npos ? "" : bytes.substr(split + 1);
  switch (data[0] % 3) {
    case 0: write(dir / "savegame.json", bytes); break;
    case 1: write(dir / "savegame.json.bak", bytes); break;
    default:
      write(dir / "savegame.json", first);
      write(dir / "savegame.json.bak", second);
  }
  {
    engine::Store& s = engine::Store::get("savegame");
    nlohmann::json copy = s.data();
    s.set("stats", copy);
    s.flush();
  }
  engine::Store::closeAll();
  engine::Store& again = engine::Store::get("savegame");
  if (again.origin() != engine::Store::Origin::Loaded && again.origin() != engine::Store::Origin::FromBackup)
    __builtin_trap();  // what was just saved must read back
  engine::Store::closeAll();
  return 0;
}
