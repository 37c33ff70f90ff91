// The SDL_mixer backend: each sound decoded into a chunk in the device's
// format, one mixer channel per playback, a start position taken by pointing
// a chunk into the decoded samples. Effects (WAV) are decoded at their first
// play and kept. Tracks (Ogg Vorbis) take long to decode, so a worker thread
// decodes them (by libvorbisfile, clear of the mixer's lock) while their
// channel waits, and a track is held only while a channel plays it or while
// it is the last one asked for (a tune restarted at its end needs it again
// at once).

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <future>
#include <map>
#include <optional>
#include <vector>

#include "engine/audio/backend.h"
#include "engine/audio/sdl/mixer_audio.h"
#include "engine/audio/sound_length.h"
#include "engine/audio/wav.h"
#include "engine/log/log.h"

namespace engine {

using namespace audio_detail;

namespace {

constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;

// The mixer reports a channel's end on the audio thread (natural end) or on
// the caller's thread (halt), so its callback only copies the generation of
// the playback on that channel into `finished`; update() compares them on
// the main thread. A generation tells a new playback on a reused channel
// from the one that ended there before.
std::array<std::atomic<uint32_t>, kMaxChannels> started;
std::array<std::atomic<uint32_t>, kMaxChannels> finished;

void onChannelFinished(int device) {
  if (device >= 0 && device < kMaxChannels) finished[device].store(started[device].load());
}

uint32_t nextGeneration() {
  static uint32_t last = 0;
  if (++last == 0) ++last;  // 0 is what a fresh channel holds
  return last;
}

bool mixerOpen = false;

struct FreeChunk {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, FreeChunk>;

struct MixerSound {
  // What a chunk made at run time points into: declared first, it goes last.
  std::shared_ptr<const void> samples;
  ChunkPtr chunk;
  double seconds;
};

int mixerVolume(double v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

class MixerChannel final : public BackendChannel {
 public:
  MixerChannel(const std::string& name, double start, std::shared_ptr<const MixerSound> sound, double volume)
      : BackendChannel(name, start, sound ? sound->seconds : 0, volume), sound_(std::move(sound)) {}
  // A channel whose sound is still being decoded; `seconds` is its length
  // as the file's header tells it.
  MixerChannel(const std::string& name, double start, double seconds, double volume)
      : BackendChannel(name, start, seconds, volume), waiting_(true) {}

  // The decoded sound is here (nullptr: it could not be decoded).
  void arrived(std::shared_ptr<const MixerSound> sound) {
    waiting_ = false;
    setLength(sound ? sound->seconds : 0);
    sound_ = std::move(sound);
  }
  bool waiting() const { return waiting_; }

  // Plays the decoded samples from byteOffset on the given mixer channel.
  bool startOn(int device, uint32_t byteOffset) {
    Mix_Chunk* chunk = sound_->chunk.get();
    if (byteOffset > 0) {
      view_.reset(Mix_QuickLoad_RAW(chunk->abuf + byteOffset, chunk->alen - byteOffset));
      chunk = view_.get();
    }
    generation_ = nextGeneration();
    started[device].store(generation_);
    Mix_Volume(device, mixerVolume(volume()));
    if (!chunk || Mix_PlayChannel(device, chunk, 0) < 0) {
      logWarning("audio", "cannot play '" + sound() + "' (" + Mix_GetError() + "); it stays silent");
      view_.reset();
      return false;
    }
    device_ = device;
    startedAt_ = SDL_GetPerformanceCounter();
    return true;
  }

 protected:
  bool reachedEnd() const override {
    return !waiting_ && (device_ < 0 || finished[device_].load() == generation_);
  }
  // The device plays in real time, a buffer or so behind the mixer.
  double secondsPlayed() const override {
    if (device_ < 0) return 0;
    return double(SDL_GetPerformanceCounter() - startedAt_) / double(SDL_GetPerformanceFrequency());
  }
  void applyVolume() override {
    if (device_ >= 0) Mix_Volume(device_, mixerVolume(volume()));
  }
  void release() override {
    if (device_ >= 0) Mix_HaltChannel(device_);
    waiting_ = false;
    view_.reset();
    sound_.reset();
  }

 private:
  std::shared_ptr<const MixerSound> sound_;
  ChunkPtr view_;  // points into sound_'s samples when starting past 0
  int device_ = -1;
  bool waiting_ = false;
  uint32_t generation_ = 0;
  Uint64 startedAt_ = 0;
};

bool isTrack(const std::vector<uint8_t>& bytes) { return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0; }

// An Ogg Vorbis file in memory, read by the library through these.
struct OggReader {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;

  static size_t read(void* into, size_t size, size_t count, void* self) {
    auto* r = static_cast<OggReader*>(self);
    size_t n = std::min(size * count, r->bytes->size() - r->at);
    std::memcpy(into, r->bytes->data() + r->at, n);
    r->at += n;
    return size ? n / size : 0;
  }
  static int seek(void* self, ogg_int64_t offset, int whence) {
    auto* r = static_cast<OggReader*>(self);
    ogg_int64_t from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(r->at) : ogg_int64_t(r->bytes->size());
    if (from + offset < 0 || from + offset > ogg_int64_t(r->bytes->size())) return -1;
    r->at = size_t(from + offset);
    return 0;
  }
  static long tell(void* self) { return long(static_cast<OggReader*>(self)->at); }
};

// The samples of an Ogg Vorbis file in the device's format, or empty with
// `why` said. Done here rather than by the mixer, which holds its audio lock
// for the whole decode: the device and every mixer call of the game's thread
// (a voice starting, a channel stopped) would wait on it.
std::vector<uint8_t> decodeVorbis(const std::vector<uint8_t>& bytes, Uint16 format, int rate, int channels,
                                  std::string& why) {
  OggReader reader{&bytes};
  OggVorbis_File file;
  const ov_callbacks calls{&OggReader::read, &OggReader::seek, nullptr, &OggReader::tell};
  if (ov_open_callbacks(&reader, &file, nullptr, 0, calls) != 0) {
    why = "no Ogg Vorbis stream";
    return {};
  }
  const vorbis_info* info = ov_info(&file, -1);
  std::vector<uint8_t> pcm;
  char buffer[16384];
  int section = 0;
  for (;;) {
    long got = ov_read(&file, buffer, sizeof buffer, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
    if (got == OV_HOLE) continue;  // a gap in the stream: what follows still plays
    if (got < 0) {
      why = "damaged Ogg Vorbis data";
      pcm.clear();
      break;
    }
    if (got == 0) break;
    pcm.insert(pcm.end(), buffer, buffer + got);
  }
  const int fileRate = info ? int(info->rate) : 0, fileChannels = info ? info->channels : 0;
  ov_clear(&file);
  if (pcm.empty()) {
    if (why.empty()) why = "no samples";
    return {};
  }
  // Converted as the mixer's own loader converts, to the same length.
  SDL_AudioCVT convert;
  if (SDL_BuildAudioCVT(&convert, AUDIO_S16SYS, Uint8(fileChannels), fileRate, format, Uint8(channels), rate) < 0) {
    why = SDL_GetError();
    return {};
  }
  if (!convert.needed) return pcm;
  const size_t frame = 2 * size_t(fileChannels);
  convert.len = int(pcm.size() / frame * frame);
  pcm.resize(size_t(convert.len) * size_t(convert.len_mult));
  convert.buf = pcm.data();
  if (SDL_ConvertAudio(&convert) < 0) {
    why = SDL_GetError();
    return {};
  }
  pcm.resize(size_t(convert.len_cvt));
  return pcm;
}

class MixerAudio final : public Audio {
 public:
  MixerAudio() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    device_ = {format, frequency, channels};
    bytesPerFrame_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    if (format == AUDIO_S16SYS) format_ = {frequency, channels};
    bytesPerSecond_ = double(bytesPerFrame_) * frequency;
    devices_.resize(Mix_AllocateChannels(kFirstChannels));
    Mix_ChannelFinished(onChannelFinished);
    mixerOpen = true;
  }

  ~MixerAudio() override {
    loading_.clear();  // waits for the worker's decodes, which use the mixer
    live_.stopAll();
    forget();
    Mix_ChannelFinished(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
  }

  ChannelPtr play(const std::string& name, double startSeconds, double volume) override {
    followSource();
    std::shared_ptr<MixerChannel> channel;
    auto sound = known(name);
    Loading* loading = sound ? nullptr : load(name);
    if (loading) {
      channel = std::make_shared<MixerChannel>(name, startSeconds, loading->seconds, volume);
      loading->waiting.push_back(channel);
    } else {
      channel = std::make_shared<MixerChannel>(name, startSeconds, sound ? *sound : *known(name), volume);
      startOnDevice(*channel);
    }
    live_.add(channel);
    return channel;
  }

  // Samples in the device's format become a chunk that points into them;
  // others are decoded here, which takes a few milliseconds.
  ChannelPtr playSamples(const std::string& name, std::shared_ptr<const std::vector<int16_t>> samples,
                         PcmFormat format, double volume) override {
    std::string why = "no samples";
    std::shared_ptr<const MixerSound> sound;
    if (samples && !samples->empty() && format.rate > 0 && format.channels > 0) {
      if (format == pcmFormat() && samples->size() * 2 <= UINT32_MAX) {
        auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples->data()));
        ChunkPtr chunk(Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(samples->size() * 2)));
        if (chunk) {
          double seconds = double(samples->size()) / (format.rate * format.channels);
          sound = std::make_shared<const MixerSound>(MixerSound{samples, std::move(chunk), seconds});
        } else {
          why = Mix_GetError();
        }
      } else {
        sound = decode(pcmWav(*samples, format.rate, format.channels), why);
      }
    }
    if (!sound) logOnce(LogLevel::Warning, "audio", "cannot play '" + name + "' (" + why + "); it stays silent");
    auto channel = std::make_shared<MixerChannel>(name, 0, sound, volume);
    if (sound) startOnDevice(*channel);
    live_.add(channel);
    return channel;
  }

