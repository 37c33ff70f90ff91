#pragma once
// The voice through libespeak-ng: a worker thread opens the Spanish voice
// (start-up never waits for it) and turns each text into samples, levelled
// to the effects' peak; the main thread plays them through audio() on a
// channel of their own. The library is one per process: an EspeakVoice
// holds it, and opening another waits until the first has gone.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/speech.h"

namespace engine {

// The peak every utterance is scaled to, like the game's effects.
inline constexpr double kSpeechPeakDb = -3;

struct Utterance {
  std::vector<int16_t> samples;  // the format's channels interleaved
  PcmFormat format;
};

// Scales the samples so that their peak lies at peakDb (dBFS); silence stays.
void levelPeak(std::vector<int16_t>& samples, double peakDb);
// A mono utterance in another format: resampled (linearly, which never
// raises the peak) and copied to every channel. A rate of 0 keeps it as it is.
Utterance inFormat(const Utterance& mono, PcmFormat format);

class EspeakVoice {
 public:
  // The library opened with that voice; nullptr and why when it cannot be.
  static std::unique_ptr<EspeakVoice> open(const std::string& voice, std::string& why);
  EspeakVoice(const EspeakVoice&) = delete;
  EspeakVoice& operator=(const EspeakVoice&) = delete;
  ~EspeakVoice();

  // The text as levelled mono samples at the library's rate. `cancelled` is
  // polled while synthesising: once true, what is made so far comes back.
  Utterance synthesise(const std::string& text, const std::atomic<bool>* cancelled = nullptr);

 private:
  EspeakVoice(int rate, std::unique_lock<std::mutex> held) : rate_(rate), held_(std::move(held)) {}
  int rate_;
  std::unique_lock<std::mutex> held_;
};

// The game's voice. Without the library or the voice it says nothing and
// tells so once in the log.
class EspeakSpeech final : public Speech {
 public:
  explicit EspeakSpeech(const std::string& voice);
  ~EspeakSpeech() override;
  bool speaking() const override;
  void update() override;

  // For tools and benchmarks: whether the utterance asked for last is on a
  // channel now, and a wait (up to `seconds`) until the worker has nothing
  // left to do; update() then delivers what it made. False on a timeout.
  bool sounding() const;
  bool settle(double seconds);

 protected:
  void speak(const std::string& text) override;
  void halt() override;
  void volumeChanged() override;

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
  ChannelPtr channel_;
  uint64_t asked_ = 0;  // the utterance waited for, 0 for none
  uint64_t lastId_ = 0;
  bool failureTold_ = false;
};

}  // namespace engine
