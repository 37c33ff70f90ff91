// Sumaventura: no command line, no environment, no configuration.

#include "app/game.h"
#include "engine/app/application.h"

int main() { return engine::Application().run(engine::AppOptions{}, [] { sumaventura::startGame(); }); }
