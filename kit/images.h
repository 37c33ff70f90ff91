#pragma once
// Pictures and clips of the asset library, by symbol name.

#include <string>

#include "engine/display/node.h"

namespace sumaventura {

class Images {
 public:
  // A new instance of the symbol, not yet placed anywhere. A name the
  // library lacks is a programming error: the library reports it and gives
  // an empty clip.
  static engine::NodePtr getImage(const std::string& symbol);
};

}  // namespace sumaventura
