#include "app/config.h"

#include "engine/display/text_field.h"
#include "engine/library/library.h"
#include "engine/render/fonts.h"

namespace sumaventura {

void configureEngine() {
  // The texts name a font of the game's own; Andika, a literacy font with
  // the single-storey a children learn to write, draws it.
  engine::setFontAlias("Barmeno", "Andika", "fonts-sil-andika");
  engine::setDefaultFont("Barmeno");
}

engine::AppOptions appOptions() {
  engine::AppOptions o;
  o.title = "Sumaventura";
  o.organisation = "sumaventura";
  o.application = "sumaventura";
  o.assetsDir = assetsDir();
  // Castilian Spanish, as the game's euros and words are.
  o.voice = "es";
  return o;
}

std::filesystem::path assetsDir() { return engine::installedAssetsDir("sumaventura", SV_SOURCE_ASSETS); }

}  // namespace sumaventura
