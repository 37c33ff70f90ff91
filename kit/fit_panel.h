#pragma once
// A paper panel that hugs what it frames: every frame it measures a named
// sibling (the game's picture container) and stands round it with a margin,
// so that one bundle lies on a small tray and ten on a large one. It is
// drawn as the art's panels are: an ink outline, a paper face, a lighter
// highlight along the top and a drop shade below.
//
//   class: FitPanel
//   params: {content: contenedor, margin: 24, min_width: 240, min_height: 180}
//
// While the content is hidden (an explosion hides its target) the panel
// keeps its last size; when the content holds nothing it shows nothing.
// With `shown_by: NAME` it shows only while the sibling text field NAME
// holds text, for a tray that belongs to one kind of question.

#include <memory>
#include <optional>

#include "engine/display/shape.h"
#include "engine/event/event.h"
#include "engine/timeline/clip.h"

namespace sumaventura {

class FitPanel : public engine::Clip {
 public:
  static constexpr std::string_view kBehaviour = "FitPanel";

  explicit FitPanel(std::shared_ptr<const engine::TimelineDef> def);

  // Measures the content and fits the panel round it; run every frame.
  void fit();
  // The panel's outline in its parent's space, if it shows.
  std::optional<engine::Rect> panelRect() const;

  static void registerBehaviour();

 private:
  void place(const engine::Rect& r);

  std::string content_, shownBy_;
  double margin_, minWidth_, minHeight_;
  std::shared_ptr<engine::Shape> shade_, outline_, face_, highlight_;
  std::optional<engine::Rect> placed_;
  engine::Connection frame_;
};

}  // namespace sumaventura
