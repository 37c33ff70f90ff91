#include "kit/btn_tabla100.h"

#include "engine/library/library.h"
#include "kit/hints.h"

namespace sumaventura {

BtnTabla100::BtnTabla100(std::shared_ptr<const engine::TimelineDef> def) : Clip(std::move(def)) {
  addFrameScript(1, [this] { askForHint(); });
}

void BtnTabla100::askForHint() {
  if (!reallyVisible()) return;
  // Outside the game screen (a screen on its own, a test) there is no hint
  // to show.
  auto* hints = Hints::of(*this);
  if (hints && !hints->seen(kHelpFlag)) hints->showHelpTabla();
}

void BtnTabla100::registerClass() {
  engine::library().registerBehaviour(kBehaviour, [](std::shared_ptr<const engine::TimelineDef> def) {
    return std::make_shared<BtnTabla100>(std::move(def));
  });
}

}  // namespace sumaventura
