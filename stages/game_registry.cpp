#include "stages/game_registry.h"

#include <map>
#include <optional>

#include "engine/log/log.h"

namespace sumaventura {

namespace {

std::map<std::string, GameFactory>& factories() {
  static std::map<std::string, GameFactory> f;
  return f;
}

std::map<std::string, std::string>& symbols() {
  static std::map<std::string, std::string> s;
  return s;
}

enum class GameArgsKind { None, ParametersAndTitle, WithContainer };

// The arguments each catalogue type's class takes; nothing for a type the
// catalogue does not know.
std::optional<GameArgsKind> gameArgsOf(const std::string& type) {
  static const std::map<std::string, GameArgsKind> kinds = [] {
    std::map<std::string, GameArgsKind> k;
    for (const char* t : {"choose", "numdib", "series", "marcamitad_a", "marcamitad_b"}) k[t] = GameArgsKind::None;
    for (const char* t : {"sumacombo", "sumatabla", "restatabla", "sumadobles", "sumachoose", "sumachooseinverse",
                          "sumadib", "protosuma", "protoresta", "multidobles", "ninosdobles", "probledobles",
                          "problemas"})
      k[t] = GameArgsKind::ParametersAndTitle;
    for (const char* t : {"suma", "tablapal", "faltandib", "multininos", "cuenta", "palsum", "sumadyu", "dobleigual",
                          "cofres"})
      k[t] = GameArgsKind::WithContainer;
    return k;
  }();
  auto it = kinds.find(type);
  if (it == kinds.end()) return std::nullopt;
  return it->second;
}

}  // namespace

void registerGame(const std::string& type, GameFactory factory, const std::string& symbol) {
  if (!gameArgsOf(type)) {
    engine::logError("games", "\"" + type + "\" is no game type of the catalogue; its class is not registered");
    return;
  }
  factories()[type] = std::move(factory);
  symbols()[type] = symbol;
}

void unregisterGame(const std::string& type) {
  factories().erase(type);
  symbols().erase(type);
}

std::string gameSymbol(const std::string& type) {
  auto it = symbols().find(type);
  return it == symbols().end() ? std::string() : it->second;
}

bool hasGame(const std::string& type) { return factories().count(type) > 0; }


GamePtr createGame(const GameEntry& entry, const std::string& title, const engine::ContainerPtr& container) {
  auto it = factories().find(entry.type);
  if (it == factories().end()) {
    engine::logError("games", engine::format("no game class is registered for the type \"%s\" (stage %d)",
                                             entry.type.c_str(), entry.id));
    return nullptr;
  }
  GameArgs args;
  args.type = entry.type;
  auto kind = gameArgsOf(entry.type).value_or(GameArgsKind::None);
  if (kind != GameArgsKind::None) {
    args.parameters = entry.parameters.value_or("");
    args.title = title;
  }
  if (kind == GameArgsKind::WithContainer) args.context = container;
  auto factory = it->second;  // a factory may register classes
  GamePtr game = factory(args);
  if (!game) {
    engine::logError("games", "the class of the type \"" + entry.type + "\" built nothing");
    return nullptr;
  }
  return game;
}

}  // namespace sumaventura
