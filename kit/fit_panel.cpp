/*
 * Draws a tray of four stacked shapes that follows the bounds of a sibling. The constructor reads
 * the parameters and starts a frame callback; each frame fit looks the sibling up in the parent,
 * measures it and hands a rectangle to place, where an empty one means hide. place remembers the
 * last rectangle in `placed_` and touches the shapes only when it changes.
 */
#include "kit/fit_panel.h"

#include <algorithm>

#include "engine/display/container.h"
#include "engine/display/text_field.h"
#include "engine/library/library.h"
#include "engine/log/log.h"
#include "engine/time/timer.h"

namespace sumaventura {

namespace {

constexpr uint32_t kInk = 0x2B2D42, kPaper = 0xFFF8E7, kHighlight = 0xFFFFFF;
constexpr double kOutline = 4, kRadius = 22, kShadeDrop = 6, kShadeAlpha = 0.18;

// A missing key gives the fallback silently; one that is present but negative or not a number
// gives it with a warning.
double param(const engine::TimelineDef& def, const char* key, double fallback) {
  auto value = def.numberParam(key);
  if (value && *value >= 0) return *value;
  if (def.params.count(key))
    engine::logWarning("kit", engine::format("%s: %s is no size; using %g", def.symbol.c_str(), key, fallback));
  return fallback;
}

// Starts empty and hidden, as there is nothing to frame until place gets its first rectangle.
std::shared_ptr<engine::Shape> layer(uint32_t color, double alpha, double radius) {
  auto s = std::make_shared<engine::Shape>(engine::Rect{}, color, alpha, radius);
  s->mouseEnabled = false;
  s->visible = false;
  return s;
}

}  // namespace

// The face's corner radius is the outline's less the line width, 22 - 4 = 18, so the ink border
// keeps its thickness round the corners.
FitPanel::FitPanel(std::shared_ptr<const engine::TimelineDef> def)
    : Clip(std::move(def)),
      shade_(layer(kInk, kShadeAlpha, kRadius)),
      outline_(layer(kInk, 1, kRadius)),
      face_(layer(kPaper, 1, kRadius - kOutline)),
      highlight_(layer(kHighlight, 1, 3)) {
  const auto& d = timeline();
  auto found = d.params.find("content");
  if (found != d.params.end()) content_ = found->second;
  else engine::logWarning("kit", engine::format("%s: no content to fit; the panel shows nothing", d.symbol.c_str()));
  if (auto by = d.params.find("shown_by"); by != d.params.end()) shownBy_ = by->second;
  margin_ = param(d, "margin", 24);
  minWidth_ = param(d, "min_width", 0);
  minHeight_ = param(d, "min_height", 0);
  // A tray only: taps go to the pictures on it and to what lies behind.
  mouseEnabled = mouseChildren = false;
  // Added from back to front: each shape covers part of the one before it.
  for (auto& s : {shade_, outline_, face_, highlight_}) addChild(s);
  frame_ = engine::onEnterFrame([this] { fit(); });
}

void FitPanel::fit() {
  auto* holder = parent();
  // Looked up by name every frame, so the sibling may be added later or replaced.
  auto content = holder && !content_.empty() ? holder->getChildByName(content_) : nullptr;
  if (!content) return place({});
  if (!shownBy_.empty()) {
    auto sentence = holder->getChild<engine::TextField>(shownBy_);
    if (!sentence || sentence->text().empty()) return place({});
  }
  if (!content->visible) return;  // hidden for a moment: keep the tray
  auto bounds = content->boundsIn(holder);
  if (!bounds || bounds->empty()) return place({});
  // The margin counts on both sides: content 100 wide with a margin of 24 gives 148.
  engine::Rect r{bounds->x - margin_, bounds->y - margin_, bounds->width + 2 * margin_,
                 bounds->height + 2 * margin_};
  r.width = std::max(r.width, minWidth_);
  r.height = std::max(r.height, minHeight_);
  place(r);
}

void FitPanel::place(const engine::Rect& r) {
  std::optional<engine::Rect> next;
  if (!r.empty()) next = r;
  // Nothing to do if the panel stays hidden or its rectangle is exactly the same, which is the
  // usual case for still content.
  if (next.has_value() == placed_.has_value() &&
      (!next || (next->x == placed_->x && next->y == placed_->y && next->width == placed_->width &&
                 next->height == placed_->height)))
    return;
  placed_ = next;
  for (auto& s : {shade_, outline_, face_, highlight_}) s->visible = next.has_value();
  if (!next) return;
  // In the panel's own space (it stands unscaled in its parent).
  const engine::Rect local{r.x - x, r.y - y, r.width, r.height};
  // The same size as the outline but 6 lower, so just a strip shows below it.
  shade_->rect = {local.x, local.y + kShadeDrop, local.width, local.height};
  outline_->rect = local;
  face_->rect = {local.x + kOutline, local.y + kOutline, local.width - 2 * kOutline, local.height - 2 * kOutline};
  // For a width of 240 this is 96 - 22 = 74 long; at 55 or less it would drop to zero or below,
  // hence the floor.
  highlight_->rect = {local.x + kRadius, local.y + 2 * kOutline + 2, std::max(0.0, local.width * 0.4 - kRadius), 6};
}

std::optional<engine::Rect> FitPanel::panelRect() const { return placed_; }

void FitPanel::registerBehaviour() {
  engine::library().registerBehaviour(std::string(kBehaviour), [](std::shared_ptr<const engine::TimelineDef> def) {
    return std::make_shared<FitPanel>(std::move(def));
  });
}

}  // namespace sumaventura
