#pragma once
// The default log sink's backend: SDL's log, which writes to standard error
// on a desktop and to the system log on a phone.

#include "engine/log/log.h"

namespace engine::sdl {

void writeLog(const LogMessage& message);

}  // namespace engine::sdl
