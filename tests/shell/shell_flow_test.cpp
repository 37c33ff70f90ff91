#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/app/platform.h"
#include "engine/display/container.h"
#include "engine/timeline/clip.h"
#include "shell/app_shell.h"
#include "tests/support/game_session.h"

using testing_support::GameSession;

namespace {

bool has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// From the start to the main menu, skipping the story.
void toMenu(GameSession& g) { ASSERT_TRUE(g.toMenu()); }

}  // namespace

TEST(ShellFlow, StartsOnLoadingAndReachesTheTitle) {
  GameSession g;
  EXPECT_EQ(g.screen(), "loading");
  EXPECT_EQ(g.mode(), "");
  ASSERT_TRUE(g.waitFor("title", 60));
  EXPECT_EQ(g.mode(), "title");
  EXPECT_TRUE(g.ok("find cuadrados")["visible"]);
}

// The floating pieces take each screen's look as it is entered, the menu
// reached again from the options included.
TEST(ShellFlow, BackgroundPiecesTakeTheLookOfEachScreen) {
  GameSession g;
  auto looks = [&g] {
    std::vector<std::string> seen;
    for (const char* layer : {"cuadrados", "circulos"}) {
      auto found = g.shell().findDescendant(layer);
      auto* c = dynamic_cast<engine::Container*>(found.get());
      if (!c) continue;
      for (const auto& piece : c->children())
        if (auto* clip = dynamic_cast<engine::Clip*>(piece.get())) seen.push_back(clip->currentLabel());
    }
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    return seen;
  };
  ASSERT_TRUE(g.waitFor("title", 60));
  EXPECT_EQ(looks(), std::vector<std::string>{"estrellas"});
  toMenu(g);
  EXPECT_EQ(looks(), std::vector<std::string>{"burbujas"});
  g.ok("tap btn_p");
  EXPECT_EQ(looks(), std::vector<std::string>{"hojas"});
  g.ok("key back");
  EXPECT_EQ(g.screen(), "menu");
  EXPECT_EQ(looks(), std::vector<std::string>{"burbujas"});
}

TEST(ShellFlow, TheStoryEndsByItselfIntoTheMenu) {
  GameSession g;
  ASSERT_TRUE(g.waitFor("title"));
  g.ok("tap title_btn");
  EXPECT_TRUE(has(g.soundsPlaying(), "sound_drno"));
  g.steps(362);
  EXPECT_EQ(g.screen(), "intro");
  ASSERT_TRUE(g.waitFor("menu", 5));
  EXPECT_FALSE(has(g.soundsPlaying(), "sound_drno"));
  EXPECT_TRUE(has(g.soundsPlaying(), "music_menu"));
}

TEST(ShellFlow, BackKeyInEveryModeOfTheFirstScreens) {
  GameSession g;
  toMenu(g);
  // Back on the menu: the title.
  g.ok("key back");
  EXPECT_EQ(g.screen(), "title");
  // Back during the story: its sound stops and the title shows.
  g.ok("tap title_btn");
  g.steps(30);
  g.ok("key back");
  EXPECT_EQ(g.screen(), "title");
  EXPECT_FALSE(has(g.soundsPlaying(), "sound_drno"));
  // The next visit starts the story and its sound afresh.
  g.ok("tap title_btn");
  EXPECT_EQ(g.ok("find intro_drno")["frame"], 1);
  EXPECT_TRUE(has(g.soundsPlaying(), "sound_drno"));
  g.ok("tap saltar_btn");
  // Options, and back to the menu, whose music starts from the beginning.
  g.soundsStarted();
  g.ok("tap btn_p");
  EXPECT_EQ(g.mode(), "options");
  g.ok("key back");
  EXPECT_EQ(g.screen(), "menu");
  EXPECT_TRUE(has(g.soundsStarted(), "music_menu"));
  // A map, and back.
  g.ok("tap menu_btn_3");
  EXPECT_EQ(g.screen(), "map_3");
  EXPECT_EQ(g.mode(), "map");
  EXPECT_FALSE(g.ok("find cuadrados")["visible"]);
  g.ok("key back");
  EXPECT_EQ(g.screen(), "menu");
  EXPECT_TRUE(g.ok("find cuadrados")["visible"]);
  // Back to the title; there the key quits.
  g.ok("key back");
  auto r = g.ok("key back");
  EXPECT_TRUE(r["quit"]);
}

