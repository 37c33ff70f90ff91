/*
 * Finds the file of an installed font through fontconfig, and refuses the substitutes it would
 * offer. Aliases map a game's font name to a family and, optionally, to the package that brings
 * it. findFontFile does not apply aliases itself: it takes a family, which fontFamilyFor can
 * supply, and looks at them only to name the package in its error.
 */
#include "engine/render/fonts.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <map>

namespace engine {

namespace {

// fontconfig's configuration, released at exit so that leak checkers see a
// clean run.
struct Fontconfig {
  bool ok = FcInit();
  ~Fontconfig() {
    if (ok) FcFini();
  }
};

// Starts fontconfig once, on the first search; a failure is remembered and not tried again.
bool fontconfigReady() {
  static Fontconfig fc;
  return fc.ok;
}

struct Alias {
  std::string family, package;
};

std::map<std::string, Alias>& aliases() {
  static std::map<std::string, Alias> byName;
  return byName;
}

// Where a missing family comes from, when an alias has said.
std::string packageOf(const std::string& family) {
  // Aliases are keyed by font name, so finding a family means going through them; the first in
  // name order that has a package wins.
  for (auto& [name, alias] : aliases())
    if (alias.family == family && !alias.package.empty()) return alias.package;
  return "";
}

}  // namespace

void setFontAlias(const std::string& name, const std::string& family, const std::string& package) {
  aliases()[name] = {family, package};
}

std::string fontFamilyFor(const std::string& font) {
  auto it = aliases().find(font);
  // A font with no alias is taken to be a family name already.
  return it == aliases().end() ? font : it->second.family;
}

// An empty result means failure, with the reason in error if the caller gave one; success clears
// error.
std::string findFontFile(const std::string& family, bool bold, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::string();
  };
  if (!fontconfigReady()) return fail("fontconfig could not start, so the font \"" + family + "\" cannot be found");
  FcPattern* want = FcPatternCreate();
  FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(want, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(want, FC_SLANT, FC_SLANT_ROMAN);
  // Both substitutions have to be applied to the pattern before FcFontMatch.
  FcConfigSubstitute(nullptr, want, FcMatchPattern);
  FcDefaultSubstitute(want);
  FcResult result = FcResultNoMatch;
  FcPattern* got = FcFontMatch(nullptr, want, &result);
  FcPatternDestroy(want);
  if (!got) return fail("no font installed at all; the font \"" + family + "\" is missing");

  std::string offered, file;
  bool match = false;
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(got, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    const char* name = reinterpret_cast<const char*>(value);
    if (offered.empty()) offered = name;
    // FcFontMatch gives the nearest font, not necessarily the one asked for, so the name has to be
    // compared. A font can list several family names, and any of them counts, regardless of case.
    if (strcasecmp(name, family.c_str()) == 0) match = true;
  }
  // The strings belong to the pattern, so they are copied before it is destroyed.
  if (FcPatternGetString(got, FC_FILE, 0, &value) == FcResultMatch) file = reinterpret_cast<const char*>(value);
  FcPatternDestroy(got);
  if (!match || file.empty()) {
    std::string package = packageOf(family);
    return fail("the font \"" + family + "\"" + (bold ? " (bold)" : "") + " is not installed (fontconfig offers \"" +
                offered + "\" instead)" + (package.empty() ? "" : "; it comes in the package " + package));
  }
  if (error) error->clear();
  return file;
}

}  // namespace engine
