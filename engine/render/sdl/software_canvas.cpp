/*
 * Queues drawing operations, then replays them in order onto a pixel buffer and empties the queue.
 * Each operation adds its area to a running total, and that total with the target's height decides
 * whether the caller draws alone or shares bands with helper threads. A band cuts every operation
 * to its own rows, so no two threads write the same pixel and drawing itself needs no lock.
 * Operations hold views of their source pixels, which must stay valid and unchanged until the
 * queue is drawn.
 */
#include "engine/render/sdl/software_canvas.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/render/sdl/damage.h"
#include "engine/render/sdl/pixel_mix.h"

namespace engine {

// A few threads that draw bands of rows beside the caller, which draws
// bands too and waits for the rest.
class SoftwareCanvas::Bands {
 public:
  Bands() {
    // The count may be reported as 0, which still gives one helper; 4 gives two, and 8 or more
    // gives three.
    unsigned n = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 3u);
    for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { serve(); });
  }
  ~Bands() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }
  int helpers() const { return static_cast<int>(threads_.size()); }

  // Keeps only a pointer to work, which stays good because this returns after the last band is
  // done. One run at a time: the counters serve a single round.
  void run(int bands, const std::function<void(int)>& work) {
    {
      std::lock_guard lock(mutex_);
      work_ = &work;
      bands_ = bands;
      next_ = 0;
      done_ = 0;
      ++round_;
    }
    // The caller takes bands too, so 2 bands wake one helper. A helper that wakes late costs only
    // speed, as take() here draws whatever is left.
    for (int i = 1; i < std::min(bands, helpers() + 1); ++i) wake_.notify_one();
    std::unique_lock lock(mutex_);
    take(lock);
    // next_ counts bands handed out, done_ bands finished: helpers may still be drawing when
    // take() returns.
    finished_.wait(lock, [&] { return done_ == bands_; });
    work_ = nullptr;
  }

 private:
  // Draws bands until none is left; the lock is held between them.
  void take(std::unique_lock<std::mutex>& lock) {
    while (next_ < bands_) {
      int band = next_++;
      const auto* work = work_;
      lock.unlock();
      (*work)(band);
      lock.lock();
      if (++done_ == bands_) finished_.notify_one();
    }
  }

  void serve() {
    uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      // A helper that wakes after all bands are handed out goes back to sleep without touching
      // work_, which may be null by then.
      wake_.wait(lock, [&] { return stopping_ || (round_ != seen && next_ < bands_); });
      if (stopping_) return;
      seen = round_;
      take(lock);
    }
  }

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  const std::function<void(int)>* work_ = nullptr;
  int bands_ = 0, next_ = 0, done_ = 0;
  uint64_t round_ = 0;
  bool stopping_ = false;
};

namespace {

// Below this many pixels, waking the helpers costs more than it saves.
constexpr long kBandedPixels = 30000;
// Rows of a band at least; more bands than threads, so that one band of a
// busy part of the screen does not keep the others waiting.
constexpr int kBandRows = 32;
constexpr int kBandsPerThread = 2;

}  // namespace

SoftwareCanvas::SoftwareCanvas() = default;
SoftwareCanvas::~SoftwareCanvas() = default;

void SoftwareCanvas::push(const Op& op) {
  if (op.area.w <= 0 || op.area.h <= 0) return;
  ops_.push_back(op);
  // Overlaps count each time, since each is drawn; widening first keeps the product out of int
  // where long is wider.
  pixels_ += long(op.area.w) * op.area.h;
}

void SoftwareCanvas::fill(const SDL_Rect& area, uint32_t color, bool blend) {
  if (blend && (color >> 24) == 0) return;
  // A blended fill of alpha 255 is queued as a replacing one, which needs no mixing.
  push({Kind::Fill, area, color, blend && (color >> 24) != 255, nullptr, {}, {}, 0, 0, {}});
}

void SoftwareCanvas::copy(SDL_Texture* texture, const SDL_Rect& from, const PixelsView& source, int x, int y,
                          uint32_t color, bool blend, const SDL_Rect& clip) {
  if (blend && (color >> 24) == 0) return;
  push({Kind::Copy, intersect(clip, {x, y, source.width, source.height}), color, blend, texture, from, source, x, y, {}});
}