TEST(ShellFlow, TwelfthLogoTapStartsTheSecretAndReentryRearmsIt) {
  GameSession g;
  ASSERT_TRUE(g.waitFor("title"));
  g.soundsStarted();
  for (int i = 0; i < 11; ++i) g.ok("tap title");
  EXPECT_FALSE(g.run("find topsecret")["ok"]);
  EXPECT_FALSE(has(g.soundsStarted(), "music_hula"));
  g.ok("tap title");
  EXPECT_TRUE(g.ok("find topsecret")["visible"]);
  EXPECT_TRUE(has(g.soundsStarted(), "music_hula"));
  g.ok("tap title");  // the thirteenth does nothing
  EXPECT_TRUE(g.soundsStarted().empty());
  // The hula goes on through the story, with the villain's theme.
  g.ok("tap title_btn");
  auto playing = g.soundsPlaying();
  EXPECT_TRUE(has(playing, "music_hula"));
  EXPECT_TRUE(has(playing, "sound_drno"));
  // The secret takes itself away after its last frame.
  g.steps(870);
  EXPECT_FALSE(g.run("find topsecret")["ok"]);
  // Leaving and coming back to the title re-arms the counter.
  g.ok("key back");
  ASSERT_EQ(g.screen(), "title");
  for (int i = 0; i < 12; ++i) g.ok("tap title");
  EXPECT_TRUE(g.ok("find topsecret")["visible"]);
}

TEST(ShellFlow, NothingIsSavedBeforeTheMenuAndTheMenuSavesEveryDefault) {
  GameSession g;
  ASSERT_TRUE(g.waitFor("title"));
  g.ok("tap title_btn");
  EXPECT_TRUE(g.ok("record")["stored"].is_null());
  const auto record = testing_support::firstChildFolder(g.saveDir()) / "savegame.json";
  EXPECT_FALSE(std::filesystem::exists(record));
  g.ok("tap saltar_btn");
  auto stored = g.ok("record")["stored"];
  EXPECT_TRUE(std::filesystem::exists(record));
  for (const char* k : {"stages_completed", "stages_unlocked", "stages_perfect", "drno_cutscenes",
                        "help_texto_sumatabla", "help_texto_sumacombo", "help_recta", "help_tabla", "volume",
                        "stage_layout", "end_a", "end_b"})
    EXPECT_TRUE(stored.contains(k)) << k;
}

TEST(ShellFlow, RestartFindsTheRecordAsItWasLeft) {
  testing_support::TempSaveDir dir;
  {
    GameSession g(dir.path(), "x86");
    toMenu(g);
  }
  // A record of a child who has played a bit, as a previous run left it.
  {
    nlohmann::json file;
    const auto record = testing_support::firstChildFolder(dir.path()) / "savegame.json";
    std::ifstream(record) >> file;
    file["stats"]["stages_completed"][4] = 3;
    file["stats"]["volume"] = 0.5;
    std::ofstream(record) << file.dump();
  }
  GameSession again(dir.path(), "x86");
  ASSERT_TRUE(again.waitFor("title"));
  auto rec = again.ok("record")["record"];
  EXPECT_EQ(rec["stages_completed"][4], 3);
  EXPECT_EQ(rec["volume"], 0.5);
}

TEST(ShellFlow, DamagedSaveFilesStartCleanly) {
  const char* damages[] = {"{\"stats\": {\"stages_comp", "not json at all", "{\"stats\": [1, 2, 3]}",
                           "{\"stats\": {\"stages_completed\": \"many\", \"volume\": \"loud\", \"stage_layout\": 5}}",
                           ""};
  for (const char* d : damages) {
    SCOPED_TRACE(d);
    testing_support::TempSaveDir dir;
    std::ofstream(dir.path() / "savegame.json") << d;
    GameSession g(dir.path(), "x86");
    toMenu(g);
    g.ok("tap menu_btn_1");
    EXPECT_EQ(g.screen(), "map_1");
    auto rec = g.ok("record")["record"];
    EXPECT_TRUE(rec.is_object());
  }
}

TEST(ShellFlow, PauseOnlyOnArmAndOneTapResumesWithTheMusicFromItsStart) {
  {
    GameSession desk("x86");
    toMenu(desk);
    desk.ok("deactivate");
    EXPECT_FALSE(desk.run("find pauseScreen")["ok"]);
  }
  GameSession g("ARM");
  toMenu(g);
  g.ok("activate");
  EXPECT_TRUE(engine::keepAwakeRequested());
  g.soundsStarted();
  g.ok("deactivate");
  EXPECT_TRUE(g.ok("find pauseScreen")["visible"]);
  EXPECT_FALSE(has(g.soundsPlaying(), "music_menu"));
  g.ok("deactivate");  // a second one while paused
  g.ok("activate");    // activation alone does not resume
  EXPECT_TRUE(g.ok("find pauseScreen")["visible"]);
  g.ok("tap pauseScreen");
  EXPECT_FALSE(g.run("find pauseScreen")["ok"]);
  EXPECT_TRUE(has(g.soundsStarted(), "music_menu"));
  g.ok("tap menu_btn_2");
  EXPECT_EQ(g.screen(), "map_2");
}
