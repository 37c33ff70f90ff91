#include "shell/background_piece.h"

#include <cmath>

#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/library/library.h"
#include "engine/render/drawn_soon.h"
#include "engine/time/random.h"
#include "engine/time/timer.h"

namespace sumaventura {

BackgroundPiece::BackgroundPiece(const std::string& symbol)
    : Clip(engine::library().timeline(symbol)), symbol_(symbol) {
  auto& rnd = engine::random();
  double r1 = rnd.next(), r2 = rnd.next(), r3 = rnd.next(), r4 = rnd.next();
  speed_ = -0.2 + 0.4 * r1;
  angleStep_ = 0.01 + 0.05 * r2;
  radius_ = 0.5 + 2 * r3;
  scaleX = scaleY = r4;
  alpha = 1 - r4;
  filters.push_back(engine::BlurFilter{2 + 8 * r4, 2 + 8 * r4, 1});
  // Decoration only: taps go to what lies behind, and its drift alone may
  // be shown at a lower rate.
  mouseEnabled = mouseChildren = false;
  ambient = true;
  frame_ = engine::onEnterFrame([this] { step(); });
}

void BackgroundPiece::step() {
  // At rest while nobody plays; it goes on from where it stopped.
  if (engine::input().quiet()) return;
  angle_ += angleStep_;
  x += speed_;
  double w = width();
  if (speed_ > 0 && x > engine::kStageWidth) x = -w;
  if (speed_ <= 0 && x < -w) x = engine::kStageWidth;
  y += engine::roundHalfUp(radius_ * std::sin(angle_));
}

std::optional<std::string> BackgroundPiece::lookFor(const std::string& screen) {
  static const std::pair<const char*, const char*> kLooks[] = {
      {"title", "estrellas"}, {"intro", "estrellas"}, {"menu", "burbujas"},   {"game", "burbujas"},
      {"endgame", "burbujas"}, {"options", "hojas"},  {"stats", "hojas"},     {"substats", "hojas"},
      {"parents", "hojas"}};
  for (auto [name, look] : kLooks)
    if (screen == name) return look;
  return std::nullopt;
}

void BackgroundPiece::setLook(engine::Container& layer, const std::string& look) {
  for (const auto& child : layer.children())
    if (auto* piece = dynamic_cast<BackgroundPiece*>(child.get())) piece->gotoAndStop(look);
}

void BackgroundPiece::drawLookSoon(const engine::Container& layer, const std::string& look) {
  for (const auto& child : layer.children()) {
    auto* piece = dynamic_cast<const BackgroundPiece*>(child.get());
    if (!piece) continue;
    // A plain clip of the piece's timeline: no motion, no draw from the
    // random source; the size and blur that make its raster.
    auto standIn = std::make_shared<engine::Clip>(engine::library().timeline(piece->symbol_));
    standIn->gotoAndStop(look);
    standIn->scaleX = piece->scaleX;
    standIn->scaleY = piece->scaleY;
    standIn->rotation = piece->rotation;
    standIn->filters = piece->filters;
    engine::drawSoon(standIn);
  }
}

void BackgroundPiece::registerClasses() {
  for (const char* s : {"Square", "Circle", "Circle_B"})
    engine::library().registerClass(s, [s] { return std::make_shared<BackgroundPiece>(s); });
}

}  // namespace sumaventura
