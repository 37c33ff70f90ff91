/*
 * Keeps the list of children and gives each one a folder named by its id, with the list in one
 * store and the records in folders under root_. Construction reads the list, then repairs it
 * against the folders on disk: half-done removals are finished, an old record in the common folder
 * becomes a child, and unlisted folders are listed again. Each later change to the list edits
 * list_ and saves it at once. Choosing a child points the record store at that child's folder;
 * until then, and after the chosen child is removed, the record store has no folder.
 */
#include "progress/profiles.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/store/durable_file.h"
#include "engine/store/store.h"
#include "progress/progress.h"

namespace sumaventura {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kArea = "profiles";
constexpr const char* kListKey = "list";
constexpr const char* kNextKey = "next";
// Where an old record gathers before its folder gets its name.
constexpr const char* kMigrating = "migrating";
// Added to the id of a folder that is being deleted. "p3.removing" fails isId, so
// adoptUnlistedFolders can never list such a folder again.
constexpr const char* kRemoving = ".removing";
// The store's file and everything it sets aside beside it.
constexpr std::string_view kOldRecordPrefix = "savegame.json";

struct Face {
  const char* symbol;
  const char* name;
};
// The order matters: the first face stands in for an unknown one, and children without a face of
// their own take faces by their place in the list.
constexpr Face kFaces[] = {{"bart", "Bruno"}, {"lisa", "Lola"}, {"burt", "Hugo"},
                           {"lucy", "Lucía"}, {"bert", "Leo"},  {"lily", "Lili"}};

engine::Store& store() { return engine::Store::get(kProfilesStore); }

// "p" and a number from 1 to 999: a folder name whatever the list says.
bool isId(const std::string& id) {
  // "p0" and "p07" are refused as well as "p1000", so each number has just one spelling and two
  // ids cannot mean the same child.
  if (id.size() < 2 || id.size() > 4 || id[0] != 'p' || id[1] == '0') return false;
  return std::all_of(id.begin() + 1, id.end(), [](char c) { return c >= '0' && c <= '9'; });
}
// Call it only with text that passed isId: std::stoi throws on anything without digits.
int idNumber(const std::string& id) { return std::stoi(id.substr(1)); }

bool knownAvatar(const std::string& avatar) {
  return std::any_of(std::begin(kFaces), std::end(kFaces), [&](const Face& f) { return avatar == f.symbol; });
}

// The next code point of UTF-8 text, or -1 for a malformed sequence (one
// byte skipped).
long nextCodePoint(const std::string& s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  // The first byte tells how many bytes follow. 0xF5 and above fall into the second case here and
  // are refused on the next line.
  int extra = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
  if (b >= 0xF5 || extra < 0) return -1;
  // Keeps the payload bits of the first byte: five, four or three of them for one, two or three
  // further bytes. "ñ" is C3 B1: 0xC3 & 0x1F is 3, and (3 << 6) | 0x31 gives 0xF1.
  long cp = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The index stays on the byte that does not fit, so the next call reads it as a possible start
    // of a new character.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  // The smallest value each length may carry. A character written with more bytes than it needs is
  // refused, and so are the surrogates, which UTF-8 does not allow.
  const long least[] = {0, 0x80, 0x800, 0x10000};
  if (cp < least[extra] || (cp >= 0xD800 && cp < 0xE000)) return -1;
  return cp;
}

// Writes at most three bytes, which is enough because cleanName passes only printable code points,
// up to 0x24F.
void appendUtf8(std::string& out, long cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The letters and signs the game's font draws.
bool printable(long cp) { return (cp > 0x20 && cp < 0x7F) || (cp > 0xA0 && cp <= 0x24F && cp != 0xAD); }
bool blank(long cp) { return cp == ' ' || cp == '\t' || cp == 0xA0; }

// Quotes and escapes text for a log line. Malformed UTF-8 is replaced, where the default handler
// of dump would throw.
std::string shown(const std::string& s) { return json(s).dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

const std::vector<std::string>& avatars() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> v;
    for (const Face& f : kFaces) v.emplace_back(f.symbol);
    return v;
  }();
  return all;
}

std::string avatarName(const std::string& avatar) {
  for (const Face& f : kFaces)
    if (avatar == f.symbol) return f.name;
  return kFaces[0].name;
}

// Counts characters, not bytes, towards the limit. A run of blanks is only remembered in `gap` and
// written as one space once a printable character follows: "  Ana   María " becomes "Ana María",
// nine characters long.
std::string cleanName(const std::string& typed, const std::string& avatar) {
  std::string out;
  std::size_t length = 0;
  bool gap = false;
  for (std::size_t i = 0; i < typed.size() && length < Profiles::kMaxNameLength;) {
    const long cp = nextCodePoint(typed, i);
    if (blank(cp)) {
      // Blanks before the first kept character leave no gap, which trims the start.
      gap = !out.empty();
      continue;
    }
    // Malformed bytes arrive as -1 and are dropped here too. A dropped character does not count as
    // a blank, so its neighbours join.
    if (!printable(cp)) continue;
    if (gap) {
      // The space and the character after it must both fit: with 15 characters kept, the two would
      // make 17, so the name ends there.
      if (length + 2 > Profiles::kMaxNameLength) break;  // never a trailing blank
      out += ' ';
      ++length;
      gap = false;
    }
    appendUtf8(out, cp);
    ++length;
  }
  return out.empty() ? avatarName(avatar) : out;
}

Profiles::Profiles() {
  const fs::path common = engine::storeDirectory();
  if (!common.empty()) root_ = common / "profiles";
  // From now on the record belongs to a child, never to the common folder.
  engine::Store::close(kSaveStore);
  // An empty directory keeps the record in memory until choose() names a folder.
  engine::setStoreDirectory(kSaveStore, {});
  load();
  // Without a save folder there is nothing on disk to repair.
  if (root_.empty()) return;
  const std::vector<Profile> before = list_;
  // The order matters. Finished removals free places under kMaxProfiles for the two steps after
  // them, and the old record gets its place before unlisted folders take the rest.
  finishRemovals();
  migrateOldRecord();
  adoptUnlistedFolders();
  // If the game stops before this save, a folder already named for the old record is found by
  // adoptUnlistedFolders at the next start.
  if (list_ != before) save();
}

void Profiles::load() {
  const json* stored = store().find(kListKey);
  if (stored && !stored->is_array()) engine::logWarning(kArea, "the list of children is no list; ignored");
  for (const json& entry : stored && stored->is_array() ? *stored : json::array()) {
    const json* id = entry.is_object() && entry.contains("id") ? &entry["id"] : nullptr;
    // The find() call refuses a repeated id, so the first entry with it wins.
    if (!id || !id->is_string() || !isId(id->get<std::string>()) || find(id->get<std::string>())) {
      engine::logWarning(kArea, "an entry without a good id of its own is ignored: " + shown(entry.dump()));
      continue;
    }
    if (list_.size() == kMaxProfiles) {
      engine::logWarning(kArea, "more than " + std::to_string(kMaxProfiles) + " children listed; " +
                                    shown(id->get<std::string>()) + " is ignored (its folder stays)");
      continue;
    }
    std::string avatar = entry.value("avatar", json()).is_string() ? entry["avatar"].get<std::string>() : "";
    // An unknown face is replaced by place: the third child listed gets the third face, "burt".
    if (!knownAvatar(avatar)) avatar = avatars()[list_.size() % avatars().size()];
    // The stored name goes through cleanName again, so a list changed by hand obeys the same
    // rules. A name that is no text becomes the face's name.
    const json name = entry.value("name", json());
    list_.push_back({id->get<std::string>(), cleanName(name.is_string() ? name.get<std::string>() : "", avatar),
                     avatar});
  }
  const json* next = store().find(kNextKey);
  if (next && next->is_number_integer() && *next >= 1 && *next <= 999) next_ = next->get<int>();
  // Moves the counter past each listed id, even if the stored counter is missing or too low: with
  // p1 and p4 listed it is at least 5. After p999 it is 1000, which newId turns back to 1.
  for (const Profile& p : list_) next_ = std::max(next_, idNumber(p.id) + 1);
}

// A removal cut short: the folder had been renamed, the list maybe not saved.
void Profiles::finishRemovals() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root_, ec)) {
    const std::string name = entry.path().filename().string();
    // The name must be longer than the suffix alone, so that an id is left: "p3.removing" gives
    // "p3".
    if (name.size() <= std::string_view(kRemoving).size() || !name.ends_with(kRemoving)) continue;
    const std::string id = name.substr(0, name.size() - std::string_view(kRemoving).size());
    std::erase_if(list_, [&](const Profile& p) { return p.id == id; });
    std::error_code removeError;
    // A folder that cannot be deleted keeps its suffix, so the next start tries again.
    fs::remove_all(entry.path(), removeError);
    engine::logInfo(kArea, "finished removing " + shown(id) +
                               (removeError ? " (its folder stays: " + removeError.message() + ")" : ""));
  }
}

