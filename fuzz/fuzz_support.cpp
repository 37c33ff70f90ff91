#include "fuzz/fuzz_support.h"

#include "engine/log/log.h"

namespace fuzzing {

void quietLog() {
  static bool done = false;
  if (done) return;
  engine::setLogSink([](const engine::LogMessage&) {});
  done = true;
}

}  // namespace fuzzing
