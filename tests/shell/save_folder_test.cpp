// Save folders in every state a device can leave them in, each started
// through the real shell: the game reaches the menu, plays on what can be
// kept, moves aside (never deletes) what it cannot use, and stores the next
// record after a played stage.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "shell/app_shell.h"
#include "tests/support/game_session.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_save_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::GameSession;

// The volume tells which save the game plays on.
constexpr double kMainVolume = 0.5, kBackupVolume = 0.25, kDefaultVolume = 1.0;

void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
void writeSave(const fs::path& p, double volume) { write(p, json({{"stats", {{"volume", volume}}}}).dump()); }

std::string deepNesting(int levels) {
  return "{\"stats\": {\"x\": " + std::string(levels, '[') + std::string(levels, ']') + "}}";
}

void limitFileSize(rlim_t bytes) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{bytes, RLIM_INFINITY};
  setrlimit(RLIMIT_FSIZE, &limit);
}

struct FolderState {
  const char* name;
  // Puts the state in a folder; the good main save and backup are there
  // already, and the state removes what it replaces.
  std::function<void(const fs::path&)> make;
  double volume;  // which save the game plays on
  // What is still in the folder after a played stage: name and type.
  std::vector<std::pair<const char*, fs::file_type>> kept;
  // What the log says about it, once ("" for nothing but warnings).
  const char* said = "";
  // Undoes what the state did outside the folder, before the stage is played.
  std::function<void()> lift = [] {};
};

void PrintTo(const FolderState& s, std::ostream* os) { *os << s.name; }

const std::vector<FolderState>& folderStates() {
  using T = fs::file_type;
  static const std::vector<FolderState> states = {
      {"DeepNesting",
       [](const fs::path& d) { write(d / "savegame.json", deepNesting(100000)); },
       kBackupVolume,
       {{"savegame.json.damaged-1", T::regular}}},
      {"FiftyMegabytesOfJunk",
       [](const fs::path& d) { write(d / "savegame.json", std::string(50 << 20, '\x07')); },
       kBackupVolume,
       {{"savegame.json.damaged-1", T::regular}}},
      {"Fifo",
       [](const fs::path& d) {
         fs::remove(d / "savegame.json");
         mkfifo((d / "savegame.json").c_str(), 0644);
       },
       kBackupVolume,
       {{"savegame.json.damaged-1", T::fifo}}},
      {"LinkToDevZero",
       [](const fs::path& d) {
         fs::remove(d / "savegame.json");
         fs::create_symlink("/dev/zero", d / "savegame.json");
       },
       kBackupVolume,
       {{"savegame.json.damaged-1", T::symlink}}},
      {"FolderAtBackup",
       [](const fs::path& d) {
         fs::remove(d / "savegame.json.bak");
         fs::create_directories(d / "savegame.json.bak" / "inside");
       },
       kMainVolume,
       {{"savegame.json.bak.damaged-1", T::directory}}},
      {"FolderAtTemporary",
       [](const fs::path& d) { fs::create_directories(d / "savegame.json.tmp" / "inside"); },
       kMainVolume,
       {{"savegame.json.tmp.damaged-1", T::directory}}},
      {"FolderAtMain",
       [](const fs::path& d) {
         fs::remove(d / "savegame.json");
         fs::create_directories(d / "savegame.json" / "inside");
       },
       kBackupVolume,
       {{"savegame.json.damaged-1", T::directory}}},
      // As many names as a store ever looked for, so that none is free.
      {"AllSetAsideNamesTaken",
       [](const fs::path& d) {
         for (int n = 1; n < 10000; ++n) write(d / ("savegame.json.damaged-" + std::to_string(n)), "old");
         fs::remove(d / "savegame.json.damaged-6");
         fs::create_directory(d / "savegame.json.damaged-6");
         write(d / "savegame.json", "junk");
       },
       kBackupVolume,
       {{"savegame.json.damaged-1", T::regular},
        {"savegame.json.damaged-5", T::regular},
        {"savegame.json.damaged-6", T::directory}}},
      // /proc/self/mem fails every read at its start, even for root.
      {"UnreadableMainWithGoodBackup",
       [](const fs::path& d) {
         fs::remove(d / "savegame.json");
         fs::create_symlink("/proc/self/mem", d / "savegame.json");
       },
       kBackupVolume,
       {{"savegame.json.unreadable-1", T::symlink}},
       "savegame.json cannot be read"},
      // A file size limit fails writes as a full disk does; the stage is
      // played once there is room again.
      {"DiskFull", [](const fs::path&) { limitFileSize(16); }, kMainVolume, {}, "\"savegame\": save failed",
       [] { limitFileSize(RLIM_INFINITY); }},
      {"StaleTemporaries",
       [](const fs::path& d) {
         write(d / "savegame.json.tmp", "{\"stats\": {\"vol");
         write(d / "savegame.json.bak.tmp", "{");
       },
       kMainVolume,
       {},
       "left by a save that was cut short"},
  };
  return states;
}

class SaveFolder : public testing::TestWithParam<FolderState> {};

TEST_P(SaveFolder, ReachesTheMenuKeepsWhatItCanAndStoresTheNextRecord) {
  const FolderState& state = GetParam();
  testing_support::TempSaveDir dir;
  writeSave(dir.path() / "savegame.json", kMainVolume);
  writeSave(dir.path() / "savegame.json.bak", kBackupVolume);
  state.make(dir.path());

  testing_support::LogCapture log;
  GameSession g(dir.path(), "x86");
  ASSERT_TRUE(g.toMenu()) << log.text();
  EXPECT_EQ(g.ok("record")["record"]["volume"], state.volume) << log.text();
  state.lift();

  g.ok("stage 0");
  ASSERT_TRUE(g.playToEnd());
  g.steps(60);
  // Whatever the state, the folder's record became the first child's.
  const fs::path record = testing_support::firstChildFolder(dir.path());
  json stored;
  std::ifstream(record / "savegame.json") >> stored;
  EXPECT_EQ(stored["stats"]["stages_completed"][0], 1) << stored.dump();
  EXPECT_EQ(stored["stats"]["volume"], state.volume);
  // A failed save is the one error; every other state is a warning at most.
  EXPECT_EQ(log.count(engine::LogLevel::Error, "store: \"savegame\""), state.name == std::string("DiskFull") ? 1 : 0)
      << log.text();
  if (*state.said) {
    EXPECT_EQ(log.count(state.said), 1) << log.text();
  }
  for (auto& [name, type] : state.kept)
    EXPECT_EQ(fs::symlink_status(record / name).type(), type) << name << "\n" << log.text();
  EXPECT_FALSE(fs::exists(record / "savegame.json.tmp"));
  EXPECT_FALSE(fs::exists(record / "savegame.json.bak.tmp"));
  EXPECT_FALSE(fs::exists(dir.path() / "savegame.json"));
}

INSTANTIATE_TEST_SUITE_P(Shell, SaveFolder, testing::ValuesIn(folderStates()),
                         [](const testing::TestParamInfo<FolderState>& info) { return std::string(info.param.name); });

}  // namespace
