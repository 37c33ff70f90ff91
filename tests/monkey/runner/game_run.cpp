/*
 * Runs one game through the driver's text commands and turns whatever breaks a rule into a Fault.
 * Steps, screen reads, back presses and record reads all pass through `command`, which keeps the
 * acting ones for the failure report. A restart swaps the driver but keeps the save folder and the
 * kept commands, so the report can span several starts of the game.
 */
#include "tests/monkey/runner/game_run.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/display/container.h"
#include "engine/display/stage.h"
#include "engine/store/store.h"
#include "progress/stats_record.h"
#include "shell/app_shell.h"
#include "tests/monkey/runner/crash_note.h"

using nlohmann::json;

namespace monkey {

namespace {

// Enough of the run to read what led to a failure.
constexpr size_t kRecentKept = 40;
constexpr int kBackLimit = 12;

// An empty answer means the array is fine. With a length of 6, the plain number 15 fails the first
// test and is quoted in the message.
std::string arrayProblem(const json& record, const std::string& key, size_t length) {
  const auto it = record.find(key);
  if (it == record.end()) return key + " is missing";
  if (!it->is_array() || it->size() != length)
    return key + " is not an array of " + std::to_string(length) + ": " + it->dump();
  for (const auto& v : *it)
    if (!v.is_number()) return key + " holds a non-number: " + it->dump();
  return "";
}

bool isQuery(const std::string& line) { return line == "screen" || line == "record" || line == "names"; }

}  // namespace

// Gives the first problem found. Only presence, length and type are judged: extra keys and odd
// values pass.
std::string recordProblem(const json& record) {
  using namespace sumaventura;
  if (!record.is_object()) return "the record is not an object: " + record.dump();
  for (const auto* k : {&keys::kCompleted, &keys::kUnlocked, &keys::kPerfect})
    if (auto p = arrayProblem(record, *k, kStageCount); !p.empty()) return p;
  for (const auto* k : {&keys::kCutscenes, &keys::kLayout})
    if (auto p = arrayProblem(record, *k, kMapCount); !p.empty()) return p;
  for (const auto* k : {&keys::kHelpSumaTabla, &keys::kHelpSumaCombo, &keys::kHelpRecta, &keys::kHelpTabla,
                        &keys::kEndA, &keys::kEndB, &keys::kVolume}) {
    const auto it = record.find(*k);
    if (it == record.end()) return *k + " is missing";
    if (!it->is_number()) return *k + " is not a number: " + it->dump();
  }
  return "";
}

GameRun::GameRun(uint64_t seed, std::filesystem::path saveDir, std::string arch)
    : seed_(seed), saveDir_(std::move(saveDir)), arch_(std::move(arch)) {
  start();
}

GameRun::~GameRun() { driver_.reset(); }

void GameRun::start() {
  // The old game has to be gone before its stores are closed. Assigning the new driver straight
  // away would also build it while the old one was still alive.
  driver_.reset();
  // A restart reads the save folder afresh.
  engine::Store::closeAll();
  driver_ = std::make_unique<drive::Driver>(drive::Options{seed_, saveDir_, arch_});
  titleSeen_ = false;
}

void GameRun::restart() {
  recent_.push_back("# restart");
  start();
}

json GameRun::command(const std::string& line) {
  // Only what acts on the game: the log reads as a driver script.
  if (!isQuery(line)) {
    if (log_) std::printf("%s\n", line.c_str());
    // Kept before it runs, so a command that throws is the last one in the report.
    recent_.push_back(line);
    if (recent_.size() > kRecentKept) recent_.pop_front();
  }
  json r;
  try {
    r = driver_->command(line);
  } catch (const std::exception& e) {
    throw Fault("\"" + line + "\" threw: " + e.what());
  }
  // An answer with ok false is no Fault: a tap on a locked or missing node may fail, and the
  // caller decides what that means.
  if (!r.is_object() || !r.contains("ok")) throw Fault("\"" + line + "\" answered no ok: " + r.dump());
  return r;
}

std::string GameRun::screen() {
  auto s = command("screen")["screen"].get<std::string>();
  // The title counts as seen only if someone asks for the screen while it shows, which `check`
  // does after each event.
  if (s == "title") titleSeen_ = true;
  return s;
}

bool GameRun::waitForTitle(int frames) {
  // Steps go by fives, so a limit of 7 runs up to 10 frames. The look after the loop covers the
  // last step.
  for (int i = 0; i < frames; i += 5) {
    if (screen() == "title") return true;
    step(5);
  }
  return screen() == "title";
}

void GameRun::check() {
  const auto& all = sumaventura::AppShell::screens();
  const std::string s = screen();
  if (std::find(all.begin(), all.end(), s) == all.end()) throw Fault("the shell shows an unknown screen \"" + s + "\"");
  if (auto c = std::dynamic_pointer_cast<engine::Container>(drive::Driver::resolve("shell.gameContainer")))
    if (c->numChildren() > 1)
      throw Fault("the game container holds " + std::to_string(c->numChildren()) + " children on " + s);
  // A missing record is accepted only on the loading and init screens; elsewhere it fails as not
  // being an object. A missing stored one is accepted on any screen.
  const json r = command("record");
  // The record exists from the initialisation on; the file from the first save.
  if (!r["record"].is_null() || (s != "loading" && s != "init"))
    if (auto p = recordProblem(r["record"]); !p.empty()) throw Fault("record on " + s + ": " + p);
  if (!r["stored"].is_null())
    if (auto p = recordProblem(r["stored"]); !p.empty()) throw Fault("stored record on " + s + ": " + p);
}

void GameRun::backToTitle() {
  const std::string from = screen();
  for (int i = 0; i < kBackLimit; ++i) {
    // Looked at before each press, because one more back press on the title would quit the game
    // and be taken for a fault.
    if (screen() == "title") return;
    if (command("key back").value("quit", false)) throw Fault("the back key quit the game from " + from);
    check();
  }
  if (screen() != "title")
    throw Fault(std::to_string(kBackLimit) + " back presses from " + from + " ended on " + screen());
}

// Read from the shell object and not by a command, so it leaves no line in the kept commands.
// Empty when no shell is on the stage.
std::string GameRun::selectedStage() const {
  for (auto& child : engine::stage().children())
    if (auto* s = dynamic_cast<sumaventura::AppShell*>(child.get())) return s->selectedStage();
  return "";
}

long residentKb() {
  long pages = 0, resident = 0;
  // The first two fields are the total and the resident size, both in pages: 1000 resident pages
  // of 4096 bytes give 4000 KB. Where the file can't be read, the result is 0.
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace monkey
