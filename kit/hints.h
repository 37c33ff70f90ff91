#pragma once
// The one-time help hints that the game screen shows over a game: two text
// hints placed at a point (`help_texto`, and `help_texto_r` for the right
// edge of a field), the number-line hint and the hundred-table hint where the
// art puts them. The screen that holds the games offers them; a node finds
// them up its own parent chain, so only what stands in that screen's tree
// reaches them. Anywhere else (a game or a clip alone in a test) there are
// no hints, and asking for them is harmless.

#include <string>

#include "engine/display/geometry.h"

namespace engine {
class Node;
}

namespace sumaventura {

class Hints {
 public:
  // The hints offered to `node`: the nearest of it and its ancestors that
  // offers hints, or nullptr when there is none or it cannot yet. Ask at
  // each use and keep no pointer: the node may leave the tree at any time.
  static Hints* of(engine::Node& node);

  // Whether the record's one-time flag `key` is set: that hint was seen.
  virtual bool seen(const std::string& key) const = 0;

  // `point` is in the application's coordinates.
  virtual void showHelpTexto(engine::Point point) = 0;
  virtual void showHelpTextoR(engine::Point point) = 0;
  virtual void showHelpRecta() = 0;
  virtual void showHelpTabla() = 0;

  // Closing hides the hint. Closing the number-line or the hundred-table
  // hint also marks it seen and saves; the text hints are marked seen only
  // by saveStatHelpTexto, when the game says the child used the field.
  virtual void closeHelpTexto() = 0;
  virtual void closeHelpTextoR() = 0;
  virtual void closeHelpRecta() = 0;
  virtual void closeHelpTabla() = 0;

  // Sets the one-time flag `key` and saves the record.
  virtual void saveStatHelpTexto(const std::string& key) = 0;

 protected:
  ~Hints() = default;
  // Whether the hints can be offered now (the shell's need its record).
  virtual bool offersHints() const = 0;
};

}  // namespace sumaventura
