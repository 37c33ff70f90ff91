#include "tests/monkey/runner/crash_note.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace monkey {

namespace {

char note[160];
// An event that never returns is a hang: the alarm prints the note too.
constexpr unsigned kHangSeconds = 120;

void printNote() {
  if (note[0]) {
    ssize_t ignored = write(STDERR_FILENO, note, std::strlen(note));
    (void)ignored;
  }
}

void onSignal(int sig) {
  printNote();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

void armCrashNote() {
  static bool armed = false;
  if (armed) return;
  armed = true;
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, onSignal);
  std::signal(SIGALRM, onSignal);
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers catch the fault first and end the process themselves.
  __sanitizer_set_death_callback(printNote);
#endif
}

void noteEvent(const std::string& where) {
  std::snprintf(note, sizeof note, "\ndied during %s\n", where.c_str());
  alarm(kHangSeconds);
}

void clearNote() {
  note[0] = '\0';
  alarm(0);
}

}  // namespace monkey
