#pragma once
// Everything the engine log says while one of these lives, instead of the
// default sink; the sink before it comes back when it goes.

#include <string>
#include <vector>

#include "engine/log/log.h"

namespace testing_support {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<engine::LogMessage>& messages() const { return messages_; }
  // How many messages at `level` (or at any level) contain `part`.
  int count(const std::string& part) const;
  int count(engine::LogLevel level, const std::string& part = "") const;
  // Every message as "level area: text" lines, for failure output.
  std::string text() const;
  void clear() { messages_.clear(); }

 private:
  std::vector<engine::LogMessage> messages_;
  engine::LogSink before_;
};

}  // namespace testing_support
