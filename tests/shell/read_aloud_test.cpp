// Reading aloud through the real shell, heard by the recording voice: what
// a game start, a new question, the speaker button, a tutorial and the end
// screen say; what silences it; and the setting that turns it off for good.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/speech.h"
#include "shell/app_shell.h"
#include "tests/support/game_session.h"
#include "tests/support/tap_game.h"
#include "tests/support/temp_save_dir.h"

using testing_support::GameSession;
using testing_support::TapGames;
using testing_support::TempSaveDir;

namespace {

// The cast is to a reference, so it throws if the engine's speech is not the recording one, rather
// than handing back a null.
engine::RecordingSpeech& voice() { return dynamic_cast<engine::RecordingSpeech&>(engine::speech()); }

// Takes the texts out of the recorder, so a call returns only what was said since the call before.
// The tests rely on this to tell a repeat from the first reading.
std::vector<std::string> heard() {
  std::vector<std::string> texts;
  for (auto& s : voice().takeSpoken()) texts.push_back(s.text);
  return texts;
}

// Stage 20: four tap games of two questions, no tutorial, from map 3.
void startStage20(GameSession& g) {
  // A failed ASSERT leaves only this helper; the calling test carries on after it.
  ASSERT_TRUE(g.toMenu());
  g.ok("tap menu_btn_3");
  g.playStage(20);
  ASSERT_EQ(g.screen(), "game");
  g.steps(2);
}

// Parsing with exceptions off turns a missing or broken file into a discarded value instead of a
// throw.
nlohmann::json savedFile(GameSession& g) {
  std::ifstream in(testing_support::firstChildFolder(g.saveDir()) / "savegame.json");
  return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace

TEST(ReadAloud, GameStartReadsInstructionAndQuestionThenEachNewQuestionAndTheSpeakerRepeats) {
  GameSession g;
  TapGames games({"sumatabla"}, 2);
  startStage20(g);
  // Instruction and question arrive as one utterance, hence a list of one text.
  EXPECT_EQ(heard(), std::vector<std::string>{"Toca el botón verde. pregunta 1"});
  g.ok("tap speaker_btn");
  EXPECT_EQ(heard(), std::vector<std::string>{"Toca el botón verde. pregunta 1"});
  g.ok("answer right");
  g.steps(30);
  // Within the same game only the question is read. Each game has two, so the next right answer
  // moves on to another game.
  EXPECT_EQ(heard(), std::vector<std::string>{"pregunta 2"});
  // The next game of the stage starts with its instruction again.
  g.ok("answer right");
  g.steps(30);
  EXPECT_EQ(heard(), std::vector<std::string>{"Toca el botón verde. pregunta 1"});
}

TEST(ReadAloud, LeavingAScreenStopsTheVoice) {
  const char* ways[] = {"key back", "tap back_btn"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    GameSession g;
    TapGames games({"sumatabla"}, 2);
    startStage20(g);
    // Without speech under way here, the silence checked after leaving would prove nothing.
    ASSERT_TRUE(engine::speech().speaking());
    g.ok(way);
    EXPECT_NE(g.screen(), "game");
    EXPECT_FALSE(engine::speech().speaking());
  }
}

TEST(ReadAloud, TutorialCaptionsAndTheEndScreenAreRead) {
  GameSession g;
  TapGames games({"choose"});
  ASSERT_TRUE(g.toMenu());
  g.ok("tap menu_btn_1");
  g.playStage(0);
  g.steps(5);
  auto captions = heard();
  ASSERT_FALSE(captions.empty()) << "stage 0's tutorial has captions";
  g.ok("intro skip");
  g.steps(2);
  // Drops the captions left over and what the game said as it started, so the next call holds only
  // what follows the answer.
  heard();
  g.ok("answer right");
  ASSERT_TRUE(g.waitFor("endgame"));
  auto end = heard();
  ASSERT_FALSE(end.empty());
  // Only the last text is compared, as others may be spoken between the answer and the end screen.
  EXPECT_EQ(end.back(), "¡Fase completada! ¡Perfecto!");
}

TEST(ReadAloud, SettingOffAndTheVolumeReachTheVoiceAndSurviveARestartBesideTheRecord) {
  TempSaveDir dir;
  {
    GameSession g(dir.path(), "x86");
    ASSERT_TRUE(g.toMenu());
    g.ok("tap btn_p");
    g.ok("tap voice_switch");
    EXPECT_FALSE(engine::speech().enabled());
    g.ok("tap btn_left");
    g.ok("tap btn_left");
    EXPECT_NEAR(engine::speech().volume(), 0.8, 1e-9);
    // Read while the session is still running: the settings must reach the file without waiting
    // for the game to close.
    auto file = savedFile(g);
    EXPECT_EQ(file["voz"], false);
    EXPECT_TRUE(file["stats"].is_object()) << "the record keeps its own key";
  }
  GameSession g(dir.path(), "x86");
  TapGames games({"sumatabla"}, 2);
  startStage20(g);
  // Nothing in this second session has touched the settings, so both values must come from the
  // folder.
  EXPECT_FALSE(engine::speech().enabled());
  EXPECT_NEAR(engine::speech().volume(), 0.8, 1e-9);
  g.ok("tap speaker_btn");
  g.ok("answer right");
  g.steps(30);
  // One check covers the game start, the speaker button and the new question, because nothing was
  // taken from the recorder before it.
  EXPECT_TRUE(heard().empty());
  // At most four back keys, so a screen that never leads to the menu fails the test instead of
  // hanging it.
  for (int i = 0; i < 4 && g.screen() != "menu"; ++i) {
    g.ok("key back");
    g.steps(10);
  }
  g.ok("tap btn_p");
  EXPECT_EQ(g.ok("find voice_switch")["label"], "off");
}
