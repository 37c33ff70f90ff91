#include "fuzz/fuzz_support.h"

#include "engine/log/log.h"

namespace fuzzing {

void quietLog() {
  static bool done = false;
  if (!done) engine::setLogSink([](const engine::LogMessage&) {});
  done = true;
  // What was said once is remembered, and fuzzed texts never repeat.
  engine::resetLogOnce();
}

}  // namespace fuzzing
