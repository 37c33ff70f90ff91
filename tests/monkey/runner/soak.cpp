#include "tests/monkey/runner/soak.h"

#include <cctype>
#include <deque>
#include <map>
#include <random>

#include "progress/stats_record.h"
#include "tests/monkey/runner/crash_note.h"
#include "tests/monkey/runner/game_run.h"
#include "tests/support/temp_save_dir.h"

using nlohmann::json;

namespace monkey {

namespace {

// Frames for a stage's intro, games and end, answered by the autoplayer.
constexpr int kStageMoves = 2000;

std::vector<uint32_t> completedCounts(GameRun& run) {
  const json r = run.command("record")["record"];
  if (r.is_null()) return {};
  return r[sumaventura::keys::kCompleted].get<std::vector<uint32_t>>();
}

// The stage id a button's name ends with ("stage_15"), or -1.
int trailingNumber(const std::string& name) {
  size_t i = name.size();
  while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1]))) --i;
  return i == name.size() ? -1 : std::stoi(name.substr(i));
}

class Walk {
 public:
  Walk(const SoakOptions& o, SoakReport& r, GameRun& run, std::vector<uint32_t>& expected)
      : r_(r), run_(run), expected_(expected), gen_(o.seed + r.rounds) {}

  void all() {
    std::map<std::string, std::vector<std::string>> routes{{"title", {}}};
    std::deque<std::string> todo{"title"};
    while (!todo.empty()) {
      const std::string screen = todo.front();
      todo.pop_front();
      if (!goTo(routes[screen], screen)) continue;
      std::vector<std::string> names;
      const json listed = run_.command("names");
      for (auto& n : listed["names"])
        if (n["box"]["width"].get<double>() > 0 && n["box"]["height"].get<double>() > 0) names.push_back(n["name"]);
      for (const auto& name : names) {
        if (!goTo(routes[screen], screen)) break;
        const std::string next = tap(name);
        if (next.empty() || routes.count(next) || next == "game" || next == "endgame") continue;
        routes[next] = routes[screen];
        routes[next].push_back(name);
        todo.push_back(next);
      }
    }
    // Every stage too, as a child walks to it (a drag brings a button
    // from off the screen); a locked one leaves the map as it was.
    for (int id = 0; id < sumaventura::kStageCount; ++id) {
      const std::string button = "stage_" + std::to_string(id);
      const std::string before = run_.selectedStage();
      if (!run_.command("stage " + std::to_string(id)).value("ok", false)) continue;
      if (auto stage = run_.selectedStage(); stage != before && !stage.empty()) r_.stages.insert(stage);
      r_.screens.insert(run_.screen());
      if (run_.screen() == "game") play(button);
      run_.check();
      checkCounts(button);
    }
  }

