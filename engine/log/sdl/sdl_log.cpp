#include "engine/log/sdl/sdl_log.h"

#include <SDL.h>

namespace engine::sdl {

void writeLog(const LogMessage& message) {
  SDL_LogPriority priority = SDL_LOG_PRIORITY_INFO;
  switch (message.level) {
    case LogLevel::Debug: priority = SDL_LOG_PRIORITY_DEBUG; break;
    case LogLevel::Info: priority = SDL_LOG_PRIORITY_INFO; break;
    case LogLevel::Warning: priority = SDL_LOG_PRIORITY_WARN; break;
    case LogLevel::Error: priority = SDL_LOG_PRIORITY_ERROR; break;
  }
  // Debug lines show only when SDL's own log level is raised.
  SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, priority, "%s: %s", message.area.c_str(), message.text.c_str());
}

}  // namespace engine::sdl
