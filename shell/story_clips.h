#pragma once
// The story's clips: the intro, the menu's two endings, the title's hidden
// animation, the maps' antagonist and the end-of-stage badge. Their pictures and motion are art (assets/clips); these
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

// The end-of-stage screen's badge: one degree more every frame, for ever.
class Badge : public engine::Clip {
 public:
  Badge();

 private:
  engine::Connection turn_;
};

// The antagonist of the maps. Frame 1 holds, empty. The map moves it to
// "end_<m>": he arrives and waits; or to "end_<m>_out": an explosion, the
// defeat, then back to frame 1 (on map 6 the defeat holds on its last frame).
class DrNoEnds : public engine::Clip {
 public:
  DrNoEnds();

  struct Section {
    int arrival, waits, out, end;
  };
  // The sections of maps 1 to 6, at the frames the art is drawn for.
  static const Section kSections[6];
};

void registerStoryClips();

}  // namespace sumaventura
