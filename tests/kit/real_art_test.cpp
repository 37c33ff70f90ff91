#include <gtest/gtest.h>

#include "app/config.h"
#include "engine/display/shape.h"
#include "engine/display/text_field.h"
#include "engine/input/button.h"
#include "kit/effect.h"
#include "kit/kit.h"
#include "kit/tecla_pop.h"
#include "tests/kit/fx_fixture.h"

using namespace sumaventura;

namespace {

// The game's own art: the names the code looks up must all be there.
class RealArtTest : public kit_testing::FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    engine::library().open(sumaventura::assetsDir());
    engine::library().loadAll();
    registerKitClasses();
  }
};

TEST_F(RealArtTest, PopUpKeypadFindsEveryPartAndTypesIntoTheBox) {
  auto box = std::make_shared<engine::TextField>();
  owner->addChild(box);
  auto pop = engine::library().createAs<TeclaPop>("TeclaPop");
  ASSERT_TRUE(pop);
  pop->target = box;
  pop->context = owner;
  owner->addChild(pop);
  steps(9);
  auto keypad = pop->teclado();
  for (int d = 0; d <= 9; ++d) {
    auto key = keypad->getChild<engine::Button>("btn_" + std::to_string(d));
    ASSERT_TRUE(key) << d;
    EXPECT_EQ(key->getChild<engine::TextField>("numero")->text(), std::to_string(d));
  }
  EXPECT_FALSE(keypad->getChildByName("focus")->visible);
  // The box goes from 4 to 42, back to 4 on delete, then to 47, which ok leaves in place.
  tap(*keypad->getChildByName("btn_4"));
  tap(*keypad->getChildByName("btn_2"));
  tap(*keypad->getChildByName("btn_del"));
  tap(*keypad->getChildByName("btn_7"));
  tap(*keypad->getChildByName("btn_ok"));
  EXPECT_EQ(box->text(), "47");
  steps(9);
  EXPECT_FALSE(owner->getChildByName("teclapop"));
  EXPECT_TRUE(engine::library().missing().empty());
}

TEST_F(RealArtTest, EffectsFindTheirPicturesAndSounds) {
  auto target = std::make_shared<engine::Shape>(engine::Rect{0, 0, 150, 100}, 0);
  owner->addChild(target);
  int completes = 0;
  engine::Connections c;
  for (auto run : {&Effect::explode, &Effect::breakGlass, &Effect::okCheck, &Effect::numberFog}) {
    auto effect = Effect::create(target);
    c += effect->on(kComplete, [&] { ++completes; });
    (*effect.*run)();
  }
  steps(30);
  // Four effects are started but three completions are expected within the 30 frames.
  EXPECT_EQ(completes, 3);
  EXPECT_TRUE(engine::library().missing().empty());
  // A duration above 0 shows that the sound's name leads to real audio data.
  for (auto& s : sounds()) EXPECT_GT(engine::audio().duration(s.name), 0) << s.name;
}

}  // namespace
