// The history of play read from any bytes, and everything the report works
// out of what was read: its numbers and its CSV table.

#include "fuzz/fuzz_support.h"
#include "progress/history_log.h"
#include "report/report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sumaventura;
  fuzzing::quietLog();
  HistoryRead read = parseHistory(fuzzing::text(data, size), "history.jsonl");
  // Whatever was read writes back as a line that reads the same.
  for (const HistoryEntry& e : read.entries) {
    auto again = historyEntryFromJson(nlohmann::json::parse(toJson(e).dump()));
    if (!again || again->stage != e.stage || again->games != e.games) __builtin_trap();
  }
  const std::vector<std::string> names{"1", "2", "3", "4", "5", "6"};
  (void)summarise("x", read.entries, names);
  (void)historyCsv(read.entries, names);
  return 0;
}
