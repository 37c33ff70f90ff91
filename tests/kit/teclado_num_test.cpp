/*
 * Presses the keys of a numeric keypad, by tap and by hardware key, and checks the text of its
 * target field, the sounds, the bounce and the submit count. A key that takes effect plays a sound
 * and jumps to kKeyScale + 0.2 at once; a refused one does neither. Hardware keys also need the
 * focus on the keypad and stop working after kill(), while taps depend on neither. Reading the
 * sounds empties their record, so each check hears only what was played since the one before.
 */
#include <gtest/gtest.h>

#include "engine/display/text_field.h"
#include "kit/teclado_num.h"
#include "tests/kit/fx_fixture.h"

using sumaventura::kSubmit;
using sumaventura::TecladoNum;

namespace {

class TecladoNumTest : public kit_testing::FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    field = std::make_shared<engine::TextField>();
    owner->addChild(field);
    keypad = std::make_shared<TecladoNum>(field, owner);
    keypad->x = 840;
    keypad->y = 80;
    owner->addChild(keypad);
    submit = keypad->on(kSubmit, [this] { ++submits; });
    sounds();  // from here on, only what the keys play
  }
  void press(const std::string& key) { tap(*keypad->getChildByName(key)); }

  engine::TextFieldPtr field;
  std::shared_ptr<TecladoNum> keypad;
  int submits = 0;
  engine::Connection submit;
};

TEST_F(TecladoNumTest, IsNamedAndLabelsEachDigitKey) {
  EXPECT_EQ(keypad->name, "teclado_num");
  EXPECT_EQ(keypad->max_length, 2u);
  for (int d = 0; d <= 9; ++d) {
    auto key = keypad->getChild<engine::Container>("btn_" + std::to_string(d));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->getChild<engine::TextField>("numero")->text(), std::to_string(d));
  }
}

TEST_F(TecladoNumTest, DigitBeyondMaxLengthIsRefusedWithoutSoundOrBounce) {
  press("btn_4");
  press("btn_5");
  EXPECT_EQ(field->text(), "45");
  EXPECT_EQ(soundNames(), (std::vector<std::string>{"sound_click", "sound_click"}));
  EXPECT_DOUBLE_EQ(keypad->getChildByName("btn_4")->scaleX, TecladoNum::kKeyScale + 0.2);
  press("btn_7");
  EXPECT_EQ(field->text(), "45");
  EXPECT_TRUE(sounds().empty());
  EXPECT_DOUBLE_EQ(keypad->getChildByName("btn_7")->scaleX, TecladoNum::kKeyScale);
  press("btn_del");
  EXPECT_EQ(field->text(), "4");
  press("btn_7");
  EXPECT_EQ(field->text(), "47");
  EXPECT_EQ(sounds().size(), 2u);
}

TEST_F(TecladoNumTest, LongerLimitTakesMoreDigits) {
  // The limit can change after construction and applies to the next presses: 1, 0, 0 fill the
  // field and the 9 is refused.
  keypad->max_length = 3;
  for (const char* key : {"btn_1", "btn_0", "btn_0", "btn_9"}) press(key);
  EXPECT_EQ(field->text(), "100");
}

TEST_F(TecladoNumTest, DeleteOnAnEmptyFieldDoesNothing) {
  press("btn_del");
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(sounds().empty());
  EXPECT_DOUBLE_EQ(keypad->getChildByName("btn_del")->scaleX, TecladoNum::kKeyScale);
}

TEST_F(TecladoNumTest, OkOnAnEmptyFieldStillSubmits) {
  // Unlike delete on an empty field, OK does act, so whoever listens must be ready for an empty
  // answer.
  press("btn_ok");
  EXPECT_EQ(submits, 1);
  EXPECT_EQ(soundNames(), (std::vector<std::string>{"sound_click"}));
  EXPECT_DOUBLE_EQ(keypad->getChildByName("btn_ok")->scaleX, TecladoNum::kKeyScale + 0.2);
  steps(24);
  EXPECT_DOUBLE_EQ(keypad->getChildByName("btn_ok")->scaleX, TecladoNum::kKeyScale);
}

TEST_F(TecladoNumTest, HardwareKeysTypeOnlyWhileTheKeypadHoldsTheFocus) {
  auto& input = engine::input();
  input.keyDown(52);
  EXPECT_EQ(field->text(), "");
  input.setFocus(owner);  // the game itself, not its keypad
  input.keyDown(52);
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(sounds().empty());

  input.setFocus(keypad);
  input.keyDown(52);                   // "4" on the main row
  EXPECT_DOUBLE_EQ(keypad->getChildByName("btn_4")->scaleX, TecladoNum::kKeyScale + 0.2);
  input.keyDown(96 + 5);               // "5" on the number pad
  EXPECT_EQ(field->text(), "45");
  input.keyDown(65);                   // "A": ignored
  input.keyDown(engine::kKeyBackspace);
  EXPECT_EQ(field->text(), "4");
  EXPECT_DOUBLE_EQ(keypad->getChildByName("btn_del")->scaleX, TecladoNum::kKeyScale + 0.2);
  input.keyDown(engine::kKeyEnter);
  EXPECT_EQ(submits, 1);
  // One each for 4, 5, delete and Enter; the ignored "A" is silent.
  EXPECT_EQ(sounds().size(), 4u);
}

TEST_F(TecladoNumTest, KillStopsHardwareKeysButNotTaps) {
  // Give it the focus first, so that the lack of effect afterwards comes from kill() and not from
  // keys that never reached the keypad.
  engine::input().setFocus(keypad);
  keypad->kill();
  engine::input().keyDown(49);
  engine::input().keyDown(engine::kKeyEnter);
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(submits, 0);
  press("btn_1");
  press("btn_ok");
  EXPECT_EQ(field->text(), "1");
  EXPECT_EQ(submits, 1);
}

TEST_F(TecladoNumTest, KeysFollowTheTargetTheOwnerPointsAt) {
  press("btn_2");
  auto second = std::make_shared<engine::TextField>();
  owner->addChild(second);
  // Only the pointer changes: the next presses go to the new field, where 3, 3, delete leave "3",
  // and the "2" in the old one stays.
  keypad->target = second;
  press("btn_3");
  press("btn_3");
  press("btn_del");
  EXPECT_EQ(field->text(), "2");
  EXPECT_EQ(second->text(), "3");
  // A field that is gone takes nothing and breaks nothing.
  owner->removeChild(second.get());
  second.reset();
  steps(1);
  press("btn_8");
  // OK sends kSubmit even with the target field gone.
  press("btn_ok");
  EXPECT_EQ(submits, 1);
}

}  // namespace