void SoftwareCanvas::map(SDL_Texture* texture, const SDL_Rect& from, const PixelsView& source, const Matrix& toSource,
                         uint32_t color, const Rect& shown) {
  if ((color >> 24) == 0 || shown.empty()) return;
  // Rounds outward to whole pixels: 2.3 to 5.1 covers columns 2 up to 6, and -0.5 starts at -1,
  // where a bare cast would give 0.
  const int x0 = static_cast<int>(std::floor(shown.x)), y0 = static_cast<int>(std::floor(shown.y));
  const SDL_Rect area{x0, y0, static_cast<int>(std::ceil(shown.right())) - x0,
                      static_cast<int>(std::ceil(shown.bottom())) - y0};
  push({Kind::Map, area, color, true, texture, from, source, 0, 0, toSource});
}

bool SoftwareCanvas::reads(SDL_Texture* texture, const SDL_Rect& area) const {
  return std::any_of(ops_.begin(), ops_.end(), [&](const Op& op) {
    return op.texture == texture && SDL_HasIntersection(&op.from, &area);
  });
}

void SoftwareCanvas::drawRows(const Op& op, const PixelsView& target, int y0, int y1) {
  // Also cuts to the target's width, so the pointers below stay inside its rows.
  const SDL_Rect rows = intersect(op.area, {0, y0, target.width, y1 - y0});
  if (rows.w <= 0 || rows.h <= 0) return;
  if (op.kind == Kind::Map)
    return blitTurned(op.source, op.toSource, op.color, target, {double(rows.x), double(rows.y), double(rows.w), double(rows.h)});
  const bool plain = op.color == 0xFFFFFFFFu;
  for (int y = rows.y; y < rows.y + rows.h; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(target.pixels + size_t(y) * target.pitch) + rows.x;
    auto* end = out + rows.w;
    if (op.kind == Kind::Fill) {
      if (!op.blend) {
        std::fill(out, end, op.color | 0xFF000000u);
      } else {
        for (; out != end; ++out) *out = over(*out, op.color);
      }
      continue;
    }
    // The offset is taken from the uncut corner: a copy at x 4 clipped to start at 10 reads from
    // source column 6.
    const auto* in = reinterpret_cast<const uint32_t*>(op.source.pixels + size_t(y - op.y) * op.source.pitch) +
                     (rows.x - op.x);
    if (!op.blend && plain) {
      for (; out != end; ++out, ++in) *out = *in | 0xFF000000u;
    } else if (!op.blend) {
      for (; out != end; ++out, ++in) *out = tinted(*in, op.color) | 0xFF000000u;
    } else if (plain) {
      for (; out != end; ++out, ++in)
        if ((*in >> 24) != 0) *out = over(*out, *in);
    } else {
      for (; out != end; ++out, ++in) {
        if ((*in >> 24) == 0) continue;
        // Scaling can bring a faint pixel's alpha down to 0, so it is tested again.
        const uint32_t p = tinted(*in, op.color);
        if ((p >> 24) != 0) *out = over(*out, p);
      }
    }
  }
}

void SoftwareCanvas::drawInto(const PixelsView& target) {
  const int rows = target.height;
  if (pixels_ < kBandedPixels || rows < 2 * kBandRows) {
    for (const Op& op : ops_) drawRows(op, target, 0, rows);
  } else {
    if (!bands_) bands_ = std::make_unique<Bands>();
    // With three helpers, 1080 rows make 8 bands, while 100 rows make only 3.
    const int count = std::min((bands_->helpers() + 1) * kBandsPerThread, rows / kBandRows);
    const std::function<void(int)> band = [&](int i) {
      // Neighbours share the same rounded edge, leaving no gap or overlap: 100 rows in 3 bands
      // split at 33 and 66.
      const int y0 = rows * i / count, y1 = rows * (i + 1) / count;
      for (const Op& op : ops_) drawRows(op, target, y0, y1);
    };
    bands_->run(count, band);
  }
  ops_.clear();
  pixels_ = 0;
}

}  // namespace engine