// Gathers the old files in a staging folder and then renames that folder to the new id in one
// step, so a folder with an id never holds a half-moved record.
void Profiles::migrateOldRecord() {
  const fs::path common = root_.parent_path();
  const fs::path staging = root_ / kMigrating;
  std::error_code ec;
  std::vector<fs::path> old;
  for (const auto& entry : fs::directory_iterator(common, ec))
    if (entry.path().filename().string().starts_with(kOldRecordPrefix)) old.push_back(entry.path());
  // A staging folder left by a start that was cut short is enough to go on, even when no old file
  // remains in the common folder.
  if (old.empty() && !fs::exists(staging, ec)) return;
  if (list_.size() >= kMaxProfiles) {
    engine::logWarning(kArea, "a record from an earlier version stays where it is: there are " +
                                  std::to_string(kMaxProfiles) + " children already");
    return;
  }
  fs::create_directories(staging, ec);
  for (const fs::path& file : old) {
    const fs::path to = staging / file.filename();
    // A file already gathered is never overwritten; the newcomer stays in the common folder.
    std::string error = fs::exists(to, ec) ? "a file of that name is there already" : "";
    if (error.empty()) error = engine::durable::renameFile(file, to);
    if (!error.empty())
      engine::logWarning(kArea, file.filename().string() + " stays where it is (" + error + ")");
  }
  const std::string id = newId();
  // Each step runs only if the one before it succeeded. When the rename to the id fails, the
  // staging folder remains for the next start to pick up.
  std::string error = engine::durable::syncDirectory(common);
  if (error.empty()) error = engine::durable::renameFile(staging, root_ / id);
  if (error.empty()) error = engine::durable::syncDirectory(root_);
  if (!error.empty()) {
    engine::logError(kArea, "the record from an earlier version could not get a folder of its own (" + error +
                                "); trying again at the next start");
    return;
  }
  const std::string& avatar = avatars()[list_.size() % avatars().size()];
  list_.push_back({id, avatarName(avatar), avatar});
  engine::logInfo(kArea, "the record from an earlier version is now " + shown(list_.back().name) + "'s (" + id + ")");
}

