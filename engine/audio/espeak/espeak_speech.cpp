/*
 * Speaks texts by synthesising them on a worker thread and playing the samples through the current
 * audio backend. speak() leaves a request under the mutex, the worker turns it into samples in the
 * device's format, and update() on the caller's side collects the result and starts a channel.
 * Each request has an id, and asked_ holds the one still awaited, so a result that arrives after a
 * newer speak() or a halt() is dropped. Without regular calls to update() nothing is heard and a
 * failed start is not reported.
 */
#include "engine/audio/espeak/espeak_speech.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/log/log.h"

namespace engine {

namespace {

// Words a minute: a little slower than the library's 175, for young listeners.
constexpr int kWordsPerMinute = 150;

struct Collect {
  std::vector<int16_t>* samples;
  const std::atomic<bool>* cancelled;
};

// The library calls this on the synthesising thread; a non-zero answer ends
// the synthesis early.
int collectSamples(short* wave, int count, espeak_EVENT* events) {
  // The Collect travels in the events' user_data, which espeak_Synth was given.
  auto* into = events ? static_cast<Collect*>(events->user_data) : nullptr;
  if (!into) return 0;
  if (wave && count > 0) into->samples->insert(into->samples->end(), wave, wave + count);
  return into->cancelled && into->cancelled->load() ? 1 : 0;
}

}  // namespace

// Scales the samples so that the loudest reaches peakDb below full scale. With peakDb -20 the
// target is about 3277, so a peak of 16384 gets a gain of about 0.2. Silence is left as it is,
// which also avoids dividing by zero.
void levelPeak(std::vector<int16_t>& samples, double peakDb) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
  if (peak == 0) return;
  const double gain = 32767.0 * std::pow(10.0, peakDb / 20) / peak;
  for (int16_t& s : samples) s = static_cast<int16_t>(std::clamp<long>(std::lround(s * gain), -32768, 32767));
}

// Resamples by linear interpolation and repeats the mono value on every channel. From 22050 to
// 44100 Hz the step is 0.5, so frame 3 reads at 1.5, halfway between samples 1 and 2. A format
// without a usable rate or channel count returns the input unchanged.
Utterance inFormat(const Utterance& mono, PcmFormat format) {
  if (format.rate <= 0 || format.channels <= 0 || mono.format.rate <= 0 || format == mono.format) return mono;
  const size_t in = mono.samples.size();
  const size_t frames = in == 0 ? 0 : size_t(double(in) * format.rate / mono.format.rate);
  Utterance out;
  out.format = format;
  out.samples.reserve(frames * format.channels);
  const double step = double(mono.format.rate) / format.rate;
  for (size_t f = 0; f < frames; ++f) {
    const double at = f * step;
    // The last sample has no successor and is held; with no input the loop does not run, so in - 1
    // cannot wrap.
    const size_t i = std::min(size_t(at), in - 1);
    const double next = i + 1 < in ? mono.samples[i + 1] : mono.samples[i];
    const auto v = static_cast<int16_t>(std::lround(mono.samples[i] + (next - mono.samples[i]) * (at - double(i))));
    out.samples.insert(out.samples.end(), size_t(format.channels), v);
  }
  return out;
}

// ---- The library ----

namespace {

// Started once per process and never ended: libespeak-ng 1.51 hangs when it
// is started again after espeak_Terminate.
int libraryRate() {
  // Without DONT_EXIT the library ends the process when its data is missing.
  static const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
  // The static keeps a failed start too, so later calls get the same answer without another try.
  return rate;
}

std::mutex& libraryInUse() {
  static std::mutex m;
  return m;
}

}  // namespace

std::unique_ptr<EspeakVoice> EspeakVoice::open(const std::string& voice, std::string& why) {
  // The library's voice and parameters are global to the process, so the lock is handed on to the
  // voice that is returned; on failure it is released here.
  std::unique_lock lock(libraryInUse());
  const int rate = libraryRate();
  if (rate <= 0) {
    why = "libespeak-ng cannot start; is espeak-ng-data installed?";
    return nullptr;
  }
  if (espeak_SetVoiceByName(voice.c_str()) != EE_OK) {
    why = "libespeak-ng has no voice \"" + voice + "\"";
    return nullptr;
  }
  espeak_SetParameter(espeakRATE, kWordsPerMinute, 0);
  espeak_SetSynthCallback(collectSamples);
  return std::unique_ptr<EspeakVoice>(new EspeakVoice(rate, std::move(lock)));
}

EspeakVoice::~EspeakVoice() = default;

Utterance EspeakVoice::synthesise(const std::string& text, const std::atomic<bool>* cancelled) {
  Utterance u;
  u.format = {rate_, 1};
  Collect into{&u.samples, cancelled};
  // Synchronous output makes the callbacks run before this returns, so pointers to locals are
  // enough. The size counts the closing zero. A cancelled run leaves only the samples collected so
  // far.
  espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &into);
  levelPeak(u.samples, kSpeechPeakDb);
  return u;
}

// ---- The worker ----

