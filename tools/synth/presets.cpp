// The built-in instruments, written in the same language as the recipes'
// own "instruments:" (see assets/sounds/src/README.md). A recipe may use them
// by name or start from one with "base:" and change what it needs.
// env: [attack, decay, sustain, release] in seconds (sustain 0..1).

namespace synth {

// Hands back the built-in instruments as one block of YAML text, a map from each instrument's name
// to its definition. Nothing is parsed here, so a mistake in the text still compiles and only
// shows once the text is read. The pointer is to a string literal, which lives as long as the
// program and must not be freed. Entries can depend on one another by name: uke, harp and lute
// start from pluck, so a change to pluck reaches them wherever they set no value of their own.
// Recipes refer to the same names, so renaming an entry breaks whatever uses it.
const char* builtinInstruments() {
  // A raw string, so the # remarks below are YAML comments inside the text, and indentation
  // carries meaning. A layer without an env takes the instrument's: marimba's first sine decays
  // over 0.8 s while its 3.93 partial has its own 0.2 s. Uke takes its model and env from pluck,
  // but pizz has no base and must spell both out. Kick sweeps from 24 semitones up, so its A1 of
  // 55 Hz starts at 220 Hz and drops to pitch within 0.07 s. Clap's three bursts start at 0, 11
  // and 22 ms.
  return R"yaml(
# --- mallets and bells ------------------------------------------------------
marimba:          # a soft wooden bar: round tone, a short knock on top
  gain: 0.8
  env: [0.002, 0.8, 0, 0.15]
  layers:
    - {wave: sine}
    - {wave: sine, ratio: 3.93, gain: 0.2, env: [0.001, 0.2, 0, 0.05]}
    - {wave: sine, ratio: 9.1, gain: 0.05, env: [0.001, 0.05, 0, 0.02]}
    - {wave: noise, gain: 0.04, env: [0.001, 0.015, 0, 0.01], filter: {type: bandpass, cutoff: 1500, q: 1.2, key: 0.7}}
musicbox:         # a small steel tine: clear, long, a glint at the start
  gain: 0.57
  env: [0.001, 1.8, 0, 0.3]
  layers:
    - {wave: sine}
    - {wave: sine, ratio: 2, gain: 0.12, env: [0.001, 0.6, 0, 0.2]}
    - {wave: sine, ratio: 5.4, gain: 0.08, env: [0.001, 0.15, 0, 0.05]}
    - {wave: sine, ratio: 8.9, gain: 0.03, env: [0.001, 0.04, 0, 0.02]}
bell:             # a round bell: FM that mellows as it rings
  gain: 0.52
  env: [0.002, 2.2, 0, 0.4]
  layers:
    - {wave: sine, fm: {ratio: 3.5, index: 2.0, decay: 0.7}}
    - {wave: sine, ratio: 2.0, gain: 0.15, env: [0.002, 0.9, 0, 0.3]}
chime:            # a light glass chime for sparkles
  gain: 0.76
  env: [0.002, 0.9, 0, 0.2]
  layers:
    - {wave: sine}
    - {wave: sine, ratio: 2.76, gain: 0.25, env: [0.001, 0.25, 0, 0.1]}
    - {wave: sine, ratio: 5.4, gain: 0.08, env: [0.001, 0.08, 0, 0.05]}
keys:             # a soft electric piano
  gain: 0.62
  env: [0.003, 2.0, 0, 0.25]
  layers:
    - {wave: sine, fm: {ratio: 1, index: 1.1, decay: 0.9}}
    - {wave: sine, ratio: 2, gain: 0.12, env: [0.002, 0.7, 0, 0.2]}
    - {wave: sine, ratio: 7, gain: 0.03, env: [0.001, 0.06, 0, 0.03]}

# --- strings ----------------------------------------------------------------
pluck:            # a plucked string (Karplus-Strong)
  gain: 1.0
  model: pluck
  env: [0.003, 0, 1, 0.15]
  pluck: {decay: 1.4, brightness: 0.55}
uke:              # small, bright, short
  gain: 1.4
  base: pluck
  pluck: {decay: 0.9, brightness: 0.7}
  filter: {type: lowpass, cutoff: 5000}
harp:
  gain: 0.87
  base: pluck
  pluck: {decay: 2.5, brightness: 0.45}
lute:
  gain: 1.1
  base: pluck
  pluck: {decay: 1.2, brightness: 0.4}
  filter: {type: lowpass, cutoff: 3000, q: 0.8}
pizz:             # pizzicato: a short, dark pluck
  gain: 1.9
  model: pluck
  env: [0.003, 0, 1, 0.06]
  pluck: {decay: 0.35, brightness: 0.3}
  filter: {type: lowpass, cutoff: 2200}

# --- winds, brass and voice --------------------------------------------------
flute:            # breathy, with a vibrato that arrives late
  gain: 0.4
  env: [0.05, 0.1, 0.85, 0.12]
  vibrato: {rate: 5.2, depth: 0.12, delay: 0.3}
  layers:
    - {wave: sine}
    - {wave: triangle, gain: 0.25}
    - {wave: sine, ratio: 2, gain: 0.1}
    - {wave: noise, gain: 0.05, filter: {type: bandpass, cutoff: 1200, q: 2, key: 1}}
recorder:         # plainer and reedier than the flute, no vibrato
  gain: 0.36
  env: [0.03, 0.1, 0.85, 0.08]
  layers:
    - {wave: sine}
    - {wave: square, gain: 0.12, filter: {type: lowpass, cutoff: 1800, key: 1}}
    - {wave: noise, gain: 0.04, filter: {type: bandpass, cutoff: 1400, q: 2, key: 1}}
reed:             # a bassoon-like double reed: nasal and woody, a weak fundamental
  gain: 1.0
  env: [0.025, 0.1, 0.85, 0.08]
  layers:
    - {wave: saw, filter: {type: lowpass, cutoff: 2200}}
    - {wave: pulse, width: 0.3, gain: 0.4, filter: {type: lowpass, cutoff: 2200}}
  filter: {type: bandpass, cutoff: 600, q: 0.7}
brass:            # a bright horn for fanfares
  gain: 0.4
  env: [0.03, 0.2, 0.8, 0.12]
  vibrato: {rate: 5.5, depth: 0.08, delay: 0.25}
  layers:
    - {wave: saw}
    - {wave: saw, detune: 6, gain: 0.6}
  filter: {type: lowpass, cutoff: 800, q: 1.0, key: 0.6, env: {octaves: 1.6, time: 0.3}}
voice:            # a sung "aa": buzz through vowel formants
  gain: 0.57
  env: [0.03, 0.1, 0.9, 0.1]
  vowels: a
  vibrato: {rate: 5.5, depth: 0.25, delay: 0.12}
  layers:
    - {wave: saw}
    - {wave: noise, gain: 0.06}

# --- keyboards and pads -------------------------------------------------------
pad:              # a warm, slow bed of chords
  gain: 0.36
  env: [0.3, 0.6, 0.8, 0.7]
  layers:
    - {wave: saw, detune: -7}
    - {wave: saw, detune: 7}
    - {wave: triangle, ratio: 0.5, gain: 0.5}
  filter: {type: lowpass, cutoff: 1000, q: 0.6, key: 0.3}
organ:            # a gentle reed organ / accordion
  gain: 0.32
  env: [0.02, 0.1, 0.9, 0.08]
  layers:
    - {wave: sine}
    - {wave: sine, ratio: 2, gain: 0.5}
    - {wave: sine, ratio: 3, gain: 0.25}
    - {wave: square, gain: 0.1, detune: 8, filter: {type: lowpass, cutoff: 1500, key: 0.5}}
bass:             # a round, plucked-ish bass
  gain: 0.5
  env: [0.005, 0.5, 0.55, 0.08]
  layers:
    - {wave: triangle}
    - {wave: sine, gain: 0.6}
    - {wave: saw, gain: 0.2, filter: {type: lowpass, cutoff: 500, env: {octaves: 1.5, time: 0.15}}}

# --- percussion (played by name: "kick:1 hat:0.5") ---------------------------
kick:
  pitch: A1
  layers:
    - {wave: sine, env: [0.001, 0.35, 0, 0.05], sweep: {semitones: 24, time: 0.07}}
    - {wave: noise, gain: 0.12, env: [0.001, 0.012, 0, 0.01], filter: {type: lowpass, cutoff: 2500}}
snare:
  gain: 2.1
  pitch: G3
  layers:
    - {wave: triangle, gain: 0.6, env: [0.001, 0.12, 0, 0.03], sweep: {semitones: 7, time: 0.03}}
    - {wave: noise, gain: 0.6, env: [0.001, 0.18, 0, 0.05], filter: {type: bandpass, cutoff: 2800, q: 0.7}}
hat:
  gain: 3.8
  layers:
    - {wave: noise, gain: 0.45, env: [0.001, 0.05, 0, 0.02], filter: {type: bandpass, cutoff: 7000, q: 1.2}}
openhat:
  gain: 2.2
  layers:
    - {wave: noise, gain: 0.35, env: [0.001, 0.3, 0, 0.08], filter: {type: bandpass, cutoff: 7000, q: 1.2}}
shaker:
  gain: 3.3
  layers:
    - {wave: noise, gain: 0.4, env: [0.012, 0.07, 0, 0.03], filter: {type: bandpass, cutoff: 5500, q: 1.5}}
clap:             # a few quick bursts, like hands a moment apart
  gain: 3.5
  layers:
    - {wave: noise, env: [0.001, 0.012, 0, 0.01], filter: {type: bandpass, cutoff: 1400, q: 1.4}}
    - {wave: noise, delay: 0.011, env: [0.001, 0.012, 0, 0.01], filter: {type: bandpass, cutoff: 1500, q: 1.4}}
    - {wave: noise, delay: 0.022, env: [0.001, 0.15, 0, 0.05], filter: {type: bandpass, cutoff: 1300, q: 1.2}}
tom:
  gain: 0.87
  pitch: D3
  layers:
    - {wave: sine, env: [0.001, 0.4, 0, 0.05], sweep: {semitones: 5, time: 0.05}}
    - {wave: noise, gain: 0.1, env: [0.001, 0.04, 0, 0.02], filter: {type: lowpass, cutoff: 1500}}
tabor:            # a medieval frame drum with a rattling snare
  pitch: C3
  layers:
    - {wave: sine, env: [0.001, 0.3, 0, 0.05], sweep: {semitones: 4, time: 0.04}}
    - {wave: noise, gain: 0.3, env: [0.002, 0.15, 0, 0.05], filter: {type: bandpass, cutoff: 1800, q: 0.8}}
woodblock:
  gain: 1.15
  pitch: E5
  layers:
    - {wave: sine, env: [0.001, 0.09, 0, 0.02]}
    - {wave: sine, ratio: 2.7, gain: 0.3, env: [0.001, 0.03, 0, 0.01]}
triangle:         # the orchestra's little triangle
  gain: 0.52
  pitch: E6
  env: [0.001, 1.2, 0, 0.3]
  layers:
    - {wave: sine, gain: 0.6}
    - {wave: sine, ratio: 2.76, gain: 0.3, env: [0.001, 0.6, 0, 0.2]}
    - {wave: sine, ratio: 5.4, gain: 0.1, env: [0.001, 0.3, 0, 0.1]}
)yaml";
}

}  // namespace synth
