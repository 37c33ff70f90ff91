/*
 * Checks how a YAML recipe becomes a checked structure and how instruments are built from their
 * bases. Broken structure, unknown names and wrong types throw an error that says where, while
 * numbers merely out of range are pulled to the nearest limit.
 */
#include <gtest/gtest.h>

#include "tools/synth/recipe.h"

namespace synth {
namespace {

TEST(Recipe, MistakesAreReportedWithWhereTheyAre) {
  // Each pair is a recipe and a piece of the message it must give. A piece is enough, so wording
  // around it may change, but the place and the offending name must stay.
  const std::pair<const char*, const char*> cases[] = {
      {"tracks: {a: {instrument: flut, notes: C4}}", "no instrument named 'flut'"},
      {"tracks: {a: {notes: C4}}", "track 'a': pitched notes need"},
      {"tracks: {a: {notes: 'kick:1 bonk:1'}}", "no sound or instrument named 'bonk'"},
      {"tracks: {a: {instrument: bass}}\nsections: {A: {bars: 1, a: 'C2:5'}}", "section 'A': a lasts 5"},
      {"tracks: {a: {instrument: bass}}\nsections: {A: {b: 'C2:1'}}", "section 'A': no track named 'b'"},
      {"tracks: {a: {instrument: bass}}\nsections: {A: {a: 'C2:1'}}\nform: [A, B]", "no section named 'B'"},
      {"tracks: {a: {instrument: bass}}\nsections: {A: {a: 'C2:1 | D2'}}", "section 'A': a: column 6"},
      {"instruments: {x: {base: y}, y: {base: x}}\ntracks: {a: {instrument: x}}", "go round in a circle"},
      {"instruments: {x: {layers: [{wave: sinus}]}}\ntracks: {a: {instrument: x}}", "layer 1: wave: 'sinus'"},
      {"tempo: fast\ntracks: {a: {instrument: bass}}", "tempo: 'fast' is not a number"},
      {"loop: true\ntracks: {a: {instrument: bass}}", "a loop needs sections or 'bars'"},
      {"tracks: [a, b]", "a recipe needs at least one track"},
      {"format: mp3\ntracks: {a: {instrument: bass}}", "'mp3' is neither wav nor ogg"},
      {"tracks: {a: {instrument: bass, notes: 'C2'}", "not valid YAML"},
  };
  for (const auto& [yaml, expected] : cases) {
    try {
      parseRecipe(yaml, "r.yaml");
      ADD_FAILURE() << "accepted: " << yaml;
    } catch (const RecipeError& e) {
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << yaml << "\n  gave: " << e.what();
    }
  }
}

TEST(Recipe, OutOfRangeValuesAreClampedNotFatal) {
  // Tempo 1000 comes down to 400 and pan -3 up to -1; volume 0.5 is in range and stays as written.
  const Recipe r = parseRecipe("tempo: 1000\ntracks: {a: {instrument: bass, pan: -3, volume: 0.5}}", "r.yaml");
  EXPECT_EQ(r.tempo, 400);
  EXPECT_EQ(r.tracks[0].pan, -1);
  EXPECT_EQ(r.tracks[0].volume, 0.5);
}

TEST(Instruments, ABaseIsMergedFieldByField) {
  PatchLibrary lib;
  // soft_uke is added before uke is retuned. The uke entry names itself as base, which means the
  // built-in one and is no circle, unlike x and y in the mistakes above.
  lib.add("soft_uke", YAML::Load("{base: uke, pluck: {decay: 0.2}}"));
  lib.add("uke", YAML::Load("{base: uke, gain: 0.5}"));  // a recipe may retune a built-in under its own name
  const Patch p = lib.get("soft_uke");
  EXPECT_EQ(p.model, Model::Pluck);         // from pluck, two bases up
  EXPECT_DOUBLE_EQ(p.pluckDecay, 0.2);      // changed here
  EXPECT_DOUBLE_EQ(p.pluckBrightness, 0.7);  // kept from uke, beside the change
  EXPECT_TRUE(p.filter.enabled);
  EXPECT_DOUBLE_EQ(lib.get("uke").gain, 0.5);
  EXPECT_DOUBLE_EQ(lib.get("uke").pluckBrightness, 0.7);
}

TEST(Instruments, EveryBuiltInReads) {
  const PatchLibrary lib;
  // Reading an instrument resolves its bases and fields, so a misspelt one among the built-ins
  // would throw here.
  for (const std::string& name : lib.names()) EXPECT_NO_THROW(lib.get(name)) << name;
  // Without a minimum, an empty list would let the loop above pass unnoticed.
  EXPECT_GE(lib.names().size(), 20u);
}

}  // namespace
}  // namespace synth
