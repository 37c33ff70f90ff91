/*
 * Turns an answer or an intro skip into driver commands. answer finds the shell on the stage,
 * takes the child named game from its container, waits until it is not busy and hands it to the
 * strategy registered for its type; a strategy for a game with a keypad can use typeOnKeypad to
 * send its taps. skipIntro works on the child named intro in the same container. Failures found
 * here come back as json with ok false and an error text.
 */
#include "tests/support/autoplayer.h"

#include <map>
#include <vector>

#include "engine/display/stage.h"
#include "kit/teclado_num.h"
#include "shell/app_shell.h"
#include "stages/game.h"

using nlohmann::json;

namespace testing_support {

namespace {

// Built on first use, so a strategy can be registered even from a static initialiser in another
// file.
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

}  // namespace

void registerStrategy(const std::string& type, Strategy strategy) { strategies()[type] = std::move(strategy); }

json typeOnKeypad(const sumaventura::TecladoNum& keypad, const std::string& number, const DriverCommand& command,
                  bool confirm) {
  // The keypad by its names down from the screen: the game's own, or the
  // one inside its pop-up.
  std::string path;
  // Walks up to the topmost node but leaves that one out; nameless nodes on the way are skipped.
  for (const engine::Node* n = &keypad; n && n->parent(); n = n->parent())
    if (!n->name.empty()) path = path.empty() ? n->name : n->name + "." + path;
  const std::string key = "tap " + path + ".";
  std::vector<std::string> taps;
  auto target = keypad.target.lock();
  // One btn_del for each character held: a target holding 12 and the number 35 give btn_del twice,
  // then btn_3, btn_5 and btn_ok. The whole list is made before the first tap, because the taps
  // change the length read here.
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

void unregisterStrategy(const std::string& type) { strategies().erase(type); }

bool hasStrategy(const std::string& type) { return strategies().count(type) > 0; }

json answer(bool right, const DriverCommand& command) {
  auto* shell = shellOnStage();
  auto game = shell && shell->hasProgress() ? shell->gameContainer().getChild<sumaventura::Game>("game") : nullptr;
  if (!game) return error("no game on screen");
  auto it = strategies().find(game->type());
  if (it == strategies().end()) return error("no autoplayer strategy for the game type \"" + game->type() + "\"");
  auto strategy = it->second;  // the answer may end the game and its registration
  // At most 300 frames, so a game that stays busy gives an error and not an endless wait.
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
