#include "engine/store/store.h"

#include <sys/stat.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/store/durable_file.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Empty until the application or a test says where saves go: stores opened
// before that live in memory only, rather than landing in whatever folder
// the process happens to run in.
fs::path& folder() {
  static fs::path dir;
  return dir;
}

// Folders set for single stores, by store name.
std::map<std::string, fs::path>& ownFolders() {
  static std::map<std::string, fs::path> folders;
  return folders;
}

std::map<std::string, std::unique_ptr<Store>>& openStores() {
  static std::map<std::string, std::unique_ptr<Store>> stores;
  return stores;
}

// Letters, digits and '_', not starting with a digit: never a path.
bool isPlainName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

// Quoted and escaped, so that any name prints on one line.
std::string quoted(const std::string& s) { return json(s).dump(-1, ' ', false, json::error_handler_t::replace); }

// A record is a few kilobytes and a few levels deep; anything far beyond
// that is no save of ours, and reading or writing it must not cost the game
// its memory or its stack.
constexpr std::size_t kMaxBytes = 1 << 20;
constexpr int kMaxDepth = 64;
// Files moved aside for inspection, per name: the oldest goes first.
constexpr int kKeptAside = 5;

// Whether the JSON text nests arrays and objects at most `limit` deep,
// counted without parsing (brackets inside strings do not count).
bool nestingWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// The same for a value held in memory, without recursion.
bool nestingWithin(const json& value, int limit) {
  std::vector<std::pair<const json*, int>> pending{{&value, 1}};
  while (!pending.empty()) {
    auto [v, depth] = pending.back();
    pending.pop_back();
    if (!v->is_structured()) continue;
    if (depth > limit) return false;
    for (const json& child : *v) pending.emplace_back(&child, depth + 1);
  }
  return true;
}

// A file read as a store: a JSON object; or damaged (read whole, or
// nothing a file can be read from, and no store); or unreadable this time.
struct Reading {
  enum class Kind { Missing, Good, Damaged, Unreadable };
  Kind kind = Kind::Missing;
  json value;
  std::string bytes;
  std::string problem;
};

Reading readStoreFile(const fs::path& file) {
  Reading r;
  durable::ReadResult raw = durable::readFile(file, kMaxBytes);
  using Status = durable::ReadResult::Status;
  if (raw.status == Status::Missing) return r;
  if (raw.status == Status::Failed) {
    r.kind = Reading::Kind::Unreadable;
    r.problem = raw.error;
    return r;
  }
  r.kind = Reading::Kind::Damaged;
  if (raw.status == Status::Unusable) {
    r.problem = raw.error;
    return r;
  }
  if (raw.bytes.empty()) {
    r.problem = "empty file";
    return r;
  }
  if (!nestingWithin(std::string_view(raw.bytes), kMaxDepth)) {
    r.problem = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return r;
  }
  try {
    r.value = json::parse(raw.bytes);
  } catch (const json::exception& e) {
    r.problem = e.what();
    return r;
  }
  if (!r.value.is_object()) {
    r.problem = std::string("a JSON ") + r.value.type_name() + ", not an object";
    return r;
  }
  r.kind = Reading::Kind::Good;
  r.bytes = std::move(raw.bytes);
  return r;
}

// Keeps a file (or whatever stands at its name) for inspection as
// <file>.<tag>-<n>: the first free n up to kKeptAside, else the oldest of
// those is dropped for it. Says where it went, or why it stayed.
struct Aside {
  bool moved = false;
  std::string said;
};

Aside setAside(const fs::path& file, const std::string& tag) {
  auto name = [&](int n) {
    fs::path p = file;
    p += "." + tag + "-" + std::to_string(n);
    return p;
  };
  std::error_code ec;
  fs::path to;
  for (int n = 1; n <= kKeptAside && to.empty(); ++n)
    if (fs::symlink_status(name(n), ec).type() == fs::file_type::not_found) to = name(n);
  if (to.empty()) {
    // All taken: the oldest that can go makes room (a folder that is not
    // empty cannot, and is kept).
    std::vector<std::tuple<long long, long long, int>> ages;
    for (int n = 1; n <= kKeptAside; ++n) {
      struct stat st {};
      if (::lstat(name(n).c_str(), &st) == 0)
        ages.emplace_back(st.st_mtim.tv_sec, st.st_mtim.tv_nsec, n);
    }
    std::sort(ages.begin(), ages.end());
    for (auto& [sec, nsec, n] : ages)
      if (fs::remove(name(n), ec)) {
        to = name(n);
        break;
      }
  }
  if (to.empty()) return {false, "left in place (no free name to move it to)"};
  std::string error = durable::renameFile(file, to);
  if (!error.empty()) return {false, "left in place (" + error + ")"};
  return {true, "moved aside to " + to.filename().string()};
}

