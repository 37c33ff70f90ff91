/*
 * Maps SDL key symbols to the game's codes, contiguous ranges by offset and single keys by case.
 */
#include "engine/app/sdl/keys.h"

#include <SDL.h>

#include "engine/input/input.h"

namespace engine::sdl {

int gameKeyCode(int k) {
  if (k >= SDLK_0 && k <= SDLK_9) return 48 + (k - SDLK_0);
  // SDL puts keypad 0 after 9, so it needs its own case below; keypad 3 gives 97 + 2 = 99.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 97 + (k - SDLK_KP_1);
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  switch (k) {
    case SDLK_KP_0: return 96;
    case SDLK_SPACE: return kKeySpace;
    case 0xF1: return kKeyEnye;  // the ñ key of a Spanish layout
    case SDLK_BACKSPACE: return kKeyBackspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return kKeyEnter;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return kKeyBack;
    default: return 0;
  }
}

}  // namespace engine::sdl
