/*
 * Plays sounds without a device by counting clock frames, so that a channel lasts as long as its
 * sound would. play() and playSamples() work out a length in seconds and pass it to start(), which
 * makes the channel, notes the playback in a list and adds it to the live channels. A channel's
 * end and position come from the clock's frame count alone, so they stand still while it does.
 */
#include <cmath>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/audio/backend.h"
#include "engine/audio/sound_length.h"
#include "engine/time/clock.h"

namespace engine {

using namespace audio_detail;

namespace {

// Ends once the rest of the sound, rounded up to whole frames, has passed.
class RecordingChannel final : public BackendChannel {
 public:
  RecordingChannel(const std::string& sound, double start, double length, double volume)
      : BackendChannel(sound, start, length, volume), startFrame_(clock().frame()), endFrame_(startFrame_ + framesLeft()) {}

 protected:
  bool reachedEnd() const override { return clock().frame() >= endFrame_; }
  double secondsPlayed() const override { return double(clock().frame() - startFrame_) / kFrameRate; }

 private:
  uint64_t framesLeft() const {
    double rest = length() - start();
    // The 1e-9 absorbs rounding error: a product of 30.0000000001 gives 30 frames, while 30.2
    // gives 31. A start at or past the end gives 0, so the channel has reached its end at once.
    return rest > 0 ? static_cast<uint64_t>(std::ceil(rest * kFrameRate - 1e-9)) : 0;
  }

  uint64_t startFrame_, endFrame_;
};

}  // namespace

struct RecordingAudio::State {
  SoundCache<double> lengths{[](const std::vector<uint8_t>& bytes, std::string& why) -> std::shared_ptr<const double> {
    auto seconds = soundFileSeconds(bytes, why);
    return seconds ? std::make_shared<const double>(*seconds) : nullptr;
  }};
  LiveChannels live;
  std::vector<PlayedSound> played;
};

RecordingAudio::RecordingAudio() : state_(std::make_unique<State>()) {}
RecordingAudio::~RecordingAudio() = default;

ChannelPtr RecordingAudio::play(const std::string& name, double startSeconds, double volume) {
  auto length = state_->lengths.get(name);
  // A sound whose length cannot be had counts as 0 seconds long, yet its playback is still noted.
  return start(name, startSeconds, length ? *length : 0, volume);
}

ChannelPtr RecordingAudio::playSamples(const std::string& name, std::shared_ptr<const std::vector<int16_t>> samples,
                                       PcmFormat format, double volume) {
  // The samples of all channels are counted together: 88200 samples at 44100 Hz in stereo last 1
  // second.
  const int perSecond = format.rate * format.channels;
  double seconds = samples && perSecond > 0 ? double(samples->size()) / perSecond : 0;
  return start(name, 0, seconds, volume);
}

ChannelPtr RecordingAudio::start(const std::string& name, double startSeconds, double length, double volume) {
  auto channel = std::make_shared<RecordingChannel>(name, startSeconds, length, volume);
  state_->played.push_back({name, channel->volume(), channel->start(), clock().frame()});
  state_->live.add(channel);
  return channel;
}

double RecordingAudio::duration(const std::string& name) {
  auto length = state_->lengths.get(name);
  return length ? *length : 0;
}

void RecordingAudio::update() { state_->live.update(); }

void RecordingAudio::stopAll() { state_->live.stopAll(); }

// Leaves an empty list behind, so each playback is handed out once.
std::vector<PlayedSound> RecordingAudio::takePlayed() { return std::exchange(state_->played, {}); }

std::vector<ChannelPtr> RecordingAudio::playingChannels() const { return state_->live.channels(); }

}  // namespace engine
