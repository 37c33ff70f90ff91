#pragma once
// Links the kit's clip classes to their library symbols: the keypads
// ("TecladoNum", "TeclaPop") and their keys ("Tecla", "TeclaDel",
// "TeclaOk", buttons that show their "down" frame while pressed). The shell
// calls it once at start-up.

namespace sumaventura {

void registerKitClasses();

}  // namespace sumaventura
