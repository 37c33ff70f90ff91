#pragma once
// The voice that reads the game's texts aloud, one utterance at a time: a
// new one replaces the one being said. Off, nothing is said. The voice
// plays at its own volume, which the game keeps equal to the music's.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Speech {
 public:
  virtual ~Speech() = default;

  // Says text, stopping whatever is being said; nothing when off or empty.
  void say(const std::string& text);
  // Silence at once; an utterance still being prepared is dropped.
  void stop();
  void setVolume(double v);  // clamped to [0, 1]; reaches the utterance playing
  double volume() const { return volume_; }
  // Turning the voice off stops it.
  void setEnabled(bool on);
  bool enabled() const { return enabled_; }
  // From say() until the utterance ends or is stopped.
  virtual bool speaking() const = 0;
  // Once a frame (engine::stepFrame): starts an utterance that is ready.
  virtual void update() {}

 protected:
  virtual void speak(const std::string& text) = 0;
  virtual void halt() = 0;
  virtual void volumeChanged() {}

 private:
  double volume_ = 1;
  bool enabled_ = true;
};

// The current voice: a RecordingSpeech until another is set.
Speech& speech();
void setSpeech(std::unique_ptr<Speech> voice);

struct SpokenText {
  std::string text;
  uint64_t frame;  // engine::clock() frame of say()
};

// For tests, the driver and machines without a voice: says nothing, records
// each text, and counts as speaking for about as long as the text would take.
class RecordingSpeech : public Speech {
 public:
  bool speaking() const override;
  // The texts said since the last call.
  std::vector<SpokenText> takeSpoken();

 protected:
  void speak(const std::string& text) override;
  void halt() override;

 private:
  std::vector<SpokenText> spoken_;
  uint64_t endFrame_ = 0;
};

}  // namespace engine
