/*
 * Silences the engine's log and keeps one temporary folder per process for the fuzz targets.
 */
#include "fuzz/fuzz_support.h"

#include <stdlib.h>

#include <system_error>

#include "engine/log/log.h"

namespace fuzzing {

void quietLog() {
  static bool done = false;
  if (!done) engine::setLogSink([](const engine::LogMessage&) {});
  done = true;
  // What was said once is remembered, and fuzzed texts never repeat.
  engine::resetLogOnce();
}

namespace {
struct Folder {
  std::filesystem::path path;
  explicit Folder(const std::string& tag) {
    std::string tmpl = (std::filesystem::temp_directory_path() / ("sv-fuzz-" + tag + "-XXXXXX")).string();
    // mkdtemp fills in the X's in place; on failure path stays empty and the destructor removes
    // nothing.
    if (mkdtemp(tmpl.data())) path = tmpl;
  }
  ~Folder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};
}  // namespace

const std::filesystem::path& runFolder(const std::string& tag) {
  // Built on the first call, so later calls get the same folder whatever their tag.
  static Folder dir(tag);
  return dir.path;
}

}  // namespace fuzzing
