#pragma once
// The soak: rounds of starting the game on one save folder, walking to
// every screen that taps reach from the title, tapping everything each one
// shows (every map and every stage button), playing each stage the
// autoplayer can answer, with back presses in the middle of intros and
// effects, and leaving. The record must count exactly what was played,
// across restarts; resident memory is noted after each round.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace monkey {

struct SoakOptions {
  uint64_t seed = 1;
  int rounds = 3;
  std::string arch = "x86";
  bool log = false;  // prints every driver command as it runs
};

struct SoakReport {
  int rounds = 0;
  long taps = 0;
  long stagesPlayed = 0;           // stages played to their end screen
  std::set<std::string> screens;   // every screen reached
  std::set<std::string> stages;    // every stage opened from a map
  std::vector<long> residentKb;    // after each round
  std::optional<std::string> failure;
  std::vector<std::string> recent;
};

SoakReport runSoak(const SoakOptions& options);

}  // namespace monkey
