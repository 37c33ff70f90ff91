/*
 * Holds the current backend and sound source, and the channel bookkeeping that backends share. A
 * channel counts as playing while owner_ points to its LiveChannels list: add() sets the pointer
 * and finish() clears it, whether the sound ended, was stopped or lost its backend. Only update()
 * sends end notices.
 */
#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/audio/backend.h"

namespace engine {

namespace {

struct Source {
  SoundSource get;
  uint64_t version = 0;
};

Source& source() {
  static Source s;
  return s;
}

std::unique_ptr<Audio>& backend() {
  static std::unique_ptr<Audio> b;
  return b;
}

}  // namespace

Audio& audio() {
  // After setAudio(nullptr) the next call builds a fresh silent backend, so callers need no null
  // check.
  auto& b = backend();
  if (!b) b = std::make_unique<RecordingAudio>();
  return *b;
}

// The old backend goes only after the new one is in place, so anything its
// destruction triggers already sees the new one.
void setAudio(std::unique_ptr<Audio> next) { backend() = std::move(next); }

void setSoundSource(SoundSource get) {
  source().get = std::move(get);
  ++source().version;
}

namespace audio_detail {

double clampVolume(double v) {
  // The negated test also catches NaN, which fails every comparison.
  if (!(v > 0)) return 0;
  return std::min(v, 1.0);
}

std::shared_ptr<const std::vector<uint8_t>> soundBytes(const std::string& name) {
  return source().get ? source().get(name) : nullptr;
}

uint64_t soundSourceVersion() { return source().version; }

BackendChannel::BackendChannel(const std::string& sound, double startSeconds, double durationSeconds,
                               double volume)
    : Channel(sound),
      start_(std::max(startSeconds, 0.0)),
      length_(durationSeconds),
      volume_(clampVolume(volume)) {}

// Capped at the length: started at 2 s with 3 s played of a 4 s sound, it answers 4.
double BackendChannel::currentPosition() const { return std::min(start_ + secondsPlayed(), length_); }

double BackendChannel::position() const { return playing() ? currentPosition() : endPosition_; }

void BackendChannel::setVolume(double v) {
  volume_ = clampVolume(v);
  if (playing()) applyVolume();
}

void BackendChannel::stop() {
  if (!owner_) return;
  // Dropping the list's reference in stopped() could otherwise destroy this channel in the middle
  // of the call.
  auto self = shared_from_this();  // the owner's reference goes below
  LiveChannels* owner = owner_;
  finish(currentPosition());
  owner->stopped(this);
}

// The position is stored before owner_ is cleared, since position() answers from endPosition_ from
// then on.
void BackendChannel::finish(double position) {
  endPosition_ = position;
  owner_ = nullptr;
  release();
}

LiveChannels::~LiveChannels() { stopAll(); }

void LiveChannels::add(std::shared_ptr<BackendChannel> channel) {
  channel->owner_ = this;
  live_.push_back(std::move(channel));
}

void LiveChannels::update() {
  auto firstEnded = std::stable_partition(live_.begin(), live_.end(), [](const auto& c) { return !c->reachedEnd(); });
  std::vector<std::shared_ptr<BackendChannel>> ended(std::make_move_iterator(firstEnded),
                                                     std::make_move_iterator(live_.end()));
  live_.erase(firstEnded, live_.end());
  // All are finished before the first notice, so a listener finds none of the sounds that ended
  // together still playing.
  for (auto& c : ended) c->finish(c->length_);
  // From here on only the local list: a listener may destroy this object.
  for (auto& c : ended) c->dispatchEvent(kSoundComplete);
}

void LiveChannels::stopAll() {
  // The list is emptied first, so it is not being walked if a release() reaches back into it.
  auto all = std::move(live_);
  live_.clear();
  for (auto& c : all) c->finish(c->currentPosition());
}

std::vector<ChannelPtr> LiveChannels::channels() const { return {live_.begin(), live_.end()}; }

void LiveChannels::stopped(BackendChannel* channel) {
  std::erase_if(live_, [&](const auto& c) { return c.get() == channel; });
}

}  // namespace audio_detail
}  // namespace engine
