#pragma once
// PNG files of straight-alpha images: snapshots, and tools and tests that
// read them back.

#include <string>

#include "engine/render/image.h"

namespace engine {

// False, with a message in the log, when the file cannot be written or read.
bool savePng(const Image& image, const std::string& path);
bool loadPng(const std::string& path, Image& out);

}  // namespace engine
