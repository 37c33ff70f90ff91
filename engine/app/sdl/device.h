#pragma once
// What platform.cpp asks of the device itself.

namespace engine::sdl {

// Keeps the screen from blanking; harmless without a video device.
void keepScreenOn();

}  // namespace engine::sdl
