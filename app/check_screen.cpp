// The engine's check screen, shown until the game's own screens exist: a
// clip holding a picture and a text, a tween, and a sound on tap.

#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "engine/audio/audio.h"
#include "engine/display/shape.h"
#include "engine/display/stage.h"
#include "engine/display/text_field.h"
#include "engine/input/input.h"
#include "engine/library/library.h"
#include "engine/store/store.h"
#include "engine/time/tween.h"
#include "engine/timeline/clip.h"

namespace sumaventura {

namespace {

// Taps drive this screen: the picture's click handler raises the count, plays a sound, rewrites
// the hint and queues an event, which takeGameEvents later drains. startGame builds the screen and
// hands it to the stage, and the functions below reach it through a weak pointer.
class CheckScreen : public engine::Clip {
 public:
  void build() {
    name = "check";
    addChild(std::make_shared<engine::Shape>(engine::Rect{0, 0, engine::kStageWidth, engine::kStageHeight},
                                             0x8ED1FC));
    logo_ = engine::library().create("title_logo");
    logo_->name = "logo";
    logo_->x = engine::kStageWidth / 2.0;
    logo_->y = 300;
    addChild(logo_);
    engine::TextFormat f;
    f.size = 44;
    f.bold = true;
    f.align = engine::Align::Center;
    auto title = std::make_shared<engine::TextField>("Sumaventura", f, engine::Rect{0, 0, 800, 60});
    title->name = "txt_title";
    // Minus half the box's 800 units, so the centred text falls on the stage's middle line.
    title->x = engine::kStageWidth / 2.0 - 400;
    title->y = 270;
    // The title's box spans y 270 to 330, across the logo's y of 300, so it must leave taps to the
    // picture.
    title->mouseEnabled = false;
    addChild(title);
    f.size = 32;
    f.bold = false;
    hint_ = std::make_shared<engine::TextField>("¡Toca el dibujo!", f, engine::Rect{0, 0, 800, 50});
    hint_->name = "txt_hint";
    hint_->x = engine::kStageWidth / 2.0 - 400;
    hint_->y = 560;
    addChild(hint_);
    rock_ = engine::Tween::create(logo_, "rotation", engine::Ease::QuadInOut, -4, 4, 1.2);
    // Each finished swing starts the return one, so the rocking between -4 and 4 never ends.
    conns_ += rock_->on(engine::kMotionFinish, [this] { rock_->yoyo(); });
    conns_ += logo_->on(engine::kClick, [this] { tapped(); });
  }

  std::vector<std::string> events;

 private:
  void tapped() {
    ++taps_;
    engine::audio().play("sound_click", 0, 1);
    hint_->setText("¡Muy bien! Toques: " + std::to_string(taps_));
    events.push_back("TAP");
  }

  engine::NodePtr logo_;
  engine::TextFieldPtr hint_;
  engine::TweenPtr rock_;
  engine::Connections conns_;
  int taps_ = 0;
};

// Does not keep the screen alive; once it is destroyed, the queries below answer with empty
// values.
std::weak_ptr<CheckScreen> current;

}  // namespace

void startGame() {
  auto screen = std::make_shared<CheckScreen>();
  screen->build();
  engine::stage().addChild(screen);
  current = screen;
}

std::string currentScreen() { return current.expired() ? "" : "check"; }
std::string backMode() { return ""; }

nlohmann::json progressRecord() {
  const auto* stats = engine::Store::get("savegame").find("stats");
  // A missing "stats" entry gives JSON null.
  return stats ? *stats : nlohmann::json();
}

std::vector<std::string> takeGameEvents() {
  auto s = current.lock();
  if (!s) return {};
  // Empties the queue as it returns it: after two taps, one call gives two "TAP", the next none.
  return std::exchange(s->events, {});
}

}  // namespace sumaventura
