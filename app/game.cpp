// The game on the stage: the application shell and the classes linked to
// the library's symbols.

#include "app/game.h"

#include <algorithm>
#include <optional>

#include "engine/display/stage.h"
#include "engine/display/text_field.h"
#include "engine/log/log.h"
#include "engine/render/fonts.h"
#include "engine/library/library.h"
#include "games/games.h"
#include "shell/app_shell.h"

namespace sumaventura {

namespace {
std::weak_ptr<AppShell> shell;
}  // namespace

namespace {

// What the shell cannot do without, or nothing when it is all there: in
// English for the log, in Spanish for the message box. A clip that is
// missing or cannot be read gives no frames at all.
struct Missing {
  std::string log, shown;
};

std::optional<Missing> missingCoreAsset() {
  auto& lib = engine::library();
  const auto symbols = lib.symbols();
  for (const char* clip : {"AppShell"}) {
    if (!std::binary_search(symbols.begin(), symbols.end(), clip) || lib.timeline(clip)->tracks.empty())
      return Missing{engine::format("the clip %s (clips/%s.yaml) is missing or broken", clip, clip),
                     engine::format("la escena %s (assets/clips/%s.yaml)", clip, clip)};
  }
  const std::string family = engine::fontFamilyFor(engine::defaultFont());
  std::string error;
  if (engine::findFontFile(family, false, &error).empty())
    return Missing{"no font: " + error, "la letra " + family};
  return std::nullopt;
}

}  // namespace

std::string startGame() {
  if (auto missing = missingCoreAsset()) {
    engine::logError("app", "cannot start: " + missing->log);
    return "Sumaventura no puede empezar: falta " + missing->shown +
           ".\n\nVuelve a instalar el juego (el paquete sumaventura) para recuperar sus archivos.";
  }
  registerShellClasses();
  registerGames();
  auto s = engine::library().createAs<AppShell>("AppShell");
  engine::stage().addChild(s);
  shell = s;
  return {};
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

nlohmann::json profilesState() {
  auto s = shell.lock();
  if (!s || !s->hasProgress()) return nullptr;
  nlohmann::json list = nlohmann::json::array();
  for (const Profile& p : s->profiles().list())
    list.push_back({{"id", p.id}, {"name", p.name}, {"avatar", p.avatar}});
  const auto current = s->profiles().current();
  return {{"profiles", list},
          {"current", current ? nlohmann::json(current->id) : nlohmann::json(nullptr)},
          {"step", s->playersStep()}};
}

std::vector<std::string> takeGameEvents() {
  auto s = shell.lock();
  return s ? s->takeGameEvents() : std::vector<std::string>{};
}

}  // namespace sumaventura
