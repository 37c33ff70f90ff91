#pragma once
// The platform's key codes of the keys the game reads, as the game's key
// codes (8, 13, 48–57, 96–105, the back key); 0 for every other key.

namespace engine::sdl {

int gameKeyCode(int sdlKey);

}  // namespace engine::sdl
