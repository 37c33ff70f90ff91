#pragma once
// The application shell: the outermost object of the game. It owns what
// outlives a screen (the music, the progress record, the background layers,
// the game container) and shows one screen at a time. Each screen is a
// labelled frame of the shell's own timeline; entering it runs that screen's
// set-up, which wires its controls and sets the back key's mode. It offers
// the games in its tree the one-time help hints.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/time/timer.h"
#include "engine/time/tween.h"
#include "engine/timeline/clip.h"
#include "kit/hints.h"
#include "progress/history_log.h"
#include "progress/profiles.h"
#include "progress/progress.h"
#include "shell/sound_player.h"
#include "stages/catalogue.h"

namespace sumaventura {

class TecladoLetras;

class AppShell : public engine::Clip, public Hints {
 public:
  AppShell();
  ~AppShell() override;

  // The shell that holds a node, or nullptr.
  static AppShell* of(const engine::Node& node);

  // Screens, in timeline order.
  static const std::vector<std::string>& screens();

  // Start-up.
  void Main();
  void drawBackground();

  // The back key and the application's activation (ARM devices only).
  // The key and the on-screen back button both go back through goBack().
  void backButtonPress(engine::Event& event);
  // What the back key does in the current mode; nothing before the title
  // and on it, where the key quits.
  void goBack();
  void handleActivate();
  void handleDeactivate();
  void pauseGame();
  void unPauseGame();

  // Title, story intro and menu.
  void goMenu();
  void secretPress();
  void skipIntro();
  void goMap(const std::string& buttonName);
  void goOptions();

  // Who plays: the children's cards and "+", shown after the title when
  // there is not exactly one child, and from the options. Adding a child
  // goes through their face, then their name on the letter keyboard (or
  // the face's own name); the child added plays at once.
  void goPlayers();
  void choosePlayer(const std::string& id);
  void addPlayer();
  void chooseFace(const std::string& avatar);
  void submitName();
  // Takes a child and their record away (for the grown-ups' screens). When
  // they were playing, the start's rule chooses again: the one child left
  // plays, or a first child is made; with more, nobody plays until the
  // screen is shown.
  bool removePlayer(const std::string& id);
  // "list", "faces" or "name" while the screen shows.
  const std::string& playersStep() const { return playersStep_; }
  Profiles& profiles() { return *profiles_; }

  // Options, statistics and the per-map statistics.
  void showConfirmRestart();
  void hideConfirmRestart();
  // The grown-ups' gate over the options screen; past it, the parents' screen.
  void openGate();
  void closeGate();
  // The parents' screen: the child whose panel shows, and its actions. The
  // removal asks first; removing the child who plays chooses as at the
  // start (removePlayer) and, with several left, asks who plays.
  void chooseParentsChild(const std::string& id);
  const std::string& parentsChild() const { return parentsChild_; }
  void askRemoveChosenChild();
  void removeChosenChild();
  // The new name typed on the letter keyboard; OK keeps it.
  void openRename();
  void submitRename();
  // Writes the report of each child named into the documents folder and
  // shows where it went, or why it could not.
  void writeReports(const std::vector<std::string>& ids);
  void goStats();
  // Half the map's share of perfect stages plus half its share of finished
  // ones, each rounded: 100 when every stage is perfect.
  int getBlockPercent(int mapIndex) const;
  // From "stats_btn_<m>": shows the per-map statistics of map index m.
  void goStatBlock(const std::string& buttonName);
  void scrollStatsLeft();
  void scrollStatsRight();
  void stoppedMoving();
  int selectedStatBlock() const { return selected_stat_block; }
  bool statMoving() const { return stat_moving; }

  // The map screens. The maps step creates the wait and the marker; the
  // map screen sets its buttons from the record, then waits 10 ms, scrolls
  // to the current stage if the map is larger than the screen, and only
  // then lets its stages be tapped and the map be dragged.
  void startMovingMap();
  void moveMap();
  void startMap();
  static std::vector<int> getMapStages(const engine::Container& map);
  // The map's stage buttons numbered and marked from the record.
  void setCompletedStages(engine::Container& map, const std::vector<int>& ids);
  engine::ClipPtr getCurrentStage(const std::vector<int>& ids) const;
  void checkMapDragging();
  void toggleStages();
  void checkDrNo();
  void goGame(const std::string& buttonName);
  // Press and release on a scrolling map (touches come as the same pointer).
  void mouseDown();
  void mouseUp();
  // The back key on a map: the wait, the scroll's end and any drag are
  // dropped, so the map never starts.
  void cancelMapStart();
  const std::vector<int>& mapStages() const { return stages; }
  engine::NodePtr mapMarker() const { return marker; }
  bool mapDragging() const { return draggingMap; }

