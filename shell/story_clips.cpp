/*
 * Attaches behaviour to drawn timelines by hanging scripts on chosen frames: effects, stops, jumps
 * and the removal of a finished clip. The registration at the end ties each class to its library
 * symbol, so the symbol's name must match the one its constructor loads.
 */
#include "shell/story_clips.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/library/library.h"
#include "engine/time/timer.h"
#include "kit/effect.h"
#include "shell/app_shell.h"

namespace sumaventura {

IntroDrno::IntroDrno() : Clip(engine::library().timeline("intro_drno")) {
  addFrameScript(kLaughFrame, [this] { Effect::create(getChildByName("drno"))->muhaha(); });
  addFrameScript(kEndFrame, [this] {
    if (auto* shell = AppShell::of(*this)) shell->skipIntro();
  });
}

// Two separate stretches share this timeline: one holds at 10 and ends at 16, the other holds at
// 25 and ends at 31. Both ends return to the resting frame 1.
Fintro::Fintro() : Clip(engine::library().timeline("Fintro")) {
  addFrameScript(1, [this] { stop(); });
  addFrameScript(10, [this] { holdPopup(false); });
  addFrameScript(16, [this] { gotoAndStop(1); });
  addFrameScript(25, [this] { holdPopup(true); });
  addFrameScript(31, [this] { gotoAndStop(1); });
}

void Fintro::holdPopup(bool cheer) {
  stop();
  auto popup = std::dynamic_pointer_cast<engine::Container>(getChildByName("finpop"));
  // Without the pop-up the clip stays stopped, as stop() has already run.
  if (!popup) return;
  auto effect = Effect::create(popup);
  if (cheer) effect->cheers();
  else effect->muhaha();
  if (auto close = popup->getChildByName("btn_close")) close_ = close->on(engine::kClick, [this] { closeFinPop(); });
}

void Fintro::closeFinPop() {
  // Dropped before playing on, so another click on the button while the ending plays out does
  // nothing.
  close_.disconnect();
  play();
}

TopSecret::TopSecret() : Clip(engine::library().timeline("TopSecret")) {
  addFrameScript(kLastFrame, [this] {
    stop();
    if (auto* p = parent()) p->removeChild(this);
  });
}

Badge::Badge() : Clip(engine::library().timeline("badge")) {
  // The remainder keeps the angle below 360: 359 is followed by 0.
  turn_ = engine::onEnterFrame([this] { rotation = std::fmod(rotation + 1, 360.0); });
}

// Each row is arrival, waits, out, end. On map 1 he arrives from 5, waits at 22, explodes at 23
// and is done at 46.
const DrNoEnds::Section DrNoEnds::kSections[6] = {{5, 22, 23, 46},     {47, 70, 71, 97},     {98, 118, 119, 147},
                                                  {148, 165, 166, 192}, {193, 232, 233, 279}, {280, 296, 297, 430}};

DrNoEnds::DrNoEnds() : Clip(engine::library().timeline("drnoends")) {
  addFrameScript(1, [this] { stop(); });
  for (const Section& s : kSections) {
    addFrameScript(s.waits, [this] { stop(); });
    addFrameScript(s.out, [this] { Effect::create(self())->kaboomaii(); });
  }
  // Maps 1 to 5 go back to the empty frame 1; the sixth section stops on frame 430 instead.
  for (int m = 0; m < 5; ++m) addFrameScript(kSections[m].end, [this] { gotoAndStop(1); });
  addFrameScript(kSections[5].end, [this] { stop(); });
}

void registerStoryClips() {
  auto& lib = engine::library();
  lib.registerClass("intro_drno", [] { return std::make_shared<IntroDrno>(); });
  lib.registerClass("Fintro", [] { return std::make_shared<Fintro>(); });
  lib.registerClass("TopSecret", [] { return std::make_shared<TopSecret>(); });
  lib.registerClass("badge", [] { return std::make_shared<Badge>(); });
  lib.registerClass("drnoends", [] { return std::make_shared<DrNoEnds>(); });
}

}  // namespace sumaventura
