/*
 * Turns a recipe's YAML text into a Recipe whose names have been checked, so rendering can look up
 * instruments and sounds without meeting unknown ones. Reading goes from general settings to
 * instruments, tracks, sections and finally the form, because each stage needs the earlier ones:
 * phrases need the meter, tracks need the instruments, and sections need the tracks with their
 * patterns. The first fault found stops the reading with a RecipeError, and the helpers pass a
 * context string down so that the message says where it lies.
 */
#include "tools/synth/recipe.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/store/durable_file.h"

namespace synth {

// The form takes precedence: once there are sections, 'bars' no longer counts. With no form, 8
// bars of 4 beats give 32; sections of 16, 16 and 8 beats give 40. The 0.0 start value matters,
// since an integer 0 would make accumulate drop fractions of a beat at each step. With neither
// form nor bars the result is 0, which parseRecipe refuses for a loop.
double Recipe::loopBeats() const {
  if (form.empty()) return bars * meter;
  return std::accumulate(form.begin(), form.end(), 0.0, [](double a, const Section& s) { return a + s.beats; });
}

namespace {

// The notation parser knows nothing of tracks or sections, so its errors are rethrown here with
// the context in front. Lists, maps and empty values are refused before parsing.
Phrase readPhrase(const YAML::Node& node, double meter, const std::string& context) {
  if (!node.IsScalar()) throw RecipeError(context + ": expected the notes as text");
  try {
    return parsePhrase(node.Scalar(), meter);
  } catch (const NotationError& e) {
    throw RecipeError(context + ": " + e.what());
  }
}

// A track with a pattern plays its written chords through it.
Phrase readTrackPhrase(const Track& t, const YAML::Node& node, double meter, const std::string& context) {
  Phrase p = readPhrase(node, meter, context);
  if (!t.pattern) return p;
  try {
    // Applying the pattern can fail even when both phrases parsed, so it has its own translation
    // of the error.
    return applyPattern(p, *t.pattern);
  } catch (const NotationError& e) {
    throw RecipeError(context + ": " + e.what());
  }
}

Track readTrack(const std::string& name, const YAML::Node& node, double meter) {
  const std::string context = "track '" + name + "'";
  Fields f(node, context);
  Track t;
  t.name = name;
  t.instrument = f.text("instrument", "");
  const YAML::Node kit = f.get("kit");
  if (kit.IsDefined() && !kit.IsNull()) {
    if (!kit.IsMap()) f.fail("kit", "expected short names with their instruments, e.g. {k: kick}");
    for (const auto& kv : kit) t.kit[kv.first.as<std::string>()] = kv.second.as<std::string>("");
  }
  t.volume = f.number("volume", 1, 0, 4);
  t.pan = f.number("pan", 0, -1, 1);
  t.reverb = f.number("reverb", 0, 0, 2);
  t.echo = f.number("echo", 0, 0, 2);
  t.transpose = f.number("transpose", 0, -48, 48);
  t.gate = f.number("gate", 1, 0.05, 1);
  t.start = f.number("start", 0, 0, 1e4);
  t.strum = f.number("strum", 0, 0, 0.2);
  const YAML::Node pattern = f.get("pattern");
  // Must be read before 'notes', because readTrackPhrase looks at t.pattern. The pattern itself
  // goes through plain readPhrase, as it has no pattern to be played through.
  if (pattern.IsDefined() && !pattern.IsNull()) t.pattern = readPhrase(pattern, meter, context + ": pattern");
  Fields h(f.get("humanize"), context + ": humanize");
  t.humanize.time = h.number("time", 0, 0, 0.1);
  t.humanize.velocity = h.number("velocity", 0, 0, 1);
  t.humanize.detune = h.number("detune", 0, 0, 100);
  const YAML::Node notes = f.get("notes");
  if (notes.IsDefined() && !notes.IsNull()) t.notes = readTrackPhrase(t, notes, meter, context + ": notes");
  return t;
}

// Every note must name something that can play it.
void checkSounds(const Recipe& r, const Track& t, const Phrase& p, const std::string& where) {
  for (const Note& n : p.notes) {
    if (n.sound.empty()) {
      if (t.instrument.empty())
        throw RecipeError(where + ": pitched notes need the track's 'instrument'");
      continue;
    }
    // The kit's short names come first, then the sound's own name is taken as an instrument: with
    // kit {k: kick}, both "k" and an unlisted "hat" work. renderTrack resolves names in the same
    // way, so the two must change together.
    auto it = t.kit.find(n.sound);
    const std::string inst = it == t.kit.end() ? n.sound : it->second;
    if (!r.instruments.has(inst)) throw RecipeError(where + ": no sound or instrument named '" + n.sound + "'");
  }
}

}  // namespace

Recipe parseRecipe(const std::string& yaml, const std::string& name) {
  YAML::Node root;
  try {
    root = YAML::Load(yaml);
  } catch (const YAML::Exception& e) {
    throw RecipeError(name + ": not valid YAML: " + e.what());
  }
  Recipe r;
  r.name = name;
  Fields f(root, name);
  // Read first because the format picks the defaults for channels, peak and loudness, which the
  // recipe's own fields may then override below.
  const std::string format = f.text("format", "wav");
  if (format == "ogg") {
    // Music: stereo and well below the effects.
    r.format = Format::Ogg;
    r.channels = 2;
    r.peak = -9.5;  // Vorbis coding adds about half a decibel to the peaks
    r.loudness = -21.0;
  } else if (format == "wav") {
    r.channels = 1;
  } else {
    f.fail("format", "'" + format + "' is neither wav nor ogg");
  }
  r.channels = static_cast<int>(f.number("channels", r.channels, 1, 2));
  r.quality = f.number("quality", r.quality, 0, 10);
  r.seed = static_cast<uint64_t>(f.number("seed", 1, 0, 1e15));
  r.peak = f.number("peak", r.peak, -40, 0);
  r.loudness = f.number("loudness", r.loudness, -60, 0);
  r.tempo = f.number("tempo", 120, 20, 400);
  r.meter = f.number("meter", 4, 1, 16);
  r.swing = f.number("swing", 0, 0, 0.6);
  r.loop = f.flag("loop", false);
  r.bars = f.number("bars", 0, 0, 1000);
  r.tail = f.number("tail", r.loop ? 8.0 : 1.5, 0, 30);  // a loop folds its whole tail back in, echoes too
  r.length = f.number("length", 0, 0, 600);
  Fields rev(f.get("reverb"), name + ": reverb");
  r.reverb.size = rev.number("size", r.reverb.size, 0, 1);
  r.reverb.damp = rev.number("damp", r.reverb.damp, 0, 1);
  r.reverb.width = rev.number("width", r.reverb.width, 0, 1);
  Fields echo(f.get("echo"), name + ": echo");
  // Given in beats but stored in seconds, so the tempo must already be known: 0.75 beats at 120
  // beats per minute is 0.375 s.
  r.echo.seconds = echo.number("beats", 0.75, 0.01, 16) * 60.0 / r.tempo;
  r.echo.feedback = echo.number("feedback", r.echo.feedback, 0, 0.95);
  r.echo.tone = echo.number("tone", r.echo.tone, 100, 20000);
  r.echo.pingpong = echo.flag("pingpong", r.echo.pingpong);
  Fields master(f.get("master"), name + ": master");
  r.highpass = master.number("highpass", 0, 0, 2000);
  r.lowpass = master.number("lowpass", 0, 0, 20000);
  r.limit = master.number("limit", 0, 0, 20);

  const YAML::Node instruments = f.get("instruments");
  if (instruments.IsDefined() && !instruments.IsNull()) {
    if (!instruments.IsMap()) f.fail("instruments", "expected named instruments");
    // Added before any track is read, so tracks can name the recipe's own instruments as well as
    // the built-in ones.
    for (const auto& kv : instruments) r.instruments.add(kv.first.as<std::string>(), kv.second);
  }
  // Every instrument is read once here, so a faulty one fails before any rendering.
  for (const std::string& n : r.instruments.names()) r.instruments.get(n);

  const YAML::Node tracks = f.get("tracks");
  if (!tracks.IsMap() || tracks.size() == 0) f.fail("tracks", "a recipe needs at least one track");
  for (const auto& kv : tracks) {
    r.tracks.push_back(readTrack(kv.first.as<std::string>(), kv.second, r.meter));
    // This reference holds only until the next push_back, which may move the tracks, so it must
    // not outlive this pass of the loop.
    const Track& t = r.tracks.back();
    // Checked even if no note uses the instrument, so a misspelt name is reported on a track that
    // is still empty.
    if (!t.instrument.empty() && !r.instruments.has(t.instrument))
      throw RecipeError("track '" + t.name + "': no instrument named '" + t.instrument + "'");
    for (const auto& [alias, inst] : t.kit)
      if (!r.instruments.has(inst)) throw RecipeError("track '" + t.name + "': kit: no instrument named '" + inst + "'");
    checkSounds(r, t, t.notes, "track '" + t.name + "'");
  }

  std::map<std::string, Section> sections;
  // The map sorts sections by name, so this list keeps the order they were written in for recipes
  // without a form.
  std::vector<std::string> written;
  const YAML::Node secs = f.get("sections");
  if (secs.IsDefined() && !secs.IsNull()) {
    if (!secs.IsMap()) f.fail("sections", "expected named sections");
    for (const auto& kv : secs) {
      Section s;
      s.name = kv.first.as<std::string>();
      const std::string context = "section '" + s.name + "'";
      if (!kv.second.IsMap()) throw RecipeError(context + ": expected 'bars' and the tracks' notes");
      double longest = 0.0;
      for (const auto& tk : kv.second) {
        const std::string key = tk.first.as<std::string>();
        if (key == "bars") continue;
        auto track = std::find_if(r.tracks.begin(), r.tracks.end(), [&](const Track& t) { return t.name == key; });
        if (track == r.tracks.end()) throw RecipeError(context + ": no track named '" + key + "'");
        // Uses the track's pattern too, so chords in a section get the same rhythm as those in the
        // track's own notes.
        Phrase p = readTrackPhrase(*track, tk.second, r.meter, context + ": " + key);
        checkSounds(r, *track, p, context + ": " + key);
        longest = std::max(longest, p.length);
        s.phrases[key] = std::move(p);
      }
      const YAML::Node bars = kv.second["bars"];
      // Written 'bars' may leave silence after the last note but may not cut notes off. The 1e-9
      // lets through tiny rounding errors from adding up fractions of a beat.
      if (bars.IsDefined()) {
        s.beats = asNumber(bars, context + ": bars") * r.meter;
        for (const auto& [track, p] : s.phrases)
          if (p.length > s.beats + 1e-9)
            throw RecipeError(context + ": " + track + " lasts " + beatsText(p.length) + " beats, longer than its " +
                              beatsText(s.beats));
      } else {
        // Rounds up to whole bars: 9 beats in a meter of 4 become 3 bars, or 12 beats. Taking off
        // 1e-9 first keeps a sum such as 8.0000000001 at 2 bars instead of adding an empty third.
        // A section without notes gets 0 beats.
        s.beats = std::ceil(longest / r.meter - 1e-9) * r.meter;
      }
      written.push_back(s.name);
      sections[s.name] = std::move(s);
    }
  }
  const YAML::Node form = f.get("form");
  // Without a form, the sections play once each in written order. A given form replaces that order
  // altogether, so sections it leaves out are not played, though they have still been checked.
  std::vector<std::string> order = written;
  if (form.IsDefined() && !form.IsNull()) {
    if (!form.IsSequence()) f.fail("form", "expected a list of section names, e.g. [A, A, B, A]");
    order.clear();
    for (const auto& n : form) order.push_back(n.as<std::string>(""));
  }
  for (const std::string& s : order) {
    auto it = sections.find(s);
    if (it == sections.end()) f.fail("form", "no section named '" + s + "'");
    // Each appearance is a copy, so [A, A, B] puts three sections in the form and loopBeats counts
    // A twice.
    r.form.push_back(it->second);
  }
  // Only a loop needs its length in advance; other sounds are cut to fit after rendering.
  if (r.loop && r.loopBeats() <= 0.0) f.fail("loop", "a loop needs sections or 'bars' to know its length");
  return r;
}

Recipe loadRecipe(const std::filesystem::path& file) {
  const auto read = engine::durable::readFile(file);
  if (read.status != engine::durable::ReadResult::Status::Ok)
    throw RecipeError(read.error.empty() ? "cannot find " + file.string() : read.error);
  // Only the file's name is passed on, without its directory; it becomes the recipe's name and the
  // start of many error messages.
  return parseRecipe(read.bytes, file.filename().string());
}

}  // namespace synth
