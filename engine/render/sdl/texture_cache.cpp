#include "engine/render/sdl/texture_cache.h"

#include <algorithm>
#include <utility>

#include "engine/log/log.h"
#include "engine/render/sdl/software_drawing.h"

namespace engine {

namespace {

// Rasters larger than this (either side) get their own texture.
constexpr int kMaxAtlasSide = 512;
// Clear pixels between neighbours on a page, so filtering never mixes them.
constexpr int kGap = 1;
constexpr int kShelfRounding = 8;
// Even a raster that draws nothing weighs something, so that the budget
// also bounds how many of them pile up.
constexpr size_t kSlotOverhead = 256;

SDL_Texture* makeTexture(SDL_Renderer* r, Uint32 layout, int w, int h) {
  // The software renderer's textures are its own memory: streaming, the
  // painter may read them to draw turned pictures itself.
  SDL_TextureAccess access = layout == SDL_PIXELFORMAT_RGBA32 ? SDL_TEXTUREACCESS_STATIC : SDL_TEXTUREACCESS_STREAMING;
  SDL_Texture* t = SDL_CreateTexture(r, layout, access, w, h);
  if (!t) {
    logOnce(LogLevel::Error, "render", format("cannot make a %d x %d texture: %s", w, h, SDL_GetError()));
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

bool opaqueInside(const Image& image, FilterMargin margin) {
  if (image.width <= 2 * margin.x || image.height <= 2 * margin.y) return false;
  for (int y = margin.y; y < image.height - margin.y; ++y)
    for (int x = margin.x; x < image.width - margin.x; ++x)
      if (image.at(x, y)[3] != 255) return false;
  return true;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, size_t budgetBytes, int pageSize)
    : renderer_(renderer), budget_(budgetBytes), pageSize_(pageSize), format_(pixelFormatFor(renderer)),
      atlas_(!drawsInSoftware(renderer)) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
    pageSize_ = std::min({pageSize_, info.max_texture_width, info.max_texture_height});
}

Uint32 pixelFormatFor(SDL_Renderer* renderer) {
  // SDL's own blending is quickest, by far, between pixels laid out alike:
  // the software renderer's textures take the window's layout (with alpha).
  return drawsInSoftware(renderer) ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
}

TextureCache::~TextureCache() {
  for (auto& [key, slot] : slots_)
    if (slot.page < 0 && slot.raster.texture) SDL_DestroyTexture(slot.raster.texture);
  for (Page& p : pages_)
    if (p.texture) SDL_DestroyTexture(p.texture);
  for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
}

void TextureCache::touch(Slot& slot) {
  slot.lastUsed = frame_;
  if (slot.page >= 0) pages_[slot.page].lastUsed = frame_;
}

CachedRaster* TextureCache::find(const std::string& key) {
  auto it = slots_.find(key);
  if (it == slots_.end() || it->second.parked) return nullptr;
  touch(it->second);
  return &it->second.raster;
}

CachedRaster* TextureCache::peek(const std::string& key) {
  auto it = slots_.find(key);
  return it == slots_.end() || it->second.parked ? nullptr : &it->second.raster;
}

UploadReady readyForUpload(Image image, FilterMargin margin) {
  UploadReady ready{std::move(image)};
  ready.opaque = opaqueInside(ready.image, margin);
  bleedEdges(ready.image);
  return ready;
}

CachedRaster& TextureCache::put(const std::string& key, Image image, double scale, FilterMargin margin) {
  return put(key, readyForUpload(std::move(image), margin), scale, margin);
}

CachedRaster& TextureCache::put(const std::string& key, UploadReady ready, double scale, FilterMargin margin) {
  ++made_;
  Image& image = ready.image;
  const bool opaque = ready.opaque;
  Slot& slot = slots_[key];
  slot.raster.scale = scale;
  slot.raster.margin = margin;
  slot.raster.opaque = opaque;
  const bool sameSize = slot.raster.width == image.width && slot.raster.height == image.height && !image.empty();
  // A raster made again at the same size (a filtered group that changed)
  // keeps its place on the page.
  // So does one made again after its page was let go, which comes back.
  if (slot.page >= 0 && sameSize && unpark(slot.page)) {
    if (std::exchange(slot.parked, false)) bytes_ += slot.bytes;
    slot.raster.texture = pages_[slot.page].texture;
    upload(slot.raster.texture, {slot.area.x + kGap, slot.area.y + kGap, image.width, image.height}, image, 0);
    touch(slot);
    return slot.raster;
  }
  // Where the processor draws, one of a texture of its own keeps that
  // texture (what the canvas queued from it is drawn first).
  if (!atlas_ && slot.page < 0 && slot.raster.texture && sameSize && !ready.texture) {
    upload(slot.raster.texture, {0, 0, image.width, image.height}, image, 0);
    touch(slot);
    return slot.raster;
  }
  release(slot);
  slot.raster = CachedRaster{nullptr, {}, 0, 0, scale, margin, opaque};
  slot.bytes = kSlotOverhead + key.size();
  bytes_ += slot.bytes;
  touch(slot);
  if (image.empty()) return slot.raster;
  slot.raster.width = image.width;
  slot.raster.height = image.height;
  if (!ownTexture(image) && placeInAtlas(slot, image)) return slot.raster;
  if (ready.texture || intoOwnTexture(ready)) {
    slot.raster.texture = ready.texture.release();
    slot.raster.uv = {0, 0, 1, 1};
    const size_t pixels = size_t(image.width) * image.height * 4;
    slot.bytes += pixels;
    bytes_ += pixels;
  }
  return slot.raster;
}

bool TextureCache::ownTexture(const Image& image) const {
  return !atlas_ || image.width + 2 * kGap > kMaxAtlasSide || image.height + 2 * kGap > kMaxAtlasSide;
}

bool TextureCache::uploadAhead(UploadReady& ready) {
  if (ready.texture || ready.image.empty() || !ownTexture(ready.image) || !intoOwnTexture(ready)) return false;
  ++upAhead_;
  return true;
}

bool TextureCache::intoOwnTexture(UploadReady& ready) {
  Image& image = ready.image;
  SDL_Texture* t = makeTexture(renderer_, format_, image.width, image.height);
  if (!t) return false;
  upload(t, {0, 0, image.width, image.height}, image, 0);
  ready.texture.reset(t);
  // Its size is all that is still needed of it.
  std::vector<uint8_t>().swap(image.rgba);
  return true;
}

void TextureCache::rename(const std::string& from, const std::string& to) {
  auto node = slots_.extract(from);
  if (node.empty() || slots_.contains(to)) return;
  if (!node.mapped().parked) bytes_ += to.size() - from.size();
  node.mapped().bytes += to.size() - from.size();
  node.key() = to;
  slots_.insert(std::move(node));
}

bool TextureCache::placeInAtlas(Slot& slot, const Image& image) {
  int w = image.width + 2 * kGap, h = image.height + 2 * kGap;
  SDL_Rect area{};
  int index = -1;
  for (size_t i = 0; i < pages_.size() && index < 0; ++i)
    if ((pages_[i].texture || pages_[i].parked) && allocate(pages_[i], w, h, area)) index = static_cast<int>(i);
  if (index >= 0 && !unpark(index)) return false;
  if (index < 0) {
    index = openPage();
    if (index < 0 || !allocate(pages_[index], w, h, area)) return false;
  }
  Page& page = pages_[index];
  SDL_Rect inner{area.x + kGap, area.y + kGap, image.width, image.height};
  // The raster goes up with its clear gap around it, so that a page is never
  // cleared as a whole: nothing outside the gaps is ever sampled.
  upload(page.texture, area, image, kGap);
  slot.page = index;
  slot.area = area;
  slot.raster.texture = page.texture;
  float size = static_cast<float>(pageSize_);
  slot.raster.uv = {inner.x / size, inner.y / size, inner.w / size, inner.h / size};
  touch(slot);
  return true;
}

bool TextureCache::allocate(Page& page, int w, int h, SDL_Rect& area) {
  for (Shelf& s : page.shelves) {
    // A shelf much taller than the raster would waste its height.
    if (h <= s.height && s.height <= h + h / 2 + kShelfRounding && s.x + w <= pageSize_) {
      area = {s.x, s.y, w, h};
      s.x += w;
      return true;
    }
  }
  int height = (h + kShelfRounding - 1) / kShelfRounding * kShelfRounding;
  if (page.nextY + height > pageSize_) return false;
  page.shelves.push_back({page.nextY, height, w});
  area = {0, page.nextY, w, h};
  page.nextY += height;
  return true;
}

int TextureCache::openPage() {
  size_t pageBytes = static_cast<size_t>(pageSize_) * pageSize_ * 4;
  if (bytes_ + pageBytes > budget_) {
    // Near the budget: reuse the page least recently used, if this frame
    // has not drawn from it.
    int oldest = -1;
    for (size_t i = 0; i < pages_.size(); ++i)
      if (pages_[i].texture && pages_[i].lastUsed < frame_ && (oldest < 0 || pages_[i].lastUsed < pages_[oldest].lastUsed))
        oldest = static_cast<int>(i);
    if (oldest >= 0) {
      dropPage(oldest, false);
      resetPage(pages_[oldest]);
      return oldest;
    }
  }
  auto free = std::find_if(pages_.begin(), pages_.end(), [](const Page& p) { return !p.texture && !p.parked; });
  if (free == pages_.end()) free = pages_.insert(pages_.end(), Page{});
  Page& page = *free;
  page.texture = makeTexture(renderer_, format_, pageSize_, pageSize_);
  if (!page.texture) return -1;
  bytes_ += pageBytes;
  resetPage(page);
  return static_cast<int>(free - pages_.begin());
}

bool TextureCache::unpark(int index) {
  Page& page = pages_[index];
  if (!page.parked) return page.texture != nullptr;
  page.texture = makeTexture(renderer_, format_, pageSize_, pageSize_);
  if (!page.texture) return false;
  page.parked = false;
  bytes_ += static_cast<size_t>(pageSize_) * pageSize_ * 4;
  return true;
}

void TextureCache::park(int index) {
  for (auto& [key, slot] : slots_)
    if (slot.page == index && !slot.parked) {
      slot.parked = true;
      slot.raster.texture = nullptr;
      bytes_ -= slot.bytes;
    }
  SDL_DestroyTexture(pages_[index].texture);
  pages_[index].texture = nullptr;
  pages_[index].parked = true;
  bytes_ -= static_cast<size_t>(pageSize_) * pageSize_ * 4;
}

void TextureCache::resetPage(Page& page) {
  page.shelves.clear();
  page.nextY = 0;
  page.lastUsed = frame_;
}

void TextureCache::dropPage(int index, bool destroy) {
  for (auto it = slots_.begin(); it != slots_.end();) {
    if (it->second.page == index) {
      if (!it->second.parked) bytes_ -= it->second.bytes;
      it = slots_.erase(it);
    } else {
      ++it;
    }
  }
  if (destroy) {
    SDL_DestroyTexture(pages_[index].texture);
    pages_[index] = Page{};
    bytes_ -= static_cast<size_t>(pageSize_) * pageSize_ * 4;
  }
}

void TextureCache::upload(SDL_Texture* texture, const SDL_Rect& area, const Image& image, int gap) {
  if (beforeWriting_) beforeWriting_(texture, area);
  if (format_ == SDL_PIXELFORMAT_RGBA32) {
    if (gap == 0) {
      SDL_UpdateTexture(texture, &area, image.rgba.data(), image.width * 4);
      return;
    }
    Image framed(area.w, area.h);
    for (int y = 0; y < image.height; ++y)
      std::copy_n(image.at(0, y), size_t(image.width) * 4, framed.at(gap, y + gap));
    SDL_UpdateTexture(texture, &area, framed.rgba.data(), area.w * 4);
    return;
  }
  // The software renderer's textures are its pixels: written in place, red
  // and blue swapped on the way (SDL's own conversion took a dozen
  // milliseconds for a full-screen picture).
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, &area, &locked, &pitch) != 0) {
    logOnce(LogLevel::Error, "render", std::string("cannot write a texture: ") + SDL_GetError());
    return;
  }
  auto* rows = static_cast<uint8_t*>(locked);
  for (int y = 0; y < area.h; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(rows + size_t(y) * pitch);
    const int from = y - gap;
    if (from < 0 || from >= image.height) {
      std::fill_n(out, area.w, 0u);
      continue;
    }
    std::fill_n(out, gap, 0u);
    std::fill_n(out + gap + image.width, area.w - gap - image.width, 0u);
    uint32_t* to = out + gap;
    const uint8_t* in = image.at(0, from);
    for (int x = 0; x < image.width; ++x, in += 4)
      to[x] = uint32_t(in[3]) << 24 | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
  }
  SDL_UnlockTexture(texture);
}

void TextureCache::release(Slot& slot) {
  if (slot.page < 0 && slot.raster.texture) retired_.push_back(slot.raster.texture);
  // Space on a page is given back when the whole page goes.
  slot.page = -1;
  slot.raster.texture = nullptr;
  if (!std::exchange(slot.parked, false)) bytes_ -= slot.bytes;
  slot.bytes = 0;
}

void TextureCache::endFrame() {
  // Oldest first; what this frame used goes last, to be made again when
  // needed, so that memory stays within the budget.
  while (bytes_ > budget_) {
    uint64_t oldest = UINT64_MAX;
    int page = -1;
    const std::string* key = nullptr;
    for (size_t i = 0; i < pages_.size(); ++i)
      if (pages_[i].texture && pages_[i].lastUsed < oldest) {
        oldest = pages_[i].lastUsed;
        page = static_cast<int>(i);
      }
    for (auto& [k, slot] : slots_)
      if (slot.page < 0 && slot.lastUsed < oldest) {
        oldest = slot.lastUsed;
        key = &k;
        page = -1;
      }
    if (key) {
      auto it = slots_.find(*key);
      release(it->second);
      slots_.erase(it);
    } else if (page >= 0) {
      dropPage(page, true);
    } else {
      break;
    }
  }
  if (sweepFrom_ && frame_ >= sweepFrom_ + kSweepAfter) sweep();
  for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
  retired_.clear();
  ++frame_;
}

void TextureCache::wholeFrame() {
  // An earlier mark stands: what it would let go, this one would too.
  if (!sweepFrom_) sweepFrom_ = frame_;
}

void TextureCache::settle() {
  if (!sweepFrom_) return;
  sweep();
  for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
  retired_.clear();
}

void TextureCache::sweep() {
  // Pages keep their layout: a page goes only while nothing on it is shown,
  // and what it held, made again, goes back to its place, so that it samples
  // the same texture coordinates (elsewhere its scaled edges would come out
  // a shade apart), and new rasters land where they would have.
  std::vector<bool> shown(pages_.size(), false);
  for (auto& [key, slot] : slots_)
    if (slot.page >= 0 && !slot.parked && slot.lastUsed >= sweepFrom_) shown[slot.page] = true;
  for (auto it = slots_.begin(); it != slots_.end();) {
    Slot& slot = it->second;
    if (slot.page < 0 && slot.lastUsed < sweepFrom_) {
      release(slot);
      it = slots_.erase(it);
    } else {
      ++it;
    }
  }
  for (size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i].texture && !shown[i]) park(static_cast<int>(i));
  sweepFrom_ = 0;
  ++sweeps_;
}

}  // namespace engine
