#pragma once
// What a clip's timeline holds: frames numbered from 1, labels, tracks of
// children with keyframes, and built-in frame commands.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/node.h"
#include "engine/time/easing.h"

namespace engine {

struct KeyProps {
  std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
  std::optional<bool> visible;
};

struct Keyframe {
  int frame = 1;
  KeyProps props;
  // When set, the properties ease from this key to the next one.
  std::optional<Ease> tween;
};

// One child instance and the frames it lives on. The same instance stays
// from `first` to `last`, so code may hold it.
struct Track {
  std::string name;
  std::function<NodePtr()> make;
  int first = 1;
  int last = 0;  // 0: to the last frame
  std::vector<Keyframe> keys;
};

struct FrameCommand {
  enum Kind { Stop, Play, GotoAndStop, GotoAndPlay } kind = Stop;
  int frame = 0;      // target of a goto, when no label is given
  std::string label;  // target of a goto by label
};

struct TimelineDef {
  std::string symbol;
  int totalFrames = 1;
  std::map<std::string, int> labels;
  std::vector<Track> tracks;
  std::multimap<int, FrameCommand> commands;
  // The behaviour the description asks for (`class:`): the library builds
  // the clip with the class registered under that name. Its parameters
  // (`params:`) are kept as written.
  std::string behaviour;
  std::map<std::string, std::string> params;

  int frameOf(const std::string& label) const {
    auto it = labels.find(label);
    return it == labels.end() ? 0 : it->second;
  }
  // A parameter read as a number; nothing when it is absent or no number.
  std::optional<double> numberParam(const std::string& key) const;
  // Fills each keyframe's unset properties from the key before it, so that
  // every key states where the child is.
  void resolveKeys();
};

}  // namespace engine
