#pragma once
// The written notes of one track, e.g.
//   "C5:1 E5:0.5 G5 | [C4 E4 G4]:2 r:2 | (kick:1 hat:0.5 hat)*2 | C5>G5:1@0.6"
// A duration (":beats", also "1/3") stays in force until the next one; "r" rests;
// "[...]" is a chord; "(...)*n" repeats; "|" must fall on a bar line;
// "A>B" glides from A to B; "@v" sets the velocity (0..1) of one note;
// a lower-case word plays the sound of that name (a drum, an instrument);
// "#" at the start of a word comments out the rest of its line.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace synth {

// Note number of "C4" (60), "D#5", "Bb3"; nothing when the text is no pitch.
std::optional<double> parsePitch(std::string_view text);
// 69 (A4) is 440 Hz.
double noteFrequency(double note);
// "7.5", "32": a number of beats as a composer writes it.
std::string beatsText(double beats);

struct Note {
  double start = 0.0;   // beats from the start of the phrase
  double length = 1.0;  // beats
  double velocity = 1.0;
  std::string sound;    // a named sound; empty for a pitched note
  double pitch = 60.0;  // note number of a pitched note
  std::optional<double> glideTo;
  double strumStep = 0.0;  // its place in a strummed chord, from the first string struck
};

struct Phrase {
  std::vector<Note> notes;
  double length = 0.0;  // beats, rests included
};

struct NotationError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws NotationError that names the column and the token at fault.
Phrase parsePhrase(std::string_view text, double beatsPerBar);

// Accompaniment: plays each chord of `chords` (the notes that start together)
// through `pattern`, which repeats for as long as the chord lasts. In the
// pattern "x" strikes the whole chord strummed upwards, "u" strummed downwards,
// and "n1", "n2", ... one note counted from the lowest, climbing an octave each
// time past the top; durations, rests and "@v" work as in any phrase.
// Throws NotationError for any other sound in the pattern.
Phrase applyPattern(const Phrase& chords, const Phrase& pattern);

}  // namespace synth
