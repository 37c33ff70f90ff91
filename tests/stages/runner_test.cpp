/*
 * Takes the shell through whole stages, from intro to game to end screen, and checks what it
 * shows, counts, plays and stores on the way. A test opens a GameSession, usually puts TapGame in
 * place of the real game types, walks to the map and calls playStage; from there it acts through
 * driver commands or on the game itself. TapGames comes after the session because a new session
 * registers the real types again. Events and started sounds are emptied by reading them, so some
 * tests read them once just to drop what came before.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/input.h"
#include "engine/library/library.h"
#include "engine/time/tween.h"
#include "shell/app_shell.h"
#include "tests/support/tap_game.h"
#include "tests/support/game_session.h"
#include "tests/support/log_capture.h"

using namespace sumaventura;
using nlohmann::json;
using testing_support::TapGame;
using testing_support::TapGames;
using testing_support::GameSession;

namespace {

bool has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// From the start to map 1, where the stage buttons are.
void toMap(GameSession& g) {
  // A failed ASSERT only leaves this helper: the failure is recorded, but the calling test carries
  // on from whatever screen is showing.
  ASSERT_TRUE(g.toMenu());
  g.ok("tap menu_btn_1");
  ASSERT_EQ(g.screen(), "map_1");
}

engine::Container& container(GameSession& g) { return g.shell().gameContainer(); }

// The intro on screen ends through its skip button, as a child ends it;
// the button is placed where each tutorial's art will have it.
void skipIntro(GameSession& g) {
  auto intro = container(g).getChild<engine::Clip>("intro");
  ASSERT_TRUE(intro);
  auto skip = engine::library().create("salta_btn_clip");
  skip->x = 1100;
  skip->y = 650;
  intro->addChild(skip);
  g.steps(1);
  EXPECT_TRUE(g.ok("intro skip")["ended"]);
}

// One answer, then the frames its feedback takes.
void answer(GameSession& g, bool right) {
  g.ok(right ? "answer right" : "answer wrong");
  // The explosion is over by about frame 17, as the back key test's frame list has it, so after 30
  // frames the next game, its intro or the end screen is up.
  g.steps(30);
}

json stored(GameSession& g) { return g.ok("record")["stored"]; }

TEST(Runner, StageZeroShowsItsIntroAndOnlyThenItsGame) {
  GameSession g;
  TapGames games({"choose"});
  toMap(g);
  EXPECT_EQ(g.shell().stageGames(), stageStrings());
  EXPECT_EQ(g.shell().stageGameTitles(), stageTitles());
  // Drops the sounds of the way to the map, so that music_game below can only come from starting
  // the stage.
  g.soundsStarted();
  g.playStage(0);
  EXPECT_EQ(g.mode(), "game");
  EXPECT_TRUE(has(g.soundsStarted(), "music_game"));
  ASSERT_EQ(container(g).numChildren(), 1);
  auto intro = container(g).getChild<engine::Clip>("intro");
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->currentFrameLabel(), "intro_1");
  g.steps(60);
  EXPECT_TRUE(TapGame::made.empty());
  skipIntro(g);
  ASSERT_EQ(container(g).numChildren(), 1);
  auto game = container(g).getChild<TapGame>("game");
  ASSERT_TRUE(game);
  EXPECT_EQ(TapGame::made.size(), 1u);
  EXPECT_EQ(game->args.parameters, "");  // "choose" takes nothing
  answer(g, true);
  EXPECT_EQ(g.screen(), "endgame");
}

TEST(Runner, FourGamesPlayBackToBackInOneContainerOneAtATime) {
  GameSession g;
  TapGames games({"sumatabla"});
  toMap(g);
  g.playStage(20);
  std::vector<std::string> parameters;
  for (unsigned i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(container(g).numChildren(), 1);
    auto game = container(g).getChild<TapGame>("game");
    ASSERT_TRUE(game);
    // made keeps an entry for each game built, gone or not: on the pass with i = 2 it holds three,
    // while the container holds one child.
    EXPECT_EQ(TapGame::made.size(), i + 1);
    EXPECT_EQ(g.shell().gameIndex(), i);
    EXPECT_EQ(game->args.title, "Completa las tablas");
    parameters.push_back(game->args.parameters);
    answer(g, true);
  }
  std::vector<std::string> expected;
  for (const auto& e : getGames("20")) expected.push_back(*e.parameters);
  EXPECT_EQ(parameters, expected);
  EXPECT_EQ(g.screen(), "endgame");
  EXPECT_EQ(container(g).numChildren(), 0);
}

TEST(Runner, WhatAGameRaisesAfterItsCompleteCountsForNothing) {
  GameSession g;
  TapGames games({"sumatabla"});
  toMap(g);
  g.playStage(20);
  // Holding the game keeps it alive once the runner has dropped it, so the late calls act on a
  // live object.
  auto first = container(g).getChild<TapGame>("game");
  ASSERT_TRUE(first);
  // The first complete() brings in the next game at once, with no frame stepped. Had the second
  // one counted too, the index would be 2 and three games would have been made.
  first->complete();
  first->error();
  first->acierto();
  first->complete();
  EXPECT_EQ(g.shell().gameErrors(), 0u);
  EXPECT_EQ(g.shell().gameAciertos(), 0u);
  EXPECT_EQ(g.shell().gameIndex(), 1u);
  EXPECT_EQ(TapGame::made.size(), 2u);
}

TEST(Runner, TheSecondGamesIntroShowsBetweenTheTwoGames) {
  GameSession g;
  TapGames games({"tablapal"});
  toMap(g);
  g.playStage(9);
  EXPECT_EQ(container(g).getChild<engine::Clip>("intro")->currentFrameLabel(), "intro_22");
  skipIntro(g);
  answer(g, true);
  ASSERT_EQ(container(g).numChildren(), 1);
  auto intro = container(g).getChild<engine::Clip>("intro");
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->currentFrameLabel(), "intro_78");
  // The first game is over and the second not yet built: it waits for intro_78 to end, just as the
  // first waited for intro_22.
  EXPECT_EQ(TapGame::made.size(), 1u);
  skipIntro(g);
  EXPECT_EQ(TapGame::made.size(), 2u);
  answer(g, true);
  EXPECT_EQ(g.screen(), "endgame");
}

TEST(Runner, OneErrorInTheLastGameCostsThePerfectCountButNotTheFinish) {
  GameSession g;
  TapGames games({"sumadyu"});
  toMap(g);
  g.playStage(11);
  answer(g, true);
  // Stage 11 has two games, here of one question each. The wrong answer raises ERROR and leaves
  // the question open, so a third answer is needed to complete the second game.
  answer(g, false);
  answer(g, true);
  ASSERT_EQ(g.screen(), "endgame");
  EXPECT_EQ(g.ok("events")["events"], json({"ACIERTO", "COMPLETE", "ERROR", "ACIERTO", "COMPLETE"}));
  EXPECT_EQ(g.shell().gameErrors(), 1u);
  EXPECT_EQ(g.shell().gameAciertos(), 2u);
  auto record = stored(g);
  EXPECT_EQ(record["stages_completed"][11], 1);
  EXPECT_EQ(record["stages_perfect"][11], 0);
  EXPECT_FALSE(g.ok("find perfect_badge")["visible"]);
  EXPECT_FALSE(g.ok("find perfect_text")["visible"]);
  EXPECT_TRUE(g.ok("find try_text")["visible"]);
  auto drno = g.ok("find drno");
  EXPECT_FALSE(drno["visible"]);
  EXPECT_EQ(drno["frame"], 1);
  g.steps(10);
  EXPECT_EQ(g.ok("find drno")["frame"], 1);
}

TEST(Runner, PerfectRunBurstsTheBadgeWithAClangAndPlaysDrnoFromItsStart) {
  GameSession g;
  TapGames games({"suma"});
  toMap(g);
  g.playStage(18);
  // Not answer(), whose 30 frames would run on into the end screen: the checks below need the very
  // first frame on which it shows, where waitFor stops.
  g.ok("answer right");
  g.soundsStarted();
  ASSERT_TRUE(g.waitFor("endgame", 60));
  auto sounds = g.soundsStarted();
  EXPECT_TRUE(has(sounds, "sound_magic")) << "the burst";
  EXPECT_TRUE(has(sounds, "sound_clang"));
  EXPECT_TRUE(has(sounds, "music_endgame"));
  EXPECT_EQ(stored(g)["stages_perfect"][18], 1);
  auto badge = g.shell().find("perfect_badge");
  ASSERT_TRUE(badge);
  EXPECT_TRUE(badge->reallyVisible());
  // Entered during a frame whose tweens then ran: one frame into the growth.
  EXPECT_NEAR(badge->scaleX, 0.3 + 0.7 * engine::ease(engine::Ease::ElasticOut, 1.0 / 30), 1e-9);
  auto drno = g.shell().findAs<engine::Clip>("drno");
  ASSERT_TRUE(drno);
  EXPECT_TRUE(drno->reallyVisible());
  EXPECT_EQ(drno->currentFrame(), 1);
  EXPECT_TRUE(drno->isPlaying());
  // One second of elastic growth to full size, overshooting on the way,
  // while the badge turns a degree a frame.
  double most = 0, turned = badge->rotation;
  // The growth takes 30 frames and one has run, so 29 more finish it. Going on to 31 shows that
  // the size then stays at 1 while the turning continues, 31 degrees in all.
  for (int i = 0; i < 31; ++i) {
    g.steps(1);
    most = std::max(most, badge->scaleX);
    EXPECT_EQ(badge->scaleX, badge->scaleY);
  }
  EXPECT_GT(most, 1.0);
  EXPECT_DOUBLE_EQ(badge->scaleX, 1.0);
  EXPECT_DOUBLE_EQ(badge->rotation, turned + 31);
  EXPECT_GT(drno->currentFrame(), 1);
}

TEST(Runner, PlayAgainStartsTheSameStageOverWithTheCountersAtZero) {
  GameSession g;
  TapGames games({"suma"});
  toMap(g);
  g.playStage(18);
  answer(g, false);
  answer(g, true);
  ASSERT_EQ(g.screen(), "endgame");
  EXPECT_FALSE(g.shell().wasPerfect());
  g.ok("tap playagain_btn");
  EXPECT_EQ(g.screen(), "game");
  EXPECT_EQ(g.shell().gameErrors(), 0u);
  EXPECT_EQ(g.shell().gameAciertos(), 0u);
  EXPECT_EQ(g.shell().gameIndex(), 0u);
  EXPECT_EQ(TapGame::made.size(), 2u);
  answer(g, true);
  ASSERT_EQ(g.screen(), "endgame");
  EXPECT_TRUE(g.shell().wasPerfect());
  EXPECT_TRUE(g.ok("find perfect_badge")["visible"]);
  EXPECT_TRUE(g.ok("find perfect_text")["visible"]);
  EXPECT_FALSE(g.ok("find try_text")["visible"]);
  auto record = stored(g);
  // Both runs count as completed, 2, but only the replay without errors as perfect, 1.
  EXPECT_EQ(record["stages_completed"][18], 2);
  EXPECT_EQ(record["stages_perfect"][18], 1);
  g.ok("tap backtomap_btn");
  EXPECT_EQ(g.screen(), "map_1");
}

TEST(Runner, BackKeyDuringAnIntroOrAGameRecordsNothingAndLeavesNothingRunning) {
  GameSession g;
  // With two questions a game, the single right answer given below cannot complete it, so nothing
  // may reach the record.
  TapGames games({"choose", "suma"}, 2);
  toMap(g);
  auto before = stored(g);

  g.playStage(0);
  std::weak_ptr<engine::Node> intro = container(g).getChildByName("intro");
  g.steps(10);
  g.ok("key back");
  EXPECT_EQ(g.screen(), "map_1");
  EXPECT_EQ(container(g).numChildren(), 0);
  g.steps(1);
  EXPECT_TRUE(intro.expired());
  EXPECT_TRUE(TapGame::made.empty());

  // A game of two questions with a tween of its own, left at any frame of
  // its first explosion: before it, at its start, in the middle, about its
  // end and after it.
  std::weak_ptr<engine::Tween> fade;
  // The hook writes to the local fade by reference, so it must not run once this test has
  // returned.
  TapGame::onFirstFrame = [&fade](TapGame& game) {
    fade = engine::Tween::create(game.keypad, "alpha", engine::Ease::Linear, 1, 0, 10);
  };
  // -1 leaves the game unanswered; 0 presses back straight after the answer, with no further frame
  // stepped.
  for (int frames : {-1, 0, 1, 8, 16, 17, 18, 25}) {
    SCOPED_TRACE(frames);
    // Each pass starts with made and the events empty, so made[0] and the events read at its end
    // belong to this pass alone.
    TapGame::made.clear();
    g.ok("events");
    g.playStage(18);
    // The first frame is when the hook creates the tween; without it fade would be expired from
    // the start and the check after leaving would prove nothing.
    g.steps(1);
    ASSERT_FALSE(fade.expired());
    ASSERT_EQ(TapGame::made.size(), 1u);
    if (frames >= 0) {
      g.ok("answer right");
      g.steps(frames);
    }
    g.ok("key back");
    EXPECT_EQ(g.screen(), "map_1");
    // Longer than the explosion and the 10-frame tween, so a callback left behind would have had
    // time to fire.
    g.steps(40);
    EXPECT_TRUE(TapGame::made[0].expired());
    EXPECT_TRUE(fade.expired());
    EXPECT_FALSE(engine::input().focus());
    // No completion reached the runner once the game was gone.
    EXPECT_EQ(g.ok("events")["events"], frames >= 0 ? json({"ACIERTO"}) : json::array());
  }
  // Nine visits, one cut short in the intro and eight in the game, and the record is as it was.
  EXPECT_EQ(stored(g), before);
}

TEST(Runner, AStageWhoseGameHasNoClassYetGoesBackToTheMapAndSaysSo) {
  GameSession g;
  toMap(g);
  // Started after the way to the map, so the count covers only what comes from playStage on.
  testing_support::LogCapture log;
  // As if its class were not written yet (the next session registers it again).
  unregisterGame("choose");
  g.playStage(0);
  EXPECT_EQ(log.count(engine::LogLevel::Error, "runner: stage 0 needs the game type \"choose\""), 1) << log.text();
  EXPECT_EQ(g.screen(), "map_1");
  EXPECT_EQ(g.mode(), "map");
  EXPECT_EQ(container(g).numChildren(), 0);
}

TEST(Runner, AutoplayerNamesWhatItCannotAnswer) {
  GameSession g;
  toMap(g);
  // run and not ok, because ok would fail the test on the very error wanted here.
  EXPECT_EQ(g.run("answer right")["error"], "no game on screen");
  EXPECT_EQ(g.run("intro skip")["error"], "no intro on screen");
  // A game of a type whose strategy is not written yet (the next session
  // registers the real ones again).
  registerGame("suma", [](const GameArgs& args) { return std::make_shared<TapGame>(args, 1); });
  testing_support::unregisterStrategy("suma");
  g.playStage(18);
  auto r = g.run("answer wrong");
  unregisterGame("suma");
  EXPECT_FALSE(r["ok"]);
  EXPECT_NE(r.value("error", "").find("\"suma\""), std::string::npos) << r;
}

// Each hint shows while its flag is not 1. Closing a text hint does not
// mark it seen (the game does that when the field is used); closing the
// number-line or hundred-table hint does, and saves the record.
TEST(Runner, HintsShowUntilSeenAndOnlyTheLineAndTableHintsAreMarkedSeenByClosing) {
  GameSession g;
  TapGames games({"suma"});
  // Runs on the first frame of each TapGame, so the replay further down asks the flags again and
  // shows only the hint still unseen.
  TapGame::onFirstFrame = [](TapGame& game) {
    auto* shell = AppShell::of(game);
    const auto& stats = shell->stats();
    if (!stats.flagSet(keys::kHelpSumaTabla)) shell->showHelpTexto({400, 250});
    if (!stats.flagSet(keys::kHelpRecta)) shell->showHelpRecta();
    if (!stats.flagSet(keys::kHelpTabla)) shell->showHelpTabla();
  };
  toMap(g);
  g.playStage(18);
  EXPECT_FALSE(g.ok("find help_mc")["visible"]);
  g.steps(1);
  EXPECT_TRUE(g.ok("find help_mc")["visible"]);
  auto texto = g.shell().find("help_texto");
  ASSERT_TRUE(texto);
  EXPECT_TRUE(texto->reallyVisible());
  EXPECT_EQ(texto->localToGlobal({0, 0}).x, 400);
  EXPECT_EQ(texto->localToGlobal({0, 0}).y, 250);
  EXPECT_TRUE(g.ok("find help_recta")["visible"]);
  EXPECT_TRUE(g.ok("find help_tabla")["visible"]);

  g.ok("tap help_texto.btn_close");
  EXPECT_FALSE(g.ok("find help_texto")["visible"]);
  EXPECT_TRUE(g.ok("find help_mc")["visible"]);
  EXPECT_NE(stored(g)[keys::kHelpSumaTabla], 1);
  g.ok("tap help_recta.btn_close");
  EXPECT_FALSE(g.ok("find help_recta")["visible"]);
  EXPECT_EQ(stored(g)[keys::kHelpRecta], 1);
  g.shell().closeHelpTabla();  // as a game calls it, with no tap
  EXPECT_FALSE(g.ok("find help_tabla")["visible"]);
  EXPECT_EQ(stored(g)[keys::kHelpTabla], 1);

  answer(g, true);
  g.ok("tap playagain_btn");
  g.steps(1);
  EXPECT_TRUE(g.ok("find help_texto")["visible"]);
  EXPECT_FALSE(g.ok("find help_recta")["visible"]);
  EXPECT_FALSE(g.ok("find help_tabla")["visible"]);
  g.shell().saveStatHelpTexto(keys::kHelpSumaTabla);  // the game saw the field used
  EXPECT_EQ(stored(g)[keys::kHelpSumaTabla], 1);
}

}  // namespace
