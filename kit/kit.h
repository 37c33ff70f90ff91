#pragma once
// Links the kit's clip classes to their library symbols ("TecladoNum",
// "TeclaPop"). The shell calls it once at start-up.

namespace sumaventura {

void registerKitClasses();

}  // namespace sumaventura
