#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/app/sdl/keys.h"
#include "engine/input/input.h"

// The keyboard's keys as the game reads them: digits of both rows, the
// keypad's digits, the letters and space for names, Backspace, both Enters,
// and Escape as the back key.
TEST(GameKeyCode, EveryKeyTheGameReadsAndNoOther) {
  struct Case {
    int sdl, game;
  } cases[] = {{SDLK_0, 48},          {SDLK_7, 55},          {SDLK_9, 57},
               {SDLK_KP_0, 96},       {SDLK_KP_1, 97},       {SDLK_KP_9, 105},
               {SDLK_BACKSPACE, 8},   {SDLK_RETURN, 13},     {SDLK_KP_ENTER, 13},
               {SDLK_ESCAPE, engine::kKeyBack}, {SDLK_AC_BACK, engine::kKeyBack},
               {SDLK_a, 'A'},         {SDLK_z, 'Z'},         {0xF1, engine::kKeyEnye},
               {SDLK_SPACE, ' '},     {SDLK_F11, 0},         {SDLK_TAB, 0}};
  for (auto& c : cases) EXPECT_EQ(engine::sdl::gameKeyCode(c.sdl), c.game) << SDL_GetKeyName(c.sdl);
}
