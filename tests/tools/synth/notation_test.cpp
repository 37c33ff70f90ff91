/*
 * Checks the text notation for tunes from the smallest piece up: pitch names, then whole phrases
 * with their timing and errors, then a rhythm pattern laid over chords. Starts and lengths are in
 * beats, and the second argument of parsePhrase is the number of beats a bar must hold.
 */
#include <gtest/gtest.h>

#include "tools/synth/notation.h"

namespace synth {
namespace {

TEST(Pitch, NamesMapToTheRightNoteNumbers) {
  // Octaves change at C and accidentals add up afterwards: B3 is 59, so B#3 is 60, the same as C4;
  // F2 is 41, so Fbb2 is 39.
  const std::pair<const char*, double> cases[] = {
      {"C4", 60}, {"A4", 69}, {"D#5", 75}, {"Eb5", 75}, {"Bb3", 58}, {"B#3", 60}, {"C-1", 0}, {"G9", 127}, {"Fbb2", 39}};
  for (const auto& [text, note] : cases) {
    auto p = parsePitch(text);
    ASSERT_TRUE(p) << text;
    EXPECT_EQ(*p, note) << text;
  }
  EXPECT_DOUBLE_EQ(noteFrequency(69), 440.0);
  EXPECT_NEAR(noteFrequency(60), 261.626, 1e-3);
}

TEST(Pitch, LookalikesAreNoPitches) {
  // The letter must be a capital from A to G, the octave is required, and nothing may follow it.
  for (const char* text : {"", "H4", "C", "c4", "C4x", "#4", "C#", "4"}) EXPECT_FALSE(parsePitch(text)) << text;
}

TEST(Phrase, DurationsCarryOverAndChordsShareTheirStart) {
  // D4 has no length and takes the 1 before it. The chord fills beats 2 to 4, the rest moves time
  // on to 4.5 without making a note, and F4 takes the rest's 0.5, ending at 5.
  const Phrase p = parsePhrase("C4:1 D4 [E4 G4]:2 r:0.5 F4", 4);
  ASSERT_EQ(p.notes.size(), 5u);
  const double starts[] = {0, 1, 2, 2, 4.5}, lengths[] = {1, 1, 2, 2, 0.5}, pitches[] = {60, 62, 64, 67, 65};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(p.notes[i].start, starts[i]) << i;
    EXPECT_DOUBLE_EQ(p.notes[i].length, lengths[i]) << i;
    EXPECT_DOUBLE_EQ(p.notes[i].pitch, pitches[i]) << i;
  }
  EXPECT_DOUBLE_EQ(p.length, 5.0);
}

TEST(Phrase, RepeatsFollowEachOtherAndTripletsAddUp) {
  // Three rounds of three thirds make nine notes over 3 beats, G4 is the tenth, and two kicks
  // bring the total to 12. One-beat bars let the bar lines fall at beats 3 and 4.
  const Phrase p = parsePhrase("(C4:1/3 D4 E4)*3 | G4:1 | (r:0.5 kick:0.5)*2 ", 1);
  ASSERT_EQ(p.notes.size(), 12u);
  EXPECT_NEAR(p.notes[3].start, 1.0, 1e-12);  // the second round starts a whole beat later
  EXPECT_NEAR(p.notes[9].start, 3.0, 1e-12);
  EXPECT_EQ(p.notes[10].sound, "kick");
  EXPECT_DOUBLE_EQ(p.notes[10].start, 4.5);
  EXPECT_DOUBLE_EQ(p.length, 6.0);
}

TEST(Phrase, GlidesVelocitiesSoundsAndCommentsAreRead) {
  // The comment ends at the line break, so F#3 is still read; it takes its 0.5 from the hat, since
  // lengths carry over from sounds too.
  const Phrase p = parsePhrase("# a tune\nC4>G4:2@0.5 hat:0.5 # the rest is ignored G9\nF#3", 4);
  ASSERT_EQ(p.notes.size(), 3u);
  ASSERT_TRUE(p.notes[0].glideTo);
  EXPECT_EQ(*p.notes[0].glideTo, 67);
  EXPECT_DOUBLE_EQ(p.notes[0].velocity, 0.5);
  EXPECT_EQ(p.notes[1].sound, "hat");
  EXPECT_DOUBLE_EQ(p.notes[1].velocity, 1.0);  // velocity belongs to one note only
  EXPECT_EQ(p.notes[2].pitch, 54);
  EXPECT_DOUBLE_EQ(p.notes[2].length, 0.5);
}

TEST(Phrase, ABeatMissingBeforeABarLineIsReported) {
  try {
    parsePhrase("C4:1 D4 E4 | F4:4 |", 4);
    FAIL() << "no error";
  } catch (const NotationError& e) {
    // Columns count from 1 and point at the bar line itself, reached here after 3 beats of 4.
    EXPECT_NE(std::string(e.what()).find("column 12"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("bar line"), std::string::npos) << e.what();
  }
}

TEST(Phrase, MalformedTextFailsWithAMessage) {
  for (const char* text : {"[C4 E4", "(C4", "C4:0", "C4@2", "C4:x", ")", "C4:1/0", "[]", "C4>", "X4", "k!ck", "(C4)*0",
                           "(C4)*1.5", "C4 :", "r@"}) {
    try {
      parsePhrase(text, 4);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const NotationError& e) {
      EXPECT_NE(std::string(e.what()).find("column"), std::string::npos) << text << ": " << e.what();
    }
  }
}

TEST(Pattern, StrikesStrumsAndPicksChordNotesInItsRhythm) {
  const Phrase chords = parsePhrase("[G4 C4 E4]:2 D4:1", 4);
  // The pattern lasts 1 + 0.5 + 0.25 + 0.25 = 2 beats, exactly the first chord. D4 lasts only 1,
  // so just the x fits there. The chord is written G4 C4 E4 but is sorted by pitch before strings
  // are numbered.
  const Phrase p = applyPattern(chords, parsePhrase("x:1 u:0.5@0.5 n1:0.25 n4", 4));
  struct Want {
    double start, length, pitch, strumStep, velocity;
  };
  const Want want[] = {
      {0, 1, 60, 0, 1},       {0, 1, 64, 1, 1},       {0, 1, 67, 2, 1},  // x: lowest string first
      {1, 0.5, 60, 2, 0.5},   {1, 0.5, 64, 1, 0.5},   {1, 0.5, 67, 0, 0.5},  // u: highest first
      {1.5, 0.25, 60, 0, 1},  {1.75, 0.25, 72, 0, 1},  // n4 of a triad is the root an octave up
      {2, 1, 62, 0, 1},  // the pattern starts again with each chord, cut at its end
  };
  ASSERT_EQ(p.notes.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_DOUBLE_EQ(p.notes[i].start, want[i].start) << i;
    EXPECT_DOUBLE_EQ(p.notes[i].length, want[i].length) << i;
    EXPECT_EQ(p.notes[i].pitch, want[i].pitch) << i;
    EXPECT_EQ(p.notes[i].strumStep, want[i].strumStep) << i;
    EXPECT_DOUBLE_EQ(p.notes[i].velocity, want[i].velocity) << i;
  }
  EXPECT_DOUBLE_EQ(p.length, 3.0);
  // A pattern takes strokes and picks, not sound names, and picks count from 1.
  EXPECT_THROW(applyPattern(chords, parsePhrase("x:1 kick:1", 4)), NotationError);
  EXPECT_THROW(applyPattern(chords, parsePhrase("n0:1", 4)), NotationError);
}

}  // namespace
}  // namespace synth
