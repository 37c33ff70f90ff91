/*
 * Tests the JSON store against real files: saving and reopening, recovery from damaged, missing or
 * unreadable files, saves that fail, refused names and values, and folders per store. Most tests
 * follow one path: prepare files, often with saveTwice, open the store with Store::get, then check
 * its origin, its data, the log and the folder's listing. Open stores are shared by name, so a
 * test must call closeAll or close before get reads the disk again. The parameterized suites run
 * one scenario over several kinds of damage, obstacles or file names.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "tests/engine/store/store_fixture.h"
#include "tests/support/log_capture.h"

namespace store_test {
namespace {

using engine::Store;
using nlohmann::json;

// The star count tells one save from another; the other fields add accented text, nesting, an
// empty array and a fraction to what must survive the trip to disk.
json record(int stars) {
  return {{"player", "Lucía"}, {"stars", stars}, {"stages", {{"sumas", {1, 2, 3}}, {"restas", json::array()}}},
          {"last", "¿Cuántas? ¡Siete!"}, {"ratio", 0.25}};
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool hasDamagedFile(const std::vector<std::string>& names) {
  return std::any_of(names.begin(), names.end(),
                     [](const std::string& n) { return contains(n, "damaged"); });
}

TEST_F(StoreTest, SavedValuesSurviveReopen) {
  Store& s = Store::get("savegame");
  EXPECT_EQ(s.origin(), Store::Origin::Fresh);
  s.set("stats", record(3));
  s.set("volume", 0.5);
  s.set("gone", true);
  // Erased before the first flush, so the key must reach neither the file nor the reopened store.
  s.erase("gone");
  ASSERT_TRUE(s.flush());

  Store::closeAll();
  Store& again = Store::get("savegame");
  EXPECT_EQ(again.origin(), Store::Origin::Loaded);
  EXPECT_EQ(again.data(), json({{"stats", record(3)}, {"volume", 0.5}}));
  EXPECT_EQ(again.find("gone"), nullptr);
  ASSERT_NE(again.find("stats"), nullptr);
  EXPECT_EQ(*again.find("stats"), record(3));
}

TEST_F(StoreTest, InvalidUtf8TextDoesNotMakeFlushThrow) {
  Store& s = Store::get("savegame");
  s.set("player", std::string("Ana\xff"));
  ASSERT_TRUE(s.flush());
  Store::closeAll();
  // The byte 0xFF can never occur in UTF-8. It is saved as the replacement character U+FFFD, whose
  // bytes are EF BF BD, while the valid text before it stays.
  EXPECT_EQ(*Store::get("savegame").find("player"), "Ana\xEF\xBF\xBD");
}

TEST_F(StoreTest, ClearRemovesDataAndBothFiles) {
  Store& s = Store::get("savegame");
  s.set("stats", record(1));
  ASSERT_TRUE(s.flush());
  // The backup holds the previous save, so it takes a second flush to have both files on disk.
  s.set("stats", record(2));
  ASSERT_TRUE(s.flush());
  ASSERT_TRUE(fs::exists(file("savegame.json.bak")));

  s.clear();
  EXPECT_TRUE(s.data().empty());
  // Both files are gone without a flush: clear acts on the disk at once.
  EXPECT_TRUE(listing().empty());
  Store::closeAll();
  EXPECT_EQ(Store::get("savegame").origin(), Store::Origin::Fresh);
  EXPECT_TRUE(Store::get("savegame").data().empty());
}

// Two saves, so that the backup holds the first and the main file the second.
void saveTwice() {
  Store& s = Store::get("savegame");
  s.set("stats", record(1));
  ASSERT_TRUE(s.flush());
  s.set("stats", record(2));
  ASSERT_TRUE(s.flush());
  // Closed here so that the caller's next Store::get loads from disk, after the test has changed
  // the files.
  Store::closeAll();
}

// Opening with the log captured; it must say exactly one thing, a warning
// naming the store.
Store& openCapturingMessage(std::string& message) {
  // Captures only what opening the store logs; the capture ends on return, so later saves do not
  // add to the count.
  testing_support::LogCapture log;
  Store& s = Store::get("savegame");
  message = log.text();
  EXPECT_EQ(log.messages().size(), 1u) << message;
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "store: \"savegame\": "), 1) << message;
  return s;
}

// One way to ruin the main file: spoil receives its good bytes and returns what is written in
// their place.
struct Damage {
  const char* name;
  std::function<std::string(const std::string& good)> spoil;
};

// GoogleTest calls this to show the parameter in messages; without it the struct would print as
// raw bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedMainFile : public StoreTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedMainFile, FallsBackToBackupAndKeepsDamagedFile) {
  saveTwice();
  const std::string bad = GetParam().spoil(readBytes(file("savegame.json")));
  writeBytes(file("savegame.json"), bad);

  std::string message;
  Store& s = openCapturingMessage(message);
  EXPECT_EQ(s.origin(), Store::Origin::FromBackup);
  // The newer record(2) was in the spoiled main file, so recovery goes back one save, to
  // record(1).
  EXPECT_EQ(s.data(), json({{"stats", record(1)}}));
  EXPECT_PRED2(contains, message, "savegame.json.damaged-1");
  // The damaged bytes are kept exactly as they were, under a new name.
  EXPECT_EQ(readBytes(file("savegame.json.damaged-1")), bad);

  // Saving after a recovery works, and the next start reads it.
  s.set("stats", record(3));
  ASSERT_TRUE(s.flush());
  Store::closeAll();
  EXPECT_EQ(Store::get("savegame").origin(), Store::Origin::Loaded);
  EXPECT_EQ(Store::get("savegame").data(), json({{"stats", record(3)}}));
}

// The kinds differ in where reading fails: three do not parse as JSON, while the array parses but
// is not the object a store needs.
INSTANTIATE_TEST_SUITE_P(
    Store, DamagedMainFile,
    testing::Values(Damage{"Garbage", [](const std::string&) { return std::string("\x01\x02 not json {"); }},
                    Damage{"TruncatedJson", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
                    Damage{"JsonArray", [](const std::string&) { return std::string("[1, 2, 3]"); }},
                    Damage{"EmptyFile", [](const std::string&) { return std::string(); }}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(StoreTest, BothFilesDamagedStartsEmptyAndKeepsBothAside) {
  saveTwice();
  // Cut after 20 bytes, the object is left open, so the backup does not parse either.
  const std::string truncated = readBytes(file("savegame.json.bak")).substr(0, 20);
  writeBytes(file("savegame.json"), "garbage");
  writeBytes(file("savegame.json.bak"), truncated);
  // An earlier damaged file must not be overwritten by the new one.
  writeBytes(file("savegame.json.damaged-1"), "earlier");

  std::string message;
  Store& s = openCapturingMessage(message);
  EXPECT_EQ(s.origin(), Store::Origin::Reset);
  EXPECT_TRUE(s.data().empty());
  EXPECT_PRED2(contains, message, "starting empty");
  // Each file has its own numbering: the main file takes 2 because 1 is in use, and the backup
  // takes 1. The exact listing also shows that the damaged files were moved, not copied.
  EXPECT_EQ(listing(), (std::vector<std::string>{"savegame.json.bak.damaged-1", "savegame.json.damaged-1",
                                                 "savegame.json.damaged-2"}));
  EXPECT_EQ(readBytes(file("savegame.json.damaged-1")), "earlier");
  EXPECT_EQ(readBytes(file("savegame.json.damaged-2")), "garbage");
  EXPECT_EQ(readBytes(file("savegame.json.bak.damaged-1")), truncated);

  s.set("stats", record(4));
  ASSERT_TRUE(s.flush());
  Store::closeAll();
  EXPECT_EQ(Store::get("savegame").data(), json({{"stats", record(4)}}));
}

TEST_F(StoreTest, MissingMainFileFallsBackToBackup) {
  saveTwice();
  fs::remove(file("savegame.json"));
  std::string message;
  Store& s = openCapturingMessage(message);
  EXPECT_EQ(s.origin(), Store::Origin::FromBackup);
  EXPECT_EQ(s.data(), json({{"stats", record(1)}}));
  // A missing file is not a damaged one, so nothing is set aside even though the backup is used.
  EXPECT_FALSE(hasDamagedFile(listing()));
}

// Something in the way of a save, which works even for root (unlike a
// read-only folder), and how to clear it.
struct Obstacle {
  const char* name;
  std::function<void(const fs::path& dir)> place;
  std::function<void(const fs::path& dir)> lift;
};

void PrintTo(const Obstacle& o, std::ostream* os) { *os << o.name; }

class FailedSave : public StoreTest, public testing::WithParamInterface<Obstacle> {};

TEST_P(FailedSave, KeepsDataInMemoryAndOldSaveOnDiskThenRetries) {
  saveTwice();
  // Placed before the store is opened, because one obstacle changes the store folder and an open
  // store would not show the change.
  GetParam().place(dir);
  Store& s = Store::get("savegame");
  s.set("stats", record(5));

  testing_support::LogCapture log;
  EXPECT_FALSE(s.flush());
  EXPECT_EQ(log.count(engine::LogLevel::Error, "store: \"savegame\": save failed"), 1) << log.text();
  EXPECT_EQ(*s.find("stats"), record(5));
  // Asks for the current folder instead of using dir, since an obstacle may have moved it. Under
  // DiskFull the old main file is there and must still hold record(2); in the blocked folder there
  // is none.
  const fs::path main = engine::storeDirectory() / "savegame.json";
  if (fs::exists(main)) {
    EXPECT_EQ(json::parse(readBytes(main)), json({{"stats", record(2)}}));
  }

  GetParam().lift(dir);
  // Nothing is set again: the retry must write the value that stayed in memory after the failed
  // flush.
  ASSERT_TRUE(s.flush());
  Store::closeAll();
  EXPECT_EQ(Store::get("savegame").origin(), Store::Origin::Loaded);
  EXPECT_EQ(*Store::get("savegame").find("stats"), record(5));
}

INSTANTIATE_TEST_SUITE_P(
    Store, FailedSave,
    testing::Values(
        Obstacle{"FolderParentIsAFile",
                 [](const fs::path& dir) {
                   // A regular file stands where a parent folder is needed, so the store's folder
                   // cannot be created, whatever the user's rights.
                   writeBytes(dir / "blocker", "a file, not a folder");
                   engine::setStoreDirectory(dir / "blocker" / "saves");
                 },
                 [](const fs::path& dir) {
                   fs::remove(dir / "blocker");
                   // The store folder setting is left as it is, so the retry and the reopening
                   // both use this new folder.
                   fs::create_directories(dir / "blocker" / "saves");
                 }},
        // A file size limit fails every write as a full disk does, and holds for root.
        Obstacle{"DiskFull",
                 [](const fs::path&) {
                   // Writing past the limit raises SIGXFSZ, which ends the process by default.
                   // Ignored, it lets the write return an error that the store can report.
                   signal(SIGXFSZ, SIG_IGN);
                   // Only the soft limit drops, to 16 bytes; the hard limit stays unlimited so
                   // that lift can raise the soft one again without privileges.
                   rlimit tiny{16, RLIM_INFINITY};
                   setrlimit(RLIMIT_FSIZE, &tiny);
                 },
                 [](const fs::path&) {
                   rlimit none{RLIM_INFINITY, RLIM_INFINITY};
                   setrlimit(RLIMIT_FSIZE, &none);
                 }}),
    [](const testing::TestParamInfo<Obstacle>& info) { return std::string(info.param.name); });

TEST_F(StoreTest, NamesThatAreNotPlainIdentifiersAreRefused) {
  // The store folder sits one level down, so that a name escaping through ".." would leave a file
  // in dir, where the listing below would show it.
  const fs::path inner = dir / "inner";
  engine::setStoreDirectory(inner);
  Store& valid = Store::get("savegame");
  // The last name is built with an explicit length of 3 to keep its embedded NUL; as a plain
  // literal it would end after "a", which is a valid name.
  for (const std::string& name : {std::string(), std::string(".."), std::string("../savegame"),
                                  std::string("a/b"), "/" + (dir / "abs").string(), std::string("savegame.json"),
                                  std::string("with space"), std::string("ñu"), std::string("a\0b", 3)}) {
    SCOPED_TRACE(name);
    testing_support::LogCapture log;
    Store& s = Store::get(name);
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "refused"), 1) << log.text();
    // A refused name must not lead to the valid store, or its values would mix with the real ones.
    // It still gets a store that works in memory but cannot be flushed.
    EXPECT_NE(&s, &valid);
    s.set("stats", record(6));
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(*s.find("stats"), record(6));
  }
  EXPECT_EQ(listing(), std::vector<std::string>{"inner"});
  EXPECT_TRUE(fs::is_empty(inner));

  // Letters, digits and underscores are accepted, an underscore also in first place.
  for (const char* name : {"savegame", "slot_2", "_x"}) {
    Store::get(name).set("k", 1);
    EXPECT_TRUE(Store::get(name).flush()) << name;
    EXPECT_TRUE(fs::exists(inner / (std::string(name) + ".json"))) << name;
  }
}

// Whatever stands at a name the store writes through is moved out of the
// way, kept, and the save goes through the first time.
class SaveSlotTaken : public StoreTest, public testing::WithParamInterface<const char*> {};

TEST_P(SaveSlotTaken, FolderMovedAsideAndSaveSucceeds) {
  saveTwice();
  const std::string slot = std::string("savegame.json") + GetParam();
  fs::remove(file(slot));
  fs::create_directory(file(slot));
  // With a file inside, the folder cannot be removed by a plain rmdir or replaced by a rename, so
  // the store has to move it aside whole.
  writeBytes(file(slot) / "inside", "kept");
  Store& s = Store::get("savegame");
  s.set("stats", record(7));
  ASSERT_TRUE(s.flush());
  // A second flush with nothing set in between must succeed as well.
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(readBytes(file(slot + ".damaged-1") / "inside"), "kept");
  Store::closeAll();
  EXPECT_EQ(Store::get("savegame").origin(), Store::Origin::Loaded);
  EXPECT_EQ(*Store::get("savegame").find("stats"), record(7));
}

// GoogleTest allows only letters, digits and underscores in test names, so the suffixes cannot
// serve as names. The order here must match the values given to the suite below.
std::string slotName(const testing::TestParamInfo<const char*>& info) {
  const char* names[] = {"Main", "Temporary", "Backup", "BackupTemporary"};
  return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Store, SaveSlotTaken, testing::Values("", ".tmp", ".bak", ".bak.tmp"), slotName);

TEST_F(StoreTest, SetAsideNamesRotateKeepingTheNewest) {
  saveTwice();
  // Takes all five numbers, so that setting one more file aside has to reuse a name.
  for (int n = 1; n <= 5; ++n) writeBytes(file("savegame.json.damaged-" + std::to_string(n)), "old " + std::to_string(n));
  // The first is the oldest.
  struct timespec past[2] = {{1, 0}, {1, 0}};
  // Sets the file's times to one second after the epoch. The five files are written so quickly
  // that their own times might not tell which is oldest.
  utimensat(AT_FDCWD, file("savegame.json.damaged-1").c_str(), past, 0);
  writeBytes(file("savegame.json"), "garbage");
  Store& s = Store::get("savegame");
  EXPECT_EQ(s.origin(), Store::Origin::FromBackup);
  // The oldest file gives up its name to the new one, and files 2 to 5 keep their contents.
  EXPECT_EQ(readBytes(file("savegame.json.damaged-1")), "garbage");
  for (int n = 2; n <= 5; ++n)
    EXPECT_EQ(readBytes(file("savegame.json.damaged-" + std::to_string(n))), "old " + std::to_string(n));
  s.set("stats", record(8));
  ASSERT_TRUE(s.flush());
}

TEST_F(StoreTest, StaleTemporariesAreRemovedWithOneLine) {
  saveTwice();
  writeBytes(file("savegame.json.tmp"), "{\"stats\": ");
  writeBytes(file("savegame.json.bak.tmp"), "half");
  testing_support::LogCapture log;
  Store& s = Store::get("savegame");
  // Both leftovers share one message, and neither affects what is loaded from the main file.
  EXPECT_EQ(log.messages().size(), 1u) << log.text();
  EXPECT_EQ(log.count(engine::LogLevel::Info, "savegame.json.tmp, savegame.json.bak.tmp"), 1) << log.text();
  EXPECT_EQ(s.origin(), Store::Origin::Loaded);
  EXPECT_EQ(listing(), (std::vector<std::string>{"savegame.json", "savegame.json.bak"}));
}

// Nesting beyond what a record needs is refused when it is set, so that
// writing never recurses deeper than reading accepts.
TEST_F(StoreTest, ValuesNestedTooDeepAreRefused) {
  json deep = 1;
  // Moving the value into each new array avoids copying the whole nest at every one of the 100000
  // steps.
  for (int i = 0; i < 100000; ++i) deep = json::array({std::move(deep)});
  Store& s = Store::get("savegame");
  s.set("stats", record(1));
  testing_support::LogCapture log;
  s.set("stats", std::move(deep));
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "nested deeper than 64"), 1) << log.text();
  // A refused set leaves the earlier value in place instead of clearing it.
  EXPECT_EQ(*s.find("stats"), record(1));
  json ok = 1;
  // 62 arrays inside the store's own object make 63 nested containers, just within the limit of
  // 64, so this value must save and load again.
  for (int i = 0; i < 62; ++i) ok = json::array({std::move(ok)});
  s.set("stats", ok);
  ASSERT_TRUE(s.flush());
  Store::closeAll();
  EXPECT_EQ(*Store::get("savegame").find("stats"), ok);
}

// /proc/self/mem fails every read at its start: a whole file that cannot be
// read, even by root.
TEST_F(StoreTest, UnreadableMainFileIsLeftThenMovedAsideWhenReplaced) {
  saveTwice();
  fs::remove(file("savegame.json"));
  fs::create_symlink("/proc/self/mem", file("savegame.json"));
  std::string message;
  Store& s = openCapturingMessage(message);
  EXPECT_PRED2(contains, message, "cannot be read");
  EXPECT_EQ(s.origin(), Store::Origin::FromBackup);
  EXPECT_EQ(s.data(), json({{"stats", record(1)}}));
  // Opening does not touch a file it cannot read; the link is moved only when a save needs its
  // name.
  EXPECT_TRUE(fs::is_symlink(file("savegame.json")));
  s.set("stats", record(9));
  ASSERT_TRUE(s.flush());
  EXPECT_TRUE(fs::is_symlink(file("savegame.json.unreadable-1")));
  // The unreadable file must not become the backup, which keeps the last good save until the new
  // main file is in place.
  EXPECT_EQ(json::parse(readBytes(file("savegame.json.bak"))), json({{"stats", record(1)}}));
  Store::closeAll();
  EXPECT_EQ(*Store::get("savegame").find("stats"), record(9));
}

// One store in a folder of its own: closing it alone reopens it there, the
// others stay where they are, and a new common folder forgets it.
TEST_F(StoreTest, StoreWithItsOwnFolder) {
  Store::get("list").set("n", 1);
  ASSERT_TRUE(Store::get("list").flush());
  // With a name, this sets the folder of that store alone; "list" goes on using the common one.
  engine::setStoreDirectory("savegame", dir / "one");
  Store::get("savegame").set("stats", record(1));
  ASSERT_TRUE(Store::get("savegame").flush());
  EXPECT_TRUE(fs::exists(dir / "one" / "savegame.json"));
  EXPECT_FALSE(fs::exists(file("savegame.json")));

  Store& list = Store::get("list");
  engine::setStoreDirectory("savegame", dir / "two");
  // The open store keeps its old folder, so it is closed for the new one to take effect. Folder
  // "two" has no save, so the store starts Fresh.
  Store::close("savegame");
  // The same address shows that closing one store left the other open and its reference valid.
  EXPECT_EQ(&Store::get("list"), &list);
  EXPECT_EQ(Store::get("savegame").origin(), Store::Origin::Fresh);
  Store::closeAll();
  engine::setStoreDirectory("savegame", dir / "one");
  // Back in folder "one", the first save is found again: changing folders neither moves nor
  // deletes files.
  EXPECT_EQ(*Store::get("savegame").find("stats"), record(1));
  EXPECT_EQ(*Store::get("list").find("n"), 1);

  // An empty folder: memory only, said once at Info level.
  Store::closeAll();
  engine::setStoreDirectory("savegame", {});
  testing_support::LogCapture log;
  Store::get("savegame").set("stats", record(2));
  EXPECT_EQ(log.count(engine::LogLevel::Info, "memory only"), 1) << log.text();
  // Without a folder there is nowhere to write, so flush reports failure while the value stays in
  // memory.
  EXPECT_FALSE(Store::get("savegame").flush());

  Store::closeAll();
  engine::setStoreDirectory(dir);
  // The common folder now applies to "savegame" too. It was never saved there, so it is Fresh,
  // while "list" finds its file.
  EXPECT_EQ(Store::get("savegame").origin(), Store::Origin::Fresh);
  EXPECT_EQ(*Store::get("list").find("n"), 1);
}

}  // namespace
}  // namespace store_test