  PcmFormat pcmFormat() const override { return format_; }

  double duration(const std::string& name) override {
    followSource();
    if (!known(name) && load(name)) arrive(loading_.find(name));
    auto sound = known(name);
    return sound && *sound ? (*sound)->seconds : 0;
  }

  void update() override {
    for (auto it = loading_.begin(); it != loading_.end();) {
      auto next = std::next(it);
      if (it->second.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready) arrive(it);
      it = next;
    }
    live_.update();
  }

  void stopAll() override { live_.stopAll(); }

  size_t residentBytes() const override {
    size_t bytes = 0;
    for (auto& [name, sound] : effects_)
      if (sound) bytes += sound->chunk->alen;
    for (auto& [name, track] : tracks_)
      if (auto sound = track.lock()) bytes += sound->chunk->alen;
    return bytes;
  }

 private:
  struct Decoded {
    std::shared_ptr<const MixerSound> sound;
    std::string why;
  };
  struct Loading {
    double seconds;
    std::future<Decoded> result;
    std::vector<std::weak_ptr<MixerChannel>> waiting;
  };

  // A decoded sound (nullptr for one that cannot be had); nothing when it
  // has yet to be decoded.
  std::optional<std::shared_ptr<const MixerSound>> known(const std::string& name) {
    if (auto e = effects_.find(name); e != effects_.end()) return e->second;
    if (auto t = tracks_.find(name); t != tracks_.end()) {
      if (auto sound = t->second.lock()) {
        lastTrack_ = sound;
        return sound;
      }
    }
    return std::nullopt;
  }

