#pragma once
// The one way the game reports what went wrong or what it did: a level, an
// area (the game type, "store", "audio", ...) and a message. Messages go to
// the sink; the default sink writes through the platform's log (log/sdl/),
// so a phone shows them in its system log. Tests swap the sink to read what was said.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogMessage {
  LogLevel level;
  std::string area;
  std::string text;
};

using LogSink = std::function<void(const LogMessage&)>;

void log(LogLevel level, std::string_view area, std::string_view text);
inline void logDebug(std::string_view area, std::string_view text) { log(LogLevel::Debug, area, text); }
inline void logInfo(std::string_view area, std::string_view text) { log(LogLevel::Info, area, text); }
inline void logWarning(std::string_view area, std::string_view text) { log(LogLevel::Warning, area, text); }
inline void logError(std::string_view area, std::string_view text) { log(LogLevel::Error, area, text); }

// Says it only the first time the same area and text come; later ones are
// dropped until resetLogOnce() (tests, a new world).
void logOnce(LogLevel level, std::string_view area, std::string_view text);
void resetLogOnce();

// Replaces the sink and gives back the one it replaced; an empty sink
// brings back the default one.
LogSink setLogSink(LogSink sink);
// The default sink, for a replacement that also wants it.
void defaultLogSink(const LogMessage& message);

// "warning", "error", ...
std::string_view logLevelName(LogLevel level);

// printf-style formatting for messages built from numbers.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
