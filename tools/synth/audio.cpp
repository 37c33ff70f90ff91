/*
 * Measures, levels and limits sound held as floats, and turns it into WAV or OGG Vorbis bytes and
 * back. Samples are interleaved throughout: channel c of frame i is at i * channels + c. normalize
 * takes its gain from measure, and limitPeaks wraps limitOnce so that loops stay continuous.
 * Encoding and decoding work in memory; readAudioFile and writeFileSafely do the disk work. Codec
 * and file failures are thrown as std::runtime_error.
 */
#include "tools/synth/audio.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <stdexcept>

#include "engine/store/durable_file.h"
#include "tools/synth/dsp.h"

namespace synth {

double Audio::seconds() const { return static_cast<double>(frames()) / kSampleRate; }

namespace {

// Decibels of an amplitude against 1.0, so 0.5 gives about -6. Zero, whose logarithm is minus
// infinity, becomes -200.
double toDb(double x) { return x > 0.0 ? 20.0 * std::log10(x) : -200.0; }

// Mean square of the loudest window, bass below about 100 Hz discounted as the ear does.
double loudestMeanSquare(const Audio& a) {
  const size_t n = a.frames();
  const int ch = a.channels;
  std::vector<double> power(n, 0.0);
  for (int c = 0; c < ch; ++c) {
    // A new filter for each channel, because it carries state from one sample to the next.
    Filter hp(FilterType::Highpass, 100.0, 0.707);
    for (size_t i = 0; i < n; ++i) {
      const double y = hp.process(a.samples[i * ch + c]);
      // Averaged over channels, so the same signal in two channels measures as it would in one.
      power[i] += y * y / ch;
    }
  }
  // 0.3 s is 13230 frames; a shorter sound is measured as a single window of its own length.
  const size_t window = std::min<size_t>(n, static_cast<size_t>(0.3 * kSampleRate));
  if (window == 0) return 0.0;
  double sum = 0.0, best = 0.0;
  for (size_t i = 0; i < n; ++i) {
    sum += power[i];
    // The frame that leaves the window is taken off the running sum, so the cost does not grow
    // with the window's length.
    if (i >= window) sum -= power[i - window];
    if (i + 1 >= window) best = std::max(best, sum);
  }
  return std::max(best, 0.0) / static_cast<double>(window);
}

}  // namespace

Levels measure(const Audio& a) {
  Levels l;
  l.seconds = a.seconds();
  const size_t n = a.frames();
  if (n == 0) return l;
  double peak = 0.0, squares = 0.0, steps = 0.0;
  const int ch = a.channels;
  for (size_t i = 0; i < a.samples.size(); ++i) {
    const double x = a.samples[i];
    peak = std::max(peak, std::abs(x));
    squares += x * x;
    // The first frame has nothing before it. Later samples are compared with the same channel one
    // frame back.
    if (i >= static_cast<size_t>(ch)) {
      const double d = x - a.samples[i - ch];
      steps += d * d;
    }
  }
  l.peak = toDb(peak);
  l.rms = toDb(std::sqrt(squares / static_cast<double>(a.samples.size())));
  l.loudness = toDb(std::sqrt(loudestMeanSquare(a)));
  // The usual step between neighbouring samples, the yardstick for the jump from the last frame
  // back to the first. A jump of 0.2 against a usual step of 0.05 gives a seam of 4; near 1, the
  // loop joins about as smoothly as the sound itself moves.
  const double typical = std::sqrt(steps / static_cast<double>(a.samples.size()));
  double seam = 0.0;
  for (int c = 0; c < ch; ++c)
    seam = std::max(seam, static_cast<double>(std::abs(a.samples[c] - a.samples[(n - 1) * ch + c])));
  l.seam = typical > 0.0 ? seam / typical : 0.0;
  return l;
}

double normalize(Audio& a, double peak, double loudness) {
  const Levels l = measure(a);
  // Silence measures -200 dB and is left alone, since reaching a target would take an enormous
  // gain.
  if (l.peak <= -150.0) return 0.0;
  // The smaller gain wins, so neither target is exceeded. With peak -6 and loudness -20 against
  // targets of -1 and -16, the gains are 5 and 4: 4 dB is applied, a factor of about 1.585.
  const double gainDb = std::min(peak - l.peak, loudness - l.loudness);
  const float g = static_cast<float>(std::pow(10.0, gainDb / 20.0));
  for (float& x : a.samples) x *= g;
  return gainDb;
}

namespace {

void limitOnce(Audio& a, double squeezeDb) {
  const size_t n = a.frames();
  const int ch = a.channels;
  if (n == 0 || squeezeDb <= 0.0) return;
  std::vector<double> wanted(n, 1.0);
  double peak = 0.0;
  for (float x : a.samples) peak = std::max(peak, static_cast<double>(std::abs(x)));
  // Relative to the sound's own peak, not to full scale: a peak of 0.8 squeezed by 6 dB gives a
  // threshold of about 0.4.
  const double threshold = peak * std::pow(10.0, -squeezeDb / 20.0);
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < ch; ++c) {
      const double x = std::abs(a.samples[i * ch + c]);
      // The neediest channel sets the gain for the whole frame, which keeps the balance between
      // channels.
      if (x > threshold) wanted[i] = std::min(wanted[i], threshold / x);
    }
  // Hold the lowest gain from `ramp` before a peak until `hold` after it, then
  // average over twice `ramp`: the gain glides down before the peak and is at
  // or below what the peak needs when it comes.
  const size_t ramp = static_cast<size_t>(0.005 * kSampleRate), hold = static_cast<size_t>(0.05 * kSampleRate);
  std::vector<double> held(n);
  std::deque<size_t> window;  // indices whose gains increase along it
  size_t next = 0;
  for (size_t i = 0; i < n; ++i) {
    // `next` never goes back, so each index enters the queue once and the pass takes linear time.
    // Earlier gains that are no lower than the new one can never be the minimum again and are
    // dropped.
    for (; next < n && next <= i + ramp; ++next) {
      while (!window.empty() && wanted[window.back()] >= wanted[next]) window.pop_back();
      window.push_back(next);
    }
    while (window.front() + hold < i) window.pop_front();
    // The front is the lowest gain from `hold` frames back to `ramp` ahead. The queue cannot be
    // empty here, as its newest index is at least i.
    held[i] = wanted[window.front()];
  }
  // Running totals make each average a single subtraction, whatever its length.
  std::vector<double> sums(n + 1, 0.0);
  for (size_t i = 0; i < n; ++i) sums[i + 1] = sums[i] + held[i];
  for (size_t i = 0; i < n; ++i) {
    // Clipped at both ends and divided by the real count, so the edges are not faded. `hold` must
    // stay at least as long as `ramp`, or some gains averaged at a peak would no longer cover it.
    const size_t lo = i >= ramp ? i - ramp : 0, hi = std::min(n, i + ramp + 1);
    const double g = (sums[hi] - sums[lo]) / static_cast<double>(hi - lo);
    for (int c = 0; c < ch; ++c) a.samples[i * ch + c] *= static_cast<float>(g);
  }
}

}  // namespace

