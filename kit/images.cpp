/*
 * Asks the engine's shared library for symbols and keeps nothing itself.
 */
#include "kit/images.h"

#include "engine/library/library.h"

namespace sumaventura {

engine::NodePtr Images::getImage(const std::string& symbol) { return engine::library().create(symbol); }

}  // namespace sumaventura