std::string damaged(const fs::path& file, const Reading& r) {
  return file.filename().string() + " is damaged (" + r.problem + "), " + setAside(file, "damaged").said;
}

// Clears the name of a temporary file: one of ours (a regular file or a
// link) is removed, anything else moved aside. Empty on success.
std::string clearTemporary(const fs::path& tmp, bool* removed = nullptr) {
  std::error_code ec;
  const fs::file_type type = fs::symlink_status(tmp, ec).type();
  if (type == fs::file_type::not_found) return {};
  if (type == fs::file_type::regular || type == fs::file_type::symlink) {
    if (!fs::remove(tmp, ec)) return "cannot remove " + tmp.filename().string() + " (" + ec.message() + ")";
    if (removed) *removed = true;
    return {};
  }
  Aside aside = setAside(tmp, "damaged");
  return aside.moved ? std::string() : tmp.filename().string() + " is in the way and " + aside.said;
}

}  // namespace

namespace {
void createFolder(const fs::path& dir) {
  if (dir.empty()) return;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec)
    logError("store", "folder " + quoted(dir.string()) + ": cannot create it (" + ec.message() +
                          "); saves fail until it exists");
}
}  // namespace

void setStoreDirectory(const fs::path& dir) {
  folder() = dir;
  ownFolders().clear();
  createFolder(dir);
}

void setStoreDirectory(const std::string& store, const fs::path& dir) {
  ownFolders()[store] = dir;
  createFolder(dir);
}

fs::path storeDirectory() { return folder(); }

fs::path storeDirectory(const std::string& store) {
  auto own = ownFolders().find(store);
  return own != ownFolders().end() ? own->second : folder();
}

Store& Store::get(const std::string& name) {
  auto& stores = openStores();
  auto it = stores.find(name);
  if (it != stores.end()) return *it->second;
  auto own = ownFolders().find(name);
  const fs::path dir = storeDirectory(name);
  fs::path file;
  if (isPlainName(name) && !dir.empty()) file = dir / (name + ".json");
  std::unique_ptr<Store> store(new Store(name, file));
  if (!isPlainName(name))
    store->report("refused: a store name is letters, digits and '_'; this one lives in memory only");
  else if (file.empty() && own != ownFolders().end())
    store->report("no folder set for it yet; it lives in memory only", LogLevel::Info);
  else if (file.empty())
    store->report("no folder for saves has been set; this one lives in memory only");
  else
    store->load();
  return *stores.emplace(name, std::move(store)).first->second;
}

void Store::closeAll() { openStores().clear(); }

void Store::close(const std::string& name) { openStores().erase(name); }

Store::Store(std::string name, fs::path file) : name_(std::move(name)), file_(std::move(file)) {}

const json* Store::find(const std::string& key) const {
  auto it = data_.find(key);
  return it == data_.end() ? nullptr : &*it;
}

