#pragma once
// A container with a timeline. Playing clips on the stage advance one frame
// per frame step; frame actions run when a frame is entered.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/container.h"
#include "engine/timeline/timeline.h"

namespace engine {

class Clip : public Container {
 public:
  // One empty frame.
  Clip();
  // Builds the children of frame 1 at once, so that code finds them by name;
  // frame 1's actions run at the first advance.
  explicit Clip(std::shared_ptr<const TimelineDef> def);
  ~Clip() override;

  int currentFrame() const { return frame_; }
  int totalFrames() const { return def_->totalFrames; }
  // The label of the current frame or, failing that, of the nearest
  // labelled frame before it; empty when there is none.
  std::string currentLabel() const;
  // The label on exactly the current frame, or empty.
  std::string currentFrameLabel() const;
  // 0 when the clip has no such label.
  int frameOf(const std::string& label) const { return def_->frameOf(label); }
  const TimelineDef& timeline() const { return *def_; }
  bool isPlaying() const { return playing_; }

  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  void gotoAndStop(int frame);
  void gotoAndStop(const std::string& label);
  void gotoAndPlay(int frame);
  void gotoAndPlay(const std::string& label);
  void nextFrame();
  void prevFrame();

  // Code run when the frame is entered, after the frame's own commands.
  void addFrameScript(int frame, std::function<void()> fn);
  void addFrameScript(const std::string& label, std::function<void()> fn);

  // One frame step of this clip alone.
  void advance();
  // Advances every clip under root, parents before children. Clips added
  // during the pass wait for the next one.
  static void advanceAll(Container& root);

 protected:
  void childRemoved(const Node* child) override;

 private:
  struct TrackState {
    std::weak_ptr<Node> node;
    bool removedByCode = false;
  };
  void enter(int frame);
  void sync();
  void runActions(int frame);
  int resolve(const std::string& label) const;
  bool spans(const Track& t, int frame) const;

  std::shared_ptr<const TimelineDef> def_;
  std::vector<TrackState> tracks_;
  std::multimap<int, std::function<void()>> scripts_;
  int frame_ = 1;
  bool playing_ = true;
  bool firstPending_ = true;
  int depth_ = 0;
  uint64_t jumps_ = 0;
};

using ClipPtr = std::shared_ptr<Clip>;

}  // namespace engine
