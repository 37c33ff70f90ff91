#pragma once
// A recipe: one sound file described as instruments, tracks and a score.
// The format is documented for composers in assets/sounds/src/README.md.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/synth/notation.h"
#include "tools/synth/patch.h"
#include "tools/synth/space.h"

namespace synth {

enum class Format { Wav, Ogg };

struct Humanize {
  double time = 0.0;      // seconds, either way
  double velocity = 0.0;  // up to this much softer
  double detune = 0.0;    // cents, either way
};

struct Track {
  std::string name;
  std::string instrument;                    // plays the pitched notes
  std::map<std::string, std::string> kit;    // short sound names, e.g. k: kick
  double volume = 1.0;
  double pan = 0.0;  // -1 left .. 1 right
  double reverb = 0.0;
  double echo = 0.0;
  double transpose = 0.0;  // semitones
  double gate = 1.0;       // share of each note's length that it is held
  double start = 0.0;      // beats; where `notes` begin
  double strum = 0.0;      // seconds from one string to the next in a strummed chord
  std::optional<Phrase> pattern;  // the rhythm its chords are played in
  Humanize humanize;
  Phrase notes;
};

struct Section {
  std::string name;
  double beats = 0.0;
  std::map<std::string, Phrase> phrases;  // by track name
};

struct Recipe {
  std::string name;
  Format format = Format::Wav;
  int channels = 2;
  double quality = 4.0;  // OGG, 0 .. 10
  uint64_t seed = 1;
  double peak = -3.0;       // dBFS the loudest sample reaches ...
  double loudness = -15.0;  // ... unless the loudest moment would pass this first
  double tempo = 120.0;
  double meter = 4.0;  // beats per bar
  double swing = 0.0;  // 0 straight .. 0.33 triplet feel on the off-beats
  bool loop = false;
  double bars = 0.0;    // a loop's length when it has no sections
  double tail = 3.0;    // seconds rendered past the last note, for reverb and release
  double length = 0.0;  // seconds; 0 lets the sound ring out
  ReverbSettings reverb;
  EchoSettings echo;
  double highpass = 0.0, lowpass = 0.0;  // on the whole mix; 0 for none
  double limit = 0.0;                    // dB the loudest peaks are lowered by
  PatchLibrary instruments;
  std::vector<Track> tracks;
  std::vector<Section> form;  // the sections in playing order

  double loopBeats() const;
};

// Throws RecipeError with a message that names the field at fault.
Recipe parseRecipe(const std::string& yaml, const std::string& name);
Recipe loadRecipe(const std::filesystem::path& file);

}  // namespace synth
