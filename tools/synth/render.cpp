/*
 * Renders each track to its own mono buffer, then mixes them into left and right and into two mono
 * sends for reverb and echo. The effects are added to the mix before the master filters, and both
 * come before the loop is folded or the end trimmed, so the tails are filtered and folded along
 * with the notes. Limiting and the final level come last, on the finished samples. Random
 * variation is seeded from the recipe's seed, the track's name and the note's place, which makes a
 * recipe's variations repeatable.
 */
#include "tools/synth/render.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/synth/voice.h"

namespace synth {

// Whole beats stay where they are, whatever the swing, so bars and sections keep their length and
// only what lies between beats moves.
double beatTime(const Recipe& r, double beat) {
  // Swing stretches the first half of every beat and squeezes the second.
  const double whole = std::floor(beat);
  const double f = beat - whole;
  const double s = r.swing;
  // With swing 0.33, beat 1.5 becomes 1.665: at tempo 120 it falls at 0.8325 s instead of 0.75.
  // The two halves meet at 0.665 and the second ends at exactly 1, so time never jumps.
  const double warped = f < 0.5 ? f * (1.0 + s) : 0.5 * (1.0 + s) + (f - 0.5) * (1.0 - s);
  return (whole + warped) * 60.0 / r.tempo;
}

namespace {

// Points into the recipe instead of copying, so the recipe must outlive it. One section played
// twice gives the same notes with different offsets.
struct Placed {
  const Note* note;
  double offset;  // beats
};

// The track's notes with their places in the whole piece.
std::vector<Placed> placeNotes(const Recipe& r, const Track& t) {
  std::vector<Placed> out;
  // The track's own notes are placed once from its start; they do not repeat with the sections.
  for (const Note& n : t.notes.notes) out.push_back({&n, t.start});
  double at = 0.0;
  for (const Section& s : r.form) {
    auto it = s.phrases.find(t.name);
    if (it != s.phrases.end())
      for (const Note& n : it->second.notes) out.push_back({&n, at});
    // Moves on even when the track is silent in this section, which keeps all tracks in step.
    at += s.beats;
  }
  return out;
}

// Resolves each instrument once and keeps it for all tracks. The references it returns stay valid
// as more are added, because a std::map does not move its elements.
class Patches {
 public:
  explicit Patches(const PatchLibrary& lib) : lib_(lib) {}
  const Patch& get(const std::string& name) {
    auto it = cache_.find(name);
    if (it == cache_.end()) it = cache_.emplace(name, lib_.get(name)).first;
    return it->second;
  }

