#pragma once
// An instrument: how one note sounds. Built from oscillator layers (each
// with its envelope, pitch sweep, FM and filter), or from a plucked string;
// optionally shaped by vowel formants (voices, reeds), vibrato and a filter.

#include <map>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/synth/dsp.h"
#include "tools/synth/yaml_read.h"

namespace synth {

struct FilterSettings {
  bool enabled = false;
  FilterType type = FilterType::Lowpass;
  double cutoff = 1000.0;  // Hz, for a note of C4 when the cutoff follows the key
  double q = 0.707;
  double key = 0.0;         // 0 fixed .. 1 moves with the note's pitch
  double envOctaves = 0.0;  // opens this far at the note's start ...
  double envTime = 0.0;     // ... and closes back over this time
};

struct Layer {
  Wave wave = Wave::Sine;
  double ratio = 1.0;   // of the note's frequency
  double detune = 0.0;  // cents
  double width = 0.5;   // pulse
  double gain = 1.0;
  double delay = 0.0;   // seconds after the note's start
  Adsr env;
  double sweepSemitones = 0.0;  // starts this far off pitch ...
  double sweepTime = 0.0;       // ... and reaches it over this time
  double fmRatio = 0.0;         // a sine modulator at this multiple; 0 for none
  double fmIndex = 0.0;
  double fmDecay = 0.0;  // the modulation fades over this time; 0 keeps it
  FilterSettings filter;
};

struct Vibrato {
  double rate = 5.0;   // Hz
  double depth = 0.0;  // semitones
  double delay = 0.0;  // fades in over this time
  double decay = 0.0;  // fades out over this time; 0 keeps it
};

struct Formant {
  double freq, gain, q;
};
using Vowel = std::vector<Formant>;

enum class Model { Tone, Pluck };

struct Patch {
  Model model = Model::Tone;
  double gain = 1.0;
  double pitch = 60.0;  // the note it plays when named as a sound (drums)
  Adsr env;             // the layers' envelope unless they give their own; a pluck's damping
  std::vector<Layer> layers;
  double pluckDecay = 1.0;  // seconds for a plucked string to fall by 60 dB at C4
  double pluckBrightness = 0.5;
  std::vector<Vowel> vowels;  // sung in turn, gliding from one to the next
  double vowelTime = 0.1;     // seconds per vowel
  double vowelShift = 1.0;    // formants scaled: above 1 for a smaller, younger voice
  FilterSettings filter;
  Vibrato vibrato;
};

// Named instruments: the built-in ones and those a recipe adds. A recipe's
// instrument may start from another ("base: marimba") and change any field;
// maps merge key by key, lists are replaced.
class PatchLibrary {
 public:
  PatchLibrary();  // the built-in instruments
  void add(const std::string& name, const YAML::Node& definition);
  bool has(const std::string& name) const;
  // Throws RecipeError naming the instrument and the field at fault.
  Patch get(const std::string& name) const;
  std::vector<std::string> names() const;

 private:
  YAML::Node resolve(const std::string& name, int depth) const;
  std::map<std::string, YAML::Node> definitions_;
};

}  // namespace synth
