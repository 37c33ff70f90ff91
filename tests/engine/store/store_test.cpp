#include <algorithm>
#include <functional>

#include "tests/engine/store/store_fixture.h"
#include "tests/support/log_capture.h"

namespace store_test {
namespace {

using engine::Store;
using nlohmann::json;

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
  EXPECT_EQ(*Store::get("savegame").find("player"), "Ana\xEF\xBF\xBD");
}

TEST_F(StoreTest, ClearRemovesDataAndBothFiles) {
  Store& s = Store::get("savegame");
  s.set("stats", record(1));
  ASSERT_TRUE(s.flush());
  s.set("stats", record(2));
  ASSERT_TRUE(s.flush());
  ASSERT_TRUE(fs::exists(file("savegame.json.bak")));

  s.clear();
  EXPECT_TRUE(s.data().empty());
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
  Store::closeAll();
}

// Opening with the log captured; it must say exactly one thing, a warning
// naming the store.
Store& openCapturingMessage(std::string& message) {
  testing_support::LogCapture log;
  Store& s = Store::get("savegame");
  message = log.text();
  EXPECT_EQ(log.messages().size(), 1u) << message;
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "store: \"savegame\": "), 1) << message;
  return s;
}

struct Damage {
  const char* name;
  std::function<std::string(const std::string& good)> spoil;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedMainFile : public StoreTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedMainFile, FallsBackToBackupAndKeepsDamagedFile) {
  saveTwice();
  const std::string bad = GetParam().spoil(readBytes(file("savegame.json")));
  writeBytes(file("savegame.json"), bad);

  std::string message;
  Store& s = openCapturingMessage(message);
  EXPECT_EQ(s.origin(), Store::Origin::FromBackup);
  EXPECT_EQ(s.data(), json({{"stats", record(1)}}));
  EXPECT_PRED2(contains, message, "savegame.json.damaged-1");
  EXPECT_EQ(readBytes(file("savegame.json.damaged-1")), bad);

  // Saving after a recovery works, and the next start reads it.
  s.set("stats", record(3));
  ASSERT_TRUE(s.flush());
  Store::closeAll();
  EXPECT_EQ(Store::get("savegame").origin(), Store::Origin::Loaded);
  EXPECT_EQ(Store::get("savegame").data(), json({{"stats", record(3)}}));
}

INSTANTIATE_TEST_SUITE_P(
    Store, DamagedMainFile,
    testing::Values(Damage{"Garbage", [](const std::string&) { return std::string("\x01\x02 not json {"); }},
                    Damage{"TruncatedJson", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
                    Damage{"JsonArray", [](const std::string&) { return std::string("[1, 2, 3]"); }},
                    Damage{"EmptyFile", [](const std::string&) { return std::string(); }}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(StoreTest, BothFilesDamagedStartsEmptyAndKeepsBothAside) {
  saveTwice();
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
  GetParam().place(dir);
  Store& s = Store::get("savegame");
  s.set("stats", record(5));

  testing_support::LogCapture log;
  EXPECT_FALSE(s.flush());
  EXPECT_EQ(log.count(engine::LogLevel::Error, "store: \"savegame\": save failed"), 1) << log.text();
  EXPECT_EQ(*s.find("stats"), record(5));
  const fs::path main = engine::storeDirectory() / "savegame.json";
  if (fs::exists(main)) {
    EXPECT_EQ(json::parse(readBytes(main)), json({{"stats", record(2)}}));
  }

  GetParam().lift(dir);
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
                   writeBytes(dir / "blocker", "a file, not a folder");
                   engine::setStoreDirectory(dir / "blocker" / "saves");
                 },
                 [](const fs::path& dir) {
                   fs::remove(dir / "blocker");
                   fs::create_directories(dir / "blocker" / "saves");
                 }},
        Obstacle{"TempFileSlotTaken", [](const fs::path& dir) { fs::create_directory(dir / "savegame.json.tmp"); },
                 [](const fs::path& dir) { fs::remove(dir / "savegame.json.tmp"); }},
        Obstacle{"BackupSlotTaken", [](const fs::path& dir) { fs::create_directory(dir / "savegame.json.bak.tmp"); },
                 [](const fs::path& dir) { fs::remove(dir / "savegame.json.bak.tmp"); }}),
    [](const testing::TestParamInfo<Obstacle>& info) { return std::string(info.param.name); });

TEST_F(StoreTest, NamesThatAreNotPlainIdentifiersAreRefused) {
  const fs::path inner = dir / "inner";
  engine::setStoreDirectory(inner);
  Store& valid = Store::get("savegame");
  for (const std::string& name : {std::string(), std::string(".."), std::string("../savegame"),
                                  std::string("a/b"), "/" + (dir / "abs").string(), std::string("savegame.json"),
                                  std::string("with space"), std::string("ñu"), std::string("a\0b", 3)}) {
    SCOPED_TRACE(name);
    testing_support::LogCapture log;
    Store& s = Store::get(name);
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "refused"), 1) << log.text();
    EXPECT_NE(&s, &valid);
    s.set("stats", record(6));
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(*s.find("stats"), record(6));
  }
  EXPECT_EQ(listing(), std::vector<std::string>{"inner"});
  EXPECT_TRUE(fs::is_empty(inner));

  for (const char* name : {"savegame", "slot_2", "_x"}) {
    Store::get(name).set("k", 1);
    EXPECT_TRUE(Store::get(name).flush()) << name;
    EXPECT_TRUE(fs::exists(inner / (std::string(name) + ".json"))) << name;
  }
}

}  // namespace
}  // namespace store_test
