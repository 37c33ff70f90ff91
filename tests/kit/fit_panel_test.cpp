// The tray that fits round a game's pictures, whatever a question draws.

#include <gtest/gtest.h>

#include "engine/display/container.h"
#include "engine/display/shape.h"
#include "engine/display/stage.h"
#include "engine/display/text_field.h"
#include "kit/fit_panel.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/log_capture.h"

using sumaventura::FitPanel;

namespace {

// Holds a screen with a picture container at (50, 150), scaled to 0.6. The expected rectangles
// follow from that: the corner is 50 and 150 less the margin, and each side is 0.6 times the
// content plus two margins.
class FitPanelTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    screen = std::make_shared<engine::Container>();
    engine::stage().addChild(screen);
    contenedor = std::make_shared<engine::Container>();
    // The "content" parameter finds the container by this name.
    contenedor->name = "contenedor";
    contenedor->x = 50;
    contenedor->y = 150;
    contenedor->scaleX = contenedor->scaleY = 0.6;
  }
  void TearDown() override { engine::stage().removeChild(screen.get()); }

  std::shared_ptr<FitPanel> makePanel(std::map<std::string, std::string> params) {
    auto def = std::make_shared<engine::TimelineDef>();
    // The symbol is also the tag under which the tray's warnings are counted.
    def->symbol = "bandeja";
    def->params = std::move(params);
    auto panel = std::make_shared<FitPanel>(def);
    screen->addChild(panel);
    screen->addChild(contenedor);  // the game adds its pictures above the tray
    return panel;
  }
  void lay(double w, double h) {
    contenedor->addChild(std::make_shared<engine::Shape>(engine::Rect{0, 0, w, h}, 0x123456));
  }
  static void expectRect(const std::optional<engine::Rect>& r, engine::Rect want) {
    // Guards the dereferences below. A failed ASSERT leaves only this helper; the calling test
    // carries on.
    ASSERT_TRUE(r.has_value());
    EXPECT_DOUBLE_EQ(r->x, want.x);
    EXPECT_DOUBLE_EQ(r->y, want.y);
    EXPECT_DOUBLE_EQ(r->width, want.width);
    EXPECT_DOUBLE_EQ(r->height, want.height);
  }

  std::shared_ptr<engine::Container> screen, contenedor;
};

TEST_F(FitPanelTest, FollowsWhatEachQuestionLaysAndKeepsItsSizeWhileTheContentIsHidden) {
  auto panel = makePanel({{"content", "contenedor"}, {"margin", "20"}});
  lay(100, 150);  // one bundle at 0.6: 60 x 90
  steps(1);
  expectRect(panel->panelRect(), {30, 130, 100, 130});
  // The tray's own drawing stands on that outline (and its shade below).
  const engine::Rect drawn = panel->getBounds(screen.get());
  EXPECT_DOUBLE_EQ(drawn.x, 30);
  EXPECT_DOUBLE_EQ(drawn.width, 100);

  // Both shapes start at the container's origin, so the content is now 1000 x 300. At 0.6 that is
  // 600 x 180, and two margins of 20 make it 640 x 220.
  lay(1000, 300);  // the next question: a long row
  steps(1);
  expectRect(panel->panelRect(), {30, 130, 640, 220});

  // Hidden and emptied before the same frame: being hidden has to win, or the tray would vanish
  // during the effect.
  contenedor->visible = false;  // an explosion hides its target for a moment
  contenedor->removeChildren();
  steps(1);
  expectRect(panel->panelRect(), {30, 130, 640, 220});

  contenedor->visible = true;  // shown again with nothing on it
  steps(1);
  EXPECT_FALSE(panel->panelRect());
}

TEST_F(FitPanelTest, NeverSmallerThanItsLeastSize) {
  auto panel = makePanel({{"content", "contenedor"}, {"margin", "10"}, {"min_width", "220"}, {"min_height", "150"}});
  lay(40, 40);
  steps(1);
  // The content needs just 24 + 20 = 44 each way, so both least sizes apply. The corner stays at
  // the content's corner less the margin, and the extra room goes to the right and below.
  expectRect(panel->panelRect(), {40, 140, 220, 150});
}

TEST_F(FitPanelTest, ShowsOnlyWhileItsSentenceHoldsText) {
  auto sentence = std::make_shared<engine::TextField>();
  sentence->name = "txt_cuenta";
  screen->addChild(sentence);
  auto panel = makePanel({{"content", "contenedor"}, {"margin", "10"}, {"shown_by", "txt_cuenta"}});
  // The pictures are there from the start, so only the sentence's text decides whether the tray
  // shows.
  lay(100, 100);
  steps(1);
  EXPECT_FALSE(panel->panelRect());
  sentence->setText("Cuenta hacia arriba empezando en el 12...");
  steps(1);
  expectRect(panel->panelRect(), {40, 140, 80, 80});
  sentence->setText("");
  steps(1);
  EXPECT_FALSE(panel->panelRect());
}

TEST_F(FitPanelTest, BadParametersAreToldAndGiveAnEmptyOrDefaultTray) {
  testing_support::LogCapture log;
  auto none = makePanel({});
  auto odd = makePanel({{"content", "contenedor"}, {"margin", "wide"}});
  lay(100, 100);
  steps(1);
  EXPECT_FALSE(none->panelRect());
  // 50 - 24 = 26 for the corner, and 60 + 48 = 108 for each side.
  expectRect(odd->panelRect(), {26, 126, 108, 108});  // the default margin, 24
  // One line for the missing content and one for the margin that is no number.
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "bandeja"), 2) << log.text();
}

}  // namespace
