#pragma once
// The monkey: a seeded stream of a child's random taps, drags, keys, back
// presses and (on ARM) trips to the background, on whatever screens the
// game has, with the game's invariants checked after every event. The same
// seed and event count replay the same run exactly.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace monkey {

struct MonkeyOptions {
  uint64_t seed = 1;
  long events = 1000;
  std::string arch;  // empty: "ARM" for even seeds, "x86" for odd ones
  bool log = false;  // prints every driver command as it runs
};

struct MonkeyReport {
  long events = 0;      // events run, the failing one included
  long restarts = 0;    // times the game quit and was started again
  long backChecks = 0;  // walks back to the title
  std::set<std::string> screens;
  std::optional<std::string> failure;  // with the seed and event index
  std::vector<std::string> recent;     // the last driver commands before it
};

MonkeyReport runMonkey(const MonkeyOptions& options);

}  // namespace monkey
