/*
 * Keeps the display on by switching off SDL's screen saver.
 */
#include "engine/app/sdl/device.h"

#include <SDL.h>

namespace engine::sdl {

void keepScreenOn() { SDL_DisableScreenSaver(); }

}  // namespace engine::sdl
