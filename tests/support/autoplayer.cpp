#include "tests/support/autoplayer.h"

#include <map>
#include <vector>

#include "engine/display/stage.h"
#include "kit/tecla_pop.h"
#include "kit/teclado_num.h"
#include "shell/app_shell.h"
#include "stages/game.h"

using nlohmann::json;

namespace testing_support {

namespace {

std::map<std::string, Strategy>& strategies() {
  static std::map<std::string, Strategy> s;
  return s;
}

json error(const std::string& what) { return {{"ok", false}, {"error", what}}; }

sumaventura::AppShell* shellOnStage() {
  for (auto& child : engine::stage().children())
    if (auto* shell = dynamic_cast<sumaventura::AppShell*>(child.get())) return shell;
  return nullptr;
}

// A visible node of that name inside the container, at any depth.
engine::NodePtr shownInside(const engine::Container& c, const std::string& name) {
  for (auto& child : c.children()) {
    if (child->name == name && child->reallyVisible()) return child;
    if (auto* inner = dynamic_cast<engine::Container*>(child.get()))
      if (auto found = shownInside(*inner, name)) return found;
  }
  return nullptr;
}

// The dotted path by which the driver taps the node: its names from the
// game container down.
std::string tapPath(const engine::Node& node) {
  std::string path = node.name;
  for (const engine::Node* p = node.parent(); p; p = p->parent()) {
    path = p->name + "." + path;
    if (p->name == "gameContainer") return path;
  }
  return "gameContainer.game." + node.name;
}

}  // namespace

void registerStrategy(const std::string& type, Strategy strategy) { strategies()[type] = std::move(strategy); }

json typeOnKeypad(const sumaventura::TecladoNum& keypad, const std::string& number, const DriverCommand& command,
                  bool confirm) {
  const std::string key = "tap " + tapPath(keypad) + ".";
  std::vector<std::string> taps;
  auto target = keypad.target.lock();
  for (int n = target ? target->length() : 0; n > 0; --n) taps.push_back(key + "btn_del");
  for (char digit : number) taps.push_back(key + "btn_" + digit);
  if (confirm) taps.push_back(key + "btn_ok");
  json r = {{"ok", true}};
  for (const auto& tap : taps) {
    r = command(tap);
    if (!r.value("ok", false)) return r;
  }
  return r;
}

json typeOnPopUps(sumaventura::Game& game, const std::vector<PopUpEntry>& entries, const DriverCommand& command) {
  auto faded = [&game, &command] {
    for (int guard = 0; guard < 60 && game.getChildByName("teclapop"); ++guard) command("step 1");
    return !game.getChildByName("teclapop");
  };
  json r = {{"ok", true}};
  for (const auto& entry : entries) {
    const std::string number = std::to_string(entry.number);
    if (!entry.field || entry.field->text() == number) continue;
    if (!faded()) return error("the pop-up keypad never went");
    r = command("tap " + entry.tap);
    if (!r.value("ok", false)) return r;
    auto pop = game.getChild<sumaventura::TeclaPop>("teclapop");
    if (!pop) return error("no pop-up keypad opened on " + entry.tap);
    r = typeOnKeypad(*pop->teclado(), number, command);
    if (!r.value("ok", false)) return r;
  }
  if (!faded()) return error("the pop-up keypad never went");
  return r;
}

void unregisterStrategy(const std::string& type) { strategies().erase(type); }

bool hasStrategy(const std::string& type) { return strategies().count(type) > 0; }

json answer(bool right, const DriverCommand& command) {
  auto* shell = shellOnStage();
  auto game = shell && shell->hasProgress() ? shell->gameContainer().getChild<sumaventura::Game>("game") : nullptr;
  if (!game) return error("no game on screen");
  auto it = strategies().find(game->type());
  if (it == strategies().end()) return error("no autoplayer strategy for the game type \"" + game->type() + "\"");
  auto strategy = it->second;  // the answer may end the game and its registration
  for (int guard = 0; guard < 300 && game->busy() && !game->completed(); ++guard) command("step 1");
  if (game->busy()) return error("the game \"" + game->type() + "\" takes no answer now");
  return strategy(*game, right, command);
}

json skipIntro(const DriverCommand& command) {
  auto* shell = shellOnStage();
  auto intro =
      shell && shell->hasProgress() ? shell->gameContainer().getChild<engine::Container>("intro") : nullptr;
  if (!intro) return error("no intro on screen");
  for (const char* button : {"salta_intro", "gotit_btn"}) {
    if (!shownInside(*intro, button)) continue;
    json r = command(std::string("tap gameContainer.intro.") + button);
    if (!r.value("ok", false)) return r;
    r["tapped"] = button;
    r["ended"] = !shell->gameContainer().getChildByName("intro");
    return r;
  }
  return error("the intro shows neither salta_intro nor gotit_btn");
}

}  // namespace testing_support
