#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <tuple>
#include <utility>

#include "engine/store/store.h"
#include "progress/profiles.h"
#include "progress/progress.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_save_dir.h"

using namespace sumaventura;
using nlohmann::json;
using testing_support::LogCapture;
using testing_support::TempSaveDir;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> names(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

void write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// A record as the chosen child plays: finishes `stage` `times` times.
json play(int stage, int times) {
  Progress p;
  for (int i = 0; i < times; ++i) p.setStageCompleted(std::to_string(stage), i % 2 == 1);
  return p.stats().json();
}

json recordOf(Profiles& profiles, const std::string& id) {
  profiles.choose(id);
  return Progress().stats().json();
}

// Ana (p1) and Luis (p2), each having played a stage of their own.
std::pair<json, json> anaAndLuis(Profiles& profiles) {
  profiles.add("Ana", "lisa");
  profiles.add("Luis", "bart");
  profiles.choose("p1");
  json ana = play(3, 2);
  profiles.choose("p2");
  return {ana, play(20, 3)};
}

}  // namespace

// Today's layout: the record, its backup and a file set aside, all in the
// save folder. They all move into the first child's folder, byte for byte.
TEST(Profiles, RecordOfAnEarlierVersionBecomesTheFirstChilds) {
  TempSaveDir dir;
  const json before = play(3, 3);
  write(dir.path() / "savegame.json.damaged-1", "{not json");
  ASSERT_EQ(names(dir.path()), (std::vector<std::string>{"savegame.json", "savegame.json.bak",
                                                          "savegame.json.damaged-1"}));
  dir.reopen();

  Profiles profiles;
  ASSERT_EQ(profiles.list().size(), 1u);
  const Profile first = profiles.list()[0];
  EXPECT_EQ(first.id, "p1");
  EXPECT_EQ(first.name, avatarName(first.avatar));
  EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"profiles", "profiles.json"}));
  EXPECT_EQ(names(profiles.folderOf("p1")),
            (std::vector<std::string>{"savegame.json", "savegame.json.bak", "savegame.json.damaged-1"}));

  // Counts identical, and the same after a restart.
  EXPECT_EQ(recordOf(profiles, "p1"), before);
  dir.reopen();
  Profiles again;
  EXPECT_EQ(again.list(), profiles.list());
  EXPECT_EQ(recordOf(again, "p1"), before);
}

// A start that stopped halfway through the move: the next one finishes it.
TEST(Profiles, MigrationCutShortIsFinished) {
  TempSaveDir dir;
  const json before = play(7, 2);
  dir.reopen();
  fs::create_directories(dir.path() / "profiles" / "migrating");
  fs::rename(dir.path() / "savegame.json", dir.path() / "profiles" / "migrating" / "savegame.json");

  Profiles profiles;
  ASSERT_EQ(profiles.list().size(), 1u);
  EXPECT_EQ(names(profiles.folderOf("p1")), (std::vector<std::string>{"savegame.json", "savegame.json.bak"}));
  EXPECT_EQ(recordOf(profiles, "p1"), before);
}

TEST(Profiles, FreshInstallHasNobodyAndNeverWritesARecordInTheCommonFolder) {
  TempSaveDir dir;
  Profiles profiles;
  EXPECT_TRUE(profiles.list().empty());
  EXPECT_FALSE(profiles.current());
  play(1, 1);
  EXPECT_FALSE(fs::exists(dir.path() / "savegame.json"));
}

TEST(Profiles, TwoChildrenKeepSeparateRecordsThroughRestarts) {
  TempSaveDir dir;
  json ana, luis;
  {
    Profiles profiles;
    std::tie(ana, luis) = anaAndLuis(profiles);
    EXPECT_EQ(profiles.current()->name, "Luis");
    EXPECT_FALSE(profiles.choose("p3"));
    EXPECT_EQ(profiles.current()->name, "Luis");
  }
  ASSERT_NE(ana, luis);
  dir.reopen();
  Profiles profiles;
  EXPECT_FALSE(profiles.current());
  EXPECT_EQ(recordOf(profiles, "p1"), ana);
  EXPECT_EQ(recordOf(profiles, "p2"), luis);
  // A store reopened while a child is chosen stays theirs.
  dir.reopen();
  EXPECT_EQ(Progress().stats().json(), luis);
}

TEST(Profiles, RemovingOneLeavesTheOtherWhole) {
  TempSaveDir dir;
  Profiles profiles;
  const json ana = anaAndLuis(profiles).first;

  ASSERT_TRUE(profiles.remove("p2"));
  EXPECT_FALSE(profiles.current());
  EXPECT_FALSE(profiles.remove("p2"));
  EXPECT_EQ(names(dir.path() / "profiles"), std::vector<std::string>{"p1"});
  // With nobody chosen, nothing is written anywhere.
  play(9, 1);
  EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"profiles", "profiles.json", "profiles.json.bak"}));

  dir.reopen();
  Profiles again;
  ASSERT_EQ(again.list().size(), 1u);
  EXPECT_EQ(again.list()[0].name, "Ana");
  EXPECT_EQ(recordOf(again, "p1"), ana);
}

