#pragma once
// A crash or a sanitizer report kills the process before any report can be
// written: the runner notes where it is before each event, and a dying
// process prints that note, so the failing seed can be replayed.

#include <string>

namespace monkey {

// Installs the handlers once; later calls do nothing.
void armCrashNote();
// What a crash now would print: where the run is and how to replay it.
void noteEvent(const std::string& where);
// No run in progress: a crash prints nothing of ours.
void clearNote();

}  // namespace monkey
