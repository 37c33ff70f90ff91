#pragma once
// Sounds for the audio tests: WAV silence built in memory, an Ogg Vorbis tone
// from tests/data/audio, and a sound source serving them by name.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/log_capture.h"

namespace audio_test {

using Bytes = std::vector<uint8_t>;
using Files = std::map<std::string, Bytes>;

inline Bytes silentWav(double seconds, int rate, int channels, int bits) {
  Bytes w;
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(t[i]));
  };
  uint32_t frame = channels * bits / 8;
  uint32_t data = static_cast<uint32_t>(std::lround(seconds * rate)) * frame;
  tag("RIFF"), put(36 + data, 4), tag("WAVE");
  tag("fmt "), put(16, 4), put(1, 2), put(channels, 2), put(rate, 4), put(rate * frame, 4), put(frame, 2), put(bits, 2);
  tag("data"), put(data, 4);
  w.resize(w.size() + data, bits == 8 ? 0x80 : 0);
  return w;
}

// 0.25 s (5512 samples) of a 440 Hz sine, mono at 22050 Hz, made with
// `sox -n -r 22050 -c 1 -C 0 --comment "" tone.ogg synth 0.25 sine 440 vol 0.5`.
inline Bytes oggTone() {
  std::ifstream in(SV_TEST_DATA "/audio/tone.ogg", std::ios::binary);
  Bytes bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_FALSE(bytes.empty()) << "tests/data/audio/tone.ogg is missing";
  return bytes;
}
inline constexpr double kToneSeconds = 5512.0 / 22050;

inline void serveSounds(Files files) {
  auto all = std::make_shared<const Files>(std::move(files));
  engine::setSoundSource([all](const std::string& name) -> std::shared_ptr<const Bytes> {
    auto found = all->find(name);
    if (found == all->end()) return nullptr;
    return {all, &found->second};
  });
}

// Sounds of several formats, so a length computed from the wrong format shows.
inline Files standardSounds() {
  return {{"sound_half", silentWav(0.5, 8000, 1, 16)},
          {"sound_stereo_second", silentWav(1.0, 22050, 2, 16)},
          {"sound_bytes", silentWav(0.2, 11025, 1, 8)},
          {"sound_short", silentWav(0.1, 8000, 1, 16)},
          {"music_tone", oggTone()}};
}

// Missing, empty and damaged sounds; each one must be named in one message.
inline Files damagedSounds() {
  Bytes cutWav = silentWav(0.5, 8000, 1, 16);
  cutWav.resize(30);
  Bytes cutOgg = oggTone();
  cutOgg.resize(200);
  Bytes notVorbis = {'O', 'g', 'g', 'S'};
  notVorbis.resize(64, 0);
  return {{"sound_garbage", {1, 2, 3, 4, 5, 6, 7, 8}},
          {"sound_empty", {}},
          {"sound_cut_wav", cutWav},
          {"music_cut_ogg", cutOgg},
          {"music_not_vorbis", notVorbis}};
}

// A missing or damaged sound: one message naming it however often it is
// played, a length of 0, and a channel that ends at the next update.
inline void expectReportedOnceAndEnded(engine::Audio& audio, const std::string& name) {
  SCOPED_TRACE(name);
  testing_support::LogCapture log;
  int notices = 0;
  auto first = audio.play(name, 0, 1);
  auto again = audio.play(name, 0.5, 1);
  ASSERT_TRUE(first && again);
  engine::Connections done;
  done += first->on(engine::kSoundComplete, [&] { ++notices; });
  done += again->on(engine::kSoundComplete, [&] { ++notices; });
  EXPECT_EQ(audio.duration(name), 0);
  audio.update();
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "audio: "), 1) << log.text();
  EXPECT_EQ(log.count("'" + name + "'"), 1) << log.text();
  EXPECT_EQ(notices, 2);
  EXPECT_FALSE(first->playing());
  EXPECT_EQ(first->position(), 0);
}

class AudioTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Files files = standardSounds();
    files.merge(damagedSounds());
    serveSounds(std::move(files));
  }
  void TearDown() override {
    engine::setSoundSource(nullptr);
    EngineTest::TearDown();
  }
};

// Names served by damagedSounds(), plus one that is served by nothing.
inline std::vector<std::string> badSoundNames() {
  std::vector<std::string> names{"sound_nowhere"};
  for (auto& [name, bytes] : damagedSounds()) names.push_back(name);
  return names;
}

}  // namespace audio_test
