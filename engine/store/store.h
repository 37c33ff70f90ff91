#pragma once
// Named persistent key-value stores of JSON values, one file per store:
// <folder>/<name>.json holds one JSON object.
//
// A save never leaves a torn file behind: the new contents go to a synced
// temporary file that is renamed over the main file, so the main file is whole
// at every instant; the file it replaces is first kept as <name>.json.bak.
// A damaged file (read whole and no store, over 1 MiB, nested deeper than 64
// levels, or no regular file at all) is never used: it is moved aside as
// <file>.damaged-<n>, the backup is tried, and failing that the store starts
// empty. A file that cannot be read is left in place until a save must
// replace it, when it is moved aside as <file>.unreadable-<n>. The last five
// of each are kept. Temporaries left by a save that was cut short are removed
// when the store opens. Nothing here throws; every problem is one line in the
// log.
// Single-threaded, like the rest of the engine.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"

namespace engine {

// Folder where store files live (created if missing). Until one is set,
// stores live in memory only. The application sets it at start; tests and
// the driver choose their own.
// Stores already open keep the folder they were opened in. A new folder
// forgets the folders set for single stores.
void setStoreDirectory(const std::filesystem::path& dir);
std::filesystem::path storeDirectory();
// The folder of one store apart from the others (each player's record in a
// folder of its own while the list of players stays in the common one),
// created if missing; an empty path keeps that store in memory only. Takes
// effect when the store is next opened: close it first.
void setStoreDirectory(const std::string& store, const std::filesystem::path& dir);
// The folder that store opens in: its own when one was set, else the common
// one; empty while it would live in memory only.
std::filesystem::path storeDirectory(const std::string& store);

class Store {
 public:
  // The store of that name, opened (read from disk, with recovery) on first
  // use. Names are plain identifiers ("savegame"); any other name is refused
  // with a message and gets a store that lives in memory only and never saves.
  // The reference stays valid until closeAll().
  static Store& get(const std::string& name);
  // Forgets every open store, unsaved changes included (tests; a changed
  // folder). Flush first to keep them.
  static void closeAll();
  // Forgets that one store, if open, unsaved changes included.
  static void close(const std::string& name);

  const nlohmann::json* find(const std::string& key) const;  // nullptr when absent
  void set(const std::string& key, nlohmann::json value);
  void erase(const std::string& key);
  const nlohmann::json& data() const { return data_; }  // the whole object
  // Writes to disk; false when it failed, in which case the data stays in
  // memory and the next flush tries again.
  bool flush();
  // Empties the store in memory and on disk (the file and its backup go;
  // files moved aside stay).
  void clear();

  // What happened when the store was opened, for logs and tests: Fresh (no
  // file), Loaded, FromBackup (main file damaged or missing, backup used),
  // Reset (nothing usable: empty).
  enum class Origin { Fresh, Loaded, FromBackup, Reset };
  Origin origin() const { return origin_; }

  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store() = default;

 private:
  // An empty file means a refused name: memory only.
  Store(std::string name, std::filesystem::path file);
  void load();
  void removeStaleTemporaries();
  static std::string unreadable(const std::filesystem::path& file, const std::string& problem);
  std::string makeWay(const std::filesystem::path& target);
  std::string keepBackup();
  std::filesystem::path sibling(const char* suffix) const;
  void report(const std::string& what, LogLevel level = LogLevel::Warning) const;

  std::string name_;
  std::filesystem::path file_;
  nlohmann::json data_ = nlohmann::json::object();
  Origin origin_ = Origin::Fresh;
};

}  // namespace engine
