#include "games/btn_tabla100.h"

#include "engine/library/library.h"
#include "shell/app_shell.h"

namespace sumaventura {

BtnTabla100::BtnTabla100(std::shared_ptr<const engine::TimelineDef> def) : Clip(std::move(def)) {
  addFrameScript(1, [this] { askForHint(); });
}

void BtnTabla100::askForHint() {
  if (!reallyVisible()) return;
  // Outside the shell (a screen on its own, a test) there is no hint to show.
  AppShell* shell = AppShell::of(*this);
  if (!shell || !shell->hasProgress() || shell->stats().flagSet(kHelpFlag)) return;
  shell->showHelpTabla();
}

void BtnTabla100::registerClass() {
  engine::library().registerBehaviour(kBehaviour, [](std::shared_ptr<const engine::TimelineDef> def) {
    return std::make_shared<BtnTabla100>(std::move(def));
  });
}

}  // namespace sumaventura
