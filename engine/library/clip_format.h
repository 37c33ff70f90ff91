#pragma once
// Clip descriptions: the YAML of clips/<symbol>.yaml turned into a timeline.
// assets/README.md is the reference of the format.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/timeline/timeline.h"

namespace engine {

struct ClipParse {
  struct Use {
    std::string symbol;  // a library symbol a child names
    std::string where;   // that child, for messages
  };
  // Always a timeline: what could be read of a damaged file.
  std::shared_ptr<TimelineDef> def;
  std::vector<Use> uses;
  std::vector<std::string> problems;  // one per fault, each naming the symbol
};

// makeSymbol builds a child that names a library symbol; the timeline calls
// it whenever that child enters the stage.
ClipParse parseClip(const std::string& symbol, const std::string& yaml,
                    std::function<NodePtr(const std::string&)> makeSymbol);

}  // namespace engine
