// The game on the stage: the application shell and the classes linked to
// the library's symbols.

#include "app/game.h"

#include "engine/display/stage.h"
#include "engine/library/library.h"
#include "games/games.h"
#include "shell/app_shell.h"

namespace sumaventura {

namespace {
std::weak_ptr<AppShell> shell;
}

void startGame() {
  registerShellClasses();
  registerGames();
  auto s = engine::library().createAs<AppShell>("AppShell");
  engine::stage().addChild(s);
  shell = s;
}

std::string currentScreen() {
  auto s = shell.lock();
  return s ? s->currentLabel() : "";
}

std::string backMode() {
  auto s = shell.lock();
  return s ? s->backButtonMode() : "";
}

nlohmann::json progressRecord() {
  auto s = shell.lock();
  if (!s || !s->hasProgress()) return nullptr;
  return s->stats().json();
}

std::vector<std::string> takeGameEvents() {
  auto s = shell.lock();
  return s ? s->takeGameEvents() : std::vector<std::string>{};
}

}  // namespace sumaventura