  // The game and end-of-stage screens: the stage runner plays the stage's
  // games in order in the game container, each after its intro if it has
  // one, counts the answers, records the stage and shows the end screen.
  // A map's stage button leads here with the stage id as decimal text.
  void playStage(const std::string& stage);
  void initGame();
  void startIntro(int n);
  void endIntro();
  void startGame();
  void countAcierto();
  void countError();
  void nextGame();
  void endGame();
  void checkPerfect();
  // Reads the game on screen aloud: its instruction (when asked) and its
  // current question. The speaker button asks for both.
  void readGame(bool withInstruction);
  void playAgain();
  void backToMap();
  // The one-time help hints offered to the games, in help_mc. `point` is in
  // the application's coordinates. Closing a hint leaves help_mc shown;
  // only the number-line and hundred-table hints are marked seen by closing.
  bool seen(const std::string& key) const override;
  void showHelpTexto(engine::Point point) override;
  void showHelpTextoR(engine::Point point) override;
  void showHelpRecta() override;
  void showHelpTabla() override;
  void closeHelpTexto() override;
  void closeHelpTextoR() override;
  void closeHelpRecta() override;
  void closeHelpTabla() override;
  void saveStatHelpTexto(const std::string& key) override;

  const std::vector<std::string>& stageGames() const { return games; }
  const std::vector<std::string>& stageGameTitles() const { return gameTitles; }
  unsigned gameIndex() const { return g_index; }
  unsigned gameErrors() const { return g_errors; }
  unsigned gameAciertos() const { return g_aciertos; }
  bool wasPerfect() const { return perfect; }
  // The games' events ("ACIERTO", "ERROR", "COMPLETE") since the last call;
  // the driver reports them.
  std::vector<std::string> takeGameEvents();

  // The progress record and its operations that also touch the screen.
  // The record exists from the initialisation step on.
  bool hasProgress() const { return progress_ != nullptr; }
  Progress& progress() { return *progress_; }
  StatsRecord& stats() { return progress_->stats(); }
  void clearSavegame();

  const std::string& backButtonMode() const { return backButton_mode; }
  const std::string& selectedMap() const { return selectedMap_; }
  const std::string& selectedStage() const { return selectedStage_; }
  SoundPlayer& music() { return *music_; }
  engine::Container& gameContainer() { return *gameContainer_; }
  unsigned secretCount() const { return secret_count; }
  bool paused() const { return pauseScreen_ != nullptr; }

  // Any node of the shell by instance name (the topmost visible one first).
  engine::NodePtr find(const std::string& name) const;
  template <class T>
  std::shared_ptr<T> findAs(const std::string& name) const {
    return std::dynamic_pointer_cast<T>(find(name));
  }

 private:
  // Screen set-ups, run when their frame is entered.
  void loading();
  void initialise();
  void enterTitle();
  void enterIntro();
  void enterMenu();
  void enterMaps();
  void enterMap();
  void enterGame();
  void enterEndgame();
  void enterOptions();
  void enterStats();
  void enterSubstats();
  void enterPlayers();
  void enterParents();
  void showParentsList();
  // Hides the parents' screen's boxes; whether one was showing.
  bool closeParentsBox();

  void show(const std::string& screen);
  // Runs a screen's set-up, then wires the back button if the screen has one.
  void enter(const std::string& screen);
  // The screens that may follow this one, likeliest first: enter() builds
  // their looks and hands them to drawSoon(), so that their pictures are
  // rasterised while this one shows.
  std::vector<std::string> nextScreens(const std::string& screen) const;
  engine::ClipPtr nextScreenLook(const std::string& label);
  // The looks, with what this screen itself may soon show.
  void handOver(const std::string& screen, const std::vector<std::string>& labels,
                const std::vector<engine::ClipPtr>& looks);
  // The entry's tutorial, or its game, as a look drawn soon: no class is
  // built, so no code runs and nothing draws from the random source. A
  // first look of each reads its description (some milliseconds).
  static void drawIntroSoon(const GameEntry& entry);
  static void drawGameSoon(const GameEntry& entry);
  // The title's button leads to the story when exactly one child plays;
  // otherwise to who plays.
  bool titleLeadsToStory() const;
  void onTap(const std::string& control, std::function<void()> fn);
  void showLayers(bool on);
  void leaveSubstats();
  void showPlayersStep(const std::string& step);
  void leavePlayers();
  // With no child, one named after the first face; with one, they play.
  void choosePlayerAtStart();
  // The chosen child's record, and the voice and volume kept in it.
  void readRecord();
  // The hints wait for the record, made by the initialisation step.
  bool offersHints() const override { return hasProgress(); }
  // A hint of help_mc shown (at a point, or where the art puts it) or hidden.
  void showHint(const std::string& hint, std::optional<engine::Point> point);
  void closeHint(const std::string& hint);
  // Every shown hint at its home, or else at the nearest place clear of the
  // game's controls (a pop-up keypad may open over it at any frame).
  void placeHints();
  // The screen bounds of what a child may tap in the game, and of any
  // pop-up open there.
  std::vector<engine::Rect> gameControls() const;
  void noteGameEvent(const std::string& type);
  // Adds the stage being played to the history of play, finished or left.
  void recordStage(bool finished);
  // The history counts of the game on screen, or nullptr.
  GamePlay* currentPlay();
  // The speaker button shows with a game, not over its tutorial.
  void showSpeaker(bool on);
  // The end screen's words: its title and the words under it.
  void readEndgame();
  void scrollStats(double dx);