void limitPeaks(Audio& a, double squeezeDb, bool loop) {
  if (!loop || squeezeDb <= 0.0) return limitOnce(a, squeezeDb);
  // The gain looks 55 ms either way at most: a wrapped margin of 0.1 s is plenty.
  const size_t ch = static_cast<size_t>(a.channels);
  // A loop shorter than the margin is wrapped by its whole length. Multiplying by the channels
  // keeps the cuts between frames.
  const size_t margin = std::min(a.frames(), static_cast<size_t>(0.1 * kSampleRate)) * ch;
  Audio wrapped;
  wrapped.channels = a.channels;
  // The loop's end goes before it and its beginning after it, so a peak near the seam lowers the
  // gain on both sides. The copies bring no higher peak, so the threshold is unchanged.
  wrapped.samples.assign(a.samples.end() - static_cast<long>(margin), a.samples.end());
  wrapped.samples.insert(wrapped.samples.end(), a.samples.begin(), a.samples.end());
  wrapped.samples.insert(wrapped.samples.end(), a.samples.begin(), a.samples.begin() + static_cast<long>(margin));
  limitOnce(wrapped, squeezeDb);
  std::copy_n(wrapped.samples.begin() + static_cast<long>(margin), a.samples.size(), a.samples.begin());
}

namespace {

// Low byte first, as WAV requires, whatever the byte order of the processor.
void put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& s, uint32_t v) {
  put16(s, static_cast<uint16_t>(v & 0xFFFF));
  put16(s, static_cast<uint16_t>(v >> 16));
}
// Going through unsigned char stops bytes from 0x80 up being sign-extended. The caller checks that
// four bytes are there.
uint32_t get32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t get16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

