#include "shell/app_shell.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/app/platform.h"
#include "engine/audio/speech.h"
#include "engine/display/stage.h"
#include "engine/input/button.h"
#include "engine/input/input.h"
#include "engine/library/library.h"
#include "engine/log/log.h"
#include "engine/render/drawn_soon.h"
#include "engine/time/random.h"
#include "engine/time/timer.h"
#include "kit/kit.h"
#include "kit/number_particle.h"
#include "shell/background_piece.h"
#include "shell/map_button.h"
#include "shell/story_clips.h"
#include "shell/tutorial_clip.h"

namespace sumaventura {

const std::vector<std::string>& AppShell::screens() {
  static const std::vector<std::string> s{"loading", "init",  "title", "intro",   "menu",    "maps",
                                          "map_1",   "map_2", "map_3", "map_4",   "map_5",   "map_6",
                                          "game",    "endgame", "options", "stats", "substats", "players",
                                          "parents"};
  return s;
}

AppShell::AppShell() : Clip(engine::library().timeline("AppShell")) {
  name = "shell";
  setups_ = {{"loading", [this] { loadingFrame_ = engine::onEnterFrame([this] { loading(); }); }},
             {"init", [this] { initialise(); }},
             {"title", [this] { enterTitle(); }},
             {"intro", [this] { enterIntro(); }},
             {"menu", [this] { enterMenu(); }},
             {"maps", [this] { enterMaps(); }},
             {"game", [this] { enterGame(); }},
             {"endgame", [this] { enterEndgame(); }},
             {"options", [this] { enterOptions(); }},
             {"stats", [this] { enterStats(); }},
             {"substats", [this] { enterSubstats(); }},
             {"players", [this] { enterPlayers(); }},
             {"parents", [this] { enterParents(); }}};
  for (int m = 1; m <= kMapCount; ++m) setups_["map_" + std::to_string(m)] = [this] { enterMap(); };
  // Entering a screen first gives the background pieces that screen's look.
  for (auto& [label, setup] : setups_) {
    if (auto look = BackgroundPiece::lookFor(label))
      setup = [this, look = *look, run = std::move(setup)] {
        if (cuadrados) BackgroundPiece::setLook(*cuadrados, look);
        if (circulos) BackgroundPiece::setLook(*circulos, look);
        run();
      };
    addFrameScript(label, [this, label = label] { enter(label); });
  }
}

// Quitting in the middle of a stage leaves it: the history says so.
AppShell::~AppShell() {
  recordStage(false);
  engine::speech().stop();
}

AppShell* AppShell::of(const engine::Node& node) {
  for (const engine::Node* n = &node; n; n = n->parent())
    if (auto* shell = dynamic_cast<const AppShell*>(n)) return const_cast<AppShell*>(shell);
  return nullptr;
}

engine::NodePtr AppShell::find(const std::string& control) const {
  // Later in drawing order is further on top.
  engine::NodePtr visible, any;
  forEachDescendant([&](const engine::NodePtr& n) {
    if (n->name != control) return;
    any = n;
    if (n->reallyVisible()) visible = n;
  });
  return visible ? visible : any;
}

void AppShell::onTap(const std::string& control, std::function<void()> fn) {
  auto node = find(control);
  if (!node) {
    engine::logWarning("shell", "screen \"" + currentLabel() + "\" has no control \"" + control + "\"");
    return;
  }
  screenConns_ += node->on(engine::kClick, std::move(fn));
}

void AppShell::show(const std::string& screen) {
  screenConns_.clear();
  readStart_.disconnect();
  // Nothing read on one screen goes on over the next.
  engine::speech().stop();
  if (frameOf(screen) != currentFrame()) {
    gotoAndStop(screen);  // runs the set-up as the frame is entered
    return;
  }
  // Entering a screen always runs its set-up, even from itself.
  enter(screen);
}

void AppShell::enter(const std::string& screen) {
  auto it = setups_.find(screen);
  const int entering = ++entered_;
  if (it != setups_.end()) it->second();
  // A set-up that went on to another screen made that one's ready.
  // Otherwise the looks of what may follow are built one a frame from the
  // screen's second frame on (its first frames have enough to do, and a
  // look takes milliseconds to build), then handed over together, so that
  // the room for what waits goes to them in their order.
  constexpr int kFirst = 2;
  auto labels = nextScreens(screen);
  if (entered_ == entering && !labels.empty())
    nextScreens_ = engine::onFrames(kFirst, static_cast<int>(labels.size()),
                                    [this, screen, labels, looks = std::vector<engine::ClipPtr>{}](int i) mutable {
                                      looks.push_back(nextScreenLook(labels[i]));
                                      if (looks.size() == labels.size()) handOver(screen, labels, looks);
                                    });
  // A set-up that went on to another screen has wired that one already; the
  // button is one instance over all the screens that have it, so wiring it
  // again still leaves one connection.
  auto button = getChildByName("back_btn");
  backTap_ = button ? button->on(engine::kClick, [this] { goBack(); }) : engine::Connection{};
}

std::vector<std::string> AppShell::nextScreens(const std::string& screen) const {
  // The screens a child may go to from this one, likeliest first.
  static const std::map<std::string, std::vector<std::string>> kNext = {
      {"title", {"intro", "players"}}, {"players", {"intro"}},
      {"intro", {"menu"}},
      // The options are small; the maps beyond the room for what waits are
      // made when shown. (The map last chosen and the one after it go first.)
      {"menu", {"options", "map_1", "map_2", "map_3", "map_4", "map_5", "map_6"}},
      {"map_1", {"game"}}, {"map_2", {"game"}}, {"map_3", {"game"}}, {"map_4", {"game"}}, {"map_5", {"game"}},
      {"map_6", {"game"}}, {"game", {"endgame"}}, {"options", {"stats"}}, {"stats", {"substats"}}};
  auto next = kNext.find(screen);
  if (next == kNext.end()) return {};
  std::vector<std::string> labels;
  for (const std::string& label : next->second)
    if (screen != "title" || label != (titleLeadsToStory() ? "players" : "intro")) labels.push_back(label);
  // A child goes back to the map last played, or on to the next one.
  if (screen == "menu" && !selectedMap_.empty()) {
    const std::string again = "map_" + selectedMap_, on = "map_" + std::string(1, char(selectedMap_[0] + 1));
    std::stable_partition(labels.begin(), labels.end(), [&](const std::string& l) { return l == again || l == on; });
  }
  // The back key leaves a game for its map: its rasters are gone from the
  // atlas by then.
  const auto& all = screens();
  if (const std::string map = "map_" + selectedMap_;
      screen == "game" && std::find(all.begin(), all.end(), map) != all.end())
    labels.push_back(map);
  return labels;
}

engine::ClipPtr AppShell::nextScreenLook(const std::string& label) {
  // The screen's art as its frame places it, less what shows now too.
  auto look = engine::library().createLook("AppShell", label);
  auto spans = [](const engine::Track& t, int frame) { return t.first <= frame && (t.last == 0 || t.last >= frame); };
  std::vector<engine::Node*> shared;
  for (const auto& child : look->children())
    for (const engine::Track& t : timeline().tracks)
      if (t.name == child->name && spans(t, look->currentFrame()) && spans(t, currentFrame()))
        shared.push_back(child.get());
  for (engine::Node* n : shared) look->removeChild(n);
  // What the set-up changes before the first frame, where it can be done
  // to a look: the maps' stage buttons and marker; the hints start hidden.
  auto screenPart = look->getChild<engine::Container>("map_screen");
  if (auto map = screenPart ? screenPart->getChild<engine::Container>("map") : nullptr) {
    setCompletedStages(*map, getMapStages(*map));
    // The marker as it bounces: its first frame, and its rest size.
    for (int frame : {1, 4}) {
      auto marker = engine::library().createLook("Marker_move");
      marker->gotoAndStop(frame);
      map->addChild(marker);
    }
  }
  if (auto help = look->getChildByName("help_mc")) help->visible = false;
  return look;
}

void AppShell::handOver(const std::string& screen, const std::vector<std::string>& labels,
                        const std::vector<engine::ClipPtr>& looks) {
  // A tap's burst of digits.
  NumberParticle::drawAllSoon();
  for (size_t i = 0; i < looks.size(); ++i) {
    engine::drawSoon(looks[i]);
    // The floating pieces' look on that screen, with it.
    if (auto pieces = BackgroundPiece::lookFor(labels[i]))
      for (auto* layer : {cuadrados.get(), circulos.get()})
        if (layer) BackgroundPiece::drawLookSoon(*layer, *pieces);
  }
  // Over a tutorial, the game it leads to.
  if (screen == "game" && g_index < game_sequence.size() && game_sequence[g_index].intro != 0)
    drawGameSoon(game_sequence[g_index]);
}

void AppShell::showLayers(bool on) {
  if (cuadrados) cuadrados->visible = on;
  if (circulos) circulos->visible = on;
}

// ---- Start-up ----

void AppShell::loading() {
  // Its first frame shows the loading screen before anything more is read;
  // then everything is read at once, not a share a frame, and the set-up
  // follows on the same frame, so that the title comes as soon as the
  // work allows.
  if (!std::exchange(loadingShown_, true)) return;
  engine::library().loadAll();
  if (auto fill = find("bar_fill")) fill->scaleX = 1.0;
  loadingFrame_.disconnect();
  gotoAndPlay("init");
}

void AppShell::initialise() {
  music_ = std::make_unique<SoundPlayer>();
  // The layers stand in the shell's timeline, in their stacking order.
  auto layer = [this](const char* layerName) {
    auto c = std::dynamic_pointer_cast<engine::Container>(getChildByName(layerName));
    if (c) return c;
    engine::logWarning("shell", std::string("the AppShell clip lacks its layer \"") + layerName + "\"; making it");
    c = std::make_shared<engine::Container>();
    c->name = layerName;
    addChild(c);
    return c;
  };
  cuadrados = layer("cuadrados");
  circulos = layer("circulos");
  gameContainer_ = layer("gameContainer");
  games = stageStrings();
  gameTitles = stageTitles();
  profiles_ = std::make_unique<Profiles>();
  choosePlayerAtStart();
  readRecord();
  appConns_ += engine::input().keys().addEventListener(engine::kKeyDown, [this](engine::Event& e) {
    if (e.keyCode == engine::kKeyBack) backButtonPress(e);
  });
  Main();
}

void AppShell::Main() {
  drawBackground();
  if (engine::processorArchitecture() == "ARM") {
    appConns_ += engine::lifecycle().on(engine::kActivate, [this] { handleActivate(); });
    appConns_ += engine::lifecycle().on(engine::kDeactivate, [this] { handleDeactivate(); });
  }
}

void AppShell::drawBackground() {
  cuadrados->name = "cuadrados";
  cuadrados->alpha = 0.3;
  circulos->name = "circulos";
  cuadrados->mouseEnabled = cuadrados->mouseChildren = false;
  circulos->mouseEnabled = circulos->mouseChildren = false;
  auto place = [](engine::Container& layer, const char* symbol, int count) {
    for (int i = 0; i < count; ++i) {
      auto piece = engine::library().create(symbol);
      piece->x = engine::roundHalfUp(engine::random().next() * engine::kStageWidth);
      piece->y = engine::roundHalfUp(engine::random().next() * engine::kStageHeight);
      layer.addChild(piece);
    }
  };
  place(*cuadrados, "Square", 50);
  place(*circulos, "Circle", 10);
  place(*circulos, "Circle_B", 10);
}

// ---- The back key, pause and keep-awake ----

void AppShell::backButtonPress(engine::Event& event) {
  if (backButton_mode.empty() || backButton_mode == "title") return;  // on the title the key quits
  event.preventDefault();
  event.stopImmediatePropagation();
  goBack();
}

void AppShell::goBack() {
  const std::string mode = backButton_mode;
  if (mode.empty() || mode == "title") return;
  if (mode == "menu") {
    if (drno_snd) drno_snd->stop();
    show("title");
  } else if (mode == "map") {
    cancelMapStart();
    show("menu");
  } else if (mode == "game") {
    recordStage(false);
    gameContainer_->removeChildren();
    show("maps");
  } else if (mode == "endgame") {
    show("maps");
  } else if (mode == "options") {
    show("menu");
  } else if (mode == "gate") {
    closeGate();
  } else if (mode == "parents") {
    if (!closeParentsBox()) show("options");
  } else if (mode == "stats") {
    show("options");
  } else if (mode == "substats") {
    leaveSubstats();
    show("stats");
  } else if (mode == "players") {
    if (playersStep_ != "list" && !profiles_->list().empty()) {
      showPlayersStep("list");
      return;
    }
    leavePlayers();
    show(afterPlayers_ == "menu" ? "options" : "title");
  }
}

void AppShell::handleActivate() { engine::requestKeepAwake(); }

void AppShell::handleDeactivate() { pauseGame(); }

void AppShell::pauseGame() {
  engine::speech().stop();
  // A second deactivation keeps the one pause screen on top, so one tap
  // always brings the game back.
  if (pauseScreen_) {
    if (pauseScreen_->parent() == this) setChildIndex(pauseScreen_.get(), numChildren() - 1);
    return;
  }
  pauseScreen_ = engine::library().create("PauseScreen");
  pauseScreen_->name = "pauseScreen";
  pauseTap_ = pauseScreen_->on(engine::kClick, [this] { unPauseGame(); });
  addChild(pauseScreen_);
}

void AppShell::unPauseGame() {
  pauseTap_.disconnect();
  if (pauseScreen_) removeChild(pauseScreen_.get());
  pauseScreen_.reset();
  if (music_) music_->unPauseSound();
}

// ---- Title, story intro and menu ----

void AppShell::enterTitle() {
  backButton_mode = "title";
  music_->stop();
  secret_count = 0;
  onTap("title_btn", [this] { goMenu(); });
  onTap("title", [this] { secretPress(); });
  // The logo's slow breathing looks the same at the decoration's rate, at
  // half the drawing.
  if (auto logo = find("title")) logo->ambient = true;
}

bool AppShell::titleLeadsToStory() const { return profiles_->list().size() == 1 && profiles_->current(); }

void AppShell::goMenu() {
  if (titleLeadsToStory()) {
    show("intro");
    return;
  }
  afterPlayers_ = "intro";
  show("players");
}

void AppShell::secretPress() {
  if (++secret_count != 12) return;
  auto secret = engine::library().create("TopSecret");
  secret->name = "topsecret";
  secret->mouseEnabled = secret->mouseChildren = false;
  addChild(secret);
  music_->load("music_hula");
  music_->play();
}

void AppShell::enterIntro() {
  backButton_mode = "menu";
  drno_snd = std::make_unique<SoundPlayer>();
  drno_snd->load("sound_drno");
  onTap("saltar_btn", [this] { skipIntro(); });
}

void AppShell::skipIntro() {
  if (auto story = findAs<engine::Clip>("intro_drno")) story->stop();
  if (drno_snd) drno_snd->stop();
  show("menu");
}

void AppShell::enterMenu() {
  backButton_mode = "menu";
  showLayers(true);
  music_->load("music_menu");
  music_->play();
  for (int m = 1; m <= kMapCount; ++m) {
    std::string button = "menu_btn_" + std::to_string(m);
    onTap(button, [this, button] { goMap(button); });
  }
  onTap("btn_p", [this] { goOptions(); });
  std::string ending = progress_->takeDueEnding();
  if (auto fintro = findAs<engine::Clip>("fintro")) {
    if (ending.empty()) fintro->gotoAndStop(1);
    else fintro->gotoAndPlay(ending);
  }
  progress_->save();
}

void AppShell::goMap(const std::string& buttonName) {
  if (buttonName.size() < 10) return;
  selectedMap_ = buttonName.substr(9, 1);
  show("maps");
}

void AppShell::goOptions() { show("options"); }

void AppShell::readRecord() {
  progress_ = std::make_unique<Progress>();
  engine::speech().setEnabled(storedVoiceOn());
  engine::speech().setVolume(storedVolume());
}

// ---- The other screens' entries; their contents live with their screens ----

void AppShell::clearSavegame() {
  progress_->clearSavegame();
  engine::speech().setVolume(storedVolume());
  show("title");
}

void registerShellClasses() {
  auto& lib = engine::library();
  lib.registerClass("AppShell", [] { return std::make_shared<AppShell>(); });
  BackgroundPiece::registerClasses();
  registerStoryClips();
  registerOptionsClasses();
  registerKitClasses();
  registerTutorialClips();
  registerMapClasses();
  // Clips drawn as buttons say so with `class: Button`.
  lib.registerBehaviour("Button", [](std::shared_ptr<const engine::TimelineDef> def) -> engine::NodePtr {
    return std::make_shared<engine::Button>(def);
  });
}

}  // namespace sumaventura
