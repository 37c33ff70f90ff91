// sumaventura-monkey: the monkey and the soak at length, with their figures.
//
//   sumaventura-monkey [--seed S] [--events N] [--seeds K] [--rounds R] [--arch A] [--log]
//
// Runs K monkeys (seeds S, S+1, ...) of N events each, then a soak of R
// rounds; --rounds 0 or --events 0 skips either. `--seed S --events N`
// alone replays a failing monkey run exactly; --log prints its commands.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/monkey/runner/monkey.h"
#include "tests/monkey/runner/soak.h"

namespace {

void printRecent(const std::vector<std::string>& recent) {
  std::fprintf(stderr, "last commands:\n");
  for (auto& c : recent) std::fprintf(stderr, "  %s\n", c.c_str());
}

}  // namespace

// Exits with 0 when all went well, 1 when a monkey or the soak failed, and 2 on bad arguments. A
// failed seed doesn't stop the seeds after it, nor the soak.
int main(int argc, char** argv) {
  monkey::MonkeyOptions m;
  long seeds = 1;
  int rounds = 0;
  std::string arch;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option that needs a value but stands last matches no branch and ends in the usage text. A
    // value that isn't a number reads as 0, so `--events x` skips the monkeys.
    const bool hasValue = i + 1 < argc;
    if (a == "--seed" && hasValue) m.seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--events" && hasValue) m.events = std::strtol(argv[++i], nullptr, 10);
    else if (a == "--seeds" && hasValue) seeds = std::strtol(argv[++i], nullptr, 10);
    else if (a == "--rounds" && hasValue) rounds = std::atoi(argv[++i]);
    else if (a == "--arch" && hasValue) arch = argv[++i];
    else if (a == "--log") m.log = true;
    else {
      std::fprintf(stderr,
                   "usage: sumaventura-monkey [--seed S] [--events N] [--seeds K] [--rounds R] [--arch A] [--log]\n");
      return 2;
    }
  }
  // Left empty, each monkey picks its arch from its own seed, while the soak keeps its own
  // default.
  m.arch = arch;
  const auto start = std::chrono::steady_clock::now();
  auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  int status = 0;
  long events = 0;
  // The loop overwrites `m.seed`, so the first one is kept for the soak: `--seed 7 --seeds 3` runs
  // monkeys 7, 8 and 9, then a soak with 7.
  const uint64_t first = m.seed;
  for (long k = 0; k < seeds && m.events > 0; ++k) {
    m.seed = first + k;
    auto r = monkey::runMonkey(m);
    events += r.events;
    std::printf("monkey seed %llu: %ld events, %ld restarts, %ld walks back to the title, %zu screens\n",
                static_cast<unsigned long long>(m.seed), r.events, r.restarts, r.backChecks, r.screens.size());
    if (m.log || seeds == 1) {
      std::printf("  screens:");
      for (auto& s : r.screens) std::printf(" %s", s.c_str());
      std::printf("\n");
    }
    if (r.failure) {
      std::fprintf(stderr, "monkey failed at %s\n", r.failure->c_str());
      printRecent(r.recent);
      status = 1;
    }
  }
  if (m.events > 0) std::printf("monkey: %ld events in %.1f s\n", events, seconds());
  if (rounds > 0) {
    monkey::SoakOptions s;
    s.seed = first;
    s.rounds = rounds;
    s.log = m.log;
    if (!arch.empty()) s.arch = arch;
    auto r = monkey::runSoak(s);
    // Rounds are the completed ones: a soak that fails in round 3 prints 2 here, and has two
    // memory figures.
    std::printf("soak: %d rounds, %ld taps, %zu screens, %zu stages opened, %ld stages played\n", r.rounds, r.taps,
                r.screens.size(), r.stages.size(), r.stagesPlayed);
    std::printf("soak: resident memory by round (KB):");
    for (long kb : r.residentKb) std::printf(" %ld", kb);
    std::printf("\n");
    // Growth is measured from the second round, leaving out the rise during the first: 50000,
    // 60000, 60500 prints +500. With just two rounds it is +0, as both ends are the same figure.
    if (r.residentKb.size() >= 2)
      std::printf("soak: growth from round 2 to round %zu: %+ld KB\n", r.residentKb.size(),
                  r.residentKb.back() - r.residentKb[1]);
    if (r.failure) {
      std::fprintf(stderr, "soak failed at %s\n", r.failure->c_str());
      printRecent(r.recent);
      status = 1;
    }
  }
  // Counted from the same start as the monkeys' time above, so it includes them and the soak.
  std::printf("wall time: %.1f s\n", seconds());
  return status;
}