// Lists folders that have a valid id but no entry, as after a damaged list. Their typed names are
// lost with the entry, so each gets a face by its place and that face's name.
void Profiles::adoptUnlistedFolders() {
  std::error_code ec;
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(root_, ec)) {
    const std::string id = entry.path().filename().string();
    if (isId(id) && entry.is_directory(ec) && !find(id)) found.push_back(id);
  }
  // Sorts by number, because as text "p10" would come before "p2". The lowest ids get the free
  // places.
  std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return idNumber(a) < idNumber(b); });
  for (const std::string& id : found) {
    if (list_.size() >= kMaxProfiles) {
      engine::logWarning(kArea, "folder " + shown(id) + " is not listed and there is no room; it stays unlisted");
      continue;
    }
    const std::string& avatar = avatars()[list_.size() % avatars().size()];
    list_.push_back({id, avatarName(avatar), avatar});
    next_ = std::max(next_, idNumber(id) + 1);
    engine::logWarning(kArea, "folder " + shown(id) + " was not in the list; listed again as " +
                                  shown(list_.back().name));
  }
}

// Finds the next id that neither the list nor a folder uses, a folder still being removed
// included. A freed id is not given out again until the counter has passed 999 and wrapped.
std::string Profiles::newId() {
  std::error_code ec;
  for (;; ++next_) {
    if (next_ > 999) next_ = 1;
    const std::string id = "p" + std::to_string(next_);
    if (find(id)) continue;
    if (!root_.empty() && (fs::exists(root_ / id, ec) || fs::exists(root_ / (id + kRemoving), ec))) continue;
    ++next_;
    return id;
  }
}

