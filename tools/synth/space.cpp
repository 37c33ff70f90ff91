/*
 * Adds reverb and echo to existing stereo buffers, sample by sample, from a mono send. Both rest
 * on a ring buffer read before it is written, so each step sees the value stored one full delay
 * earlier. The reverb sends a briefly delayed input through two differently tuned banks of combs
 * and all-passes, one per side; the echo runs two filtered feedback lines that can feed each
 * other. All state lasts for one call, so tails stop where the shortest buffer ends.
 */
#include "tools/synth/space.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "tools/synth/dsp.h"

namespace synth {

namespace {

class Delay {
 public:
  // At least one slot is kept, so a length of zero still indexes validly.
  explicit Delay(size_t length) : buf_(std::max<size_t>(length, 1), 0.0) {}
  double read() const { return buf_[pos_]; }
  // Moves on to the next slot, so a read() after it in the same sample would come one sample
  // early.
  void write(double x) {
    buf_[pos_] = x;
    pos_ = pos_ + 1 == buf_.size() ? 0 : pos_ + 1;
  }

 private:
  std::vector<double> buf_;
  size_t pos_ = 0;
};

// A feedback comb with a low-pass in its loop: high frequencies die first,
// as they do in a room.
class Comb {
 public:
  Comb(size_t length, double feedback, double damp) : line_(length), feedback_(feedback), damp_(damp) {}
  double process(double x) {
    const double out = line_.read();
    // This low-pass has a gain of at most one, so a feedback_ below one is enough to make the
    // echoes die out.
    lowpassed_ = out * (1.0 - damp_) + lowpassed_ * damp_;
    line_.write(x + lowpassed_ * feedback_);
    return out;
  }

 private:
  Delay line_;
  double feedback_, damp_;
  double lowpassed_ = 0.0;
};

// Smears echoes into a wash without colouring them.
class Allpass {
 public:
  explicit Allpass(size_t length) : line_(length) {}
  double process(double x) {
    const double delayed = line_.read();
    // The same gain feeds back here and forward, negated, below; that match keeps all frequencies
    // equally loud.
    const double w = x + kGain * delayed;
    line_.write(w);
    return delayed - kGain * w;
  }

 private:
  static constexpr double kGain = 0.5;
  Delay line_;
};

// One side of the room. The lengths are mutually prime so the combs' echoes
// rarely coincide; the right side is offset for width.
class Tank {
 public:
  Tank(size_t offset, double feedback, double damp) {
    constexpr std::array<size_t, 4> combs{1031, 1193, 1291, 1433};
    for (size_t i = 0; i < combs.size(); ++i) combs_.emplace_back(combs[i] + offset, feedback, damp);
    allpasses_.emplace_back(389 + offset / 2);
    allpasses_.emplace_back(131 + offset / 4);
  }
  double process(double x) {
    double sum = 0.0;
    for (auto& c : combs_) sum += c.process(x);
    for (auto& a : allpasses_) sum = a.process(sum);
    return sum;
  }

 private:
  std::vector<Comb> combs_;
  std::vector<Allpass> allpasses_;
};

}  // namespace

void addReverb(const ReverbSettings& room, const std::vector<float>& send, std::vector<float>& left,
               std::vector<float>& right) {
  const double size = std::clamp(room.size, 0.0, 1.0);
  // Size 0.5 gives 0.83; the largest room gives 0.96, still below one, so the tail decays.
  const double feedback = 0.70 + 0.26 * size;
  const double damp = 0.1 + 0.6 * std::clamp(room.damp, 0.0, 1.0);
  const double width = std::clamp(room.width, 0.0, 1.0);
  Tank l(0, feedback, damp), r(41, feedback, damp);
  Delay predelay(static_cast<size_t>(0.012 * kSampleRate));
  constexpr double kInput = 0.06;  // keeps the wet level near the dry one
  const size_t n = std::min({send.size(), left.size(), right.size()});
  for (size_t i = 0; i < n; ++i) {
    const double x = predelay.read() * kInput;
    predelay.write(send[i]);
    const double wl = l.process(x), wr = r.process(x);
    const double mid = (wl + wr) / 2.0;
    // Width 0 puts mid on both sides; width 1 gives each side its own tank.
    left[i] += static_cast<float>(mid + (wl - mid) * width);
    right[i] += static_cast<float>(mid + (wr - mid) * width);
  }
}

void addEcho(const EchoSettings& echo, const std::vector<float>& send, std::vector<float>& left,
             std::vector<float>& right) {
  const size_t length = static_cast<size_t>(std::max(1.0, std::round(echo.seconds * kSampleRate)));
  const double feedback = std::clamp(echo.feedback, 0.0, 0.95);
  Delay dl(length), dr(length);
  Filter tl(FilterType::Lowpass1, echo.tone, 0.7), tr(FilterType::Lowpass1, echo.tone, 0.7);
  const size_t n = std::min({send.size(), left.size(), right.size()});
  for (size_t i = 0; i < n; ++i) {
    // Both lines are read before either is written, so crossed feedback uses the same moment on
    // both sides.
    const double ol = tl.process(dl.read()), orr = tr.process(dr.read());
    if (echo.pingpong) {
      // Repeats bounce from side to side.
      dl.write(send[i] + orr * feedback);
      // The send enters on the left only: at feedback 0.35 the repeats go left 1, right 0.35, left
      // 0.1225, before filtering.
      dr.write(ol * feedback);
    } else {
      dl.write(send[i] + ol * feedback);
      dr.write(send[i] + orr * feedback);
    }
    left[i] += static_cast<float>(ol);
    right[i] += static_cast<float>(orr);
  }
}

}  // namespace synth
