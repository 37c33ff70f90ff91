#pragma once
// What the two backends share: channels the backend keeps while they play,
// and sounds decoded once by name. Private to engine/audio.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/log/log.h"

namespace engine::audio_detail {

// [0, 1]; anything else (NaN included) becomes the nearest safe value.
double clampVolume(double v);

// The bytes from the current sound source, and a count that changes with
// every new source, so caches know when to forget.
std::shared_ptr<const std::vector<uint8_t>> soundBytes(const std::string& name);
uint64_t soundSourceVersion();

class LiveChannels;

// A channel from the moment it starts until it ends, is stopped or its
// backend goes away; after that it only answers questions.
class BackendChannel : public Channel {
 public:
  void stop() final;
  void setVolume(double v) final;
  double volume() const final { return volume_; }
  bool playing() const final { return owner_ != nullptr; }
  double position() const final;
  double start() const { return start_; }
  double length() const { return length_; }

 protected:
  BackendChannel(const std::string& sound, double startSeconds, double durationSeconds, double volume);
  // Asked only while playing.
  virtual bool reachedEnd() const = 0;
  virtual double secondsPlayed() const = 0;
  // Silences the device channel and lets go of the sound; runs once, when
  // playing ends for any reason.
  virtual void release() {}
  virtual void applyVolume() {}
  // The length found once the sound is decoded, for a channel that started
  // with the length its file's header gives.
  void setLength(double seconds) { length_ = seconds; }

 private:
  friend class LiveChannels;
  double currentPosition() const;
  void finish(double position);

  LiveChannels* owner_ = nullptr;
  double start_, length_, volume_;
  double endPosition_ = 0;
};

// The playing channels of one backend. Destroying it stops them silently.
class LiveChannels {
 public:
  LiveChannels() = default;
  LiveChannels(const LiveChannels&) = delete;
  LiveChannels& operator=(const LiveChannels&) = delete;
  ~LiveChannels();

  void add(std::shared_ptr<BackendChannel> channel);
  // Ends the channels that reached their end, then dispatches their notices.
  // Listeners may play, stop or even replace the backend: nothing of this
  // object is touched once they run.
  void update();
  void stopAll();
  std::vector<ChannelPtr> channels() const;

 private:
  friend class BackendChannel;
  void stopped(BackendChannel* channel);

  std::vector<std::shared_ptr<BackendChannel>> live_;
};

// Sounds by name, each decoded once. A sound that cannot be had is reported
// once: a game restarting a missing tune would otherwise repeat the line
// every frame.
template <class Decoded>
class SoundCache {
 public:
  // Returns nullptr and says why when the bytes cannot be decoded.
  using Decoder = std::function<std::shared_ptr<const Decoded>(const std::vector<uint8_t>&, std::string& why)>;
  explicit SoundCache(Decoder decode) : decode_(std::move(decode)) {}

  std::shared_ptr<const Decoded> get(const std::string& name) {
    if (version_ != soundSourceVersion()) {
      sounds_.clear();
      version_ = soundSourceVersion();
    }
    auto found = sounds_.find(name);
    if (found != sounds_.end()) return found->second;
    std::shared_ptr<const Decoded> sound;
    if (auto bytes = soundBytes(name)) {
      std::string why;
      sound = decode_(*bytes, why);
      if (!sound) logWarning("audio", "sound '" + name + "' cannot be decoded (" + why + "); it stays silent");
    } else {
      logWarning("audio", "there is no sound '" + name + "'; it stays silent");
    }
    sounds_.emplace(name, sound);
    return sound;
  }

  void clear() { sounds_.clear(); }

 private:
  Decoder decode_;
  std::map<std::string, std::shared_ptr<const Decoded>> sounds_;
  uint64_t version_ = soundSourceVersion();
};

}  // namespace engine::audio_detail