void Profiles::save() {
  json list = json::array();
  for (const Profile& p : list_) list.push_back({{"id", p.id}, {"name", p.name}, {"avatar", p.avatar}});
  store().set(kListKey, std::move(list));
  store().set(kNextKey, next_);
  store().flush();
}

// Returns a copy, so later changes to the list do not reach it. The empty id matches nobody, which
// is how current() reports that no child is chosen.
std::optional<Profile> Profiles::find(const std::string& id) const {
  for (const Profile& p : list_)
    if (p.id == id) return p;
  return std::nullopt;
}

std::optional<Profile> Profiles::add(const std::string& name, const std::string& avatar) {
  if (list_.size() >= kMaxProfiles) {
    engine::logInfo(kArea, "no room for another child: there are " + std::to_string(kMaxProfiles));
    return std::nullopt;
  }
  const std::string face = knownAvatar(avatar) ? avatar : avatars()[0];
  list_.push_back({newId(), cleanName(name, face), face});
  save();
  // The list is saved before the folder is made. A stop in between leaves a listed child without a
  // folder, not a folder that would come back under its face's name.
  if (!root_.empty()) {
    std::error_code ec;
    fs::create_directories(folderOf(list_.back().id), ec);
  }
  return list_.back();
}

// Only the list changes, since the folder goes by the id. A name with nothing printable in it
// becomes the face's name.
bool Profiles::rename(const std::string& id, const std::string& name) {
  auto it = std::find_if(list_.begin(), list_.end(), [&](const Profile& p) { return p.id == id; });
  if (it == list_.end()) return false;
  it->name = cleanName(name, it->avatar);
  save();
  return true;
}

bool Profiles::remove(const std::string& id) {
  if (!find(id)) return false;
  // The record store lets go of the folder before it is renamed. If the rename then fails, the
  // child stays listed but is no longer chosen.
  if (current_ == id) {
    current_.clear();
    engine::Store::close(kSaveStore);
    engine::setStoreDirectory(kSaveStore, {});
  }
  // The folder first takes a name of its own, so that a removal cut short
  // is finished at the next start, never half undone.
  const fs::path removing = root_.empty() ? fs::path() : root_ / (id + kRemoving);
  std::error_code ec;
  // A child whose folder was never made is simply taken off the list.
  if (!removing.empty() && fs::exists(folderOf(id), ec)) {
    const std::string error = engine::durable::renameFile(folderOf(id), removing);
    if (!error.empty()) {
      engine::logError(kArea, "cannot remove " + shown(id) + " (" + error + "); nothing removed");
      return false;
    }
  }
  std::erase_if(list_, [&](const Profile& p) { return p.id == id; });
  save();
  if (!removing.empty()) {
    // The child is gone from the list by now, so a failure here still counts as removed;
    // finishRemovals deletes the rest at the next start.
    fs::remove_all(removing, ec);
    if (ec) engine::logWarning(kArea, "the folder of " + shown(id) + " stays (" + ec.message() + ")");
  }
  return true;
}

std::optional<Profile> Profiles::current() const { return find(current_); }

// An unknown id changes nothing: the child chosen before stays chosen.
bool Profiles::choose(const std::string& id) {
  if (!find(id)) return false;
  engine::Store::close(kSaveStore);
  engine::setStoreDirectory(kSaveStore, folderOf(id));
  current_ = id;
  return true;
}

fs::path Profiles::folderOf(const std::string& id) const {
  // The id check keeps the path directly under root_: an id such as "../x" gives an empty path.
  if (root_.empty() || !isId(id)) return {};
  return root_ / id;
}

}  // namespace sumaventura
