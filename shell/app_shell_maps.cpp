// The six map screens: the stages of a map as buttons along its path, the
// marker on the next stage to play, the scroll of the larger maps, and the
// villain who waits for the last stage and is defeated once.

#include <algorithm>
#include <cmath>

#include "engine/display/stage.h"
#include "engine/display/text_field.h"
#include "engine/input/input.h"
#include "engine/library/library.h"
#include "engine/log/log.h"
#include "shell/app_shell.h"
#include "shell/map_button.h"

namespace sumaventura {

namespace {

constexpr double kScreenW = engine::kStageWidth, kScreenH = engine::kStageHeight;
constexpr double kScrollSeconds = 3;
// Frames the map shows before its current stage is made ahead.
constexpr int kStageSoonFrames = 9;
const std::string kStagePrefix = "stage_";

// Where a button stands on screen along the scroll, and the span in which
// it is worth drawing while the map is dragged.
constexpr double kCullLow = -150, kCullHighH = 1380, kCullHighV = 800;

std::string stageButton(int id) { return kStagePrefix + std::to_string(id); }

bool isStage(const engine::Node& n) { return n.name.rfind("stage", 0) == 0; }

// A stage button's size as drawn, without its floating digits.
engine::Rect drawnBox(const engine::Node& button) {
  if (auto* b = dynamic_cast<const MapButton*>(&button)) return b->drawnBounds();
  return button.getBounds(button.parent());
}

}  // namespace

engine::ContainerPtr AppShell::mapClip() const {
  auto screen = getChild<engine::Container>("map_screen");
  return screen ? screen->getChild<engine::Container>("map") : nullptr;
}

double AppShell::mapScroll() const {
  auto map = mapClip();
  if (!map) return 0;
  return scrollMode == "horizontal" ? map->x : map->y;
}

// ---- The maps step and the map screen's set-up ----

void AppShell::enterMaps() {
  cancelMapStart();
  waitForMapTimer = engine::Timer::create(0.01, 1);
  mapConns_ += waitForMapTimer->on(engine::kTimer, [this] { startMovingMap(); });
  draggingMap = false;
  mapSlideMargin = 50;
  marker = engine::library().create("Marker_move");
  if (marker) {
    marker->name = "marker";
    // Taps go through it to the stage beneath.
    marker->mouseEnabled = marker->mouseChildren = false;
  }
  backButton_mode = "map";
  showLayers(false);
  music_->stop();
  show("map_" + selectedMap_);
}

void AppShell::enterMap() {
  backButton_mode = "map";
  music_->load("music_" + currentLabel());
  stages.clear();
  currentStage.reset();
  const int m = currentLabel().back() - '0';
  scrollMap = m == 1 || m == 2;
  scrollMode = m == 1 ? "horizontal" : m == 2 ? "vertical" : "";
  if (!mapClip()) {
    engine::logWarning("map", "screen \"" + currentLabel() + "\" has no map_screen holding a \"map\"; nothing to show");
    return;
  }
  stages = getMapStages(*mapClip());
  setCompletedStages(*mapClip(), stages);
  if (waitForMapTimer) waitForMapTimer->start();
  if (auto drno = mapClip()->getChildByName("drno_end")) drno->visible = false;
  checkDrNo();
}

std::vector<int> AppShell::getMapStages(const engine::Container& map) {
  std::vector<int> ids;
  for (auto& child : map.children()) {
    if (!isStage(*child)) continue;
    auto id = child->name.size() > kStagePrefix.size() && child->name.rfind(kStagePrefix, 0) == 0
                  ? parseStageId(std::string_view(child->name).substr(kStagePrefix.size()))
                  : std::nullopt;
    if (id) ids.push_back(*id);
    else engine::logWarning("map", "\"" + child->name + "\" names no stage; left out");
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

void AppShell::setCompletedStages(engine::Container& map, const std::vector<int>& ids) {
  for (size_t k = 0; k < ids.size(); ++k) {
    auto button = map.getChild<engine::Clip>(stageButton(ids[k]));
    if (!button) continue;
    if (auto num = button->getChild<engine::TextField>("num")) num->setText(std::to_string(k + 1));
    else engine::logWarning("map", button->name + " has no text \"num\"");
    if (stats().completed(ids[k]) > 0) button->gotoAndStop(stats().perfect(ids[k]) > 0 ? "perfect" : "completed");
  }
}

engine::ClipPtr AppShell::getCurrentStage(const std::vector<int>& ids) const {
  auto map = mapClip();
  if (!map) return nullptr;
  auto& record = progress_->stats();
  for (int id : ids)
    if (record.completed(id) == 0) return map->getChild<engine::Clip>(stageButton(id));
  return nullptr;
}

void AppShell::checkDrNo() {
  auto map = mapClip();
  if (!map || stages.empty()) return;
  const int m = currentLabel().back() - '0';
  auto drno = map->getChild<engine::Clip>("drno_end");
  if (!drno) engine::logWarning("map", engine::format("map %d has no drno_end", m));
  const auto k = std::count_if(stages.begin(), stages.end(), [this](int id) { return stats().completed(id) > 0; });
  const auto n = static_cast<long>(stages.size());
  const std::string label = "end_" + std::to_string(m);
  if (k == n - 1) {
    if (drno) {
      drno->visible = true;
      drno->gotoAndPlay(label);
    }
    music_->load("sound_drno");
  } else if (k == n && !stats().cutsceneShown(m)) {
    if (drno) {
      drno->visible = true;
      drno->gotoAndPlay(label + "_out");
    }
    progress_->saveCutsceneShown(m);
  }
}

// ---- The start: a short wait, then the scroll to the current stage ----

void AppShell::startMovingMap() {
  if (waitForMapTimer) waitForMapTimer->stop();
  moveMap();
}

void AppShell::moveMap() {
  auto map = mapClip();
  if (!map) return;
  auto s = getCurrentStage(stages);
  currentStage = s;
  auto art = map->getChildByName("map_scroll");
  if (scrollMap && !art)
    engine::logWarning("map", currentLabel() + " has no map_scroll; it will not scroll");
  if (!scrollMap || !s || !art) return startMap();
  double target = 0;
  std::string property;
  const engine::Rect box = drawnBox(*s);
  if (scrollMode == "horizontal") {
    // The map moves left to show what lies to the right of the screen, so
    // its x runs from 0 down to -(W - screen width).
    target = -std::min(s->x - box.width, art->width() - kScreenW);
    property = "x";
  } else {
    target = std::max(kScreenH - (s->y + box.height), -(art->height() - kScreenH));
    property = "y";
  }
  if (target >= 0) return startMap();
  mapTween = engine::Tween::create(map, property, engine::Ease::QuadInOut, 0, target, kScrollSeconds);
  mapConns_ += mapTween->on(engine::kMotionFinish, [this] { startMap(); });
}

void AppShell::startMap() {
  auto map = mapClip();
  if (!map) return;
  engine::input().setSingleTouch(true);
  if (auto s = currentStage.lock(); s && marker) {
    marker->x = s->x;
    marker->y = s->y;
    map->addChild(marker);
  }
  auto art = map->getChildByName("map_scroll");
  if (scrollMap && art) {
    const double w = std::max(0.0, art->width() - kScreenW), h = std::max(0.0, art->height() - kScreenH);
    dragSpace = scrollMode == "horizontal" ? engine::Rect{-w, 0, w, 0} : engine::Rect{0, -h, 0, h};
    screenConns_ += map->on(engine::kMouseDown, [this] { mouseDown(); });
    // Heard on the stage, so a release anywhere ends the drag.
    screenConns_ += engine::stage().on(engine::kMouseUp, [this] { mouseUp(); });
  }
  for (auto& child : map->children()) {
    if (!isStage(*child)) continue;
    screenConns_ += child->on(engine::kClick, [this, name = child->name] { goGame(name); });
  }
  // The stage a child is likeliest to tap is made ahead once the map has
  // settled, not on its first frames, which have enough to do: its tutorial
  // on one frame, its first game on the next.
  auto s = currentStage.lock();
  auto entries = s ? getGames(s->name.substr(kStagePrefix.size())) : std::vector<GameEntry>{};
  if (entries.empty()) return;
  mapConns_ += engine::onFrames(kStageSoonFrames, 2, [entry = entries.front()](int i) {
    if (i == 0) drawIntroSoon(entry);
    else drawGameSoon(entry);
  });
}

// ---- Dragging ----

void AppShell::mouseDown() {
  auto map = mapClip();
  if (!map) return;
  mapStart = mapScroll();
  engine::input().startDrag(map, false, dragSpace);
  culling_ = engine::onEnterFrame([this] { toggleStages(); });
}

void AppShell::mouseUp() {
  auto map = mapClip();
  if (!map || engine::input().dragged() != map) return;
  mapEnd = mapScroll();
  checkMapDragging();
  engine::input().stopDrag();
  culling_.disconnect();
}

void AppShell::checkMapDragging() { draggingMap = std::abs(mapEnd - mapStart) > mapSlideMargin; }

void AppShell::toggleStages() {
  auto map = mapClip();
  if (!map) return;
  const bool horizontal = scrollMode == "horizontal";
  for (int id : stages) {
    auto button = map->getChildByName(stageButton(id));
    if (!button) continue;
    const double at = horizontal ? button->x + map->x : button->y + map->y;
    button->visible = at > kCullLow && at < (horizontal ? kCullHighH : kCullHighV);
  }
}

void AppShell::goGame(const std::string& buttonName) {
  if (draggingMap) return;
  cancelMapStart();
  playStage(buttonName.substr(kStagePrefix.size()));
}

void AppShell::cancelMapStart() {
  mapConns_.clear();
  if (waitForMapTimer) waitForMapTimer->stop();
  if (mapTween) mapTween->stop();
  mapTween.reset();
  culling_.disconnect();
  if (auto map = mapClip(); map && engine::input().dragged() == map) engine::input().stopDrag();
}

}  // namespace sumaventura
