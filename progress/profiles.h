#pragma once
// The children who play on this device, each with a name, a face and a
// folder of their own that holds their record (the store "savegame",
// unchanged). The list is the store "profiles" in the common save folder.
//
// Folders are <save folder>/profiles/<id>, where the id ("p1", "p2"...) is
// made here and never comes from what was typed. Once a Profiles exists, the
// record store lives in the chosen child's folder, or in memory only while
// nobody is chosen: nothing writes a record into the common folder again.
//
// At start, a record left in the common folder by an earlier version of the
// game (savegame.json with its backup and the files set aside beside it)
// becomes a child of its own, moved into that child's folder; a move cut
// short is finished at the next start. A damaged list is rebuilt from the
// folders found; nothing is deleted but what remove() is asked to.
//
// A Progress reads the record store when it is made: after choose(), the
// shell makes a new one.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sumaventura {

inline const std::string kProfilesStore = "profiles";

struct Profile {
  std::string id;
  std::string name;
  std::string avatar;  // one of avatars()
  bool operator==(const Profile&) const = default;
};

// The faces a child can pick, as library symbols, in the order offered.
const std::vector<std::string>& avatars();
// The name a face gives when none is typed: "Bruno" for "bart".
std::string avatarName(const std::string& avatar);
// A typed name as kept: printable Latin letters and signs only, blanks
// trimmed and single, at most kMaxNameLength characters; the face's name
// when nothing is left.
std::string cleanName(const std::string& typed, const std::string& avatar);

class Profiles {
 public:
  static constexpr std::size_t kMaxProfiles = 8;
  static constexpr std::size_t kMaxNameLength = 16;

  // Reads the list from the current save folder, migrating and repairing
  // as above. Nobody is chosen yet.
  Profiles();

  const std::vector<Profile>& list() const { return list_; }
  std::optional<Profile> find(const std::string& id) const;

  // The new child, or nothing when there are kMaxProfiles already. An
  // unknown avatar takes the first.
  std::optional<Profile> add(const std::string& name, const std::string& avatar);
  bool rename(const std::string& id, const std::string& name);
  // Takes the child and their folder away. Removing the chosen child leaves
  // nobody chosen.
  bool remove(const std::string& id);

  // The chosen child, if any.
  std::optional<Profile> current() const;
  // Makes that child's folder the record store's (the store is closed so
  // that the next use reads it). False for an unknown id.
  bool choose(const std::string& id);
  // Empty while saves live in memory only.
  std::filesystem::path folderOf(const std::string& id) const;

 private:
  void load();
  void migrateOldRecord();
  void adoptUnlistedFolders();
  void finishRemovals();
  std::string newId();
  void save();

  std::filesystem::path root_;  // <save folder>/profiles, or empty
  std::vector<Profile> list_;
  int next_ = 1;
  std::string current_;
};

}  // namespace sumaventura
