// The shell's parents' screen, reached through the grown-ups' gate.

#include "shell/app_shell.h"

namespace sumaventura {

void AppShell::enterParents() { backButton_mode = "parents"; }

}  // namespace sumaventura
