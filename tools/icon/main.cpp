// sumaventura-icon: the app icon as a square PNG of any size, drawn by the
// game's own rasteriser so that the desktop icons match the window's.
//
//   sumaventura-icon ICON.svg SIZE OUT.png

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/library/picture_format.h"
#include "engine/render/png.h"
#include "engine/render/vector_raster.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: sumaventura-icon ICON.svg SIZE OUT.png\n");
    return 2;
  }
  const std::string in = argv[1], out = argv[3];
  char* end = nullptr;
  long size = std::strtol(argv[2], &end, 10);
  if (!end || *end != '\0' || size < 1 || size > 4096) {
    std::fprintf(stderr, "sumaventura-icon: SIZE must be a whole number of pixels from 1 to 4096, not '%s'\n", argv[2]);
    return 2;
  }
  std::ifstream file(in, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "sumaventura-icon: cannot read %s\n", in.c_str());
    return 1;
  }
  std::stringstream text;
  text << file.rdbuf();
  engine::PictureParse parsed = engine::parsePicture("icon", text.str());
  if (!parsed.asset) {
    std::fprintf(stderr, "sumaventura-icon: %s: %s\n", in.c_str(), parsed.problem.c_str());
    return 1;
  }
  const engine::PictureAsset& icon = *parsed.asset;
  // Desktop icons are square; anything else would come out stretched or cut.
  if (icon.width != icon.height) {
    std::fprintf(stderr, "sumaventura-icon: %s is %gx%g, not square\n", in.c_str(), icon.width, icon.height);
    return 1;
  }
  engine::Image image;
  std::string error;
  if (!engine::rasterizeSvg(icon, double(size) / icon.width, {}, image, &error)) {
    std::fprintf(stderr, "sumaventura-icon: %s: %s\n", in.c_str(), error.c_str());
    return 1;
  }
  if (image.width != size || image.height != size) {
    std::fprintf(stderr, "sumaventura-icon: drew %dx%d instead of %ldx%ld\n", image.width, image.height, size, size);
    return 1;
  }
  return engine::savePng(image, out) ? 0 : 1;
}
