#pragma once
// The story's clips: the intro, the menu's two endings and the title's
// hidden animation. Their pictures and motion are art (assets/clips); these
// classes add what happens on given frames.

#include "engine/timeline/clip.h"

namespace sumaventura {

// The story intro: the villain laughs at frame 45; at frame 364 the intro
// hands over to the main menu.
class IntroDrno : public engine::Clip {
 public:
  IntroDrno();
  static constexpr int kLaughFrame = 45;
  static constexpr int kEndFrame = 364;
};

// The main menu's endings: "fin_a" (every stage finished) holds at frame 10
// with the villain's laugh, "fin_b" (every stage perfect) holds at 25 with
// cheers; the pop-up's close button lets it play out and back to frame 1.
class Fintro : public engine::Clip {
 public:
  Fintro();

 private:
  void holdPopup(bool cheer);
  void closeFinPop();
  engine::Connection close_;
};

// The hidden animation: 860 frames, then it takes itself away.
class TopSecret : public engine::Clip {
 public:
  TopSecret();
  static constexpr int kLastFrame = 860;
};

void registerStoryClips();

}  // namespace sumaventura
