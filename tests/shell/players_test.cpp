// Who plays: children added on the screen as a child adds them, each
// playing on their own record, the letter keyboard, and the screen's cards
// with up to eight children.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/app_shell.h"
#include "tests/support/game_session.h"
#include "tests/support/temp_save_dir.h"

using nlohmann::json;
using testing_support::GameSession;
using testing_support::TempSaveDir;

namespace {

// From the menu: a new child with that face and those keys (none: the
// face's name), ending on their menu.
void addChild(GameSession& g, const std::string& face, const std::vector<std::string>& keys) {
  g.ok("tap btn_p");
  g.ok("tap players_btn");
  g.ok("tap player_add");
  ASSERT_EQ(g.ok("profiles")["step"], "faces");
  g.ok("tap face_" + face);
  for (const std::string& k : keys) g.ok("key " + k);
  g.ok("key enter");
  ASSERT_EQ(g.screen(), "menu");
}

std::string name(GameSession& g, const std::string& id) {
  const json state = g.ok("profiles");
  for (const json& p : state["profiles"])
    if (p["id"] == id) return p["name"];
  return "";
}

}  // namespace

TEST(Players, EachChildPlaysOnTheirOwnRecordThroughRestarts) {
  TempSaveDir dir;
  {
    GameSession g(dir.path(), "x86");
    ASSERT_TRUE(g.toMenu());
    EXPECT_EQ(g.ok("profiles")["current"], "p1");
    addChild(g, "lisa", {"a", "n", "a"});
    EXPECT_EQ(g.ok("profiles")["current"], "p2");
    g.ok("stage 0");
    ASSERT_TRUE(g.playToEnd());
    g.steps(60);
    // The statistics name her.
    g.ok("key back");
    g.ok("key back");
    g.ok("tap btn_p");
    g.ok("tap stats_btn");
    EXPECT_EQ(g.ok("text stats_screen.txt_title")["text"], "Estadísticas de Ana");
  }
  GameSession g(dir.path(), "x86");
  ASSERT_TRUE(g.waitFor("title"));
  g.ok("tap title_btn");
  ASSERT_EQ(g.screen(), "players");
  EXPECT_TRUE(g.ok("profiles")["current"].is_null());
  g.ok("tap player_p1");
  ASSERT_EQ(g.screen(), "intro");
  EXPECT_EQ(g.ok("record")["record"]["stages_completed"][0], 0);
  g.ok("key back");
  g.ok("tap title_btn");
  g.ok("tap player_p2");
  EXPECT_EQ(g.ok("record")["record"]["stages_completed"][0], 1);
  EXPECT_EQ(g.ok("record")["stored"]["stages_completed"][0], 1);
}

// On-screen letters and hardware keys write the same name: a capital at
// each word's start, small letters after, at most 16 characters; delete
// takes the last one back; OK with nothing typed keeps the face's name.
TEST(Players, TheLetterKeyboardWritesTheName) {
  struct Case {
    const char* what;
    std::vector<std::string> commands;
    const char* kept;
  };
  const std::vector<Case> cases = {
      {"taps", {"tap letra_L", "tap letra_U", "tap letra_C", "tap letra_Í", "tap letra_A"}, "Lucía"},
      {"keys", {"key m", "key a", "key space", "key space", "key j", "key o", "key s", "key e"}, "Ma Jose"},
      {"ñ and delete", {"key n", "key ñ", "key u", "key x", "key backspace", "tap btn_del", "tap letra_Ú"}, "Nñú"},
      {"too long", std::vector<std::string>(20, "key b"), "Bbbbbbbbbbbbbbbb"},
      {"nothing", {"key space", "key backspace"}, "Leo"},
      {"the space key", {"tap btn_espacio", "tap letra_A", "tap btn_espacio", "tap btn_espacio", "tap letra_N"},
       "A N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameSession g;
    ASSERT_TRUE(g.toMenu());
    g.ok("tap btn_p");
    g.ok("tap players_btn");
    g.ok("tap player_add");
    g.ok("tap face_bert");
    EXPECT_TRUE(g.ok("find player_hint")["visible"]);
    for (const std::string& cmd : c.commands) g.ok(cmd);
    g.ok("tap btn_ok");
    ASSERT_EQ(g.screen(), "menu");
    EXPECT_EQ(name(g, "p2"), c.kept);
  }
}

// One to eight children: a card each of at least 150 x 150 with the name
// under it, and "+" until there are eight.
TEST(Players, CardsForUpToEightChildren) {
  GameSession g;
  ASSERT_TRUE(g.toMenu());
  const std::vector<std::string> faces = {"lisa", "burt", "lucy", "bert", "lily", "bart", "lisa"};
  for (std::size_t n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    g.ok("tap btn_p");
    g.ok("tap players_btn");
    for (std::size_t i = 1; i <= n; ++i) {
      const json card = g.ok("find player_p" + std::to_string(i));
      EXPECT_TRUE(card["visible"]);
      EXPECT_GE(card["width"].get<double>(), 150);
      EXPECT_GE(card["height"].get<double>(), 150);
      EXPECT_EQ(g.ok("text player_p" + std::to_string(i) + ".name_txt")["text"], name(g, "p" + std::to_string(i)));
    }
    EXPECT_EQ(g.run("find player_add").value("visible", false), n < 8);
    g.ok("key back");
    g.ok("key back");
    if (n < 8) addChild(g, faces[n - 1], {});
  }
  // The ninth has no way in, and the list stays whole.
  EXPECT_EQ(g.ok("profiles")["profiles"].size(), 8u);
}

// A child taken away while playing: the one left plays on their own
// record; the last one taken away leaves a fresh first child.
TEST(Players, RemovingThePlayingChildChoosesAsAtTheStart) {
  GameSession g;
  ASSERT_TRUE(g.toMenu());
  g.ok("stage 0");
  ASSERT_TRUE(g.playToEnd());
  g.steps(60);
  g.ok("key back");
  g.ok("key back");
  addChild(g, "lily", {"e", "v", "a"});
  auto& shell = g.shell();
  EXPECT_FALSE(shell.removePlayer("p9"));
  ASSERT_TRUE(shell.removePlayer("p2"));
  EXPECT_EQ(g.ok("profiles")["current"], "p1");
  EXPECT_EQ(g.ok("record")["record"]["stages_completed"][0], 1);
  ASSERT_TRUE(shell.removePlayer("p1"));
  const json state = g.ok("profiles");
  ASSERT_EQ(state["profiles"].size(), 1u);
  EXPECT_EQ(state["current"], "p3");
  EXPECT_EQ(g.ok("record")["record"]["stages_completed"][0], 0);
}
