#pragma once
// The tutorials shown before games, and their skip button. Each tutorial
// follows one of four patterns, chosen in its description by `class:`;
// the pictures and motion are art. A tutorial ends the intro by raising
// "COMPLETE" on itself, an event that travels up to the IntroClips clip the
// runner listens on.
//
//   TutorialSteps         every frame a page that holds; btn_next pages on;
//                         the last page wires gotit_btn and btn_repeat.
//   TutorialAnimation     plays from frame 1 and holds at `hold_at` (default:
//                         its last frame), where it wires both buttons.
//   TutorialEarlyButtons  wires both buttons at `buttons_from` and runs on
//                         to `hold_at`, where it holds.
//   TutorialPage          frame 1 holds and wires gotit_btn only.
//   TutorialSkip          the skip clip: its salta_intro, wired on its first
//                         frame, ends the intro as gotit_btn does.

#include <memory>
#include <string>
#include <vector>

#include "engine/timeline/clip.h"

namespace sumaventura {

class TutorialClip : public engine::Clip {
 public:
  explicit TutorialClip(std::shared_ptr<const engine::TimelineDef> def);

  // gotit_btn: the intro is over.
  void completeIntro();
  // btn_repeat: again from frame 1.
  void repeatIntro();
  // btn_next: one frame on, held there.
  void goNext();

 protected:
  void wireNext();
  void wireEndButtons(bool withRepeat = true);
  // The frame a parameter names; `fallback` when it is absent (with a
  // message if it is required) or names no frame of the clip (always with
  // a message).
  int frameParam(const std::string& key, int fallback, bool required) const;

 private:
  engine::Connection next_, gotit_, repeat_;
};

class TutorialSteps : public TutorialClip {
 public:
  explicit TutorialSteps(std::shared_ptr<const engine::TimelineDef> def);
};

class TutorialAnimation : public TutorialClip {
 public:
  explicit TutorialAnimation(std::shared_ptr<const engine::TimelineDef> def);
};

class TutorialEarlyButtons : public TutorialClip {
 public:
  explicit TutorialEarlyButtons(std::shared_ptr<const engine::TimelineDef> def);
};

class TutorialPage : public TutorialClip {
 public:
  explicit TutorialPage(std::shared_ptr<const engine::TimelineDef> def);
};

class TutorialSkip : public engine::Clip {
 public:
  explicit TutorialSkip(std::shared_ptr<const engine::TimelineDef> def);

 private:
  engine::Connection skip_;
};

// Reads each caption of a tutorial aloud as it shows: every frame, the
// wrapped text fields newly visible inside `intro`. Ends with the intro.
[[nodiscard]] engine::Connection readCaptionsAloud(const std::shared_ptr<engine::Container>& intro);

// Registers the behaviours above under their class names.
void registerTutorialClips();

}  // namespace sumaventura
