/*
 * Runs the report program as a separate process through the shell and judges it by exit status,
 * printed text and the files it leaves. Each test prepares its own temporary save folder first.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/store/store.h"
#include "progress/history_log.h"
#include "progress/profiles.h"
#include "tests/support/temp_save_dir.h"

using namespace sumaventura;
using testing_support::TempSaveDir;
namespace fs = std::filesystem;

namespace {

// The status stays -1 when the program could not be started or did not exit normally, which
// matches none of the statuses expected below.
struct ToolRun {
  int status = -1;
  std::string out;  // standard output and error together
};

ToolRun runTool(const std::string& args) {
  ToolRun r;
  if (FILE* pipe = popen((std::string(SV_REPORT_TOOL) + " " + args + " 2>&1").c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) r.out += buf;
    int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return r;
}

// Single quotes keep spaces in a path from splitting the argument; the path itself must hold no
// single quote.
std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

}  // namespace

TEST(ReportTool, WritesEveryChildsReportAndNamesTheFiles) {
  TempSaveDir dir;
  std::vector<Profile> children;
  {
    Profiles profiles;
    for (const char* name : {"Ana", "Leo", "Ana"}) children.push_back(*profiles.add(name, "lisa"));
    // Only the first Ana gets a history entry, so the reports of the other two children are
    // written from an empty history.
    appendHistory(profiles.folderOf(children[0].id) / kHistoryFile,
                  {"2026-03-02T17:00:00+01:00", 0, {{"choose", 8, 1}}, 60, true, false});
  }
  // The tool reads the folder from another process, so this one lets go of its stores first.
  engine::Store::closeAll();
  const fs::path out = dir.path() / "informes";
  ToolRun r = runTool("--save-folder " + quoted(dir.path()) + " --out " + quoted(out));
  ASSERT_EQ(r.status, 0) << r.out;
  // Each child's two files, the two Anas told apart.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(out)) {
    ++files;
    EXPECT_NE(r.out.find(entry.path().string()), std::string::npos) << entry.path() << "\n" << r.out;
    EXPECT_GT(fs::file_size(entry.path()), 0u);
  }
  // Three children with two files each; had the second Ana overwritten the first, only four would
  // be left.
  EXPECT_EQ(files, 6);
  for (const char* name : {"Informe Ana 1 ", "Informe Ana 2 ", "Informe Leo "})
    EXPECT_NE(r.out.find(name), std::string::npos) << name << "\n" << r.out;
}

TEST(ReportTool, SaysWhatIsWrongWithTheSaveFolder) {
  TempSaveDir dir;
  struct Case {
    std::string args, says;
  };
  // In order: a folder that does not exist, one that exists but holds no children, and an unknown
  // option.
  const Case cases[] = {
      {"--save-folder " + quoted(dir.path() / "none"), "no existe la carpeta"},
      {"--save-folder " + quoted(dir.path()) + " --out " + quoted(dir.path() / "o"), "ningún niño"},
      {"--sin-sentido", "uso: sumaventura-report"},
  };
  for (const Case& c : cases) {
    ToolRun r = runTool(c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
  }
  std::ofstream(dir.path() / "file") << "x";
  ToolRun r = runTool("--save-folder " + quoted(dir.path() / "file"));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("no es una carpeta"), std::string::npos) << r.out;
  // The first case named this folder; a failed run must not have created it.
  EXPECT_FALSE(fs::exists(dir.path() / "none"));
}
