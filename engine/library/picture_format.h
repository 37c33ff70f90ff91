#pragma once
// What the game needs to know of an SVG picture before drawing it: the
// declared size and the registration point, read from the root element.
// Drawing the document is the renderer's business.

#include <memory>
#include <string>

#include "engine/display/picture.h"

namespace engine {

struct PictureParse {
  std::shared_ptr<const PictureAsset> asset;  // null when the file is broken
  std::string problem;                        // why it is broken, naming the symbol
};

// Root attributes: width and height in logical units (plain numbers or
// "px"), and an optional data-origin="X Y" registration point.
PictureParse parsePicture(const std::string& symbol, std::string svg);

}  // namespace engine
