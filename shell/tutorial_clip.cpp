/*
 * Builds the tutorials' patterns from frame scripts that stop the clip and wire whichever buttons
 * the current frame holds. The buttons either move the clip within its own timeline or raise a
 * bubbling completion event, which is how the intro ends for whoever listens above. Frame numbers
 * that vary between tutorials come from the timeline's parameters and are checked before use.
 * Apart from this, a per-frame watcher gathers newly visible captions and sends them to speech.
 */
#include "shell/tutorial_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/speech.h"
#include "engine/display/text_field.h"
#include "engine/time/timer.h"

#include "engine/input/input.h"
#include "engine/library/library.h"
#include "engine/log/log.h"
#include "kit/effect.h"
#include "kit/speakable.h"

namespace sumaventura {

namespace {

// Raises the intro's end so that it travels up to whoever holds the clip.
void endIntro(engine::Node& from) { from.dispatchEvent(kComplete, true); }

// The library passes the description to the factory, so one class can serve many tutorials with
// different art and parameters.
template <class T>
void registerPattern(const char* name) {
  engine::library().registerBehaviour(
      name, [](std::shared_ptr<const engine::TimelineDef> def) -> engine::NodePtr { return std::make_shared<T>(def); });
}

}  // namespace

TutorialClip::TutorialClip(std::shared_ptr<const engine::TimelineDef> def) : Clip(std::move(def)) {}

void TutorialClip::completeIntro() { endIntro(*this); }

void TutorialClip::repeatIntro() { gotoAndPlay(1); }

void TutorialClip::goNext() { gotoAndStop(currentFrame() + 1); }

// Looked up again on every page, since the button is searched for among what the clip holds at
// that moment. The new connection takes the place of the last page's; with no button, an empty one
// does.
void TutorialClip::wireNext() {
  auto next = findDescendant("btn_next");
  next_ = next ? next->on(engine::kClick, [this] { goNext(); }) : engine::Connection();
}

void TutorialClip::wireEndButtons(bool withRepeat) {
  auto gotit = findDescendant("gotit_btn");
  if (!gotit)
    engine::logWarning("tutorial",
                       engine::format("%s: frame %d has no gotit_btn", timeline().symbol.c_str(), currentFrame()));
  gotit_ = gotit ? gotit->on(engine::kClick, [this] { completeIntro(); }) : engine::Connection();
  // Returns before looking for btn_repeat, so a pattern without one leaves `repeat_` alone.
  if (!withRepeat) return;
  auto repeat = findDescendant("btn_repeat");
  repeat_ = repeat ? repeat->on(engine::kClick, [this] { repeatIntro(); }) : engine::Connection();
}

int TutorialClip::frameParam(const std::string& key, int fallback, bool required) const {
  const auto& def = timeline();
  auto value = def.numberParam(key);
  if (!value) {
    // An optional parameter may be absent without a message, but one that is present and not a
    // number is reported even so.
    if (required || def.params.count(key))
      engine::logWarning("tutorial", engine::format("%s: %s is %s; using frame %d", def.symbol.c_str(), key.c_str(),
                                                    def.params.count(key) ? "no number" : "missing", fallback));
    return fallback;
  }
  // In a clip of 40 frames, 0, 12.5 and 41 all give the fallback, while 40 is accepted.
  if (*value != std::floor(*value) || *value < 1 || *value > totalFrames()) {
    engine::logWarning("tutorial", engine::format("%s: %s %g is no frame of its %d; using frame %d", def.symbol.c_str(),
                                                  key.c_str(), *value, totalFrames(), fallback));
    return fallback;
  }
  return static_cast<int>(*value);
}

TutorialSteps::TutorialSteps(std::shared_ptr<const engine::TimelineDef> def) : TutorialClip(std::move(def)) {
  const int last = totalFrames();
  // Every page gets its own script, with its number captured by value. A clip of one frame goes
  // straight to the end buttons, as its first page is also its last.
  for (int page = 1; page <= last; ++page)
    addFrameScript(page, [this, page, last] {
      stop();
      if (page < last) wireNext();
      else wireEndButtons();
    });
}

TutorialAnimation::TutorialAnimation(std::shared_ptr<const engine::TimelineDef> def)
    : TutorialClip(std::move(def)) {
  addFrameScript(frameParam("hold_at", totalFrames(), false), [this] {
    stop();
    wireEndButtons();
  });
}

TutorialEarlyButtons::TutorialEarlyButtons(std::shared_ptr<const engine::TimelineDef> def)
    : TutorialClip(std::move(def)) {
  // Read first because it is also the fallback for `buttons_from`: without that parameter the
  // buttons are wired on the holding frame.
  const int hold = frameParam("hold_at", totalFrames(), true);
  addFrameScript(frameParam("buttons_from", hold, true), [this] { wireEndButtons(); });
  addFrameScript(hold, [this] { stop(); });
}

TutorialPage::TutorialPage(std::shared_ptr<const engine::TimelineDef> def) : TutorialClip(std::move(def)) {
  addFrameScript(1, [this] {
    stop();
    wireEndButtons(false);
  });
}

TutorialSkip::TutorialSkip(std::shared_ptr<const engine::TimelineDef> def) : Clip(std::move(def)) {
  addFrameScript(1, [this] {
    auto skip = findDescendant("salta_intro");
    if (!skip) engine::logWarning("tutorial", "skip " + timeline().symbol + ": no salta_intro");
    skip_ = skip ? skip->on(engine::kClick, [this] { endIntro(*this); }) : engine::Connection();
  });
}

engine::Connection readCaptionsAloud(const std::shared_ptr<engine::Container>& intro) {
  // The captions seen on the frame before, held weakly: a caption gone and
  // another made in its place is a new one.
  auto shown = std::make_shared<std::vector<std::weak_ptr<const engine::Node>>>();
  // The handler holds the intro weakly, so listening does not keep it alive; once it is gone each
  // call returns at once.
  return engine::onEnterFrame([weak = std::weak_ptr<engine::Container>(intro), shown] {
    auto clip = weak.lock();
    if (!clip) return;
    std::vector<std::weak_ptr<const engine::Node>> now;
    std::string fresh;
    clip->forEachDescendant([&](const engine::NodePtr& n) {
      auto* caption = dynamic_cast<const engine::TextField*>(n.get());
      // Only wrapped fields count as captions; single-line texts, empty ones and those hidden by
      // themselves or a parent are passed over.
      if (!caption || !caption->wordWrap || caption->text().empty() || !caption->reallyVisible()) return;
      now.push_back(n);
      // Compares the node, not its text: a field that stays visible while its words change is not
      // read again, but one hidden for a frame and shown once more is.
      bool seen = std::any_of(shown->begin(), shown->end(), [&](const auto& w) { return w.lock() == n; });
      if (!seen) fresh += (fresh.empty() ? "" : " ") + caption->text();
    });
    *shown = std::move(now);
    // Captions that appear on the same frame are joined with spaces into one utterance. Frames
    // with nothing new leave the speech engine alone.
    if (!fresh.empty()) engine::speech().say(speakable(fresh));
  });
}

void registerTutorialClips() {
  registerPattern<TutorialSteps>("TutorialSteps");
  registerPattern<TutorialAnimation>("TutorialAnimation");
  registerPattern<TutorialEarlyButtons>("TutorialEarlyButtons");
  registerPattern<TutorialPage>("TutorialPage");
  registerPattern<TutorialSkip>("TutorialSkip");
}

}  // namespace sumaventura