void Store::set(const std::string& key, json value) {
  // The object itself is one level.
  if (!nestingWithin(value, kMaxDepth - 1)) {
    report("refused " + quoted(key) + ": nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return;
  }
  data_[key] = std::move(value);
}

void Store::erase(const std::string& key) { data_.erase(key); }

fs::path Store::sibling(const char* suffix) const {
  fs::path p = file_;
  p += suffix;
  return p;
}

void Store::report(const std::string& what, LogLevel level) const {
  log(level, "store", quoted(name_) + ": " + what);
}

// Temporaries are only ever left by a save that was cut short; the files
// they were to replace are still in place.
void Store::removeStaleTemporaries() {
  std::vector<std::string> removed, problems;
  for (const char* suffix : {".tmp", ".bak.tmp"}) {
    bool gone = false;
    std::string error = clearTemporary(sibling(suffix), &gone);
    if (gone) removed.push_back(sibling(suffix).filename().string());
    if (!error.empty()) problems.push_back(error);
  }
  std::string said;
  for (auto& name : removed) said += (said.empty() ? "" : ", ") + name;
  if (!said.empty()) report("removed " + said + ", left by a save that was cut short", LogLevel::Info);
  for (auto& problem : problems) report(problem);
}

std::string Store::unreadable(const fs::path& file, const std::string& problem) {
  return file.filename().string() + " cannot be read (" + problem + "), left where it is";
}

void Store::load() {
  removeStaleTemporaries();
  Reading main = readStoreFile(file_);
  if (main.kind == Reading::Kind::Good) {
    data_ = std::move(main.value);
    origin_ = Origin::Loaded;
    return;
  }
  std::string what = main.kind == Reading::Kind::Damaged      ? damaged(file_, main)
                     : main.kind == Reading::Kind::Unreadable ? unreadable(file_, main.problem)
                                                              : file_.filename().string() + " is missing";
  const fs::path bak = sibling(".bak");
  Reading backup = readStoreFile(bak);
  if (backup.kind == Reading::Kind::Good) {
    data_ = std::move(backup.value);
    origin_ = Origin::FromBackup;
    report(what + "; restored the previous save from " + bak.filename().string());
    return;
  }
  if (main.kind == Reading::Kind::Missing && backup.kind == Reading::Kind::Missing) return;  // Fresh
  if (backup.kind == Reading::Kind::Damaged) what += "; " + damaged(bak, backup);
  if (backup.kind == Reading::Kind::Unreadable) what += "; " + unreadable(bak, backup.problem);
  origin_ = Origin::Reset;
  report(what + "; starting empty");
}

// Makes way for `target`, about to be replaced by a rename: anything there
// that is not a good save (damaged, unreadable, a folder...) is moved aside
// rather than lost. Empty on success.
std::string Store::makeWay(const fs::path& target) {
  Reading current = readStoreFile(target);
  if (current.kind == Reading::Kind::Missing || current.kind == Reading::Kind::Good) return {};
  const bool isDamaged = current.kind == Reading::Kind::Damaged;
  Aside aside = setAside(target, isDamaged ? "damaged" : "unreadable");
  report(target.filename().string() + (isDamaged ? " was damaged (" : " could not be read (") + current.problem +
         "), " + aside.said);
  return aside.moved ? std::string() : target.filename().string() + " could not be moved aside";
}

// The file about to be replaced becomes the backup through a synced copy
// renamed into place, so the backup is always a whole good save. A main file
// that is no good save is moved aside rather than overwritten, and so is a
// backup that is none.
std::string Store::keepBackup() {
  Reading current = readStoreFile(file_);
  if (current.kind == Reading::Kind::Missing) return {};
  if (current.kind != Reading::Kind::Good) return makeWay(file_);
  const fs::path bakTmp = sibling(".bak.tmp");
  std::string error = clearTemporary(bakTmp);
  if (error.empty()) error = durable::writeFile(bakTmp, current.bytes);
  if (error.empty()) error = makeWay(sibling(".bak"));
  return error.empty() ? durable::renameFile(bakTmp, sibling(".bak")) : error;
}

// Order matters: whatever instant the process dies at, the main file is the
// old save or the new one, whole, and the backup is a good older save.
bool Store::flush() {
  if (file_.empty()) {
    report("not saved: this store lives in memory only");
    return false;
  }
  const fs::path tmp = sibling(".tmp");
  const std::string text = data_.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
  std::string error;
  if (text.size() > kMaxBytes) error = "the data is larger than " + std::to_string(kMaxBytes) + " bytes";
  if (error.empty()) error = clearTemporary(tmp);
  if (error.empty()) error = durable::writeFile(tmp, text);
  if (error.empty()) error = keepBackup();
  if (error.empty()) error = durable::renameFile(tmp, file_);
  if (error.empty()) error = durable::syncDirectory(file_.parent_path());
  if (error.empty()) return true;
  clearTemporary(tmp);
  report("save failed (" + error + "); the data stays in memory and the next save retries", LogLevel::Error);
  return false;
}

void Store::clear() {
  data_ = json::object();
  if (file_.empty()) return;
  auto removeDurably = [this](std::initializer_list<const char*> suffixes) {
    for (const char* suffix : suffixes) {
      std::error_code ec;
      fs::remove(sibling(suffix), ec);
      if (ec) report("cannot remove " + sibling(suffix).string() + " (" + ec.message() + ")");
    }
    std::string error = durable::syncDirectory(file_.parent_path());
    if (!error.empty()) report(error);
  };
  // The backup goes first, and durably, so that a stop halfway cannot bring
  // an older save back.
  removeDurably({".bak", ".bak.tmp", ".tmp"});
  removeDurably({""});
}

}  // namespace engine
