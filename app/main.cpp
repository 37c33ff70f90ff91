// Sumaventura: no command line, no environment, no configuration.

#include "app/config.h"
#include "app/game.h"
#include "engine/app/application.h"

int main() {
  sumaventura::configureEngine();
  return engine::Application().run(sumaventura::appOptions(), [] { return sumaventura::startGame(); });
}
