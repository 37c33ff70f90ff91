#pragma once
// Links the kit's clip classes to their library symbols: the keypads
// ("TecladoNum", "TeclaPop") and their keys ("Tecla", "TeclaDel",
// "TeclaOk", buttons that show their "down" frame while pressed), and the
// clips that game screens carry: the number line ("RectaNumerica") and the
// hundred-table button ("BtnTabla100"). The shell calls it once at start-up;
// again is harmless.

namespace sumaventura {

void registerKitClasses();

}  // namespace sumaventura