  // Decodes an effect at once, or starts decoding a track on the worker;
  // the track's decode when it was started.
  Loading* load(const std::string& name) {
    if (auto l = loading_.find(name); l != loading_.end()) return &l->second;
    auto bytes = soundBytes(name);
    if (!bytes) {
      logWarning("audio", "there is no sound '" + name + "'; it stays silent");
      effects_[name] = nullptr;
      return nullptr;
    }
    std::string why;
    std::optional<double> seconds;
    if (isTrack(*bytes) && (seconds = soundFileSeconds(*bytes, why))) {
      auto result = std::async(std::launch::async, [this, bytes] {
        Decoded d;
        d.sound = decode(*bytes, d.why);
        return d;
      });
      return &(loading_[name] = Loading{*seconds, std::move(result), {}});
    }
    auto sound = why.empty() ? decode(*bytes, why) : nullptr;
    if (!sound) logWarning("audio", "sound '" + name + "' cannot be decoded (" + why + "); it stays silent");
    effects_[name] = sound;
    return nullptr;
  }

  // A track's decode is done (waiting for it if need be): its channels start.
  void arrive(std::map<std::string, Loading>::iterator it) {
    std::string name = it->first;
    Decoded d = it->second.result.get();
    auto waiting = std::move(it->second.waiting);
    loading_.erase(it);
    if (d.sound) {
      tracks_[name] = d.sound;
      lastTrack_ = d.sound;
    } else {
      logWarning("audio", "sound '" + name + "' cannot be decoded (" + d.why + "); it stays silent");
      effects_[name] = nullptr;
    }
    for (auto& weak : waiting) {
      auto channel = weak.lock();
      if (!channel || !channel->waiting()) continue;  // stopped meanwhile
      channel->arrived(d.sound);
      startOnDevice(*channel);
    }
  }

