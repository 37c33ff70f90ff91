/*
 * Gathers the game classes in one place and passes them to the game registry through
 * registerGames. A new game needs two edits here, its header among the includes and its own call
 * in the function, because the template call names the class itself.
 */
#include "games/games.h"

#include "games/choose.h"
#include "games/cofres.h"
#include "games/cuenta.h"
#include "games/dobleigual.h"
#include "games/faltandib.h"
#include "games/marcamitad.h"
#include "games/multi_dobles.h"
#include "games/multininos.h"
#include "games/ninos_dobles.h"
#include "games/numdib.h"
#include "games/pal_sum.h"
#include "games/proble_dobles.h"
#include "games/problemas.h"
#include "games/proto_tabla.h"
#include "games/resta_tabla.h"
#include "games/series.h"
#include "games/suma.h"
#include "games/suma_combo.h"
#include "games/suma_dib.h"
#include "games/suma_tabla.h"
#include "games/suma_choose.h"
#include "games/suma_choose_inverse.h"
#include "games/suma_dobles.h"
#include "games/sumadyu.h"
#include "games/tablapal.h"
#include "stages/game_registry.h"

namespace sumaventura {

// Dobles is absent on purpose of its design: it leaves layout pure virtual, so no object of it can
// be made, and only games built on it can be registered.
void registerGames() {
  // The games, by the map where they first come.
  registerGameClass<Marcamitad_a>();
  registerGameClass<Marcamitad_b>();
  registerGameClass<NinosDobles>();
  registerGameClass<Multininos>();
  registerGameClass<MultiDobles>();
  registerGameClass<SumaDobles>();
  registerGameClass<Choose>();
  registerGameClass<Numdib>();
  registerGameClass<Tablapal>();
  registerGameClass<PalSum>();
  registerGameClass<Series>();
  registerGameClass<Sumadyu>();
  registerGameClass<Dobleigual>();
  registerGameClass<Cofres>();
  registerGameClass<Cuenta>();
  registerGameClass<Suma>();
  registerGameClass<SumaCombo>();
  registerGameClass<SumaDib>();
  registerGameClass<SumaTabla>();
  registerGameClass<ProbleDobles>();
  registerGameClass<Problemas>();
  // ProtoSuma and ProtoResta have no header of their own name among the includes above.
  registerGameClass<ProtoSuma>();
  registerGameClass<RestaTabla>();
  registerGameClass<ProtoResta>();
  registerGameClass<SumaChoose>();
  registerGameClass<SumaChooseInverse>();
  registerGameClass<Faltandib>();
}

}  // namespace sumaventura
