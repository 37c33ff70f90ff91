#pragma once
// The floating shapes of the background decoration: each drifts sideways at
// its own speed, swings up and down, and wraps round at the screen's edges;
// it rests while nobody plays (engine::Input::quiet).
// Each piece has one look per kind of screen (stars, bubbles, leaves); the
// shell picks the look as a screen is entered.

#include <optional>
#include <string>

#include "engine/timeline/clip.h"

namespace sumaventura {

class BackgroundPiece : public engine::Clip {
 public:
  // symbol: "Square", "Circle" or "Circle_B".
  explicit BackgroundPiece(const std::string& symbol);

  // One frame of motion (run by the piece's own per-frame callback), none
  // while input is quiet.
  void step();

  double speed() const { return speed_; }
  double angleStep() const { return angleStep_; }
  double radius() const { return radius_; }

  static void registerClasses();

  // The look of the pieces on a screen ("estrellas", "burbujas", "hojas"),
  // or nothing for the screens that keep the look they find (the maps hide
  // the pieces; the loading steps come before them).
  static std::optional<std::string> lookFor(const std::string& screen);
  // Every piece of a layer takes that look.
  static void setLook(engine::Container& layer, const std::string& look);
  // Hands the screen stand-ins of every piece of the layer in that look, so
  // that their blurred rasters are made a few a frame before a screen shows
  // them, not all on that screen's first frame.
  static void drawLookSoon(const engine::Container& layer, const std::string& look);

 private:
  double speed_;
  double angleStep_;
  double radius_;
  std::string symbol_;
  double angle_ = 0;
  engine::Connection frame_;
};

}  // namespace sumaventura
