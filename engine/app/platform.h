#pragma once
// What the game asks of the device: activation notices, keeping the screen
// awake, quitting, and which processor it runs on.

#include <string>

#include "engine/event/event.h"

namespace engine {

inline const std::string kActivate = "activate";
inline const std::string kDeactivate = "deactivate";

// Dispatches kActivate and kDeactivate when the application gains or loses
// the foreground (window focus on a desktop, background on a phone).
EventDispatcher& lifecycle();

void requestKeepAwake();
bool keepAwakeRequested();

void requestQuit();
bool quitRequested();

// "ARM" on ARM processors; otherwise another name ("x86", "other").
std::string processorArchitecture();
// Makes processorArchitecture() answer name (the headless driver's --arch);
// an empty name brings back the real answer.
void overrideArchitecture(const std::string& name);

// Clears quit and keep-awake requests (tests and resetWorld).
void resetPlatform();

}  // namespace engine
