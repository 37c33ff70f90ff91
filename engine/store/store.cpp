#include "engine/store/store.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <system_error>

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

// A file read as a store: a JSON object, or why it is not one.
struct Reading {
  enum class Kind { Missing, Good, Bad };
  Kind kind = Kind::Missing;
  json value;
  std::string bytes;
  std::string problem;
};

Reading readStoreFile(const fs::path& file) {
  Reading r;
  durable::ReadResult raw = durable::readFile(file);
  if (raw.status == durable::ReadResult::Status::Missing) return r;
  r.kind = Reading::Kind::Bad;
  if (raw.status == durable::ReadResult::Status::Failed) {
    r.problem = raw.error;
    return r;
  }
  if (raw.bytes.empty()) {
    r.problem = "empty file";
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

// Keeps a damaged file for inspection under the first free name
// <file>.damaged-<n>. Says where it went, or why it stayed.
struct Aside {
  bool moved = false;
  std::string said;
};

Aside setAside(const fs::path& file) {
  for (int n = 1; n < 10000; ++n) {
    fs::path to = file;
    to += ".damaged-" + std::to_string(n);
    std::error_code ec;
    if (fs::symlink_status(to, ec).type() != fs::file_type::not_found) continue;
    std::string error = durable::renameFile(file, to);
    if (!error.empty()) return {false, "left in place (" + error + ")"};
    return {true, "moved aside to " + to.string()};
  }
  return {false, "left in place (no free name to move it to)"};
}

std::string damaged(const fs::path& file, const Reading& r) {
  return file.filename().string() + " is damaged (" + r.problem + "), " + setAside(file).said;
}

}  // namespace

void setStoreDirectory(const fs::path& dir) {
  folder() = dir;
  if (dir.empty()) return;
  std::error_code ec;
  fs::create_directories(folder(), ec);
  if (ec)
    logError("store", "folder " + quoted(folder().string()) + ": cannot create it (" + ec.message() +
                          "); saves fail until it exists");
}

fs::path storeDirectory() { return folder(); }

Store& Store::get(const std::string& name) {
  auto& stores = openStores();
  auto it = stores.find(name);
  if (it != stores.end()) return *it->second;
  fs::path file;
  if (isPlainName(name) && !folder().empty()) file = folder() / (name + ".json");
  std::unique_ptr<Store> store(new Store(name, file));
  if (!isPlainName(name))
    store->report("refused: a store name is letters, digits and '_'; this one lives in memory only");
  else if (file.empty())
    store->report("no folder for saves has been set; this one lives in memory only");
  else
    store->load();
  return *stores.emplace(name, std::move(store)).first->second;
}

void Store::closeAll() { openStores().clear(); }

Store::Store(std::string name, fs::path file) : name_(std::move(name)), file_(std::move(file)) {}

const json* Store::find(const std::string& key) const {
  auto it = data_.find(key);
  return it == data_.end() ? nullptr : &*it;
}

void Store::set(const std::string& key, json value) { data_[key] = std::move(value); }

void Store::erase(const std::string& key) { data_.erase(key); }

fs::path Store::sibling(const char* suffix) const {
  fs::path p = file_;
  p += suffix;
  return p;
}

void Store::report(const std::string& what, LogLevel level) const {
  log(level, "store", quoted(name_) + ": " + what);
}

void Store::load() {
  Reading main = readStoreFile(file_);
  if (main.kind == Reading::Kind::Good) {
    data_ = std::move(main.value);
    origin_ = Origin::Loaded;
    return;
  }
  std::string what = main.kind == Reading::Kind::Bad ? damaged(file_, main) : file_.filename().string() + " is missing";
  const fs::path bak = sibling(".bak");
  Reading backup = readStoreFile(bak);
  if (backup.kind == Reading::Kind::Good) {
    data_ = std::move(backup.value);
    origin_ = Origin::FromBackup;
    report(what + "; restored the previous save from " + bak.filename().string());
    return;
  }
  if (main.kind == Reading::Kind::Missing && backup.kind == Reading::Kind::Missing) return;  // Fresh
  if (backup.kind == Reading::Kind::Bad) what += "; " + damaged(bak, backup);
  origin_ = Origin::Reset;
  report(what + "; starting empty");
}

// The file about to be replaced becomes the backup through a synced copy
// renamed into place, so the backup is always a whole good save. A damaged
// main file is moved aside rather than overwritten.
std::string Store::keepBackup() {
  Reading current = readStoreFile(file_);
  switch (current.kind) {
    case Reading::Kind::Missing:
      return {};
    case Reading::Kind::Bad: {
      Aside aside = setAside(file_);
      report(file_.filename().string() + " was damaged (" + current.problem + "), " + aside.said);
      return aside.moved ? std::string() : "the damaged file could not be moved aside";
    }
    case Reading::Kind::Good:
      break;
  }
  const fs::path bakTmp = sibling(".bak.tmp");
  std::string error = durable::writeFile(bakTmp, current.bytes);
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
  std::string error = durable::writeFile(tmp, data_.dump(1, '\t', false, json::error_handler_t::replace) + "\n");
  if (error.empty()) error = keepBackup();
  if (error.empty()) error = durable::renameFile(tmp, file_);
  if (error.empty()) error = durable::syncDirectory(file_.parent_path());
  if (error.empty()) return true;
  std::error_code ec;
  fs::remove(tmp, ec);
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
