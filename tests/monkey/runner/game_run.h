#pragma once
// One game for the monkey and the soak, driven only through the driver's
// commands, with the checks that must hold after every event. A broken
// check throws Fault; the last commands are kept so a failure can be read
// as a driver script.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "tools/drive/driver.h"

namespace monkey {

struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What a record must look like, on screen or on disk: every key of the
// progress record, with its arrays of 47 or 6 numbers and numbers for the
// flags and the volume. Empty when it does; else what is wrong.
std::string recordProblem(const nlohmann::json& record);

class GameRun {
 public:
  GameRun(uint64_t seed, std::filesystem::path saveDir, std::string arch);
  ~GameRun();

  // Runs one driver command; an exception out of the game is a Fault.
  // Commands that act (not the queries screen, record, names) are kept.
  nlohmann::json command(const std::string& line);
  void step(int frames) { command("step " + std::to_string(frames)); }
  std::string screen();
  // The game ended (the back key on the title): starts it again on the
  // same save folder, as a child would.
  void restart();
  // Steps until the title shows; false after `frames`.
  bool waitForTitle(int frames = 900);
  // The invariants of every moment; throws Fault.
  void check();
  // From any screen after the title, at most 12 back presses reach it;
  // throws Fault.
  void backToTitle();
  bool titleSeen() const { return titleSeen_; }

  // The stage the shell last opened, read for the soak's figures.
  std::string selectedStage() const;

  void setLog(bool on) { log_ = on; }
  const std::deque<std::string>& recent() const { return recent_; }

 private:
  void start();

  uint64_t seed_;
  std::filesystem::path saveDir_;
  std::string arch_;
  std::unique_ptr<drive::Driver> driver_;
  std::deque<std::string> recent_;
  bool titleSeen_ = false;
  bool log_ = false;
};

// Resident memory of this process, in kilobytes.
long residentKb();

}  // namespace monkey
