// sumaventura-synth: renders the game's sound recipes into sound files.
//
//   sumaventura-synth render RECIPE.yaml OUTPUT.(wav|ogg)
//   sumaventura-synth render-all RECIPE_FOLDER OUTPUT_FOLDER
//   sumaventura-synth measure FILE...
//
// A recipe that fails leaves its old sound file untouched.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/synth/render.h"

namespace fs = std::filesystem;
using namespace synth;

namespace {

// The gain is printed only when the caller passes one; a file that is merely measured has none to
// show.
void printLevels(const std::string& name, const Levels& l, bool loop, const double* gainDb = nullptr) {
  std::printf("%-18s %7.3f s  peak %6.1f dBFS  rms %6.1f dBFS  loudness %6.1f dBFS", name.c_str(), l.seconds, l.peak,
              l.rms, l.loudness);
  if (loop) std::printf("  seam %.2f", l.seam);
  if (gainDb) std::printf("  gain %+.1f dB", *gainDb);
  std::printf("\n");
}

const char* extension(Format f) { return f == Format::Ogg ? ".ogg" : ".wav"; }

// The fixed false lets a caller report and record the failure in a single statement.
bool fail(const fs::path& recipeFile, const std::exception& e) {
  std::cerr << "error: " << recipeFile.string() << ": " << e.what() << "\n";
  return false;
}

// Renders a recipe into `out`; a wrong extension is refused so names never lie.
bool renderOne(const fs::path& recipeFile, const Recipe& recipe, const fs::path& out) {
  // An exception ends here as a false result, so render-all can go on to the next recipe.
  try {
    // Checked before any rendering, and case counts: ".WAV" is refused for a WAV recipe.
    if (out.extension() != extension(recipe.format))
      throw RecipeError(recipeFile.filename().string() + " makes a " + extension(recipe.format) + " file, not " +
                        out.filename().string());
    const Rendered rendered = render(recipe);
    const Audio& audio = rendered.audio;
    // Seed and name give the same serial on each run; the cast keeps the low 32 bits of the mix.
    const uint32_t serial = static_cast<uint32_t>(mixSeed(recipe.seed, hashName(recipe.name)));
    // The whole file is encoded in memory first, so an encoder that throws leaves the old file in
    // place.
    writeFileSafely(out, recipe.format == Format::Ogg ? encodeOgg(audio, recipe.quality, serial) : encodeWav(audio));
    // Measured as shipped, after 16-bit rounding or Vorbis coding.
    printLevels(out.stem().string(), measure(readAudioFile(out)), recipe.loop, &rendered.gainDb);
    return true;
  } catch (const std::exception& e) {
    return fail(recipeFile, e);
  }
}

int usage() {
  std::cerr << "usage:\n"
               "  sumaventura-synth render RECIPE.yaml OUTPUT.(wav|ogg)\n"
               "  sumaventura-synth render-all RECIPE_FOLDER OUTPUT_FOLDER\n"
               "  sumaventura-synth measure FILE...\n";
  // Wrong usage exits with 2, a failed render or measurement with 1.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "render") {
    try {
      // loadRecipe runs before renderOne is entered, so its exceptions need the catch below.
      return renderOne(args[1], loadRecipe(args[1]), args[2]) ? 0 : 1;
    } catch (const std::exception& e) {
      fail(args[1], e);
      return 1;
    }
  }
  if (args.size() == 3 && args[0] == "render-all") {
    std::vector<fs::path> recipes;
    std::error_code ec;
    // Given an error code, a folder that cannot be opened yields no entries instead of throwing;
    // the check after the loop reports it.
    for (const auto& entry : fs::directory_iterator(args[1], ec))
      if (entry.path().extension() == ".yaml") recipes.push_back(entry.path());
    if (ec) {
      std::cerr << "error: " << args[1] << ": " << ec.message() << "\n";
      return 1;
    }
    // Directory order is unspecified; sorting keeps the report in the same order on each run.
    std::sort(recipes.begin(), recipes.end());
    bool ok = true;
    for (const fs::path& p : recipes) {
      try {
        const Recipe recipe = loadRecipe(p);
        fs::path out = fs::path(args[2]) / p.stem();
        // Appending keeps dots in the name: "door.open.yaml" becomes "door.open.ogg", where
        // replacing the extension would give "door.ogg".
        out += extension(recipe.format);
        // renderOne stands left of the && so that it still runs after an earlier recipe has
        // failed.
        ok = renderOne(p, recipe, out) && ok;
      } catch (const std::exception& e) {
        ok = fail(p, e);
      }
    }
    return ok ? 0 : 1;
  }
  if (args.size() >= 2 && args[0] == "measure") {
    bool ok = true;
    for (size_t i = 1; i < args.size(); ++i) {
      try {
        const fs::path file = args[i];
        // A bare file does not say whether it loops, so the seam is always shown.
        printLevels(file.stem().string(), measure(readAudioFile(file)), true);
      } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\n";
        ok = false;
      }
    }
    return ok ? 0 : 1;
  }
  return usage();
}
