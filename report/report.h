#pragma once
// A child's report for the grown-ups: one A4 page in Spanish as PDF (the
// game's font embedded) and the same history as CSV for a spreadsheet,
// written side by side into a folder.
//
//   auto files = writeReport("Ana", historyFile, documentsFolder());
//   if (files.error.empty()) show(files.pdf);
//
// The library must be open (the maps' names come from the game's assets)
// and the engine configured (the font). Nothing here throws.

#include <filesystem>
#include <string>
#include <vector>

#include "progress/history_log.h"
#include "progress/profiles.h"
#include "report/summary.h"

namespace sumaventura {

struct ReportFiles {
  std::filesystem::path pdf, csv;  // set when written
  std::string error;               // empty on success; else what went wrong, in Spanish
};

// Reads the child's history (a missing file is an empty history) and writes
// "Informe <name> <YYYY-MM-DD>.pdf" and ".csv" into outFolder (created if
// missing), replacing the day's earlier report of that child. The file
// names come from safeFileName(childName), so no name leaves the folder.
ReportFiles writeReport(const std::string& childName, const std::filesystem::path& historyFile,
                        const std::filesystem::path& outFolder);

// The name a child's report goes by: theirs, or, when other children share
// it, theirs and their place among them ("Ana 1", "Ana 2"), so that no
// report of one replaces another's. Empty for an id not listed.
std::string reportName(const Profiles& profiles, const std::string& id);

// The user's documents folder: XDG_DOCUMENTS_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when unset) when it names an
// existing folder, else $HOME; empty when neither is known.
std::filesystem::path documentsFolder();

// A child's name made safe as part of a file name: letters (accented ones
// too), digits, spaces, '-' and '_' stay, anything else (dots and slashes
// too) becomes '_'; no leading or trailing space; at most 40 characters;
// "sin nombre" when nothing is left.
std::string safeFileName(const std::string& childName);

// The history as CSV: UTF-8 with a byte order mark (so that spreadsheets
// take it as UTF-8), a header row, then one row per history line.
std::string historyCsv(const std::vector<HistoryEntry>& history, const std::vector<std::string>& mapNames);

// Draws the page; an empty string on success, else what went wrong.
std::string writeReportPdf(const ReportSummary& summary, const std::string& today, const std::filesystem::path& file);

}  // namespace sumaventura
