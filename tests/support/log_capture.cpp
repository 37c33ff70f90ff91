/*
 * Swaps the engine's log sink for one that appends to a vector, which the counting and printing
 * methods then read in order of arrival.
 */
#include "tests/support/log_capture.h"

namespace testing_support {

LogCapture::LogCapture() {
  // The sink holds `this`, so the object must stay at its address while installed.
  before_ = engine::setLogSink([this](const engine::LogMessage& m) { messages_.push_back(m); });
}

LogCapture::~LogCapture() { engine::setLogSink(std::move(before_)); }

int LogCapture::count(const std::string& part) const {
  int n = 0;
  for (const auto& m : messages_)
    if ((m.area + ": " + m.text).find(part) != std::string::npos) ++n;
  return n;
}

// An empty `part` is found in any text, so count(level) counts the whole level.
int LogCapture::count(engine::LogLevel level, const std::string& part) const {
  int n = 0;
  for (const auto& m : messages_)
    if (m.level == level && (m.area + ": " + m.text).find(part) != std::string::npos) ++n;
  return n;
}

std::string LogCapture::text() const {
  std::string out;
  for (const auto& m : messages_)
    out += std::string(engine::logLevelName(m.level)) + " " + m.area + ": " + m.text + "\n";
  return out;
}

}  // namespace testing_support
