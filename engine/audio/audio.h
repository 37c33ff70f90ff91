#pragma once
// Sounds by library symbol name. Every playback gets its own channel, which
// tells of its natural end on the main thread, from Audio::update(). The
// engine never loops a sound: the game restarts a tune when it ends.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/event/event.h"

namespace engine {

inline const std::string kSoundComplete = "soundComplete";

// One playback. Dispatches kSoundComplete once when the sound plays to its
// end; stop() ends it without that notice.
class Channel : public EventDispatcher, public std::enable_shared_from_this<Channel> {
 public:
  virtual void stop() = 0;
  virtual void setVolume(double v) = 0;  // clamped to [0, 1]
  virtual double volume() const = 0;
  virtual bool playing() const = 0;
  virtual double position() const = 0;  // seconds since the sound's start
  const std::string& sound() const { return sound_; }

 protected:
  explicit Channel(std::string sound) : sound_(std::move(sound)) {}
  std::shared_ptr<const void> keepAlive() const override { return weak_from_this().lock(); }

 private:
  std::string sound_;
};

using ChannelPtr = std::shared_ptr<Channel>;

struct PcmFormat {
  int rate = 0;  // frames a second
  int channels = 1;
  bool operator==(const PcmFormat&) const = default;
};

// The bytes of a sound file (WAV or Ogg Vorbis) by symbol name; nullptr when
// there is no such sound.
using SoundSource = std::function<std::shared_ptr<const std::vector<uint8_t>>(const std::string&)>;

class Audio {
 public:
  virtual ~Audio() = default;
  // Starts a sound from startSeconds at volume. A missing or undecodable
  // sound is reported once in the log and gives a silent channel that ends at
  // the next update(); never nullptr. Playing channels are kept by the
  // backend until they end or are stopped, so the result may be dropped.
  virtual ChannelPtr play(const std::string& name, double startSeconds, double volume) = 0;
  // A sound made at run time (the voice): 16-bit samples, `format`'s
  // channels interleaved, played once from the start on a channel of its
  // own, which `name` names. Samples in pcmFormat() play as they are, with
  // no work on this thread; others are converted first. Empty or unplayable
  // samples give a channel that ends at the next update().
  virtual ChannelPtr playSamples(const std::string& name, std::shared_ptr<const std::vector<int16_t>> samples,
                                 PcmFormat format, double volume) = 0;
  // The format the device plays 16-bit samples in without conversion; a
  // rate of 0 when any will do.
  virtual PcmFormat pcmFormat() const { return {}; }
  // Decoded length in seconds; 0 for a missing sound.
  virtual double duration(const std::string& name) = 0;
  // Once a frame (engine::stepFrame): delivers the end notices.
  virtual void update() = 0;
  // Stops every channel, without end notices.
  virtual void stopAll() = 0;
  // Bytes of decoded sound held now.
  virtual size_t residentBytes() const { return 0; }
};

// The current backend: a RecordingAudio until another is set. Replacing a
// backend stops its channels without notices.
Audio& audio();
void setAudio(std::unique_ptr<Audio> backend);
// The asset library provides the sounds.
void setSoundSource(SoundSource source);

struct PlayedSound {
  std::string name;
  double volume;  // as clamped
  double start;   // seconds into the sound
  uint64_t frame; // engine::clock() frame of the start
};

// For tests, the driver and machines without sound: plays nothing, but each
// channel ends once the rest of the sound's real length has passed in frames
// of engine::clock(), and every start is recorded.
class RecordingAudio : public Audio {
 public:
  RecordingAudio();
  ~RecordingAudio() override;
  ChannelPtr play(const std::string& name, double startSeconds, double volume) override;
  ChannelPtr playSamples(const std::string& name, std::shared_ptr<const std::vector<int16_t>> samples,
                         PcmFormat format, double volume) override;
  double duration(const std::string& name) override;
  void update() override;
  void stopAll() override;

  // The starts since the last call.
  std::vector<PlayedSound> takePlayed();
  std::vector<ChannelPtr> playingChannels() const;

 private:
  ChannelPtr start(const std::string& name, double startSeconds, double length, double volume);
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
