/*
 * Plays a timeline of numbered frames, counted from 1, as a container whose children come and go
 * with the tracks. A change of frame goes through enter(), which moves the playhead, lets sync()
 * create, pose or remove the tracks' children, and then runs the frame's commands and scripts.
 * Those may jump again, so enter() nests, and the jumps_ counter tells an outer run that its frame
 * has been left. advanceAll() drives the clips of a tree, one advance() each per pass.
 */
#include "engine/timeline/clip.h"

#include <algorithm>

#include "engine/log/log.h"

namespace engine {

namespace {

// One shared empty definition stands in for a null one, so def_ can be used without a check.
std::shared_ptr<const TimelineDef> emptyTimeline() {
  static auto def = std::make_shared<const TimelineDef>();
  return def;
}

// Properties the key leaves unset keep whatever value the node has.
void applyProps(Node& n, const KeyProps& p) {
  if (p.x) n.x = *p.x;
  if (p.y) n.y = *p.y;
  if (p.scaleX) n.scaleX = *p.scaleX;
  if (p.scaleY) n.scaleY = *p.scaleY;
  if (p.rotation) n.rotation = *p.rotation;
  if (p.alpha) n.alpha = *p.alpha;
  if (p.visible) n.visible = *p.visible;
}

std::optional<double> mix(const std::optional<double>& a, const std::optional<double>& b, double k) {
  // A property the next key does not set is held at this key's value; one this key does not set
  // stays unset.
  if (!a || !b) return a;
  return *a + (*b - *a) * k;
}

// The properties of a track at a frame: held from the last key at or before
// it, or eased towards the next key.
KeyProps propsAt(const Track& t, int frame) {
  if (t.keys.empty()) return {};
  size_t i = 0;
  while (i + 1 < t.keys.size() && t.keys[i + 1].frame <= frame) ++i;
  const Keyframe& k = t.keys[i];
  // A frame before the first key also lands here and takes the first key's properties.
  if (!k.tween || i + 1 >= t.keys.size() || frame <= k.frame) return k.props;
  const Keyframe& n = t.keys[i + 1];
  // The next key lies after frame and this key before it, so the divisor is above zero. With keys
  // at 1 and 11, frame 6 gives ease(0.5); a linear x from 0 to 100 is then 50.
  double u = ease(*k.tween, double(frame - k.frame) / double(n.frame - k.frame));
  // Starts as a copy so that visible, which cannot be mixed, holds until the next key.
  KeyProps p = k.props;
  p.x = mix(k.props.x, n.props.x, u);
  p.y = mix(k.props.y, n.props.y, u);
  p.scaleX = mix(k.props.scaleX, n.props.scaleX, u);
  p.scaleY = mix(k.props.scaleY, n.props.scaleY, u);
  p.rotation = mix(k.props.rotation, n.props.rotation, u);
  p.alpha = mix(k.props.alpha, n.props.alpha, u);
  return p;
}

}  // namespace

Clip::Clip() : Clip(emptyTimeline()) {}

Clip::Clip(std::shared_ptr<const TimelineDef> def) : def_(def ? std::move(def) : emptyTimeline()) {
  // tracks_ runs parallel to def_->tracks by index, so it must have its size before sync() uses
  // it. Children are placed here, but no frame actions run.
  tracks_.resize(def_->tracks.size());
  sync();
}

Clip::~Clip() = default;

bool Clip::spans(const Track& t, int frame) const {
  // A last frame of 0 means the track runs to the end of the timeline.
  int last = t.last > 0 ? t.last : def_->totalFrames;
  return frame >= t.first && frame <= last;
}

// Brings the children in line with frame_. A track's node is held weakly and found again on later
// calls, so a child lives on with its own state while the playhead stays within the track's span.
void Clip::sync() {
  const auto& tracks = def_->tracks;
  for (size_t i = 0; i < tracks.size(); ++i) {
    const Track& t = tracks[i];
    TrackState& st = tracks_[i];
    NodePtr node = st.node.lock();
    // A node that was moved to another parent no longer counts as this track's child.
    if (node && node->parent() != this) node = nullptr;
    if (!spans(t, frame_)) {
      // Leaving the span lifts the mark, so the track makes a new child when the playhead comes
      // back.
      st.removedByCode = false;
      if (node) {
        st.node.reset();
        removeChild(node.get());
      }
      continue;
    }
    if (node) {
      // A track with one key poses its child only at creation, so changes made by code last. With
      // more keys, the properties they set are written again on every sync.
      if (t.keys.size() > 1) applyProps(*node, propsAt(t, frame_));
      continue;
    }
    if (st.removedByCode || !t.make) continue;
    node = t.make();
    if (!node) continue;
    if (!t.name.empty()) node->name = t.name;
    applyProps(*node, propsAt(t, frame_));
    // Stack above the nearest earlier track that has a child here.
    int at = 0;
    // If tracks 0 and 2 have children and track 1 enters, its child goes just above track 0's and
    // so below track 2's. With no earlier child it goes to the bottom.
    for (size_t j = i; j-- > 0;) {
      if (auto below = tracks_[j].node.lock(); below && below->parent() == this) {
        at = getChildIndex(below.get()) + 1;
        break;
      }
    }
    st.node = node;
    addChildAt(node, at);
  }
}

// Marks a track whose child was taken out within its span, so that sync() does not make it again
// at the next frame.
void Clip::childRemoved(const Node* child) {
  for (auto& st : tracks_) {
    auto n = st.node.lock();
    if (n.get() == child) {
      st.node.reset();
      // Removed by code (sync resets this flag before it removes a child).
      if (spans(def_->tracks[&st - tracks_.data()], frame_)) st.removedByCode = true;
    }
  }
}

// The order matters: sync() reads frame_, and actions run last so that they find the new frame's
// children in place.
void Clip::enter(int frame) {
  frame_ = frame;
  ++jumps_;
  sync();
  runActions(frame);
}

void Clip::runActions(int frame) {
  // A goto inside an action runs its own frame's actions; deep chains of
  // jumps (a frame that jumps to itself through another) are cut short.
  if (depth_ > 8) return;
  ++depth_;
  uint64_t jumpsAtStart = jumps_;
  // Holds a shared clip alive through the run, since a script may drop the last other reference
  // and the members are still used afterwards.
  auto keep = weak_from_this().lock();
  auto [cb, ce] = def_->commands.equal_range(frame);
  // Commands stop as soon as one of them enters another frame. A goto to the current frame does
  // not count as a jump, so the rest still run.
  for (auto it = cb; it != ce && jumps_ == jumpsAtStart; ++it) {
    const FrameCommand& c = it->second;
    int target = c.label.empty() ? c.frame : resolve(c.label);
    switch (c.kind) {
      case FrameCommand::Stop: stop(); break;
      case FrameCommand::Play: play(); break;
      case FrameCommand::GotoAndStop: if (target) gotoAndStop(target); break;
      case FrameCommand::GotoAndPlay: if (target) gotoAndPlay(target); break;
    }
  }
  // Scripts come after the commands, and are skipped when a command jumped away.
  if (jumps_ == jumpsAtStart) {
    // Copies: a script may add scripts.
    std::vector<std::function<void()>> run;
    auto [sb, se] = scripts_.equal_range(frame);
    for (auto it = sb; it != se; ++it) run.push_back(it->second);
    for (auto& fn : run) {
      if (jumps_ != jumpsAtStart) break;
      fn();
    }
  }
  --depth_;
}

// Returns 0 for an unknown label, which is no valid frame; callers then leave the playhead alone.
int Clip::resolve(const std::string& label) const {
  int f = def_->frameOf(label);
  if (!f) logOnce(LogLevel::Warning, "clip", def_->symbol + ": no label \"" + label + "\"");
  return f;
}

// Picks the latest label at or before the current frame: with labels at 1 and 10, frame 7 gives
// the one at 1. The result is empty before the first label.
std::string Clip::currentLabel() const {
  std::string best;
  int bestFrame = 0;
  for (auto& [l, f] : def_->labels)
    if (f <= frame_ && f > bestFrame) best = l, bestFrame = f;
  return best;
}

std::string Clip::currentFrameLabel() const {
  for (auto& [l, f] : def_->labels)
    if (f == frame_) return l;
  return {};
}

// Going to the frame already shown only changes the play state: no sync, no actions. Any goto also
// cancels the actions still pending for the first frame.
void Clip::gotoAndStop(int frame) {
  playing_ = false;
  firstPending_ = false;
  frame = std::clamp(frame, 1, totalFrames());
  if (frame != frame_) enter(frame);
}

void Clip::gotoAndPlay(int frame) {
  playing_ = true;
  firstPending_ = false;
  frame = std::clamp(frame, 1, totalFrames());
  if (frame != frame_) enter(frame);
}

void Clip::gotoAndStop(const std::string& label) {
  if (int f = resolve(label)) gotoAndStop(f);
}

void Clip::gotoAndPlay(const std::string& label) {
  if (int f = resolve(label)) gotoAndPlay(f);
}

// Both stop the clip, and at either end the frame stays as it is.
void Clip::nextFrame() { gotoAndStop(std::min(frame_ + 1, totalFrames())); }
void Clip::prevFrame() { gotoAndStop(std::max(frame_ - 1, 1)); }

// Adding a script does not run it, even for the current frame; it waits until that frame's actions
// next run.
void Clip::addFrameScript(int frame, std::function<void()> fn) { scripts_.emplace(frame, std::move(fn)); }

void Clip::addFrameScript(const std::string& label, std::function<void()> fn) {
  if (int f = resolve(label)) addFrameScript(f, std::move(fn));
}

void Clip::advance() {
  // The first advance runs the actions of the frame already shown without moving, so that frame
  // gets its turn before the playhead leaves it.
  if (firstPending_) {
    firstPending_ = false;
    runActions(frame_);
    return;
  }
  if (!playing_ || totalFrames() <= 1) return;
  // Wraps at the end: three frames play 1, 2, 3, 1.
  enter(frame_ == totalFrames() ? 1 : frame_ + 1);
}

void Clip::advanceAll(Container& root) {
  // Collected first: actions may change the tree. A clip that left the tree
  // during the pass is not advanced.
  std::vector<std::weak_ptr<Clip>> clips;
  // Weak references let a clip removed during the pass die at once. Clips created during the pass
  // are not in the list and wait for the next one.
  auto note = [&clips](const NodePtr& n) {
    if (auto clip = std::dynamic_pointer_cast<Clip>(n)) clips.push_back(clip);
  };
  if (auto self = root.weak_from_this().lock()) note(self);
  root.forEachDescendant(note);
  const Node* top = root.root();
  for (auto& w : clips) {
    auto clip = w.lock();
    // A clip taken out of the tree has a different root, even if something still holds it.
    if (clip && clip->root() == top) clip->advance();
  }
}

}  // namespace engine
