#pragma once
// Rasters turned into textures, kept by key. Small rasters share atlas
// pages, so that quads of different pictures still go out in one batch;
// large ones get a texture each. What a screen no longer shows is let go
// once the screen has changed (see wholeFrame()), and past a memory budget
// the least recently used pages and textures are let go as well.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/bitmap_filters.h"
#include "engine/render/image.h"

namespace engine {

struct CachedRaster {
  SDL_Texture* texture = nullptr;  // nullptr: the content could not be drawn
  SDL_FRect uv{};                  // where the raster lies in the texture, 0..1
  int width = 0, height = 0;       // pixels
  double scale = 1;                // pixels per unit of the node's space
  FilterMargin margin;             // empty pixels left of and above the content
  bool opaque = false;             // every pixel inside the margin is fully opaque
  std::weak_ptr<const void> owner;  // the object a key naming an address stands for
};

struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

// An image made ready to go up: clear edge pixels take their neighbours'
// colour, and whether every pixel inside the margin is opaque is known. CPU
// work only, which worker threads may do. A raster of a texture of its own
// may also have gone up ahead (on the main thread): then the texture holds
// its pixels, and the image only its size.
struct UploadReady {
  Image image;
  bool opaque = false;
  std::unique_ptr<SDL_Texture, TextureDeleter> texture;
};
UploadReady readyForUpload(Image image, FilterMargin margin);

// The layout of the renderer's textures (images go up converted to it).
Uint32 pixelFormatFor(SDL_Renderer* renderer);

class TextureCache {
 public:
  // pageSize: the side of an atlas page, in pixels (at most the renderer's).
  // The driver may clear a page whole when it is made, so a page is small
  // enough that one half filled does not hold much it never shows.
  TextureCache(SDL_Renderer* renderer, size_t budgetBytes, int pageSize = 1024);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The raster under key, marked as used this frame; nullptr when absent.
  CachedRaster* find(const std::string& key);
  // The same, not marked.
  CachedRaster* peek(const std::string& key);
  // Stores an image (straight alpha) under key, replacing what was there.
  // Its clear edge pixels take their neighbours' colour on the way.
  // An empty image stores a raster that draws nothing. Rasters handed out
  // earlier in the frame stay valid.
  CachedRaster& put(const std::string& key, Image image, double scale, FilterMargin margin);
  CachedRaster& put(const std::string& key, UploadReady ready, double scale, FilterMargin margin);

  // Puts the raster in a texture of its own now, when it will have one, so
  // that put() only takes the texture; false when it will not, or has.
  bool uploadAhead(UploadReady& ready);

  // Moves the raster under `from` to `to` (which must be absent), so that a
  // put() under `to` of the same size reuses its place.
  void rename(const std::string& from, const std::string& to);

  // After a frame has been shown: releases replaced textures and, over the
  // budget, the least recently used pages and textures.
  void endFrame();
  // The frame being drawn draws everything its screen shows: what it does
  // not use goes, unless drawn again by then, at settle() or kSweepAfter
  // frames later, whichever comes first. A page left empty goes with it.
  void wholeFrame();
  // Nothing moves on the screen: what waits to go goes now.
  void settle();
  static constexpr uint64_t kSweepAfter = 60;
  // How many times what a screen no longer shows has gone.
  int sweeps() const { return sweeps_; }
  size_t bytes() const { return bytes_; }
  Uint32 format() const { return format_; }
  // Told before an area of a texture is written: whoever reads it without
  // the renderer knowing draws what it has queued first.
  void beforeWriting(std::function<void(SDL_Texture*, const SDL_Rect&)> tell) { beforeWriting_ = std::move(tell); }
  int made() const { return made_; }
  int upAhead() const { return upAhead_; }

 private:
  struct Shelf {
    int y, height, x;
  };
  struct Page {
    SDL_Texture* texture = nullptr;
    std::vector<Shelf> shelves;
    int nextY = 0;
    uint64_t lastUsed = 0;
    // Its texture let go while nothing on it was shown; its layout stays.
    bool parked = false;
  };
  struct Slot {
    CachedRaster raster;
    int page = -1;  // -1: a texture of its own (or none)
    SDL_Rect area{};
    size_t bytes = 0;
    uint64_t lastUsed = 0;
    bool parked = false;  // on a parked page: to be made again into its place
  };

  // Whether the raster gets a texture of its own rather than a place on a page.
  bool ownTexture(const Image& image) const;
  bool intoOwnTexture(UploadReady& ready);
  bool placeInAtlas(Slot& slot, const Image& image);
  bool allocate(Page& page, int w, int h, SDL_Rect& area);
  int openPage();
  void resetPage(Page& page);
  // A parked page's texture made again (empty); false when it cannot be.
  bool unpark(int index);
  void park(int index);
  void dropPage(int index, bool destroy);
  // The image into area, inside a clear border `gap` wide.
  void upload(SDL_Texture* texture, const SDL_Rect& area, const Image& image, int gap);
  void release(Slot& slot);
  void touch(Slot& slot);
  void sweep();

  SDL_Renderer* renderer_;
  size_t budget_;
  int pageSize_;
  Uint32 format_;  // the textures' pixel layout
  // Pages, where quads of one texture are drawn together. The processor
  // draws from any texture alike: there a page would only cost its clearing.
  bool atlas_;
  size_t bytes_ = 0;
  uint64_t frame_ = 1;
  uint64_t sweepFrom_ = 0;  // the whole frame whose unused rasters wait to go; 0: none
  int made_ = 0;
  int upAhead_ = 0;  // textures filled by uploadAhead()
  int sweeps_ = 0;
  std::unordered_map<std::string, Slot> slots_;
  std::vector<Page> pages_;  // a page without texture is free for reuse
  // Textures replaced during a frame may still be waiting in a batch.
  std::vector<SDL_Texture*> retired_;
  std::function<void(SDL_Texture*, const SDL_Rect&)> beforeWriting_;
};

}  // namespace engine
