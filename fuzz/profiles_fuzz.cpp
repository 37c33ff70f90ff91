// The list of children read from any bytes, beside folders of children
// (the first byte says which), then one more child added and the list read
// again. Whatever the bytes, the children stay within the limit, each in a
// folder of its own inside the save folder, with a name, and the list reads
// back as it was saved. Only the save folder is touched.

#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "engine/store/store.h"
#include "fuzz/fuzz_support.h"
#include "progress/profiles.h"

namespace fs = std::filesystem;
using sumaventura::Profiles;

namespace {

void check(const Profiles& profiles, const fs::path& dir) {
  if (profiles.list().size() > Profiles::kMaxProfiles) __builtin_trap();
  std::set<std::string> ids;
  for (const auto& p : profiles.list()) {
    if (!ids.insert(p.id).second || p.name.empty()) __builtin_trap();
    if (profiles.folderOf(p.id).parent_path() != dir / "profiles") __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::quietLog();
  if (size == 0) return 0;
  const fs::path& dir = fuzzing::runFolder("profiles");
  if (dir.empty()) return 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
  engine::Store::closeAll();
  engine::setStoreDirectory(dir);
  // Folders of children, of a removal cut short, or of a record to move.
  for (int bit = 0; bit < 8; ++bit)
    if (data[0] & (1 << bit)) fs::create_directories(dir / "profiles" / ("p" + std::to_string(bit * 2 + 1)), ec);
  if (data[0] & 0x80) fs::create_directories(dir / "profiles" / "p3.removing", ec);
  if (data[0] & 0x40) std::ofstream(dir / "savegame.json") << "{}";
  std::ofstream(dir / "profiles.json", std::ios::binary) << fuzzing::text(data + 1, size - 1);

  std::vector<sumaventura::Profile> saved;
  {
    Profiles profiles;
    check(profiles, dir);
    profiles.add(fuzzing::text(data + 1, std::min<size_t>(size - 1, 40)), "lisa");
    check(profiles, dir);
    saved = profiles.list();
  }
  engine::Store::closeAll();
  Profiles again;
  if (again.list() != saved) __builtin_trap();  // what was just saved must read back
  engine::Store::closeAll();
  return 0;
}