std::string encodeWav(const Audio& a) {
  const uint32_t dataBytes = static_cast<uint32_t>(a.samples.size() * 2);
  const uint16_t ch = static_cast<uint16_t>(a.channels);
  std::string s;
  s.reserve(44 + dataBytes);
  s += "RIFF";
  // The size leaves out the first 8 of the 44 header bytes.
  put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);  // integer PCM
  put16(s, ch);
  put32(s, kSampleRate);
  // Bytes per second, 176400 for stereo; the next field is bytes per frame, 4 for stereo.
  put32(s, kSampleRate * ch * 2);
  put16(s, static_cast<uint16_t>(ch * 2));
  put16(s, 16);
  s += "data";
  put32(s, dataBytes);
  for (float x : a.samples) {
    // Clamped first, so a sample beyond full scale saturates instead of wrapping round to the
    // opposite sign.
    const long v = std::lround(std::clamp(static_cast<double>(x), -1.0, 1.0) * 32767.0);
    put16(s, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return s;
}

Audio decodeWav(std::string_view b) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
    throw std::runtime_error("not a WAV file");
  Audio a;
  bool haveFormat = false;
  // Walks the chunks after the 12-byte RIFF header, passing over those it does not know.
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string_view id = b.substr(at, 4);
    const size_t size = get32(b, at + 4);
    const size_t body = at + 8;
    // Checked before the body is touched, so the reads below stay inside the bytes.
    if (body + size > b.size()) throw std::runtime_error("WAV chunk '" + std::string(id) + "' is cut short");
    if (id == "fmt ") {
      // The size test comes first because the other fields lie within those 16 bytes.
      if (size < 16 || get16(b, body) != 1 || get16(b, body + 14) != 16 || get32(b, body + 4) != kSampleRate)
        throw std::runtime_error("only 16-bit PCM WAV at 44100 Hz is read");
      a.channels = get16(b, body + 2);
      if (a.channels < 1 || a.channels > 8) throw std::runtime_error("WAV with an odd channel count");
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) throw std::runtime_error("WAV data before its format");
      a.samples.resize(size / 2);
      for (size_t i = 0; i < a.samples.size(); ++i)
        a.samples[i] = static_cast<float>(static_cast<int16_t>(get16(b, body + 2 * i)) / 32767.0);
      // The first data chunk ends the reading; what follows it is ignored.
      return a;
    }
    // Chunks start at even offsets: a body of 5 bytes is followed by one of padding.
    at = body + size + (size & 1);
  }
  throw std::runtime_error("WAV without data");
}

