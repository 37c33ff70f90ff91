/*
 * Turns a seed into a run of random events on a fresh save folder. `runMonkey` notes each event
 * for a crash, `Monkey` draws and performs it through its GameRun, and a Fault from there ends the
 * run and fills the report. The random choices all come from one Stream, so adding, dropping or
 * reordering a draw changes what an old seed replays.
 */
#include "tests/monkey/runner/monkey.h"

#include <random>

#include "engine/input/button.h"
#include "tests/monkey/runner/crash_note.h"
#include "tests/monkey/runner/game_run.h"
#include "tests/support/temp_save_dir.h"
#include "tools/drive/driver.h"

using nlohmann::json;

namespace monkey {

namespace {

constexpr double kWidth = 1366, kHeight = 768;

// Distributions are built anew for each draw, so the generator is the only state. The standard
// leaves their algorithms open, so a seed may play differently with another standard library.
class Stream {
 public:
  explicit Stream(uint64_t seed) : gen_(seed) {}
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
  double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen_); }
  bool chance(double p) { return real(0, 1) < p; }
  size_t pick(const std::vector<double>& weights) {
    return std::discrete_distribution<size_t>(weights.begin(), weights.end())(gen_);
  }

 private:
  std::mt19937_64 gen_;
};

// A child goes for what looks pressable.
double tapWeight(const std::string& path) {
  // Only the part after the last dot counts; without a dot `rfind` gives npos, and adding 1 wraps
  // to 0, which keeps the whole name.
  const auto last = path.substr(path.rfind('.') + 1);
  for (const char* word : {"btn", "button", "box"})
    if (last.find(word) != std::string::npos) return 4;
  return std::dynamic_pointer_cast<engine::Button>(drive::Driver::resolve(path)) ? 4 : 1;
}

// A tap-listening node with a size, chosen by weight; empty when none.
std::string pickNode(GameRun& run, Stream& s) {
  std::vector<std::string> names;
  std::vector<double> weights;
  const json listed = run.command("names");
  for (auto& n : listed["names"]) {
    if (n["box"]["width"].get<double>() <= 0 || n["box"]["height"].get<double>() <= 0) continue;
    names.push_back(n["name"]);
    weights.push_back(tapWeight(names.back()));
  }
  if (names.empty()) return "";
  // Weights stand in the order of the names: a button of weight 4 beside two plain nodes of weight
  // 1 is picked 4 times in 6.
  return names[s.pick(weights)];
}

// Drops the fraction, so a point drawn below a width of 1366 is at most 1365.
std::string number(double v) { return std::to_string(static_cast<int>(v)); }

enum Kind { kTap, kTapXY, kDrag, kDigit, kBackspace, kEnter, kBack, kLifecycle, kBackCheck };
// One weight for each Kind, in the same order, since the drawn index is cast to a Kind. They add
// up to 98, so a tap comes up in about 46 of 100 events.
const std::vector<double> kWeights{45, 10, 12, 10, 4, 4, 8, 4, 1};

class Monkey {
 public:
  Monkey(const MonkeyOptions& o, const std::filesystem::path& dir)
      : o_(o), s_(o.seed), arm_(arch(o) == "ARM"), run_(o.seed, dir, arch(o)) {
    run_.setLog(o.log);
  }

  static std::string arch(const MonkeyOptions& o) {
    return !o.arch.empty() ? o.arch : o.seed % 2 == 0 ? "ARM" : "x86";
  }

  // An event that finds nothing to do, such as a tap with no node to hit, still counts and is
  // still checked.
  void event(MonkeyReport& r) {
    run_.step(s_.between(3, 15));
    const std::string screen = run_.screen();
    switch (static_cast<Kind>(s_.pick(kWeights))) {
      case kTap:
        if (auto n = pickNode(run_, s_); !n.empty()) run_.command("tap " + n);
        break;
      case kTapXY:
        run_.command("tapxy " + number(s_.real(0, kWidth)) + " " + number(s_.real(0, kHeight)));
        break;
      case kDrag:
        if (auto n = pickNode(run_, s_); !n.empty())
          run_.command("drag " + n + " " + number(s_.real(-700, 700)) + " " + number(s_.real(-400, 400)) + " " +
                       std::to_string(s_.between(1, 45)));
        break;
      case kDigit:
        run_.command("key " + std::to_string(s_.between(0, 9)));
        break;
      case kBackspace:
        run_.command("key backspace");
        break;
      case kEnter:
        run_.command("key enter");
        break;
      case kBack:
        // On the title the key ends the game: only now and then.
        if (screen != "title" || s_.chance(0.1)) back(r);
        break;
      case kLifecycle:
        if (!arm_) break;
        run_.command(active_ ? "deactivate" : "activate");
        // Flipped each time, so the game never gets two deactivates in a row; other events go on
        // while it is in the background.
        active_ = !active_;
        break;
      case kBackCheck:
        // Before the first title there is no promise that back leads there.
        if (!run_.titleSeen()) break;
        ++r.backChecks;
        run_.backToTitle();
        break;
    }
    run_.check();
    r.screens.insert(run_.screen());
  }

  GameRun& game() { return run_; }

 private:
  void back(MonkeyReport& r) {
    if (!run_.command("key back").value("quit", false)) return;
    ++r.restarts;
    // The new game starts in the foreground, whatever state the old one quit in.
    active_ = true;
    run_.restart();
  }

  MonkeyOptions o_;
  Stream s_;
  bool arm_;
  bool active_ = true;
  GameRun run_;
};

}  // namespace

MonkeyReport runMonkey(const MonkeyOptions& o) {
  armCrashNote();
  MonkeyReport r;
  // Declared before the monkey, so the folder outlives the game that saves into it.
  testing_support::TempSaveDir dir;
  Monkey m(o, dir.path());
  const std::string seed = std::to_string(o.seed);
  for (long i = 0; i < o.events; ++i) {
    // Events count from 0, so replaying up to event 41 takes `--events 42`.
    noteEvent("monkey seed " + seed + ", event " + std::to_string(i) + ": replay with --seed " + seed +
              " --events " + std::to_string(i + 1));
    r.events = i + 1;
    try {
      m.event(r);
    } catch (const Fault& f) {
      r.failure = "seed " + seed + ", event " + std::to_string(i) + " (replay: --seed " + seed + " --events " +
                  std::to_string(i + 1) + "): " + f.what();
      r.recent.assign(m.game().recent().begin(), m.game().recent().end());
      break;
    }
  }
  // Reached after a failure too: it also stops the alarm, which would otherwise end the process
  // later.
  clearNote();
  return r;
}

}  // namespace monkey