 private:
  const PatchLibrary& lib_;
  std::map<std::string, Patch> cache_;
};

// Overlapping notes add up, and any gap before a new note is filled with silence.
void addAt(std::vector<float>& into, const std::vector<float>& v, size_t at) {
  if (into.size() < at + v.size()) into.resize(at + v.size(), 0.0f);
  for (size_t i = 0; i < v.size(); ++i) into[at + i] += v[i];
}

// One track as mono samples from the start of the piece.
std::vector<float> renderTrack(const Recipe& r, const Track& t, Patches& patches, size_t loopFrames) {
  std::vector<float> out;
  // Seeded by name and not by position, so reordering tracks leaves their variations alone, while
  // renaming one changes them.
  const uint64_t trackSeed = mixSeed(r.seed, hashName(t.name));
  engine::Random human(mixSeed(trackSeed, 0));
  uint64_t count = 0;
  for (const Placed& p : placeNotes(r, t)) {
    const Note& n = *p.note;
    const double begin = p.offset + n.start;
    const double startTime = beatTime(r, begin);
    PlayedNote played;
    // The difference of two swung times, so swing changes lengths too: at tempo 120 and swing
    // 0.33, a half-beat note lasts 0.3325 s on the beat and 0.1675 s off it, before the gate.
    played.held = (beatTime(r, begin + n.length) - startTime) * t.gate;
    played.seed = mixSeed(trackSeed, ++count);
    // The random draws are made even when the amounts are 0, and in a fixed order, so turning one
    // setting up does not reshuffle the others.
    played.velocity = n.velocity * (1.0 - t.humanize.velocity * human.next());
    const double detune = t.humanize.detune * bipolar(human) / 100.0;
    const double shift = t.humanize.time * bipolar(human) + n.strumStep * t.strum;
    std::string instrument = t.instrument;
    if (n.sound.empty()) {
      played.pitch = n.pitch + t.transpose + detune;
      if (n.glideTo) played.glideTo = *n.glideTo + t.transpose + detune;
    } else {
      auto it = t.kit.find(n.sound);
      instrument = it == t.kit.end() ? n.sound : it->second;
    }
    const Patch& patch = patches.get(instrument);
    // A named sound plays at its instrument's own pitch, so the track's transpose does not touch
    // it.
    if (!n.sound.empty()) played.pitch = patch.pitch + detune;
    // If the shift puts a note before the piece begins and there is no loop, it is moved to the
    // first sample.
    long at = std::lround((startTime + shift) * kSampleRate);
    // A loop's early notes may come just before its start: that is the end of the previous round.
    if (at < 0) at = loopFrames > 0 ? at + static_cast<long>(loopFrames) : 0;
    addAt(out, renderNote(patch, played), static_cast<size_t>(at));
  }
  return out;
}

}  // namespace

Rendered render(const Recipe& r) {
  const size_t loopFrames =
      r.loop ? static_cast<size_t>(std::llround(beatTime(r, r.loopBeats()) * kSampleRate)) : 0;
  Patches patches(r.instruments);
  std::vector<std::vector<float>> tracks;
  // Starts from the loop's length so the buffers cover the whole loop even when the notes end
  // early.
  size_t longest = loopFrames;
  for (const Track& t : r.tracks) {
    tracks.push_back(renderTrack(r, t, patches, loopFrames));
    longest = std::max(longest, tracks.back().size());
  }
  const size_t total = longest + static_cast<size_t>(r.tail * kSampleRate);
  std::vector<float> left(total, 0.0f), right(total, 0.0f), reverb(total, 0.0f), echo(total, 0.0f);
  for (size_t k = 0; k < tracks.size(); ++k) {
    const Track& t = r.tracks[k];
    // Equal power: a sound keeps its loudness wherever it is panned.
    const double angle = (t.pan + 1.0) * kPi / 4.0;
    // The square root of 2 makes the centre neutral: both sides get 1.0 times the volume there,
    // and a hard-left track gets about 1.41 and 0.
    const float gl = static_cast<float>(std::cos(angle) * t.volume * std::sqrt(2.0));
    const float gr = static_cast<float>(std::sin(angle) * t.volume * std::sqrt(2.0));
    // The sends follow the track's volume but not its pan.
    const float rs = static_cast<float>(t.volume * t.reverb), es = static_cast<float>(t.volume * t.echo);
    const std::vector<float>& v = tracks[k];
    for (size_t i = 0; i < v.size(); ++i) {
      left[i] += v[i] * gl;
      right[i] += v[i] * gr;
      reverb[i] += v[i] * rs;
      echo[i] += v[i] * es;
    }
  }
  if (std::any_of(r.tracks.begin(), r.tracks.end(), [](const Track& t) { return t.reverb > 0; }))
    addReverb(r.reverb, reverb, left, right);
  if (std::any_of(r.tracks.begin(), r.tracks.end(), [](const Track& t) { return t.echo > 0; }))
    addEcho(r.echo, echo, left, right);
  for (std::vector<float>* side : {&left, &right}) {
    if (r.highpass > 0.0) {
      // A filter carries state from sample to sample, so each side needs its own.
      Filter f(FilterType::Highpass, r.highpass, 0.707);
      for (float& x : *side) x = static_cast<float>(f.process(x));
    }
    if (r.lowpass > 0.0) {
      // Two passes, so the highs fall away steeply above the cutoff.
      Filter a(FilterType::Lowpass, r.lowpass, 0.707), b(FilterType::Lowpass, r.lowpass, 0.707);
      for (float& x : *side) x = static_cast<float>(b.process(a.process(x)));
    }
  }

  size_t frames = total;
  if (r.loop) {
    // The remainder wraps a tail longer than the loop round as often as needed. It reads only past
    // the loop's end and writes only before it, so nothing is added twice.
    for (std::vector<float>* side : {&left, &right})
      for (size_t i = loopFrames; i < total; ++i) (*side)[i % loopFrames] += (*side)[i];
    frames = loopFrames;
  } else {
    // Cut where it has faded 70 dB below its peak.
    float peak = 0.0f;
    for (size_t i = 0; i < total; ++i) peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    const float floor = peak * 3.2e-4f;
    while (frames > 0 && std::abs(left[frames - 1]) <= floor && std::abs(right[frames - 1]) <= floor) --frames;
    // A cut ends on a short fade, a natural end on a shorter one, so nothing clicks.
    double fadeSeconds = 0.003;
    // A set length can only shorten the sound; one that has already died away is not padded.
    if (r.length > 0.0 && static_cast<size_t>(r.length * kSampleRate) < frames) {
      frames = static_cast<size_t>(r.length * kSampleRate);
      fadeSeconds = 0.02;
    }
    const size_t fade = std::min(frames, static_cast<size_t>(fadeSeconds * kSampleRate));
    // Counts back from the end: the last frame is multiplied by 0 and earlier ones by steadily
    // more.
    for (size_t i = 0; i < fade; ++i) {
      const float g = static_cast<float>(i) / static_cast<float>(fade);
      left[frames - 1 - i] *= g;
      right[frames - 1 - i] *= g;
    }
  }

  Audio a;
  a.channels = r.channels;
  a.samples.resize(frames * static_cast<size_t>(r.channels));
  for (size_t i = 0; i < frames; ++i) {
    if (r.channels == 1) {
      // The average brings a centred track back at its own level, since both sides carry it at the
      // same gain.
      a.samples[i] = (left[i] + right[i]) * 0.5f;
    } else {
      a.samples[2 * i] = left[i];
      a.samples[2 * i + 1] = right[i];
    }
  }
  // Limiting comes before the level is set, so normalize works on the lowered peaks. The returned
  // gain therefore describes the mix after limiting.
  limitPeaks(a, r.limit, r.loop);
  const double gain = normalize(a, r.peak, r.loudness);
  return {std::move(a), gain};
}

}  // namespace synth