  std::map<std::string, std::function<void()>> setups_;
  std::string backButton_mode;
  std::unique_ptr<SoundPlayer> music_;
  std::unique_ptr<SoundPlayer> drno_snd;
  std::unique_ptr<Profiles> profiles_;
  std::unique_ptr<Progress> progress_;
  engine::ContainerPtr cuadrados;
  engine::ContainerPtr circulos;
  engine::ContainerPtr gameContainer_;
  unsigned secret_count = 0;
  std::string selectedMap_;
  std::string selectedStage_;
  engine::NodePtr pauseScreen_;

  // The stage catalogue: stage strings and titles by stage id.
  std::vector<std::string> games;
  std::vector<std::string> gameTitles;
  // The stage being played.
  std::vector<GameEntry> game_sequence;
  unsigned g_index = 0;
  unsigned g_errors = 0;
  unsigned g_aciertos = 0;
  bool perfect = false;
  std::vector<std::string> gameEvents_;
  // The stage being played as its history line will read, and when it began
  // on the engine clock; empty between stages.
  std::optional<HistoryEntry> stageLine_;
  double stageStart_ = 0;
  // Where each hint would stand, in help_mc's space: the art's place, or
  // the point a game gave.
  std::map<std::string, engine::Point> hintHomes_;
  engine::Connection hintPlacing_;
  // What the shown hints were last placed against: the game's controls,
  // then each shown hint's home. Placed again only when that changes.
  std::vector<engine::Rect> hintsPlacedAgainst_;

  // The map on screen. Its screen holds the map; the shell only looks.
  engine::ContainerPtr mapClip() const;
  // The map's scroll coordinate: x when horizontal, y when vertical.
  double mapScroll() const;
  std::vector<int> stages;
  std::weak_ptr<engine::Clip> currentStage;
  engine::NodePtr marker;
  bool scrollMap = false;
  std::string scrollMode;
  engine::TweenPtr mapTween;
  engine::Rect dragSpace;
  engine::TimerPtr waitForMapTimer;
  bool draggingMap = false;
  double mapStart = 0, mapEnd = 0;
  double mapSlideMargin = 50;
  engine::Connections mapConns_;  // the wait, the scroll's end, the stage made ahead
  engine::Connection culling_;

  // The per-map statistics: a row of stage blocks seen through a window;
  // both exist only while that screen shows.
  int selected_stat_block = 0;
  engine::ContainerPtr stats_table;
  engine::NodePtr stats_table_mask;
  bool stat_moving = false;
  engine::Connection statStep_;

  // The "who plays" screen: what code lays over its art, the step shown,
  // the face chosen for a new child, and where choosing leads (the story
  // after the title, the menu after the options).
  engine::ContainerPtr playersPanel_;
  std::string playersStep_;
  std::string newFace_;
  std::string afterPlayers_;

  // The parents' screen: the child whose panel shows, and the rename's keyboard.
  std::string parentsChild_;
  std::shared_ptr<TecladoLetras> renameKeyboard_;

  engine::Connections appConns_;     // for the whole run
  engine::Connections screenConns_;  // for the screen shown now and its intro or game
  engine::Connection loadingFrame_;
  bool loadingShown_ = false;  // the loading screen has had its first frame
  engine::Connection pauseTap_;
  engine::Connection backTap_;  // the back button of the screen shown
  engine::Connection nextScreens_;  // the screens that may follow it, made ahead
  int entered_ = 0;                 // screens entered, nested set-ups' included
  engine::Connection readStart_;  // a game's first reading, a frame after it starts
};

void registerShellClasses();

// Long names take smaller type, never under what reads at arm's length.
inline constexpr double kLeastText = 28;
// A child's face in a slot of the art, replacing what it held, at `scale`.
void putAvatar(engine::Container& slot, const std::string& avatar, double scale);
// The clip classes of the options and statistics screens.
void registerOptionsClasses();

}  // namespace sumaventura
