/*
 * Holds two process-wide flags and an optional architecture name. A quit request only sets its
 * flag, which takes effect when the main loop next polls it, while a keep-awake request also goes
 * straight to the device. Listeners of lifecycle() hear of focus changes from the loop.
 */
#include "engine/app/platform.h"

#include <optional>

#include "engine/app/sdl/device.h"

namespace engine {

namespace {
bool keepAwake = false;
bool quitAsked = false;
std::optional<std::string> archOverride;
}  // namespace

EventDispatcher& lifecycle() {
  static EventDispatcher d;
  return d;
}

void requestKeepAwake() {
  keepAwake = true;
  sdl::keepScreenOn();
}

bool keepAwakeRequested() { return keepAwake; }

void requestQuit() { quitAsked = true; }
bool quitRequested() { return quitAsked; }

std::string processorArchitecture() {
  if (archOverride) return *archOverride;
#if defined(__arm__) || defined(__aarch64__) || defined(_M_ARM) || defined(_M_ARM64)
  return "ARM";
#elif defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
  return "x86";
#else
  return "other";
#endif
}

void overrideArchitecture(const std::string& name) {
  if (name.empty()) archOverride.reset();
  else archOverride = name;
}

// The architecture override, the listeners of lifecycle() and the device's own screen setting
// outlive this.
void resetPlatform() {
  keepAwake = false;
  quitAsked = false;
}

}  // namespace engine
