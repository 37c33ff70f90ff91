#include "engine/audio/speech.h"

#include <utility>

#include "engine/audio/backend.h"
#include "engine/time/clock.h"

namespace engine {

namespace {

std::unique_ptr<Speech>& voice() {
  static std::unique_ptr<Speech> v;
  return v;
}

// About how fast the voice reads, for the recording backend's length.
constexpr double kCharactersPerSecond = 14;

}  // namespace

void Speech::say(const std::string& text) {
  if (!enabled_ || text.empty()) return;
  speak(text);
}

void Speech::stop() { halt(); }

void Speech::setVolume(double v) {
  volume_ = audio_detail::clampVolume(v);
  volumeChanged();
}

void Speech::setEnabled(bool on) {
  enabled_ = on;
  if (!on) halt();
}

Speech& speech() {
  auto& v = voice();
  if (!v) v = std::make_unique<RecordingSpeech>();
  return *v;
}

// The old voice goes only after the new one is in place.
void setSpeech(std::unique_ptr<Speech> next) { voice() = std::move(next); }

bool RecordingSpeech::speaking() const { return clock().frame() < endFrame_; }

std::vector<SpokenText> RecordingSpeech::takeSpoken() { return std::exchange(spoken_, {}); }

void RecordingSpeech::speak(const std::string& text) {
  spoken_.push_back({text, clock().frame()});
  endFrame_ = clock().frame() + 1 + static_cast<uint64_t>(double(text.size()) / kCharactersPerSecond * kFrameRate);
}

void RecordingSpeech::halt() { endFrame_ = 0; }

}  // namespace engine
