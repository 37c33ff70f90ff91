/*
 * Writes images out as PNG and reads image files back as tightly packed RGBA bytes; failures are
 * logged and return false.
 */
#include "engine/render/png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/log/log.h"

namespace engine {

bool savePng(const Image& image, const std::string& path) {
  // The surface borrows the image's pixels, which saving only reads, hence the cast; freeing it
  // leaves them alone.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32,
                                         image.width * 4, SDL_PIXELFORMAT_RGBA32);
  bool ok = surface && IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) logError("render", "cannot write " + path + ": " + SDL_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

bool loadPng(const std::string& path, Image& out) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  SDL_FreeSurface(loaded);
  if (!rgba) {
    logError("render", "cannot read " + path + ": " + SDL_GetError());
    return false;
  }
  // Reached only after decoding worked, so a failure leaves out untouched.
  out = Image(rgba->w, rgba->h);
  // Row by row, because the surface's pitch may exceed width * 4.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.at(0, y), static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace engine
