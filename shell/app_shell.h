#pragma once
// The application shell: the outermost object of the game. It owns what
// outlives a screen (the music, the progress record, the background layers,
// the game container) and shows one screen at a time. Each screen is a
// labelled frame of the shell's own timeline; entering it runs that screen's
// set-up, which wires its controls and sets the back key's mode.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/timeline/clip.h"
#include "progress/progress.h"
#include "shell/sound_player.h"

namespace sumaventura {

class AppShell : public engine::Clip {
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
  void backButtonPress(engine::Event& event);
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

  void show(const std::string& screen);
  void onTap(const std::string& control, std::function<void()> fn);
  void showLayers(bool on);

  std::map<std::string, std::function<void()>> setups_;
  std::string backButton_mode;
  std::unique_ptr<SoundPlayer> music_;
  std::unique_ptr<SoundPlayer> drno_snd;
  std::unique_ptr<Progress> progress_;
  engine::ContainerPtr cuadrados;
  engine::ContainerPtr circulos;
  engine::ContainerPtr gameContainer_;
  unsigned secret_count = 0;
  std::string selectedMap_;
  std::string selectedStage_;
  engine::NodePtr pauseScreen_;

  engine::Connections appConns_;     // for the whole run
  engine::Connections screenConns_;  // for the screen shown now
  engine::Connection loadingFrame_;
  engine::Connection pauseTap_;
};

void registerShellClasses();

}  // namespace sumaventura