  void startOnDevice(MixerChannel& channel) {
    // A start at or past the end leaves nothing to play: the channel ends at the next update.
    if (channel.start() >= channel.length()) return;
    auto offset = static_cast<uint32_t>(channel.start() * bytesPerSecond_ / bytesPerFrame_) * bytesPerFrame_;
    int device = freeDevice();
    if (device < 0)
      logOnce(LogLevel::Warning, "audio",
              format("more than %d sounds at once; '%s' stays silent", kMaxChannels, channel.sound().c_str()));
    else if (channel.startOn(device, offset))
      devices_[device] = std::static_pointer_cast<MixerChannel>(channel.shared_from_this());
  }

  // A new sound source: what was decoded from the old one goes.
  void followSource() {
    if (version_ == soundSourceVersion()) return;
    while (!loading_.empty()) arrive(loading_.begin());
    forget();
    version_ = soundSourceVersion();
  }

  void forget() {
    effects_.clear();
    tracks_.clear();
    lastTrack_.reset();
  }

  std::shared_ptr<const MixerSound> decode(const std::vector<uint8_t>& bytes, std::string& why) const {
    if (bytes.empty() || bytes.size() > INT_MAX) {
      why = "empty or too large";
      return nullptr;
    }
    if (isTrack(bytes)) {
      auto samples = std::make_shared<const std::vector<uint8_t>>(
          decodeVorbis(bytes, device_.format, device_.rate, device_.channels, why));
      if (samples->empty()) return nullptr;
      ChunkPtr chunk(Mix_QuickLoad_RAW(const_cast<Uint8*>(samples->data()), static_cast<Uint32>(samples->size())));
      if (!chunk) {
        why = Mix_GetError();
        return nullptr;
      }
      double seconds = chunk->alen / bytesPerSecond_;
      return std::make_shared<const MixerSound>(MixerSound{std::move(samples), std::move(chunk), seconds});
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Closed here: asked to close it, the mixer leaks it on some unknown formats.
    ChunkPtr chunk(rw ? Mix_LoadWAV_RW(rw, 0) : nullptr);
    if (rw) SDL_RWclose(rw);
    if (!chunk) {
      why = Mix_GetError();
      return nullptr;
    }
    double seconds = chunk->alen / bytesPerSecond_;
    return std::make_shared<const MixerSound>(MixerSound{nullptr, std::move(chunk), seconds});
  }

  // A mixer channel no playing channel holds; more are allocated when all are busy.
  int freeDevice() {
    for (size_t d = 0; d < devices_.size(); ++d) {
      auto holder = devices_[d].lock();
      if (!holder || !holder->playing()) return static_cast<int>(d);
    }
    int had = static_cast<int>(devices_.size());
    if (had >= kMaxChannels) return -1;
    int got = Mix_AllocateChannels(std::min(had * 2, kMaxChannels));
    if (got <= had) return -1;
    devices_.resize(got);
    return had;
  }

  std::map<std::string, std::shared_ptr<const MixerSound>> effects_;  // and sounds that cannot be had
  std::map<std::string, std::weak_ptr<const MixerSound>> tracks_;     // held by their channels
  std::shared_ptr<const MixerSound> lastTrack_;
  std::map<std::string, Loading> loading_;
  uint64_t version_ = soundSourceVersion();
  LiveChannels live_;
  std::vector<std::weak_ptr<MixerChannel>> devices_;
  struct {
    Uint16 format = AUDIO_S16SYS;
    int rate = 0, channels = 0;
  } device_;  // as the mixer opened it
  int bytesPerFrame_ = 4;
  PcmFormat format_;  // a rate of 0 when the device takes no 16-bit samples as they are
  double bytesPerSecond_ = 0;
};

}  // namespace

std::unique_ptr<Audio> makeMixerAudio() {
  if (mixerOpen) {
    logWarning("audio", "the sound device is already open; no second mixer");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    logWarning("audio", std::string("no sound (") + SDL_GetError() + "); playing silently");
    return nullptr;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
    logWarning("audio", std::string("no sound device opens (") + Mix_GetError() + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<MixerAudio>();
}

}  // namespace engine
