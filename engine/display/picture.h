#pragma once
// A vector picture from the asset library, drawn with its registration
// point at the node's origin.

#include <memory>
#include <string>

#include "engine/display/node.h"

namespace engine {

struct PictureAsset {
  std::string name;
  double width = 0, height = 0;    // declared size, in logical units
  double originX = 0, originY = 0;  // registration point inside that box
  std::string svg;                  // the SVG document
};

class Picture : public Node {
 public:
  explicit Picture(std::shared_ptr<const PictureAsset> asset) : asset_(std::move(asset)) {}

  const PictureAsset& asset() const { return *asset_; }
  std::shared_ptr<const PictureAsset> assetPtr() const { return asset_; }

  std::optional<Rect> contentBounds() const override {
    return Rect{-asset_->originX, -asset_->originY, asset_->width, asset_->height};
  }

 private:
  std::shared_ptr<const PictureAsset> asset_;
};

}  // namespace engine
