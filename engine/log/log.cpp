/*
 * Passes each message to a replaceable sink, or to the default one when none is set. The sink and
 * the record of what logOnce has said live in one state, guarded by one mutex.
 */
#include "engine/log/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

#include "engine/log/sdl/sdl_log.h"

namespace engine {

namespace {

struct LogState {
  std::mutex mutex;
  LogSink sink;
  std::set<std::pair<std::string, std::string>> said;
};

// Built on first use, so logging already works during the start-up of other static objects.
LogState& state() {
  static LogState s;
  return s;
}

}  // namespace

std::string_view logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void defaultLogSink(const LogMessage& message) { sdl::writeLog(message); }

void log(LogLevel level, std::string_view area, std::string_view text) {
  LogMessage message{level, std::string(area), std::string(text)};
  LogSink sink;
  {
    std::lock_guard lock(state().mutex);
    // A copy, so another thread may replace the sink during the call; the old one can still
    // receive this message.
    sink = state().sink;
  }
  // Outside the lock: a sink may log again.
  if (sink) sink(message);
  else defaultLogSink(message);
}

void logOnce(LogLevel level, std::string_view area, std::string_view text) {
  {
    std::lock_guard lock(state().mutex);
    // The level is not part of the key. The lock must end before log(), which takes the same
    // non-recursive mutex.
    if (!state().said.emplace(std::string(area), std::string(text)).second) return;
  }
  log(level, area, text);
}

void resetLogOnce() {
  std::lock_guard lock(state().mutex);
  state().said.clear();
}

LogSink setLogSink(LogSink sink) {
  std::lock_guard lock(state().mutex);
  return std::exchange(state().sink, std::move(sink));
}

std::string format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list copy;
  va_copy(copy, args);
  // This first pass only measures, and uses up its argument list, hence the copy. A formatting
  // error gives a negative n and an empty string.
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, args);
  va_end(args);
  return out;
}

}  // namespace engine
