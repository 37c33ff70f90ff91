#pragma once
// The headless game driven by text commands, one JSON answer per command.
// See tools/drive/README.md for the commands.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/display/node.h"

namespace engine {
class Screen;
class EspeakVoice;
struct SpokenText;
}

namespace drive {

struct Options {
  uint64_t seed = 1;
  std::filesystem::path saveDir;  // empty: a fresh temporary folder
  std::string arch;               // empty: the real processor's
  std::filesystem::path assetsDir;  // empty: the game's own
};

class Driver {
 public:
  explicit Driver(const Options& options);
  ~Driver();

  nlohmann::json command(const std::string& line);
  // The answer to a line of any bytes as one line of valid JSON: an error
  // for what throws, and bytes that are no UTF-8 replaced in the echo.
  std::string answer(const std::string& line);
  bool finished() const { return finished_; }
  // Why the game could not start ("" when it did): every command answers
  // it as an error and the driver is finished.
  const std::string& startProblem() const { return startProblem_; }

  // The topmost visible node matching a name or dotted path of names
  // (the topmost invisible one when none is visible); nullptr when none.
  static engine::NodePtr resolve(const std::string& path);
  // The dotted path of a node's named ancestors and itself.
  static std::string pathOf(const engine::Node& node);

 private:
  nlohmann::json tapAt(double x, double y);
  nlohmann::json pointOn(const std::string& name, engine::Point& out);
  nlohmann::json snap(const std::string& file);
  nlohmann::json walkToStage(const std::string& stage);
  // What the recording voice was asked to say, kept until `spoken` asks.
  void listen();
  nlohmann::json say(const std::string& file);

  std::unique_ptr<engine::Screen> screen_;
  bool screenTried_ = false;
  std::filesystem::path tempDir_;
  bool finished_ = false;
  std::string startProblem_;
  std::vector<engine::SpokenText> heard_;
  std::string lastHeard_;
  std::unique_ptr<engine::EspeakVoice> voice_;
};

}  // namespace drive
