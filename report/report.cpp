/*
 * Turns one child's play history into a PDF and a CSV with the same base name. writeReport reads
 * the history, prepares the folder, has the entries summarised and drawn, and then writes the same
 * entries as a table. Both outputs go to a temporary name first and are renamed into place, so a
 * failed write does not replace an earlier report. Failures travel as text, with an empty string
 * for success. The remaining functions work out what to call the child, which characters a file
 * name may hold and where the user's documents are.
 */
#include "report/report.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/log/log.h"
#include "engine/store/durable_file.h"

namespace sumaventura {

namespace fs = std::filesystem;

namespace {

// Counted in UTF-8 characters, not bytes, so a name with accents can take more than 40 bytes.
constexpr std::size_t kNameChars = 40;

// One CSV field, quoted when it must be; a leading = + - @ would make a
// spreadsheet run it as a formula, so it gets a ' first.
std::string csvField(std::string text) {
  if (!text.empty() && std::string_view("=+-@").find(text[0]) != std::string_view::npos) text.insert(0, "'");
  // Only a comma, a quote or a line break forces quotes. Inside them each quote is doubled, so
  // that a reader does not take it for the end of the field.
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The length of the UTF-8 sequence starting at s[i], or 0 when it is none.
std::size_t utf8Length(const std::string& s, std::size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The top bits of the first byte give the length: 0xC3, which starts "é", gives 2. A
  // continuation byte in first place gives 0.
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  // A sequence cut off by the end of the text counts as none, which also keeps the loop below
  // inside the string.
  if (n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

// $HOME/... and "$HOME/..." as user-dirs.dirs writes them.
fs::path userDirsEntry(const fs::path& file, const std::string& key, const fs::path& home) {
  std::ifstream in(file);
  std::string line;
  fs::path found;
  // Reads to the end, so the last usable entry wins, as when a shell reads the file. A missing
  // file yields no lines and thus an empty path.
  while (std::getline(in, line)) {
    if (line.rfind(key + "=", 0) != 0) continue;
    std::string value = line.substr(key.size() + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) {
      if (home.empty()) continue;
      std::string rest = value.substr(5);
      while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
      // The leading slashes had to go first: joining home with "/Documentos" would drop home and
      // give the absolute path.
      found = rest.empty() ? home : home / rest;
    } else if (!value.empty() && value.front() == '/') {
      found = value;
    }
  }
  return found;
}

std::string writeAtomically(const fs::path& file, const std::string& bytes) {
  fs::path temporary = file;
  temporary += ".tmp";
  std::string error = engine::durable::writeFile(temporary, bytes);
  if (error.empty()) error = engine::durable::renameFile(temporary, file);
  if (!error.empty()) {
    // The error code overload keeps a failed removal from throwing or hiding the first error.
    std::error_code ec;
    fs::remove(temporary, ec);
  }
  return error;
}

}  // namespace

std::string reportName(const Profiles& profiles, const std::string& id) {
  auto child = profiles.find(id);
  if (!child) return {};
  // `same` counts the children with this name in list order, and `place` keeps the count at which
  // this id came up. The loop has to run to the end, because a later namesake also decides whether
  // a number is added.
  int same = 0, place = 0;
  for (const Profile& p : profiles.list()) {
    if (p.name != child->name) continue;
    ++same;
    if (p.id == id) place = same;
  }
  return same > 1 ? child->name + " " + std::to_string(place) : child->name;
}

std::string safeFileName(const std::string& name) {
  std::string out;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < name.size() && chars < kNameChars;) {
    std::size_t n = utf8Length(name, i);
    unsigned char c = static_cast<unsigned char>(name[i]);
    // Valid multi-byte characters stay, while single bytes must pass the ASCII test. "José/1."
    // becomes "José_1_".
    bool keep = n > 1 ? !(c == 0xC2 && static_cast<unsigned char>(name[i + 1]) < 0xA0)  // C1 controls
                      : n == 1 && (std::isalnum(c) || c == ' ' || c == '-' || c == '_');
    if (keep) out.append(name, i, n);
    else out += '_';
    // An invalid byte has length 0; stepping by 1 replaces it with one "_" and keeps the loop
    // moving.
    i += n ? n : 1;
    ++chars;
  }
  while (!out.empty() && out.front() == ' ') out.erase(0, 1);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  // Also true for an empty string, so a name of only spaces ends here too.
  if (out.find_first_not_of('_') == std::string::npos) return "sin nombre";
  return out;
}

fs::path documentsFolder() {
  const char* homeVar = std::getenv("HOME");
  fs::path home = homeVar && *homeVar ? fs::path(homeVar) : fs::path();
  const char* configVar = std::getenv("XDG_CONFIG_HOME");
  fs::path config = configVar && *configVar ? fs::path(configVar) : home.empty() ? fs::path() : home / ".config";
  std::error_code ec;
  if (!config.empty()) {
    fs::path documents = userDirsEntry(config / "user-dirs.dirs", "XDG_DOCUMENTS_DIR", home);
    // An entry naming a folder that does not exist is passed over in favour of home.
    if (!documents.empty() && fs::is_directory(documents, ec)) return documents;
  }
  return home;
}

std::string historyCsv(const std::vector<HistoryEntry>& history, const std::vector<std::string>& names) {
  std::string out = "\xEF\xBB\xBF";
  // Appended apart from the mark: in one literal, the "f" of "fecha" would be read as another hex
  // digit of \xBF.
  out += "fecha,hora,mapa,etapa,juegos,preguntas,errores,segundos,terminada,perfecta\r\n";
  for (const HistoryEntry& e : history) {
    int map = mapOfStage(e.stage);
    std::string games;
    for (const GamePlay& g : e.games) {
      if (!games.empty()) games += " | ";
      games += typeDescription(g.type) + ": " + spanishCount(g.questions, "pregunta", "preguntas") + ", " +
               spanishCount(g.wrong, "error", "errores");
    }
    std::string name = map < int(names.size()) ? names[map] : "Mapa " + std::to_string(map + 1);
    // The order must match the header row. The time is the eight characters from index 11 of the
    // timestamp, after the date and a separator. Stages are numbered from 1 within their map, so a
    // map's first stage is 1.
    const std::string row[] = {e.day(),
                               e.at.substr(11, 8),
                               name,
                               std::to_string(e.stage - firstStageOfMap(map) + 1),
                               games,
                               std::to_string(e.questions()),
                               std::to_string(e.wrong()),
                               std::to_string(std::lround(e.seconds)),
                               e.finished ? "sí" : "no",
                               e.perfect ? "sí" : "no"};
    for (std::size_t i = 0; i < std::size(row); ++i) out += (i ? "," : "") + csvField(row[i]);
    out += "\r\n";
  }
  return out;
}

ReportFiles writeReport(const std::string& childName, const fs::path& historyFile, const fs::path& outFolder) {
  ReportFiles files;
  HistoryRead history = readHistory(historyFile);
  if (!history.error.empty()) {
    files.error = "No se pudo leer la historia de juego: " + history.error;
    return files;
  }
  std::error_code ec;
  fs::create_directories(outFolder, ec);
  // The second test catches a path that exists but is not a folder.
  if (ec || !fs::is_directory(outFolder, ec)) {
    files.error = "No se pudo usar la carpeta " + outFolder.string() + " para el informe";
    engine::logError("report", files.error);
    return files;
  }
  // Taken once, so that both file names and the page's footer carry the same day even around
  // midnight.
  const std::string today = localTimestamp().substr(0, 10);
  const std::string base = "Informe " + safeFileName(childName) + " " + today;
  const auto names = mapNames();
  fs::path pdf = outFolder / (base + ".pdf"), csv = outFolder / (base + ".csv");
  fs::path pdfTemporary = pdf;
  pdfTemporary += ".tmp";
  std::string error = writeReportPdf(summarise(childName, history.entries, names), today, pdfTemporary);
  if (error.empty()) error = engine::durable::renameFile(pdfTemporary, pdf);
  if (!error.empty()) {
    fs::remove(pdfTemporary, ec);
    files.error = "No se pudo escribir el informe en PDF: " + error;
    engine::logError("report", files.error);
    return files;
  }
  // Set before the CSV is tried: if that fails, the caller gets an error and still the path of the
  // finished PDF.
  files.pdf = pdf;
  error = writeAtomically(csv, historyCsv(history.entries, names));
  if (!error.empty()) {
    files.error = "No se pudo escribir la tabla CSV: " + error;
    engine::logError("report", files.error);
    return files;
  }
  files.csv = csv;
  return files;
}

}  // namespace sumaventura