// Stopped after the folder was renamed away: the next start finishes.
TEST(Profiles, RemovalCutShortIsFinished) {
  TempSaveDir dir;
  {
    Profiles profiles;
    anaAndLuis(profiles);
  }
  dir.reopen();
  fs::rename(dir.path() / "profiles" / "p2", dir.path() / "profiles" / "p2.removing");
  Profiles profiles;
  ASSERT_EQ(profiles.list().size(), 1u);
  EXPECT_EQ(profiles.list()[0].id, "p1");
  EXPECT_EQ(names(dir.path() / "profiles"), std::vector<std::string>{"p1"});
}

// A damaged list is set aside and rebuilt from the folders; each record is
// untouched. A list that parses but lies is not believed either.
TEST(Profiles, DamagedListIsRebuiltFromTheFolders) {
  struct Case {
    const char* name;
    std::string list;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"not json", "{\"list\": [{\"id\": \"p1\"", "damaged"},
      {"no list", R"({"list": 5})", "no list"},
      {"hostile ids", R"({"list": [{"id": "../../x", "name": "x"}, {"id": "/", "name": "y"}, {"id": "p01"}]})",
       "good id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempSaveDir dir;
    json ana, luis;
    {
      Profiles profiles;
      std::tie(ana, luis) = anaAndLuis(profiles);
    }
    dir.reopen();
    write(dir.path() / "profiles.json", c.list);
    fs::remove(dir.path() / "profiles.json.bak");

    LogCapture log;
    Profiles profiles;
    EXPECT_GE(log.count(engine::LogLevel::Warning, c.logged), 1) << log.text();
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "listed again"), 2) << log.text();
    ASSERT_EQ(profiles.list().size(), 2u);
    EXPECT_EQ(profiles.list()[0].id, "p1");
    EXPECT_EQ(profiles.list()[1].id, "p2");
    EXPECT_EQ(recordOf(profiles, "p1"), ana);
    EXPECT_EQ(recordOf(profiles, "p2"), luis);
    EXPECT_EQ(names(dir.path() / "profiles"), (std::vector<std::string>{"p1", "p2"}));
    // The next child gets a folder of its own, not one of theirs.
    EXPECT_EQ(profiles.add("", "lucy")->id, "p3");
  }
}

TEST(Profiles, EightChildrenAtMost) {
  TempSaveDir dir;
  Profiles profiles;
  for (std::size_t i = 0; i < Profiles::kMaxProfiles; ++i)
    ASSERT_TRUE(profiles.add("", avatars()[i % avatars().size()])) << i;
  EXPECT_FALSE(profiles.add("Nueve", "bart"));
  EXPECT_EQ(profiles.list().size(), Profiles::kMaxProfiles);
  // Room again after a removal; the removed child's id is not reused.
  ASSERT_TRUE(profiles.remove("p4"));
  EXPECT_EQ(profiles.add("Nueve", "bart")->id, "p9");
  dir.reopen();
  EXPECT_EQ(Profiles().list().size(), Profiles::kMaxProfiles);
}

// Whatever is typed, the folder is the generated id and the name is plain
// printable text.
TEST(Profiles, TypedNamesAreCleanedAndNeverReachAPath) {
  struct Case {
    std::string typed;
    std::string kept;
  };
  const std::vector<Case> cases = {
      {"../x", "../x"},
      {"/", "/"},
      {"a\x01" "b\nc\x7f", "abc"},
      {"  Ana \t  María  ", "Ana María"},
      {"", "Lola"},
      {" \t ", "Lola"},
      {"\xff\xfe\xc3", "Lola"},
      {"\xc3\x91" "and\xc3\xba", "Ñandú"},
      {"Maximiliano Alejandro", "Maximiliano Alej"},
      {"Ana\xe2\x80\xae" "bob", "Anabob"},  // a right-to-left override
      {"Zoe\xf0\x9f\x98\x80", "Zoe"},
  };
  TempSaveDir dir;
  Profiles profiles;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].typed);
    const Case& c = cases[i];
    EXPECT_EQ(cleanName(c.typed, "lisa"), c.kept);
    if (i >= Profiles::kMaxProfiles) continue;
    const auto p = profiles.add(c.typed, "lisa");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, c.kept);
    EXPECT_EQ(profiles.folderOf(p->id), dir.path() / "profiles" / ("p" + std::to_string(i + 1)));
  }
  ASSERT_TRUE(profiles.rename("p1", "\x1b[2J../../etc"));
  EXPECT_EQ(profiles.find("p1")->name, "[2J../../etc");
  EXPECT_TRUE(profiles.folderOf("../p1").empty());
  const std::regex id("p[1-9][0-9]*");
  for (const std::string& n : names(dir.path() / "profiles")) EXPECT_TRUE(std::regex_match(n, id)) << n;
  EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"profiles", "profiles.json", "profiles.json.bak"}));
}
