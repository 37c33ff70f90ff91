#pragma once
// The fixed stage catalogue: which games each stage plays, in which order,
// with which intro and parameters, and the title its games show.

#include <optional>
#include <string>
#include <vector>

namespace sumaventura {

// One game of a stage's sequence.
struct GameEntry {
  std::string type;                       // the segment's first field
  int intro = 0;                          // its second field as a decimal integer; 0: no intro
  std::optional<std::string> parameters;  // its third field; absent for two-field segments
  int id = 0;                             // the stage id
  bool operator==(const GameEntry&) const = default;
};

inline constexpr int kCatalogueStages = 47;

// The stage strings: one to four "type,intro[,parameters]" segments joined
// by "/". Indexed by stage id.
const std::vector<std::string>& stageStrings();
// The title every game of a stage shows. Indexed by stage id.
const std::vector<std::string>& stageTitles();

// The stage's game sequence, segments in order. `stage` is the id as
// decimal text ("07" reads as 7); text that is not an id from 0 to 46 gives
// an empty list and a message in the log. Fields after the third are ignored.
std::vector<GameEntry> getGames(const std::string& stage);

// Every intro number the catalogue uses, ascending.
std::vector<int> introNumbers();

}  // namespace sumaventura
