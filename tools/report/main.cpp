// sumaventura-report: the report of every child who plays on this device,
// as PDF and CSV, for a teacher with many of them.
//
//   sumaventura-report [--save-folder CARPETA] [--out CARPETA]
//
// The save folder is the game's own unless given; the reports go into the
// documents folder unless --out names another. Prints each child's two
// files; exit status 1 when a report could not be written, 2 on a wrong
// command line or a save folder that is missing or holds no child.
// Reading the children's list brings an older save into today's layout, as
// the game's next start would.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/config.h"
#include "engine/library/library.h"
#include "engine/store/store.h"
#include "progress/profiles.h"
#include "report/report.h"

namespace fs = std::filesystem;
using namespace sumaventura;

namespace {

constexpr const char* kUsage =
    "uso: sumaventura-report [--save-folder CARPETA] [--out CARPETA]\n"
    "  Escribe el informe (PDF y CSV) de cada niño que juega en este equipo.\n"
    "  --save-folder  la carpeta de partidas del juego (si no, la del juego en este usuario)\n"
    "  --out          dónde dejar los informes (si no, la carpeta de documentos)\n";

int fail(const std::string& message, int status = 2) {
  std::fprintf(stderr, "sumaventura-report: %s\n", message.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path saveFolder, out;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if ((arg == "--save-folder" || arg == "--out") && i + 1 < argc) {
      (arg == "--out" ? out : saveFolder) = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  configureEngine();
  std::error_code ec;
  if (saveFolder.empty()) {
    std::string why;
    saveFolder = engine::userDataFolder(appOptions(), &why);
    if (saveFolder.empty()) return fail("no se encuentra la carpeta de partidas del juego (" + why + ")");
  } else if (!fs::exists(saveFolder, ec)) {
    return fail("no existe la carpeta de partidas " + saveFolder.string());
  }
  if (!fs::is_directory(saveFolder, ec)) return fail(saveFolder.string() + " no es una carpeta");
  if (out.empty()) out = documentsFolder();
  if (out.empty()) return fail("no se sabe cuál es la carpeta de documentos: indica una con --out");

  engine::library().open(assetsDir());
  engine::setStoreDirectory(saveFolder);
  Profiles profiles;
  if (profiles.list().empty())
    return fail("en " + saveFolder.string() + " todavía no juega ningún niño: no hay informes que escribir");

  int status = 0;
  for (const Profile& p : profiles.list()) {
    const std::string name = reportName(profiles, p.id);
    ReportFiles files = writeReport(name, profiles.folderOf(p.id) / kHistoryFile, out);
    if (!files.error.empty()) {
      status = fail(name + ": " + files.error, 1);
      continue;
    }
    std::printf("%s\n  %s\n  %s\n", name.c_str(), files.pdf.c_str(), files.csv.c_str());
  }
  return status;
}