 private:
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(gen_) < p; }
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }

  // From the title along the taps that first led to the screen.
  bool goTo(const std::vector<std::string>& route, const std::string& screen) {
    if (run_.screen() == screen) return true;
    run_.backToTitle();
    for (const auto& name : route) {
      if (!run_.command("tap " + name).value("ok", false)) return false;
      run_.step(2);
    }
    return run_.screen() == screen;
  }

  // Taps a node; gives the screen it leads to (before any interruption).
  std::string tap(const std::string& name) {
    const std::string before = run_.selectedStage();
    ++r_.taps;
    if (!run_.command("tap " + name).value("ok", false)) return "";
    run_.step(1);
    const std::string next = run_.screen();
    if (auto stage = run_.selectedStage(); stage != before && !stage.empty()) r_.stages.insert(stage);
    r_.screens.insert(next);
    if (next == "game") play(name);
    else if (next != "title" && chance(0.25)) {
      // Back in the middle of whatever the tap set going (on the title it
      // would end the game).
      run_.step(between(1, 20));
      if (run_.screen() != "title") run_.command("key back");
    } else {
      run_.step(between(1, 10));
    }
    run_.check();
    checkCounts(name);
    return next;
  }

  // The stage on screen, answered right to its end; or left by the back
  // key in the middle of an intro or a game.
  void play(const std::string& button) {
    for (int i = 0; i < kStageMoves && run_.screen() == "game"; ++i) {
      if (chance(0.05)) {
        // A child who leaves halfway through an intro or a game.
        run_.step(between(1, 60));
        if (run_.screen() == "game") run_.command("key back");
        break;
      }
      if (run_.command("intro skip").value("ok", false)) continue;
      auto a = run_.command("answer right");
      if (!a.value("ok", false) && a.value("error", "").find("no autoplayer strategy") != std::string::npos) {
        run_.command("key back");  // a game no one can answer yet
        break;
      }
      run_.step(between(3, 15));
      run_.check();
    }
    if (run_.screen() == "game")
      throw Fault("the stage of " + button + " did not end in " + std::to_string(kStageMoves) + " moves");
    if (run_.screen() != "endgame") return;
    ++r_.stagesPlayed;
    checkCounts(button);
    // The end screen's effects, cut short now and then; then one of its
    // buttons (playing again at most once in a row).
    run_.step(between(1, 40));
    if (chance(0.3) || depth_ > 0) {
      run_.command("key back");
      return;
    }
    auto names = run_.command("names")["names"];
    if (names.empty()) return;
    ++depth_;
    tap(names[between(0, static_cast<int>(names.size()) - 1)]["name"]);
    --depth_;
  }

  // The counts change only by a stage played to its end (one more for it)
  // or by clearing the whole record.
  void checkCounts(const std::string& tapped) {
    auto now = completedCounts(run_);
    if (now.empty() || now == expected_) return;
    auto cleared = sumaventura::defaultArray(sumaventura::keys::kCompleted);
    if (now == cleared) {
      expected_ = now;
      return;
    }
    int changed = -1, moved = 0;
    for (size_t i = 0; i < now.size() && i < expected_.size(); ++i)
      if (now[i] != expected_[i]) {
        ++moved;
        changed = static_cast<int>(i);
      }
    const bool played = run_.screen() == "endgame" && moved == 1 && now[changed] == expected_[changed] + 1;
    const int stage = trailingNumber(tapped);
    if (!played || (stage >= 0 && stage != changed))
      throw Fault("after tapping " + tapped + " the completed counts changed unexplained: " + json(now).dump() +
                  " (expected " + json(expected_).dump() + ")");
    expected_ = now;
  }

  SoakReport& r_;
  GameRun& run_;
  std::vector<uint32_t>& expected_;
  std::mt19937_64 gen_;
  int depth_ = 0;
};

}  // namespace

SoakReport runSoak(const SoakOptions& o) {
  armCrashNote();
  SoakReport r;
  testing_support::TempSaveDir dir;
  auto expected = sumaventura::defaultArray(sumaventura::keys::kCompleted);
  std::vector<std::string> recent;
  for (int round = 1; round <= o.rounds; ++round) {
    noteEvent("soak seed " + std::to_string(o.seed) + ", round " + std::to_string(round));
    try {
      GameRun run(o.seed, dir.path(), o.arch);
      run.setLog(o.log);
      if (!run.waitForTitle()) throw Fault("the title never showed");
      // What the last round left on disk is what this one starts from.
      if (auto counts = completedCounts(run); !counts.empty() && counts != expected)
        throw Fault("the restarted game counts " + json(counts).dump() + ", not " + json(expected).dump());
      try {
        Walk(o, r, run, expected).all();
        run.backToTitle();
      } catch (const Fault&) {
        recent.assign(run.recent().begin(), run.recent().end());
        throw;
      }
    } catch (const Fault& f) {
      r.failure = "round " + std::to_string(round) + " (seed " + std::to_string(o.seed) + "): " + f.what();
      r.recent = recent;
      break;
    }
    r.rounds = round;
    r.residentKb.push_back(residentKb());
  }
  clearNote();
  return r;
}

}  // namespace monkey
