/*
 * Tells the shared library which factory builds each kit symbol, so that a symbol created by name
 * comes out as the right class.
 */
#include "kit/kit.h"

#include "engine/input/button.h"
#include "engine/library/library.h"
#include "kit/btn_tabla100.h"
#include "kit/fit_panel.h"
#include "kit/recta_numerica.h"
#include "kit/tecla_pop.h"
#include "kit/teclado_num.h"

namespace sumaventura {

void registerKitClasses() {
  auto& lib = engine::library();
  FitPanel::registerBehaviour();
  lib.registerClass("TecladoNum", [] { return std::make_shared<TecladoNum>(); });
  lib.registerClass("TeclaPop", [] { return TeclaPop::create(); });
  // Each factory copies its key, since it runs long after this loop's variable is gone.
  for (std::string key : {"Tecla", "TeclaDel", "TeclaOk"})
    lib.registerClass(key, [key] { return std::make_shared<engine::Button>(engine::library().timeline(key)); });
  RectaNumerica::registerClass();
  BtnTabla100::registerClass();
}

}  // namespace sumaventura
