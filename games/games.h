#pragma once
// The game classes of the catalogue, linked to their types and symbols.

namespace sumaventura {

// Once at start-up, after the shell's classes; again is harmless.
void registerGames();

}  // namespace sumaventura