std::string encodeOgg(const Audio& a, double quality, uint32_t serial) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  // The library's quality scale is a tenth of ours, so 5 becomes 0.5.
  if (vorbis_encode_init_vbr(&vi, a.channels, kSampleRate, static_cast<float>(quality / 10.0)) != 0) {
    vorbis_info_clear(&vi);
    throw std::runtime_error("the Vorbis encoder refused these settings");
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, static_cast<int>(serial));

  std::string out;
  ogg_page page;
  // Copies out the pages that are ready. With ogg_stream_pageout that means filled pages;
  // ogg_stream_flush also forces out a partly filled one. The bytes are copied at once because
  // libogg reuses its buffers.
  auto take = [&](int (*next)(ogg_stream_state*, ogg_page*)) {
    while (next(&os, &page) != 0) {
      out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
      out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }
  };
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  take(ogg_stream_flush);  // the audio starts on a page of its own

  const size_t frames = a.frames();
  constexpr size_t kChunk = 1024;
  // The encoder holds samples back until it has a full block, so a chunk may yield no packet or
  // several.
  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
        ogg_stream_packetin(&os, &packet);
        take(ogg_stream_pageout);
      }
    }
  };
  for (size_t at = 0; at < frames; at += kChunk) {
    const size_t n = std::min(kChunk, frames - at);
    // The encoder wants one array per channel, so the samples are separated here.
    float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
    for (size_t i = 0; i < n; ++i)
      for (int c = 0; c < a.channels; ++c) buf[c][i] = a.samples[(at + i) * a.channels + c];
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    drain();
  }
  // Zero samples mark the end of the sound. Without this the last blocks would stay in the
  // encoder; the flush then writes the last, partly filled page.
  vorbis_analysis_wrote(&vd, 0);
  drain();
  take(ogg_stream_flush);

  // Released in reverse order of creation, as the block and the encoder state refer to what was
  // set up before them.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

namespace {

// A view that vorbisfile reads like a file. It does not own the bytes, which must outlive the
// decoding, and `pos` stays between 0 and their size, so the subtraction in memRead cannot wrap.
struct MemoryFile {
  std::string_view bytes;
  size_t pos = 0;
};

size_t memRead(void* ptr, size_t size, size_t count, void* source) {
  auto* m = static_cast<MemoryFile*>(source);
  const size_t n = std::min(size * count, m->bytes.size() - m->pos);
  std::memcpy(ptr, m->bytes.data() + m->pos, n);
  m->pos += n;
  return size == 0 ? 0 : n / size;
}

int memSeek(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<MemoryFile*>(source);
  const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos)
                                                                         : static_cast<ogg_int64_t>(m->bytes.size());
  const ogg_int64_t to = base + offset;
  // The very end is a valid position: vorbisfile seeks there to learn the length.
  if (to < 0 || to > static_cast<ogg_int64_t>(m->bytes.size())) return -1;
  m->pos = static_cast<size_t>(to);
  return 0;
}

long memTell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->pos); }

}  // namespace

Audio decodeOgg(std::string_view bytes) {
  MemoryFile m{bytes};
  OggVorbis_File vf;
  // No close function, as there is nothing to close.
  const ov_callbacks callbacks{memRead, memSeek, nullptr, memTell};
  if (ov_open_callbacks(&m, &vf, nullptr, 0, callbacks) != 0) throw std::runtime_error("not an OGG Vorbis file");
  Audio a;
  a.channels = ov_info(&vf, -1)->channels;
  const long rate = ov_info(&vf, -1)->rate;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    // Frames per channel, 4096 at most; 0 is the end and a negative number an error.
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n == 0) break;
    if (n < 0) {
      ov_clear(&vf);
      throw std::runtime_error("damaged OGG Vorbis data");
    }
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < a.channels; ++c) a.samples.push_back(pcm[c][i]);
  }
  ov_clear(&vf);
  // Tested after ov_clear, on a copy of the rate, so throwing leaks nothing.
  if (rate != kSampleRate) throw std::runtime_error("only 44100 Hz OGG is read");
  return a;
}

Audio readAudioFile(const std::filesystem::path& file) {
  const auto r = engine::durable::readFile(file);
  if (r.status != engine::durable::ReadResult::Status::Ok)
    throw std::runtime_error(r.error.empty() ? "cannot find " + file.string() : r.error);
  try {
    // Any extension but exactly ".ogg" is read as WAV.
    return file.extension() == ".ogg" ? decodeOgg(r.bytes) : decodeWav(r.bytes);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

void writeFileSafely(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::path temp = file;
  // In the same folder, so the rename stays on one file system. The old file is replaced once the
  // new bytes are fully written.
  temp += ".part";
  std::string error = engine::durable::writeFile(temp, bytes);
  if (error.empty()) error = engine::durable::renameFile(temp, file);
  if (!error.empty()) {
    // A failed clean-up is ignored so that the first error is the one reported.
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    throw std::runtime_error(error);
  }
}

}  // namespace synth