// Everything below the mutex is shared with the worker thread; the worker
// touches neither the mixer nor the log.
struct EspeakSpeech::Worker {
  enum class State { Starting, Ready, Failed };
  struct Request {
    uint64_t id;
    std::string text;
    PcmFormat format;  // the device's
  };
  struct Result {
    uint64_t id;
    Utterance utterance;
  };

  std::mutex m;
  std::condition_variable wake;  // a request or the end
  std::condition_variable idle;  // nothing left to do
  State state = State::Starting;
  std::string failure;
  std::optional<Request> request;
  std::optional<Result> result;
  bool busy = false;
  bool quit = false;
  std::atomic<bool> cancel{false};
  std::thread thread;

  // Starting counts as work, so settle() also waits for the voice to open.
  bool restless() const { return state == State::Starting || request || busy; }

  void run(const std::string& voice) {
    std::string why;
    auto v = EspeakVoice::open(voice, why);
    {
      std::lock_guard l(m);
      state = v ? State::Ready : State::Failed;
      failure = why;
      // A request may have arrived while the voice was opening; left in place, it would keep
      // restless() true for good.
      if (!v) request.reset();
      idle.notify_all();
    }
    while (v) {
      Request r;
      {
        std::unique_lock l(m);
        wake.wait(l, [&] { return quit || request; });
        // The end goes before a waiting request, which is then left unspoken.
        if (quit) return;
        r = std::move(*request);
        request.reset();
        busy = true;
        // Cleared under the same lock that sets busy, so a cancel raised by speak() or halt()
        // afterwards refers to this request and not to the one before.
        cancel = false;
      }
      // Done without the lock, so the game's thread can ask, halt or collect while a text is being
      // synthesised.
      Utterance u = inFormat(v->synthesise(r.text, &cancel), r.format);
      std::lock_guard l(m);
      busy = false;
      if (!cancel) result = Result{r.id, std::move(u)};
      idle.notify_all();
    }
  }
};

EspeakSpeech::EspeakSpeech(const std::string& voice) : worker_(std::make_unique<Worker>()) {
  // The thread borrows the worker by plain pointer, which holds because the destructor joins
  // before the worker goes.
  worker_->thread = std::thread([w = worker_.get(), voice] { w->run(voice); });
}

EspeakSpeech::~EspeakSpeech() {
  {
    std::lock_guard l(worker_->m);
    worker_->quit = true;
    // Cuts a running synthesis short, so the join below does not wait for a whole text.
    worker_->cancel = true;
  }
  worker_->wake.notify_all();
  worker_->thread.join();
  if (channel_) channel_->stop();
}

// True from the request on, through the silent wait for its samples, until the channel ends.
bool EspeakSpeech::speaking() const { return asked_ != 0 || sounding(); }

bool EspeakSpeech::sounding() const { return channel_ && channel_->playing(); }

void EspeakSpeech::speak(const std::string& text) {
  if (channel_) channel_->stop();
  channel_.reset();
  asked_ = ++lastId_;
  {
    std::lock_guard l(worker_->m);
    if (worker_->state == Worker::State::Failed) {
      asked_ = 0;
      return;
    }
    // Replaces a request not yet taken, so of several quick calls only the last is spoken. The
    // device's format is read here because the worker stays away from the mixer.
    worker_->request = Worker::Request{asked_, text, audio().pcmFormat()};
    worker_->result.reset();
    if (worker_->busy) worker_->cancel = true;
  }
  worker_->wake.notify_all();
}

void EspeakSpeech::halt() {
  asked_ = 0;
  {
    std::lock_guard l(worker_->m);
    worker_->request.reset();
    worker_->result.reset();
    if (worker_->busy) worker_->cancel = true;
  }
  if (channel_) channel_->stop();
  channel_.reset();
}

void EspeakSpeech::volumeChanged() {
  if (channel_) channel_->setVolume(volume());
}

void EspeakSpeech::update() {
  std::optional<Worker::Result> got;
  std::string failure;
  {
    std::lock_guard l(worker_->m);
    if (worker_->state == Worker::State::Failed) failure = worker_->failure;
    got = std::move(worker_->result);
    // A moved-from optional still holds a value, so without the reset the next update() would
    // collect an emptied result.
    worker_->result.reset();
  }
  if (!failure.empty() && !failureTold_) {
    failureTold_ = true;
    // Ends the wait for a text asked before the failure was known; otherwise speaking() would stay
    // true.
    asked_ = 0;
    logWarning("speech", "no voice (" + failure + "); the game plays on silently");
  }
  if (!got || got->id != asked_ || asked_ == 0) return;
  asked_ = 0;
  auto samples = std::make_shared<const std::vector<int16_t>>(std::move(got->utterance.samples));
  channel_ = audio().playSamples("voz", std::move(samples), got->utterance.format, volume());
}

// Waits for the worker only: a finished result still needs update() before it sounds. Answers
// false when the time runs out first.
bool EspeakSpeech::settle(double seconds) {
  std::unique_lock l(worker_->m);
  return worker_->idle.wait_for(l, std::chrono::duration<double>(seconds), [&] { return !worker_->restless(); });
}

}  // namespace engine
