/*
 * Turns written notes into timed Note lists and lays accompaniment patterns over chords. The
 * Parser moves one position through the text by recursive descent: sequence() handles bar lines
 * and groups, calling itself for a group, and hands everything else to event(), which reads notes
 * through atom() and values through number(). applyPattern() works on two phrases that are already
 * parsed. Bad input ends in a NotationError, so no half-read phrase is returned.
 */
#include "tools/synth/notation.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace synth {

std::optional<double> parsePitch(std::string_view text) {
  static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.empty() || text[0] < 'A' || text[0] > 'G') return std::nullopt;
  int semitone = kSteps[text[0] - 'A'];
  size_t i = 1;
  // Accidentals add up: "C##4" is two semitones above C4.
  for (; i < text.size() && (text[i] == '#' || text[i] == 'b'); ++i) semitone += text[i] == '#' ? 1 : -1;
  int octave = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data() + i, end, octave);
  // The octave must be present and end the text, so "C" and "C4x" are both refused.
  if (ec != std::errc() || ptr != end || i == text.size()) return std::nullopt;
  // Octaves change at C: C4 is 12 * 5 + 0 = 60, and B3 is 12 * 4 + 11 = 59.
  return 12.0 * (octave + 1) + semitone;
}

double noteFrequency(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

std::string beatsText(double beats) {
  std::ostringstream s;
  s << std::setprecision(6) << beats;
  return s.str();
}

namespace {

// '#', '>' and '/' count as word characters, so "F#3", "C5>G5" and "1/3" each arrive as one word,
// while ':' and '@' end it.
bool isWordChar(char c) {
  return !std::isspace(static_cast<unsigned char>(c)) && c != '[' && c != ']' && c != '(' && c != ')' &&
         c != '|' && c != ':' && c != '@' && c != '*';
}

// Holds only a view of the text, which must outlive it, and is good for one parse() because pos_
// and length_ are not reset.
class Parser {
 public:
  Parser(std::string_view text, double beatsPerBar) : text_(text), beatsPerBar_(beatsPerBar) {}

  Phrase parse() {
    Phrase p;
    p.length = sequence(0.0, p.notes);
    skipSpace();
    // At the top level sequence() stops early only at a ')' that no '(' opened.
    if (pos_ < text_.size()) fail("unexpected ')'");
    return p;
  }

 private:
  // The column counts from 1 over the whole text, line breaks included; the quoted token runs up
  // to the next space.
  [[noreturn]] void fail(const std::string& why, size_t at = std::string::npos) const {
    if (at == std::string::npos) at = pos_;
    size_t end = at;
    while (end < text_.size() && !std::isspace(static_cast<unsigned char>(text_[end]))) ++end;
    throw NotationError("column " + std::to_string(at + 1) + " ('" + std::string(text_.substr(at, end - at)) +
                        "'): " + why);
  }

  // Spaces, and comments from a "#" that starts a word to the end of its line.
  void skipSpace() {
    // Repeats because a comment may be followed by blanks and further comments. A '#' inside a
    // word is not seen here, since word() has already taken it.
    for (;;) {
      while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      if (pos_ >= text_.size() || text_[pos_] != '#') return;
      while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
    }
  }

  // Blanks are skipped even when the character does not match, so "C5 :1" reads like "C5:1".
  bool accept(char c) {
    skipSpace();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  // Returns an empty view, without moving past it, when the next character is punctuation; callers
  // must check for that.
  std::string_view word() {
    skipSpace();
    const size_t start = pos_;
    while (pos_ < text_.size() && isWordChar(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }

  double number() {
    const size_t at = pos_;
    const std::string_view w = word();
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || ptr == w.data()) fail("a number is missing", at);
    if (ptr != w.data() + w.size()) {
      // "1/3" for triplets.
      std::string_view rest(ptr, w.data() + w.size() - ptr);
      double d = 0.0;
      auto [p2, ec2] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), d);
      if (rest[0] != '/' || ec2 != std::errc() || p2 != rest.data() + rest.size() || d == 0.0)
        fail("not a number", at);
      // For "1/3", v is 1, the rest is "/3" and d is 3, which gives 0.333.
      v /= d;
    }
    return v;
  }

  // Reads the notes up to the end or a ')', placing them from `start`; returns their length.
  double sequence(double start, std::vector<Note>& out) {
    // Counted from the start of the phrase, not of the group, so that bar lines inside a group can
    // be checked too.
    double at = start;
    for (;;) {
      skipSpace();
      if (pos_ >= text_.size() || text_[pos_] == ')') return at - start;
      const char c = text_[pos_];
      if (c == '|') {
        const double bars = at / beatsPerBar_;
        // The tolerance absorbs rounding from durations such as 1/3. With 4 beats to a bar, beat 8
        // gives 2 and passes, beat 7 gives 1.75 and fails.
        if (std::abs(bars - std::round(bars)) > 1e-6)
          fail("bar line at beat " + beatsText(at) + ", not at the end of a bar");
        ++pos_;
      } else if (c == '(') {
        ++pos_;
        // The group is parsed once, at its first position, and the repeats are shifted copies of
        // it.
        std::vector<Note> group;
        const double length = sequence(at, group);
        if (!accept(')')) fail("'(' is never closed");
        int times = 1;
        if (accept('*')) {
          const double n = number();
          if (n < 1 || n != std::floor(n)) fail("a repeat needs a whole count");
          times = static_cast<int>(n);
        }
        for (int k = 0; k < times; ++k)
          for (Note n : group) {
            // In a group of 2 beats the third copy has k = 2 and moves by 4 beats.
            n.start += k * length;
            out.push_back(n);
          }
        at += length * times;
      } else {
        at += event(at, out);
      }
    }
  }

  Note atom() {
    const size_t at = pos_;
    const std::string_view w = word();
    if (w.empty()) fail("a note is missing", at);
    Note n;
    // The case of the first letter decides: lower case is a sound name, anything else must be a
    // pitch.
    if (std::islower(static_cast<unsigned char>(w[0]))) {
      for (char ch : w)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') fail("not a sound name", at);
      n.sound = std::string(w);
      return n;
    }
    const size_t arrow = w.find('>');
    // Without a '>' `arrow` is npos, and substr then takes the whole word.
    auto from = parsePitch(w.substr(0, arrow));
    if (!from) fail("not a pitch (write e.g. C4, F#3, Bb5)", at);
    n.pitch = *from;
    if (arrow != std::string_view::npos) {
      auto to = parsePitch(w.substr(arrow + 1));
      if (!to) fail("the glide has no target pitch", at);
      n.glideTo = *to;
    }
    return n;
  }

  // One note, chord or rest with its duration and velocity; returns its length.
  double event(double at, std::vector<Note>& out) {
    std::vector<Note> notes;
    bool rest = false;
    const size_t startPos = pos_;
    if (accept('[')) {
      while (!accept(']')) {
        skipSpace();
        if (pos_ >= text_.size()) fail("'[' is never closed", startPos);
        notes.push_back(atom());
      }
      if (notes.empty()) fail("an empty chord", startPos);
    } else {
      skipSpace();
      // Remembered so that a word other than "r" can be read again by atom().
      const size_t save = pos_;
      if (word() == "r") {
        rest = true;
      } else {
        pos_ = save;
        notes.push_back(atom());
      }
    }
    // Velocity starts afresh for each event, whereas length_ is a member and carries over, into
    // and out of groups as well.
    double velocity = 1.0;
    for (;;) {
      if (accept(':')) {
        length_ = number();
        if (length_ <= 0.0) fail("a duration must be above zero");
      } else if (accept('@')) {
        velocity = number();
        if (velocity < 0.0 || velocity > 1.0) fail("a velocity goes from 0 to 1");
      } else {
        break;
      }
    }
    if (!rest)
      for (Note& n : notes) {
        n.start = at;
        n.length = length_;
        n.velocity = velocity;
        out.push_back(n);
      }
    // A rest adds no note but still moves time on, and its duration stays in force too.
    return length_;
  }

  std::string_view text_;
  double beatsPerBar_;
  size_t pos_ = 0;
  double length_ = 1.0;  // the duration in force
};

}  // namespace

Phrase parsePhrase(std::string_view text, double beatsPerBar) { return Parser(text, beatsPerBar).parse(); }

namespace {

// Which notes of a chord one pattern hit plays, with their strum order.
std::vector<Note> hit(const std::vector<Note>& chord, const Note& h) {
  std::vector<Note> out;
  const size_t n = chord.size();
  // The chord arrives sorted lowest first. For three notes "x" gives steps 0, 1, 2 and "u" gives
  // 2, 1, 0.
  if (h.sound == "x" || h.sound == "u") {
    for (size_t i = 0; i < n; ++i) {
      out.push_back(chord[i]);
      out.back().strumStep = static_cast<double>(h.sound == "x" ? i : n - 1 - i);
    }
    return out;
  }
  size_t k = 0;
  auto [ptr, ec] = std::from_chars(h.sound.data() + 1, h.sound.data() + h.sound.size(), k);
  if (h.sound[0] != 'n' || ec != std::errc() || ptr != h.sound.data() + h.sound.size() || k == 0)
    throw NotationError("pattern: '" + h.sound + "' is none of x, u, n1, n2, ...");
  // On a three-note chord "n5" has k - 1 = 4: 4 % 3 picks the second note and 4 / 3 lifts it one
  // octave.
  out.push_back(chord[(k - 1) % n]);
  out.back().pitch += 12.0 * static_cast<double>((k - 1) / n);
  // The glide target climbs by the same amount, which keeps the interval of the glide.
  if (out.back().glideTo) *out.back().glideTo += 12.0 * static_cast<double>((k - 1) / n);
  return out;
}

}  // namespace

Phrase applyPattern(const Phrase& chords, const Phrase& pattern) {
  // A pattern without length would never advance the loop over rounds below.
  if (pattern.length <= 0.0) throw NotationError("pattern: it has no length");
  Phrase out;
  out.length = chords.length;
  for (size_t i = 0; i < chords.notes.size();) {
    // The notes that start together, lowest first.
    size_t j = i;
    while (j < chords.notes.size() && chords.notes[j].start == chords.notes[i].start) ++j;
    std::vector<Note> chord(chords.notes.begin() + static_cast<long>(i), chords.notes.begin() + static_cast<long>(j));
    std::stable_sort(chord.begin(), chord.end(), [](const Note& a, const Note& b) { return a.pitch < b.pitch; });
    double length = 0.0;
    for (const Note& n : chord) length = std::max(length, n.length);
    // The pattern starts anew with each chord: one of 1.5 beats under a 4-beat chord begins at 0,
    // 1.5 and 3.
    for (double round = 0.0; round < length; round += pattern.length)
      for (const Note& h : pattern.notes) {
        const double at = round + h.start;
        // Leaving the loop relies on pattern notes being in order of start, as the Parser emits
        // them. The margin keeps rounding from adding a sliver of a note at the end.
        if (at >= length - 1e-9) break;
        for (Note n : hit(chord, h)) {
          n.start = chord[0].start + at;
          // A hit that would outlast the chord is cut at the chord's end.
          n.length = std::min(h.length, length - at);
          n.velocity *= h.velocity;
          out.notes.push_back(n);
        }
      }
    i = j;
  }
  return out;
}

}  // namespace synth
