/*
 * Turns YAML instrument definitions into Patch values. The library stores definitions by name as
 * raw YAML: built-ins first, then whatever add() brings. get() follows the chain of "base" names,
 * merges the maps from the farthest base to the instrument itself, and only then lets readPatch()
 * convert the result and check it. Nothing converted is kept, so a later add() shows in the next
 * get(), also for instruments that build on the changed one.
 */
#include "tools/synth/patch.h"

#include <sstream>

#include "tools/synth/notation.h"

namespace synth {

const char* builtinInstruments();  // presets.cpp

namespace {

// The vowels a voice can sing: a e i o u, and m (closed lips).
const std::map<std::string, Vowel>& vowelTable() {
  // Formant centres of an adult voice; `vowel_shift` raises them for small voices.
  static const std::map<std::string, Vowel> table{
      {"a", {{730, 1.0, 8}, {1090, 0.50, 10}, {2440, 0.25, 12}}},
      {"e", {{530, 1.0, 8}, {1840, 0.40, 11}, {2480, 0.25, 12}}},
      {"i", {{290, 1.0, 7}, {2250, 0.30, 12}, {3000, 0.20, 13}}},
      {"o", {{570, 1.0, 8}, {840, 0.45, 9}, {2410, 0.15, 12}}},
      {"u", {{320, 1.0, 7}, {800, 0.30, 9}, {2240, 0.10, 12}}},
      {"m", {{250, 1.0, 5}, {1000, 0.05, 8}, {2200, 0.02, 10}}},
  };
  return table;
}

// Maps merge key by key; a scalar or list in `over` replaces the old value whole, so a new
// "layers" list drops the inherited layers. Base {gain: 1, filter: {cutoff: 800, q: 2}} under
// {filter: {cutoff: 400}} keeps gain 1 and q 2 and takes cutoff 400.
YAML::Node merge(const YAML::Node& base, const YAML::Node& over) {
  if (!base.IsMap() || !over.IsMap()) return YAML::Clone(over);
  // YAML nodes are handles to shared data; without the clone, writing to `out` would change the
  // stored definition.
  YAML::Node out = YAML::Clone(base);
  for (const auto& kv : over) {
    const std::string key = kv.first.as<std::string>();
    // The name has done its work once the maps are merged. Copying it would make an instrument
    // redefined from itself its own base.
    if (key == "base") continue;
    out[key] = out[key].IsDefined() ? merge(out[key], kv.second) : YAML::Clone(kv.second);
  }
  return out;
}

Wave readWave(Fields& f) {
  static const std::map<std::string, Wave> waves{{"sine", Wave::Sine},   {"triangle", Wave::Triangle},
                                                 {"square", Wave::Square}, {"pulse", Wave::Pulse},
                                                 {"saw", Wave::Saw},     {"noise", Wave::Noise}};
  const std::string name = f.text("wave", "sine");
  auto it = waves.find(name);
  if (it == waves.end()) f.fail("wave", "'" + name + "' is none of sine, triangle, square, pulse, saw, noise");
  return it->second;
}

Adsr readEnv(const YAML::Node& node, const Adsr& fallback, const std::string& context) {
  // Layers pass the patch's envelope as fallback, so a layer without "env" follows the patch.
  if (!node.IsDefined() || node.IsNull()) return fallback;
  Adsr a = fallback;
  if (node.IsSequence()) {
    // The list form needs all four values; the map form may name just some and takes the others
    // from the fallback.
    if (node.size() != 4) throw RecipeError(context + ": env: write [attack, decay, sustain, release]");
    a.attack = asNumber(node[0], context + ": env attack");
    a.decay = asNumber(node[1], context + ": env decay");
    a.sustain = asNumber(node[2], context + ": env sustain");
    a.release = asNumber(node[3], context + ": env release");
  } else {
    Fields f(node, context + ": env");
    a.attack = f.number("attack", a.attack, 0, 10);
    a.decay = f.number("decay", a.decay, 0, 30);
    a.sustain = f.number("sustain", a.sustain, 0, 1);
    a.release = f.number("release", a.release, 0, 30);
  }
  // Needed for the list form, whose values are read above without limits.
  if (a.attack < 0 || a.decay < 0 || a.release < 0 || a.sustain < 0 || a.sustain > 1)
    throw RecipeError(context + ": env: times are positive and sustain goes from 0 to 1");
  return a;
}

FilterSettings readFilter(const YAML::Node& node, const std::string& context) {
  FilterSettings s;
  // Without a filter node the settings go back at their defaults; `enabled` is set further down,
  // once a known type has been read.
  if (!node.IsDefined() || node.IsNull()) return s;
  static const std::map<std::string, FilterType> types{{"lowpass", FilterType::Lowpass},
                                                       {"highpass", FilterType::Highpass},
                                                       {"bandpass", FilterType::Bandpass},
                                                       {"lowpass1", FilterType::Lowpass1},
                                                       {"highpass1", FilterType::Highpass1}};
  Fields f(node, context + ": filter");
  const std::string type = f.text("type", "lowpass");
  auto it = types.find(type);
  if (it == types.end()) f.fail("type", "'" + type + "' is none of lowpass, highpass, bandpass, lowpass1, highpass1");
  s.enabled = true;
  s.type = it->second;
  s.cutoff = f.number("cutoff", s.cutoff, 20, 20000);
  s.q = f.number("q", s.q, 0.1, 30);
  s.key = f.number("key", s.key, 0, 1);
  Fields env(f.get("env"), f.context() + ": env");
  s.envOctaves = env.number("octaves", 0, -8, 8);
  s.envTime = env.number("time", 0.1, 0.001, 10);
  return s;
}

Layer readLayer(const YAML::Node& node, const Adsr& patchEnv, const std::string& context) {
  Fields f(node, context);
  Layer l;
  l.wave = readWave(f);
  l.ratio = f.number("ratio", 1, 0.01, 64);
  l.detune = f.number("detune", 0, -1200, 1200);
  l.width = f.number("width", 0.5, 0.05, 0.95);
  l.gain = f.number("gain", 1, 0, 4);
  l.delay = f.number("delay", 0, 0, 10);
  l.env = readEnv(f.get("env"), patchEnv, context);
  Fields sweep(f.get("sweep"), context + ": sweep");
  l.sweepSemitones = sweep.number("semitones", 0, -96, 96);
  l.sweepTime = sweep.number("time", 0.05, 0.001, 10);
  Fields fm(f.get("fm"), context + ": fm");
  l.fmRatio = fm.number("ratio", 0, 0, 64);
  l.fmIndex = fm.number("index", 0, 0, 50);
  l.fmDecay = fm.number("decay", 0, 0, 30);
  l.filter = readFilter(f.get("filter"), context);
  return l;
}

double readPitch(Fields& f, const std::string& key, double fallback) {
  const std::string text = f.text(key, "");
  // A missing key reads as empty text and gives the fallback. Otherwise the result is a note
  // number: "C2" becomes 36.
  if (text.empty()) return fallback;
  auto p = parsePitch(text);
  if (!p) f.fail(key, "'" + text + "' is not a pitch (write e.g. C2)");
  return *p;
}

// Expects a node whose bases are already merged; `context` leads the error messages, so they can
// name the instrument and the layer.
Patch readPatch(const YAML::Node& node, const std::string& context) {
  Fields f(node, context);
  Patch p;
  const std::string model = f.text("model", "tone");
  if (model == "pluck")
    p.model = Model::Pluck;
  else if (model != "tone")
    f.fail("model", "'" + model + "' is neither tone nor pluck");
  p.gain = f.number("gain", 1, 0, 8);
  p.pitch = readPitch(f, "pitch", 60);
  // Must come before the layers, which take p.env as their fallback.
  p.env = readEnv(f.get("env"), p.env, context);
  const YAML::Node layers = f.get("layers");
  if (layers.IsDefined() && !layers.IsNull()) {
    if (!layers.IsSequence()) f.fail("layers", "expected a list of layers");
    // Layers are numbered from 1 in messages: layers[0] is reported as "layer 1".
    for (size_t i = 0; i < layers.size(); ++i)
      p.layers.push_back(readLayer(layers[i], p.env, context + ": layer " + std::to_string(i + 1)));
  }
  // A patch without layers gets one sine with the patch's envelope, so p.layers is never empty,
  // whichever model is chosen.
  if (p.layers.empty()) {
    Layer sine;
    sine.env = p.env;
    p.layers.push_back(sine);
  }
  Fields pluck(f.get("pluck"), context + ": pluck");
  p.pluckDecay = pluck.number("decay", p.pluckDecay, 0.02, 20);
  p.pluckBrightness = pluck.number("brightness", p.pluckBrightness, 0, 1);
  // Vowels are separated by blanks and kept in the order written, repeats included: "a o a" gives
  // three entries.
  std::istringstream vowels(f.text("vowels", ""));
  for (std::string v; vowels >> v;) {
    auto it = vowelTable().find(v);
    if (it == vowelTable().end()) f.fail("vowels", "'" + v + "' is none of a e i o u m");
    p.vowels.push_back(it->second);
  }
  p.vowelTime = f.number("vowel_time", p.vowelTime, 0.005, 10);
  p.vowelShift = f.number("vowel_shift", p.vowelShift, 0.5, 2);
  p.filter = readFilter(f.get("filter"), context);
  Fields vib(f.get("vibrato"), context + ": vibrato");
  p.vibrato.rate = vib.number("rate", p.vibrato.rate, 0.1, 40);
  p.vibrato.depth = vib.number("depth", 0, 0, 24);
  p.vibrato.delay = vib.number("delay", 0, 0, 10);
  p.vibrato.decay = vib.number("decay", 0, 0, 30);
  f.get("base");  // already merged
  return p;
}

}  // namespace

PatchLibrary::PatchLibrary() {
  const YAML::Node all = YAML::Load(builtinInstruments());
  // Bases are not looked up here but in get(), so a built-in may build on one that comes later in
  // the text.
  for (const auto& kv : all) definitions_[kv.first.as<std::string>()] = kv.second;
}

void PatchLibrary::add(const std::string& name, const YAML::Node& definition) {
  if (!definition.IsMap()) throw RecipeError("instrument '" + name + "': expected a map of fields");
  // A copy of its own, so that later changes to the recipe's node do not reach the library.
  YAML::Node def = YAML::Clone(definition);
  // A recipe may redefine a built-in name starting from the built-in itself.
  if (def["base"].IsDefined() && def["base"].as<std::string>("") == name) {
    if (!has(name)) throw RecipeError("instrument '" + name + "': no built-in of that name to start from");
    // Merged at once because the line below overwrites the old entry. If the built-in has a base
    // of its own, that name survives the merge and is still followed by get().
    def = merge(definitions_.at(name), def);
  }
  // An existing name is replaced. A definition built on another name keeps its "base" until
  // resolve() follows it.
  definitions_[name] = def;
}

bool PatchLibrary::has(const std::string& name) const { return definitions_.count(name) > 0; }

std::vector<std::string> PatchLibrary::names() const {
  std::vector<std::string> out;
  for (const auto& kv : definitions_) out.push_back(kv.first);
  return out;
}

// Returns the definition with its bases folded in; `depth` counts the steps taken from the name
// first asked for.
YAML::Node PatchLibrary::resolve(const std::string& name, int depth) const {
  auto it = definitions_.find(name);
  if (it == definitions_.end()) throw RecipeError("no instrument named '" + name + "'");
  // Two instruments that name each other would recurse without end. The limit also refuses an
  // honest chain of more than 17 definitions.
  if (depth > 16) throw RecipeError("instrument '" + name + "': its bases go round in a circle");
  // The entry is const here, so looking up a missing key does not add it.
  const YAML::Node base = it->second["base"];
  if (!base.IsDefined()) return it->second;
  if (!base.IsScalar()) throw RecipeError("instrument '" + name + "': base: expected an instrument name");
  // The base is resolved first and this definition laid over it, so the fields nearest the
  // requested name win.
  return merge(resolve(base.Scalar(), depth + 1), it->second);
}

Patch PatchLibrary::get(const std::string& name) const {
  return readPatch(resolve(name, 0), "instrument '" + name + "'");
}

}  // namespace synth
