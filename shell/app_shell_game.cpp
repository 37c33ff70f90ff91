// The stage runner: the "game" and "endgame" screens of the shell, and the
// help hints that games may show over themselves.

#include <algorithm>
#include <utility>

#include "engine/audio/speech.h"
#include "engine/display/stage.h"
#include "engine/display/text_field.h"
#include "engine/input/input.h"
#include "engine/input/placement.h"
#include "engine/library/library.h"
#include "engine/log/log.h"
#include "engine/render/drawn_soon.h"
#include "engine/time/clock.h"
#include "engine/time/timer.h"
#include "engine/time/tween.h"
#include "kit/effect.h"
#include "kit/pop_up.h"
#include "kit/speakable.h"
#include "shell/app_shell.h"
#include "shell/tutorial_clip.h"
#include "stages/game_registry.h"

namespace sumaventura {

namespace {

// Ties a hint's display name to the member that closes it. enterGame hangs close on the hint's
// btn_close, and placeHints looks the node up by name and reads onItsControl.
struct Hint {
  const char* name;
  void (AppShell::*close)();
  // Whether it presses on the control under its tip (the number line it
  // shows how to drag) rather than keeping clear of it.
  bool onItsControl = false;
};
// The order counts: placeHints goes through this table from the top, and a later hint keeps clear
// of the ones before it. A name must match both the node inside help_mc and the string passed to
// showHint, or the hint is never placed.
const Hint kHints[] = {{"help_texto", &AppShell::closeHelpTexto},
                       {"help_texto_r", &AppShell::closeHelpTextoR},
                       {"help_recta", &AppShell::closeHelpRecta, true},
                       {"help_tabla", &AppShell::closeHelpTabla}};

// The games' events are kept for the driver; without one asking, only the
// latest stay.
constexpr size_t kEventsKept = 256;

// Two readings as one utterance, with a stop between them unless the first
// ends on one of its own.
std::string joinReadings(std::string first, const std::string& second) {
  // An empty side gives back the other untouched, so no stray stop is spoken.
  if (first.empty()) return second;
  if (second.empty()) return first;
  const char last = first.back();
  // "Suma" and "2 y 3" become "Suma. 2 y 3", while "Listo?" keeps its own mark. The very last byte
  // decides, so a trailing space would still get a stop after it.
  if (last != '.' && last != '?' && last != '!' && last != ':') first += ".";
  return first + " " + second;
}

}  // namespace

// The label is built as in startIntro, so what is drawn ahead is the frame the intro will stop on.
// An intro of 0 means the game has none.
void AppShell::drawIntroSoon(const GameEntry& entry) {
  if (entry.intro != 0)
    engine::drawSoon(engine::library().createLook("IntroClips", "intro_" + std::to_string(entry.intro)));
}

void AppShell::drawGameSoon(const GameEntry& entry) {
  if (const std::string symbol = gameSymbol(entry.type); !symbol.empty())
    engine::drawSoon(engine::library().createLook(symbol));
}

// The stage must be set before show, since enterGame reads selectedStage_ to find its games.
void AppShell::playStage(const std::string& stage) {
  selectedStage_ = stage;
  show("game");
}

// ---- The game screen ----

void AppShell::enterGame() {
  gameContainer_->removeChildren();
  game_sequence = getGames(selectedStage_);
  g_index = 0;
  // A stage whose games are not all built yet goes back to its map at once,
  // before any intro of it shows.
  auto unbuilt = std::find_if(game_sequence.begin(), game_sequence.end(),
                              [](const GameEntry& e) { return !hasGame(e.type); });
  // One unbuilt type empties the whole list: a stage of three games with one missing plays none of
  // them.
  if (unbuilt != game_sequence.end()) {
    engine::logError("runner", "stage " + selectedStage_ + " needs the game type \"" + unbuilt->type +
                                   "\", which has no class yet; back to the map");
    game_sequence.clear();
  }
  // Also catches a stage for which getGames lists nothing. Past this point game_sequence[0]
  // exists, which initGame relies on.
  if (game_sequence.empty()) {
    show("maps");
    return;
  }
  backButton_mode = "game";
  showLayers(true);
  music_->load("music_game");
  music_->play();
  g_errors = 0;
  g_aciertos = 0;
  perfect = false;
  // A line still open here belongs to a stage that never reached endGame, so it is written as
  // unfinished. This has to come before the new line is made and before stageStart_ moves, because
  // recordStage measures the seconds from it.
  if (stageLine_) recordStage(false);
  stageLine_.emplace();
  stageLine_->stage = parseStageId(selectedStage_).value_or(0);
  stageStart_ = engine::clock().seconds();
  if (auto help = findAs<engine::Container>("help_mc")) {
    help->visible = false;
    for (const Hint& hint : kHints) {
      auto node = help->findDescendant(hint.name);
      auto* box = dynamic_cast<engine::Container*>(node.get());
      auto close = box ? box->findDescendant("btn_close") : nullptr;
      if (!close) {
        engine::logWarning("runner", std::string("help_mc has no hint \"") + hint.name + "\" with a btn_close");
        if (node) node->visible = false;
        continue;
      }
      box->visible = false;
      // try_emplace keeps a home already noted. On a later visit the box may stand where
      // placeHints moved it, and that spot must not become its home.
      hintHomes_.try_emplace(hint.name, engine::Point{box->x, box->y});
      screenConns_ += close->on(engine::kClick, [this, fn = hint.close] { (this->*fn)(); });
    }
  } else {
    engine::logWarning("runner", "the game screen has no help_mc");
  }
  onTap("speaker_btn", [this] { readGame(true); });
  initGame();
}

// Needs g_index inside game_sequence; enterGame and nextGame both check that before calling.
void AppShell::initGame() {
  const GameEntry& entry = game_sequence[g_index];
  if (entry.intro != 0) startIntro(entry.intro);
  else startGame();
}

void AppShell::startIntro(int n) {
  auto intro = engine::library().createAs<engine::Clip>("IntroClips");
  screenConns_ += intro->on(kComplete, [this] { endIntro(); });
  intro->gotoAndStop("intro_" + std::to_string(n));
  intro->name = "intro";
  gameContainer_->addChild(intro);
  // There is nothing for the speaker to repeat yet: readGame returns at once while no child is
  // named "game". startGame shows the button again.
  showSpeaker(false);
  screenConns_ += readCaptionsAloud(intro);
}

void AppShell::endIntro() {
  // Only the intro on screen ends itself, and only once.
  auto intro = gameContainer_->getChildByName("intro");
  if (!intro) return;
  gameContainer_->removeChild(intro.get());
  startGame();
}

void AppShell::startGame() {
  const GameEntry& entry = game_sequence[g_index];
  // An id outside the table, negative or too large, gives an empty title instead of reading past
  // the end.
  const std::string title = entry.id >= 0 && entry.id < int(gameTitles.size()) ? gameTitles[entry.id] : "";
  auto game = createGame(entry, title, gameContainer_);
  if (!game) {
    stageLine_.reset();  // the game's fault, not the child's: nothing to record
    show("maps");
    return;
  }
  if (stageLine_) stageLine_->game(entry.type);
  // readGame and nextGame find the running game by this name.
  game->name = "game";
  // Held weakly, so the callbacks below do not keep the game alive once it has left the container.
  std::weak_ptr<Game> current = game;
  // Events of a game that has already been replaced count for nothing.
  auto isCurrent = [this, current] {
    // False once the game is gone or has been taken out of the container. Without this, a second
    // kComplete from the same game would raise g_index twice and skip a game.
    auto g = current.lock();
    return g && g->parent() == gameContainer_.get();
  };
  screenConns_ += game->on(Game::kComplete, [this, isCurrent] {
    if (isCurrent()) nextGame();
  });
  screenConns_ += game->on(Game::kAcierto, [this, isCurrent] {
    if (isCurrent()) countAcierto();
  });
  screenConns_ += game->on(Game::kError, [this, isCurrent] {
    if (isCurrent()) countError();
  });
  screenConns_ += game->on(Game::kPregunta, [this, isCurrent] {
    if (isCurrent()) readGame(false);
  });
  gameContainer_->addChild(game);
  showSpeaker(true);
  // The game sets its first question up as its first frame plays, before
  // the frame's callbacks.
  readStart_ = engine::onEnterFrame([this, isCurrent] {
    // Runs once: it lets go of itself on the first frame, then reads the instruction with the
    // question.
    readStart_.disconnect();
    if (isCurrent()) readGame(true);
  });
}

void AppShell::readGame(bool withInstruction) {
  auto game = std::dynamic_pointer_cast<Game>(gameContainer_->getChildByName("game"));
  if (!game) return;
  std::string question = game->spokenQuestion();
  engine::speech().say(withInstruction ? joinReadings(game->spokenInstruction(), question) : question);
}

void AppShell::showSpeaker(bool on) {
  if (auto speaker = find("speaker_btn")) speaker->visible = on;
}

GamePlay* AppShell::currentPlay() {
  // Once the last game is done g_index equals the size, so there is no play to count on. The
  // callers still raise the stage totals when this gives null.
  if (!stageLine_ || g_index >= game_sequence.size()) return nullptr;
  return &stageLine_->game(game_sequence[g_index].type);
}

// Counts twice over: g_aciertos for the whole stage, and questions for the running game's type in
// the history line.
void AppShell::countAcierto() {
  ++g_aciertos;
  if (GamePlay* play = currentPlay()) ++play->questions;
  noteGameEvent(Game::kAcierto);
}

void AppShell::countError() {
  ++g_errors;
  if (GamePlay* play = currentPlay()) ++play->wrong;
  noteGameEvent(Game::kError);
}

void AppShell::nextGame() {
  noteGameEvent(Game::kComplete);
  // The old game leaves before the next is added, or a lookup of "game" could find the wrong one.
  if (auto game = gameContainer_->getChildByName("game")) gameContainer_->removeChild(game.get());
  // Raised before initGame, which reads it. With three games it goes 0, 1, 2, and at 3 the stage
  // ends.
  ++g_index;
  if (g_index < game_sequence.size()) initGame();
  else endGame();
}

void AppShell::endGame() {
  // The order matters: recordStage copies perfect into the history line, and the end screen picks
  // its badge and words by it.
  perfect = progress_->setStageCompleted(selectedStage_, g_errors > 0);
  recordStage(true);
  show("endgame");
}

void AppShell::recordStage(bool finished) {
  if (!stageLine_) return;
  // The line is taken out and cleared first, so a stage is recorded at most once; a second call
  // finds nothing and returns.
  HistoryEntry line = std::move(*stageLine_);
  stageLine_.reset();
  line.at = localTimestamp();
  line.seconds = engine::clock().seconds() - stageStart_;
  line.finished = finished;
  line.perfect = finished && perfect;
  // Without a save folder nothing is kept, the history neither.
  auto file = currentHistoryFile();
  if (!file.empty()) appendHistory(file, line);
}

// ---- The end-of-stage screen ----

void AppShell::enterEndgame() {
  backButton_mode = "endgame";
  music_->load("music_endgame");
  checkPerfect();
  readEndgame();
  onTap("playagain_btn", [this] { playAgain(); });
  onTap("backtomap_btn", [this] { backToMap(); });
}

void AppShell::checkPerfect() {
  auto badge = find("perfect_badge");
  auto drno = findAs<engine::Clip>("drno");
  if (!badge || !drno) engine::logWarning("runner", "the end screen lacks perfect_badge or drno");
  // The badge's caption goes with the badge; without it, a word of
  // encouragement stands in its place.
  if (auto caption = find("perfect_text")) caption->visible = perfect;
  if (auto encouragement = find("try_text")) encouragement->visible = !perfect;
  if (!perfect) {
    if (badge) badge->visible = false;
    if (drno) {
      drno->visible = false;
      drno->gotoAndStop(1);
    }
    return;
  }
  if (badge) {
    auto effect = Effect::create(badge);
    effect->explode();  // hides the badge under the burst
    effect->swordChing();
    // Must follow explode, which has just hidden the badge.
    badge->visible = true;
    // Both axes grow from 0.3 to full size over one second.
    for (const char* axis : {"scaleX", "scaleY"})
      engine::Tween::create(badge, axis, engine::Ease::ElasticOut, 0.3, 1, 1);
  }
  if (drno) {
    drno->visible = true;
    drno->gotoAndPlay(1);
  }
}

void AppShell::readEndgame() {
  std::string words;
  // Picks the same caption that checkPerfect leaves visible. A missing field is skipped, and
  // joinReadings then adds no stop for it.
  for (const char* field : {"txt_title", perfect ? "perfect_text" : "try_text"})
    if (auto text = findAs<engine::TextField>(field)) words = joinReadings(words, text->text());
  engine::speech().say(speakable(words));
}

// selectedStage_ is untouched, so enterGame starts the same stage over from its first game.
void AppShell::playAgain() { show("game"); }

void AppShell::backToMap() { show("maps"); }

// ---- Help hints ----

void AppShell::showHint(const std::string& hint, std::optional<engine::Point> point) {
  auto help = findAs<engine::Container>("help_mc");
  auto node = help ? help->findDescendant(hint) : nullptr;
  if (!node) {
    engine::logWarning("runner", "no hint \"" + hint + "\" to show");
    return;
  }
  // The point comes in screen terms and the home is kept relative to help_mc: with help at (100,
  // 50), a point of (400, 300) is stored as (300, 250). Without a point the home noted earlier
  // stands.
  if (point) hintHomes_[hint] = {point->x - help->x, point->y - help->y};
  node->visible = true;
  help->visible = true;
  hintsPlacedAgainst_.clear();  // placed anew, wherever it stood before
  placeHints();
  // One frame handler serves all the hints, so a second hint shown does not add another.
  if (!hintPlacing_.connected()) hintPlacing_ = engine::onEnterFrame([this] { placeHints(); });
}

void AppShell::placeHints() {
  auto help = findAs<engine::Container>("help_mc");
  // Stops the frame handler when the help is off screen; showHint connects it again.
  if (!help || !help->reallyVisible() || !gameContainer_) {
    hintPlacing_.disconnect();
    return;
  }
  std::vector<std::pair<const Hint*, engine::NodePtr>> shown;
  for (const Hint& hint : kHints) {
    auto node = help->findDescendant(hint.name);
    if (node && node->visible && hintHomes_.count(hint.name)) shown.emplace_back(&hint, node);
  }
  if (shown.empty()) {
    hintsPlacedAgainst_.clear();
    hintPlacing_.disconnect();
    return;
  }
  std::vector<engine::Rect> controls = gameControls();
  std::vector<engine::Rect> against = controls;
  for (const auto& [hint, node] : shown) {
    const engine::Point home = hintHomes_[hint->name];
    // Homes join the comparison as empty rectangles, so a hint opened, closed or pointed elsewhere
    // also counts as a change.
    against.push_back({home.x, home.y, 0, 0});
  }
  // Only a change around them moves them, not their own hands' motion.
  if (against == hintsPlacedAgainst_) return;
  hintsPlacedAgainst_ = std::move(against);
  const engine::Rect screen{0, 0, double(engine::kStageWidth), double(engine::kStageHeight)};
  for (const auto& [hint, node] : shown) {
    const auto home = hintHomes_.find(hint->name);
    const engine::Point tip = help->localToGlobal(home->second);
    std::vector<engine::Rect> avoid;
    // With a number line spanning x 100 to 700 and y 400 to 480 and a tip at (300, 440),
    // help_recta may cover that line, while help_texto must avoid it.
    for (const engine::Rect& r : controls)
      if (!hint->onItsControl || !r.contains(tip)) avoid.push_back(r);
    // Back to its home before measuring; otherwise each new placement would add to the last shift
    // and the hint would drift.
    node->x = home->second.x;
    node->y = home->second.y;
    const engine::Rect at = node->getBounds(nullptr);
    // Its bubble, hand and arrows keep clear, not the gaps between them.
    std::vector<engine::Rect> parts;
    if (auto pieces = std::dynamic_pointer_cast<engine::Container>(node))
      for (const auto& piece : pieces->children())
        if (auto b = piece->visible ? piece->boundsIn(nullptr) : std::nullopt; b && !b->empty()) parts.push_back(*b);
    const engine::Rect to = engine::placeClear(at, avoid, screen, parts);
    // Moves by the difference on screen: from x 500 to a clear place at 540 is 40 to the right.
    engine::moveOnScreen(*node, to.x - at.x, to.y - at.y);
    // The hints placed after it keep clear of it too.
    controls.push_back(node->getBounds(nullptr));
  }
}

std::vector<engine::Rect> AppShell::gameControls() const {
  std::vector<engine::Rect> controls = engine::tappableBounds(*gameContainer_);
  // An open pop-up is one control as a whole, its display included.
  gameContainer_->forEachDescendant([&](const engine::NodePtr& n) {
    // Added besides the pop-up's own tappable parts; one hidden through a parent does not count.
    if (dynamic_cast<const PopUp*>(n.get()) && n->reallyVisible()) controls.push_back(n->getBounds(nullptr));
  });
  return controls;
}

void AppShell::closeHint(const std::string& hint) {
  auto help = findAs<engine::Container>("help_mc");
  // help_mc itself stays visible. On the next frame placeHints settles the hints still open again,
  // or disconnects if none are left.
  if (auto node = help ? help->findDescendant(hint) : nullptr) node->visible = false;
}

bool AppShell::seen(const std::string& key) const { return progress_->stats().flagSet(key); }
void AppShell::showHelpTexto(engine::Point point) { showHint("help_texto", point); }
void AppShell::showHelpTextoR(engine::Point point) { showHint("help_texto_r", point); }
// No point is given, so it stands at the home enterGame noted from the screen's layout.
void AppShell::showHelpRecta() { showHint("help_recta", std::nullopt); }
void AppShell::showHelpTabla() { showHint("help_tabla", std::nullopt); }
void AppShell::closeHelpTexto() { closeHint("help_texto"); }
void AppShell::closeHelpTextoR() { closeHint("help_texto_r"); }

void AppShell::closeHelpRecta() {
  closeHint("help_recta");
  // Unlike the two text hints, closing this one also tells the progress, as closeHelpTabla does.
  progress_->closeHelp(keys::kHelpRecta);
}

void AppShell::closeHelpTabla() {
  closeHint("help_tabla");
  progress_->closeHelp(keys::kHelpTabla);
}

void AppShell::saveStatHelpTexto(const std::string& key) { progress_->saveStatHelpTexto(key); }

// ---- What the driver asks ----

void AppShell::noteGameEvent(const std::string& type) {
  // The oldest goes before the new one is added, so the list never passes 256.
  if (gameEvents_.size() >= kEventsKept) gameEvents_.erase(gameEvents_.begin());
  gameEvents_.push_back(type);
}

// Hands the events over and leaves the list empty, so an event is taken once.
std::vector<std::string> AppShell::takeGameEvents() { return std::exchange(gameEvents_, {}); }

}  // namespace sumaventura
