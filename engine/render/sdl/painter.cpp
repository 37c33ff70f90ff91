#include "engine/render/sdl/painter.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <optional>
#include <mutex>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/display/picture.h"
#include "engine/display/shape.h"
#include "engine/display/text_field.h"
#include "engine/log/log.h"
#include "engine/render/drawn_soon.h"
#include "engine/render/raster_disk_cache.h"
#include "engine/render/sdl/software_drawing.h"
#include "engine/render/sdl/text.h"
#include "engine/render/sdl/turned_blit.h"
#include "engine/render/vector_raster.h"

namespace engine {

// Bytes that say exactly what a raster was made from, or, keeping only their
// hash, what a whole frame shows.
class RasterKey {
 public:
  enum Mode { Bytes, HashOnly };
  explicit RasterKey(char kind, Mode mode = Bytes) : keep_(mode == Bytes) { add(kind); }
  template <class T>
    requires std::is_arithmetic_v<T> || std::is_pointer_v<T> || std::is_enum_v<T>
  RasterKey& add(T v) {
    append(reinterpret_cast<const char*>(&v), sizeof v);
    return *this;
  }
  RasterKey& add(const std::string& s) {
    add(s.size());
    append(s.data(), s.size());
    return *this;
  }
  RasterKey& add(const Rect& r) { return add(r.x).add(r.y).add(r.width).add(r.height); }
  RasterKey& add(const Matrix& m) { return add(m.a).add(m.b).add(m.c).add(m.d).add(m.tx).add(m.ty); }
  RasterKey& add(const SDL_Rect& r) { return add(r.x).add(r.y).add(r.w).add(r.h); }
  const std::string& str() const { return bytes_; }
  uint64_t hash() const { return hash_; }
  // Forgets everything added so far.
  void restart() {
    bytes_.clear();
    hash_ = kSeed;
  }

 private:
  void append(const char* p, size_t n) {
    if (keep_) bytes_.append(p, n);
    for (size_t i = 0; i < n; ++i) hash_ = (hash_ ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;  // FNV-1a
  }
  bool keep_;
  std::string bytes_;
  static constexpr uint64_t kSeed = 1469598103934665603ull;
  uint64_t hash_ = kSeed;
};

namespace {

// Rasters come in steps of a quarter octave of scale, so that a tween of
// scale re-rasterises a few times rather than every frame; each is drawn at
// 84 % to 100 % of its size.
constexpr int kStepsPerOctave = 4;
constexpr int kMinStep = -4 * kStepsPerOctave;
constexpr int kMaxStep = 3 * kStepsPerOctave;
constexpr int kMaxRasterSide = 4096;
// Alpha below half a level of eight bits draws nothing.
constexpr double kInvisibleAlpha = 0.5 / 255;

void addFilters(RasterKey& k, const FilterList& filters) {
  k.add(filters.size());
  for (const Filter& f : filters) {
    if (auto* g = std::get_if<GlowFilter>(&f))
      k.add('g').add(g->color).add(g->alpha).add(g->blurX).add(g->blurY).add(g->strength).add(g->quality)
          .add(g->inner).add(g->knockout);
    else if (auto* b = std::get_if<BlurFilter>(&f))
      k.add('b').add(b->blurX).add(b->blurY).add(b->quality);
  }
}

// How a key names a picture: by the asset object (within a run), or by its
// bytes (a key that must hold in another run).
enum class Pictures { ByObject, ByContent };

void addPictureContent(RasterKey& k, const PictureAsset& a) {
  k.add(a.svg).add(a.width).add(a.height).add(a.originX).add(a.originY);
}

// What a leaf draws, leaving out where; false for nodes that draw nothing.
bool addContent(RasterKey& k, const Node& n, Pictures pictures = Pictures::ByObject) {
  if (auto* p = dynamic_cast<const Picture*>(&n)) {
    k.add('P');
    if (pictures == Pictures::ByContent) addPictureContent(k, p->asset());
    else k.add(&p->asset()).add(p->asset().name);
  } else if (auto* t = dynamic_cast<const TextField*>(&n)) {
    const TextFormat& f = t->format();
    k.add('T').add(t->text()).add(f.font).add(f.size).add(f.color).add(f.bold).add(f.align).add(f.leading);
    k.add(f.outline).add(f.outlineColor);
    k.add(t->box()).add(t->multiline).add(t->wordWrap);
  } else if (auto* s = dynamic_cast<const Shape*>(&n)) {
    k.add('S').add(s->rect.width).add(s->rect.height).add(s->color).add(s->fillAlpha).add(s->radius);
  } else {
    return false;
  }
  return true;
}

void addNode(RasterKey& k, const Node& n, const Node* space, Pictures pictures = Pictures::ByObject);

// Everything about a container's children that changes how they look,
// measured in `space`; which node objects show it does not matter.
void addChildren(RasterKey& k, const Container& c, const Node* space, Pictures pictures = Pictures::ByObject) {
  k.add(c.children().size());
  for (auto& child : c.children()) addNode(k, *child, space, pictures);
}

void addNode(RasterKey& k, const Node& n, const Node* space, Pictures pictures) {
  // What the painter leaves out adds nothing.
  k.add(n.visible).add(n.isMask());
  if (!n.visible || n.isMask()) return;
  k.add(n.alpha).add(n.x).add(n.y).add(n.scaleX).add(n.scaleY).add(n.rotation);
  addFilters(k, n.filters);
  auto mask = n.mask();
  k.add(mask != nullptr);
  if (mask) {
    auto b = mask->boundsIn(space);
    k.add(b.has_value()).add(b.value_or(Rect{}));
  }
  if (auto* s = dynamic_cast<const Shape*>(&n)) k.add(s->rect.x).add(s->rect.y);
  addContent(k, n, pictures);
  if (auto* c = dynamic_cast<const Container*>(&n)) addChildren(k, *c, space, pictures);
}

double matrixScale(const Matrix& m) { return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d)); }

// The smallest step at least as fine as the wanted scale, within bounds.
int scaleStep(double relative) {
  if (!(relative > 0)) return kMinStep;
  int k = static_cast<int>(std::ceil(kStepsPerOctave * std::log2(relative) - 1e-3));
  return std::clamp(k, kMinStep, kMaxStep);
}

double stepScale(double base, int step) { return base * std::exp2(static_cast<double>(step) / kStepsPerOctave); }

// The raster scale for content of a size: the step of the transform, made
// coarser while the raster would be too large.
double rasterScale(const Rect& content, const Matrix& m, const View& view, FilterMargin margin) {
  int k = scaleStep(matrixScale(m) / view.pixelScale);
  double s = stepScale(view.pixelScale, k);
  while (k > kMinStep && std::max(content.width * s + 2 * margin.x, content.height * s + 2 * margin.y) > kMaxRasterSide)
    s = stepScale(view.pixelScale, --k);
  return s;
}

SDL_Rect pixelRect(const Rect& r) {
  int l = static_cast<int>(std::lround(r.x)), t = static_cast<int>(std::lround(r.y));
  int rr = static_cast<int>(std::lround(r.right())), b = static_cast<int>(std::lround(r.bottom()));
  return {l, t, std::max(0, rr - l), std::max(0, b - t)};
}

uint8_t alphaByte(double a) { return static_cast<uint8_t>(std::lround(std::clamp(a, 0.0, 1.0) * 255)); }

// Room for the filters plus one clear pixel, so that edges filter smoothly
// when the quad is turned or scaled.
FilterMargin marginFor(const FilterList& filters, double filterScale) {
  FilterMargin m = filterMargin(filters, filterScale);
  return {m.x + 1, m.y + 1};
}

// Where and how strongly a node is drawn, and the pixels it may touch;
// nothing when it draws nothing.
struct Placement {
  Matrix m;
  double alpha;
  SDL_Rect clip;
};
std::optional<Placement> place(const Node& n, const Matrix& parent, double parentAlpha, const View& view,
                               SDL_Rect clip) {
  if (!n.visible || n.isMask()) return std::nullopt;
  double alpha = parentAlpha * n.alpha;
  if (alpha < kInvisibleAlpha) return std::nullopt;
  if (auto mask = n.mask()) {
    auto bounds = mask->boundsIn(view.space);
    if (!bounds) return std::nullopt;
    clip = intersect(clip, pixelRect(view.toTarget.mapRect(*bounds)));
  }
  if (clip.w <= 0 || clip.h <= 0) return std::nullopt;
  return Placement{parent * n.localMatrix(), alpha, clip};
}

std::optional<LeafRasterPlan> leafRasterKey(const Node& n, const Rect& content, const Matrix& m, const View& view) {
  if (matrixScale(m) <= 0) return std::nullopt;
  FilterMargin margin = marginFor(n.filters, view.filterScale);
  double scale = rasterScale(content, m, view, margin);
  RasterKey key('L');
  if (!addContent(key, n)) return std::nullopt;
  key.add(scale).add(view.filterScale);
  addFilters(key, n.filters);
  return LeafRasterPlan{key.str(), scale, margin};
}

// The target pixels a leaf's or a filtered group's quad may touch: its
// raster (content and margins, rounded up to whole pixels) where drawRaster
// puts it, give or take the pixel it is moved to stay sharp.
SDL_Rect drawnBounds(const Node& n, const Rect& content, const Matrix& m, const View& view, const SDL_Rect& clip) {
  Rect local = content;
  auto* s = dynamic_cast<const Shape*>(&n);
  if (!(s && s->radius <= 0 && n.filters.empty()) && matrixScale(m) > 0) {
    FilterMargin margin = marginFor(n.filters, view.filterScale);
    double scale = rasterScale(content, m, view, margin);
    local = {content.x - margin.x / scale, content.y - margin.y / scale, content.width + (2 * margin.x + 1) / scale,
             content.height + (2 * margin.y + 1) / scale};
  }
  Rect r = m.mapRect(local);
  int l = static_cast<int>(std::floor(r.x)) - 1, t = static_cast<int>(std::floor(r.y)) - 1;
  int rr = static_cast<int>(std::ceil(r.right())) + 1, b = static_cast<int>(std::ceil(r.bottom())) + 1;
  return intersect({l, t, rr - l, b - t}, clip);
}

// What a picture's raster is made from, by content rather than by object, so
// that it names the same raster in another run.
std::string diskKey(const PictureJob& j, double filterScale) {
  static const std::string versions = rasterizerVersions();
  RasterKey k('D');
  k.add(versions);
  addPictureContent(k, *j.asset);
  k.add(j.raster.scale).add(j.raster.margin.x).add(j.raster.margin.y).add(filterScale);
  addFilters(k, j.filters);
  return k.str();
}

// The job's raster, from the disk cache when it holds it; true when it had
// to be rasterised.
bool makePicture(PictureJob& j, double filterScale, RasterDiskCache* disk) {
  std::string key = disk && disk->enabled() ? diskKey(j, filterScale) : std::string();
  if (!key.empty() && disk->load(key, j.image)) return false;
  if (!rasterizeSvg(*j.asset, j.raster.scale, j.raster.margin, j.image, &j.error)) return true;
  applyFilters(j.image, j.filters, filterScale);
  if (!key.empty()) disk->store(key, j.image);
  return true;
}

void runInParallel(std::vector<PictureJob*>& jobs, double filterScale, RasterDiskCache* disk) {
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next++) < jobs.size();) {
      PictureJob& j = *jobs[i];
      makePicture(j, filterScale, disk);
      j.ready = readyForUpload(std::move(j.image), j.raster.margin);
    }
  };
  size_t threads = std::min<size_t>({jobs.size(), std::max(1u, std::thread::hardware_concurrency()), 8});
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
}

}  // namespace

struct AheadPicture {
  PictureJob job;
  double filterScale = 1;
  bool started = false, done = false;  // guarded by the workers' mutex
};

// A few threads that rasterise pictures of trees drawn soon, in the order
// handed over, while the main thread draws frames.
class AheadWorkers {
 public:
  explicit AheadWorkers(RasterDiskCache* disk) : disk_(disk) {
    // Few: the frames being drawn meanwhile need the other cores.
    unsigned n = std::clamp(std::thread::hardware_concurrency() / 4, 1u, 3u);
    for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { run(); });
  }
  ~AheadWorkers() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }
  void add(std::shared_ptr<AheadPicture> p) {
    drawnSoonBegun();
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(p));
    }
    wake_.notify_one();
  }
  // The picture made: by this thread when no worker has begun it (a frame
  // needs it now: true), else by its worker, waited for.
  bool finish(AheadPicture& p) {
    std::unique_lock lock(mutex_);
    if (!p.started) {
      p.started = true;
      lock.unlock();
      make(p);
      lock.lock();
      p.done = true;
      drawnSoonMade();
      return true;
    }
    finished_.wait(lock, [&p] { return p.done; });
    return false;
  }
  bool done(const AheadPicture& p) {
    std::lock_guard lock(mutex_);
    return p.done;
  }

 private:
  void make(AheadPicture& p) {
    makePicture(p.job, p.filterScale, disk_);
    p.job.ready = readyForUpload(std::move(p.job.image), p.job.raster.margin);
  }
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) {
        for (auto& left : queue_)
          if (!left->started) drawnSoonMade();  // never to be made
        queue_.clear();
        return;
      }
      auto p = std::move(queue_.front());
      queue_.pop_front();
      if (p->started) continue;  // taken by a frame that needed it
      p->started = true;
      lock.unlock();
      make(*p);
      lock.lock();
      p->done = true;
      // Its last owner may be a frame that put a texture in it: the
      // texture goes on the main thread, never here.
      p.reset();
      // Done before it is counted made, so that who waits for the count
      // finds it done.
      drawnSoonMade();
      finished_.notify_all();
    }
  }
  RasterDiskCache* disk_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::deque<std::shared_ptr<AheadPicture>> queue_;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

CachedRaster* Painter::cached(const Node& n, const std::string& key, bool use) {
  auto* picture = dynamic_cast<const Picture*>(&n);
  CachedRaster* found = use ? cache_->find(key) : cache_->peek(key);
  return found && (!picture || found->owner.lock().get() == picture->assetPtr().get()) ? found : nullptr;
}

void Painter::prepare(const Node& root, const View& view) {
  prepared_.clear();
  collectPictures(root, view.toTarget, 1.0, view, view.clip, prepared_);
  if (prepared_.size() < 2) {  // one is made as it is drawn
    prepared_.clear();
    return;
  }
  std::vector<PictureJob*> list;
  for (auto& [key, job] : prepared_) list.push_back(&job);
  runInParallel(list, view.filterScale, disk_);
}

void Painter::collectPictures(const Node& n, const Matrix& parent, double parentAlpha, const View& view,
                              const SDL_Rect& clip, std::map<std::string, PictureJob>& jobs) {
  auto p = place(n, parent, parentAlpha, view, clip);
  if (!p) return;
  if (auto* c = dynamic_cast<const Container*>(&n)) {
    // A filtered group's children are drawn in its own space, when it is made.
    if (n.filters.empty())
      for (auto& child : c->children()) collectPictures(*child, p->m, p->alpha, view, p->clip, jobs);
    return;
  }
  auto* picture = dynamic_cast<const Picture*>(&n);
  auto content = n.contentBounds();
  if (!picture || !content || content->empty()) return;
  auto raster = leafRasterKey(n, *content, p->m, view);
  if (!raster || jobs.contains(raster->key) || cached(n, raster->key) || madeAhead_.contains(raster->key)) return;
  jobs[raster->key] = PictureJob{picture->assetPtr(), n.filters, *raster, {}, {}};
}

std::vector<Drawn> Painter::survey(const Node& root, const View& view) {
  std::vector<Drawn> out;
  surveyNode(out, root, view.toTarget, 1.0, false, view, view.clip);
  return out;
}

// Follows drawNode: what each leaf and filtered group shows, where, and the
// pixels its quad may touch, in the order they are drawn. An opaque leaf
// over all of the view hides what was drawn before it, so that goes.
void Painter::surveyNode(std::vector<Drawn>& out, const Node& n, const Matrix& parent, double parentAlpha,
                         bool ambient, const View& view, const SDL_Rect& clip) {
  auto p = place(n, parent, parentAlpha, view, clip);
  if (!p) return;
  ambient = ambient || n.ambient;
  auto* c = dynamic_cast<const Container*>(&n);
  if (c && n.filters.empty()) {
    for (auto& child : c->children()) surveyNode(out, *child, p->m, p->alpha, ambient, view, p->clip);
    return;
  }
  auto content = n.contentBounds();
  if (!content || content->empty()) return;
  if (!c && coversView(n, p->m, p->alpha, view)) out.clear();
  RasterKey k('V', RasterKey::HashOnly);
  k.add(p->m).add(p->alpha).add(p->clip);
  addNode(k, n, c ? &n : view.space);
  out.push_back({k.hash(), drawnBounds(n, *content, p->m, view, p->clip), ambient});
}

bool Painter::coversView(const Node& n, const Matrix& m, double alpha, const View& view) {
  if (!n.filters.empty() || alphaByte(alpha) < 255 || m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0) return false;
  auto content = n.contentBounds();
  if (!content || content->empty()) return false;
  auto contains = [&view](const Rect& r) {
    return r.x <= view.clip.x && r.y <= view.clip.y && r.right() >= view.clip.x + view.clip.w &&
           r.bottom() >= view.clip.y + view.clip.h;
  };
  if (auto* s = dynamic_cast<const Shape*>(&n))
    return s->radius <= 0 && alphaByte(alpha * s->fillAlpha) == 255 && contains(m.mapRect(*content));
  auto* picture = dynamic_cast<const Picture*>(&n);
  if (!picture) return false;
  // Only a picture already rasterised can be known to be opaque.
  auto key = leafRasterKey(n, *content, m, view);
  // Only looked at: a frame that is not drawn uses nothing.
  CachedRaster* raster = key ? cached(n, key->key, false) : nullptr;
  if (!raster || !raster->opaque) return false;
  FilterMargin margin = raster->margin;
  double w = (raster->width - 2 * raster->margin.x) / raster->scale, h = (raster->height - 2 * raster->margin.y) / raster->scale;
  Rect opaque = m.mapRect(Rect{content->x, content->y, w, h});
  if (std::abs(m.a - raster->scale) < 1e-6 * raster->scale && std::abs(m.d - raster->scale) < 1e-6 * raster->scale) {
    // Drawn pixel for pixel, on whole pixels (as drawRaster places it).
    opaque.x = std::round(opaque.x - margin.x) + margin.x;
    opaque.y = std::round(opaque.y - margin.y) + margin.y;
    return contains(opaque);
  }
  // Scaled, its edge pixels mix with the clear margin.
  return contains(Rect{opaque.x + 1, opaque.y + 1, opaque.width - 2, opaque.height - 2});
}

void Painter::drawAreas(const Node& root, const View& view, const std::vector<SDL_Rect>& areas,
                        uint32_t background) {
  drawingAreas_ = true;
  for (const SDL_Rect& area : areas) {
    // The whole tree again, each quad cut to the area.
    View part = view;
    part.clip = intersect(view.clip, area);
    fill(part.clip, background);
    drawNode(root, view.toTarget, 1.0, part, part.clip);
  }
  flush();
  drawCanvas();
  prepared_.clear();
  drawingAreas_ = false;
  areaGroups_.clear();
}

Painter::Painter(SDL_Renderer* renderer, TextureCache& cache, RasterDiskCache* disk, std::string gpu)
    : renderer_(renderer), main_(cache), cache_(&cache), disk_(disk), gpu_(std::move(gpu)),
      software_(drawsInSoftware(renderer)) {
  // Before a texture the canvas reads from changes, what it queued is drawn.
  if (software_)
    cache.beforeWriting([this](SDL_Texture* texture, const SDL_Rect& area) {
      if (canvas_.reads(texture, area)) drawCanvas();
    });
}

Painter::~Painter() {
  workers_.reset();  // before the disk cache they write to goes
  if (scratch_) SDL_DestroyTexture(scratch_);
}

void Painter::noteMade() {
  if (!aheadWork_) ++rasterisedInDraw_;
}

void Painter::prepareSoon(const View& view) {
  madeAheadThisFrame_ = false;
  // The trees handed over last are for what comes next: they go first.
  auto handed = takeDrawnSoon();
  if (!handed.empty()) ++aheadBatch_;
  soon_.insert(soon_.begin(), std::make_move_iterator(handed.begin()), std::make_move_iterator(handed.end()));
  // Trees come as a screen is entered: its first frame, drawn next, takes
  // what was made for it before room is made for what follows it.
  if (!handed.empty() || soon_.empty()) return;
  // A few at a time: each may draw into a target and read it back.
  constexpr int kGroupsPerFrame = 3;
  // Texts and shapes cost far less; pictures only go to the workers.
  constexpr int kLeavesPerFrame = 12;
  constexpr int kPicturesPerFrame = 24;
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  // What groups drawn ahead hold goes on pages of their own, so that the
  // screen's pages fill in the order its frames draw, as without them.
  // Its pages hold only the few pictures inside the groups of one tree:
  // small ones, since each page is cleared whole when made.
  constexpr int kAheadPage = 1024;
  if (!aheadCache_) aheadCache_ = std::make_unique<TextureCache>(renderer_, kMaxAheadBytes, kAheadPage);
  cache_ = aheadCache_.get();
  aheadWork_ = aheadWalk_ = true;
  groupsLeft_ = kGroupsPerFrame;
  leavesLeft_ = kLeavesPerFrame;
  picturesLeft_ = kPicturesPerFrame;
  aheadFull_ = false;
  size_t done = 0;
  for (; done < soon_.size(); ++done) {
    const Node& tree = *soon_[done];
    aheadStopped_ = false;
    Matrix parent = tree.parent() ? tree.parent()->globalMatrix() : Matrix{};
    drawNode(tree, view.toTarget * parent, 1.0, view, view.clip);
    if (aheadStopped_) break;
  }
  aheadWork_ = aheadWalk_ = false;
  madeAheadThisFrame_ = groupsLeft_ < kGroupsPerFrame || leavesLeft_ < kLeavesPerFrame;
  cache_ = &main_;
  // A tree past the room for what waits is made when shown.
  if (aheadFull_) done = std::min(done + 1, soon_.size());
  soon_.erase(soon_.begin(), soon_.begin() + static_cast<std::ptrdiff_t>(done));
  SDL_SetRenderTarget(renderer_, target);
  aheadCache_->endFrame();
  if (soon_.empty()) aheadCache_.reset();
}

void Painter::uploadAhead() {
  // Not on a frame that made groups or texts ahead; then a few megabytes,
  // or one larger raster: a texture is cleared when made, then filled.
  if (madeAheadThisFrame_) return;
  constexpr size_t kBytesPerFrame = size_t{4} << 20;
  size_t sent = 0;
  for (auto& [key, entry] : madeAhead_) {
    UploadReady* ready = &entry.ready;
    if (entry.job) ready = workers_->done(*entry.job) ? &entry.job->job.ready : nullptr;
    if (!ready) continue;
    const size_t bytes = size_t(ready->image.width) * ready->image.height * 4;
    if (sent > 0 && sent + bytes > kBytesPerFrame) continue;
    if (main_.uploadAhead(*ready)) sent += bytes;
  }
}

void Painter::sendAhead(const Picture& picture, const LeafRasterPlan& raster, const View& view) {
  const PictureAsset& a = picture.asset();
  size_t bytes = size_t(std::ceil(a.width * raster.scale) + 2 * raster.margin.x) *
                 size_t(std::ceil(a.height * raster.scale) + 2 * raster.margin.y) * 4;
  if (!aheadRoom(picturesLeft_, bytes)) return;
  if (!workers_) workers_ = std::make_unique<AheadWorkers>(disk_);
  auto job = std::make_shared<AheadPicture>();
  job->job = PictureJob{picture.assetPtr(), picture.filters, raster, {}, {}};
  job->filterScale = view.filterScale;
  --picturesLeft_;
  workers_->add(job);
  keepAhead(raster.key, Ahead{{}, std::move(job), aheadBatch_, bytes});
}

std::optional<UploadReady> Painter::takeAhead(const std::string& key, const Picture* picture) {
  auto it = madeAhead_.find(key);
  if (it == madeAhead_.end()) return std::nullopt;
  Ahead entry = std::move(it->second);
  aheadBytes_ -= entry.bytes;
  madeAhead_.erase(it);
  if (!entry.job) return std::move(entry.ready);
  if (workers_->finish(*entry.job)) noteMade();  // not begun yet: this frame makes it
  PictureJob& job = entry.job->job;
  if (!picture || job.asset != picture->assetPtr()) return std::nullopt;  // another picture at that address
  if (!job.error.empty() && reported_.insert(job.asset->name).second) logError("render", job.error);
  return std::move(job.ready);
}

void Painter::draw(const Node& root, const View& view) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  drawNode(root, view.toTarget, 1.0, view, view.clip);
  flush();
  drawCanvas();
  prepared_.clear();
}

void Painter::drawNode(const Node& n, const Matrix& parent, double parentAlpha, const View& view,
                       const SDL_Rect& clip) {
  auto p = place(n, parent, parentAlpha, view, clip);
  if (!p) return;
  auto* c = dynamic_cast<const Container*>(&n);
  if (c && !n.filters.empty()) {
    drawFiltered(*c, p->m, p->alpha, view, p->clip);
  } else if (c) {
    for (auto& child : c->children()) drawNode(*child, p->m, p->alpha, view, p->clip);
  } else {
    drawLeaf(n, p->m, p->alpha, view, p->clip);
  }
}

void Painter::drawLeaf(const Node& n, const Matrix& m, double alpha, const View& view, const SDL_Rect& clip) {
  auto content = n.contentBounds();
  if (!content || content->empty()) return;
  if (auto* s = dynamic_cast<const Shape*>(&n); s && s->radius <= 0 && n.filters.empty()) {
    // A plain rectangle needs no raster.
    SDL_Color color{static_cast<uint8_t>(s->color >> 16), static_cast<uint8_t>(s->color >> 8),
                    static_cast<uint8_t>(s->color), alphaByte(alpha * s->fillAlpha)};
    if (!aheadWalk_) quad(nullptr, {}, m, *content, color, clip);
    return;
  }
  if (auto* t = dynamic_cast<const TextField*>(&n); t && t->text().empty() && n.filters.empty()) return;
  if (CachedRaster* raster = leafRaster(n, *content, m, view)) drawRaster(*raster, *content, m, alpha, clip);
}

CachedRaster* Painter::leafRaster(const Node& n, const Rect& content, const Matrix& m, const View& view) {
  auto raster = leafRasterKey(n, content, m, view);
  if (!raster) return nullptr;
  if (CachedRaster* found = cached(n, raster->key)) return found;
  auto* picture = dynamic_cast<const Picture*>(&n);
  if (aheadWalk_) {
    if (auto ahead = madeAhead_.find(raster->key); ahead != madeAhead_.end()) {
      ahead->second.batch = aheadBatch_;  // wanted again: kept as new
      return nullptr;
    }
    if (picture) {
      sendAhead(*picture, *raster, view);
      return nullptr;
    }
    if (!aheadRoom(leavesLeft_)) return nullptr;
  }

  // Prepared pictures go into the cache in the order they are drawn, like
  // the others, so that they land where they would have on the atlas.
  std::optional<UploadReady> ready = aheadWalk_ ? std::nullopt : takeAhead(raster->key, picture);
  if (auto job = prepared_.find(raster->key); !ready && picture && job != prepared_.end()) {
    if (!job->second.error.empty() && reported_.insert(picture->asset().name).second)
      logError("render", job->second.error);
    ready = std::move(job->second.ready);
    prepared_.erase(job);
  }
  if (ready) {
    CachedRaster& made = cache_->put(raster->key, std::move(*ready), raster->scale, raster->margin);
    if (picture) made.owner = picture->assetPtr();
    return &made;
  }
  Image image;
  if (picture) {
    PictureJob job{picture->assetPtr(), n.filters, *raster, {}, {}};
    if (makePicture(job, view.filterScale, disk_)) noteMade();
    if (!job.error.empty() && reported_.insert(picture->asset().name).second) logError("render", job.error);
    image = std::move(job.image);
  } else if (auto* t = dynamic_cast<const TextField*>(&n)) {
    image = rasterizeText(*t, raster->scale, raster->margin);
    applyFilters(image, n.filters, view.filterScale);
    noteMade();
  } else if (auto* s = dynamic_cast<const Shape*>(&n)) {
    image = rasterizeShape(*s, raster->scale, raster->margin);
    applyFilters(image, n.filters, view.filterScale);
    noteMade();
  }
  if (aheadWalk_) {
    --leavesLeft_;
    size_t bytes = image.rgba.size();
    keepAhead(raster->key, Ahead{readyForUpload(std::move(image), raster->margin), nullptr, aheadBatch_, bytes});
    return nullptr;
  }
  CachedRaster& made = cache_->put(raster->key, std::move(image), raster->scale, raster->margin);
  if (picture) made.owner = picture->assetPtr();
  return &made;
}

void Painter::drawFiltered(const Container& c, const Matrix& m, double alpha, const View& view, const SDL_Rect& clip) {
  if (auto done = areaGroups_.find(&c); done != areaGroups_.end())
    return drawRaster(*done->second.raster, done->second.content, m, alpha, clip);
  auto content = c.contentBounds();
  if (!content || content->empty() || matrixScale(m) <= 0) return;
  FilterMargin margin = marginFor(c.filters, view.filterScale);
  double scale = rasterScale(*content, m, view, margin);
  // Keyed by what the group shows, so that groups alike share one raster.
  // The container's own place, alpha and mask apply when the result is drawn.
  RasterKey key('C');
  key.add(scale).add(view.filterScale).add(*content);
  addFilters(key, c.filters);
  addChildren(key, c, &c);

  CachedRaster* raster = cache_->find(key.str());
  auto ahead = madeAhead_.find(key.str());
  // A stand-in drawn soon keeps nothing of its own: its raster waits, off
  // the atlas, for the first group to show it.
  if (aheadWalk_ && ahead != madeAhead_.end()) ahead->second.batch = aheadBatch_;  // wanted again
  if (aheadWalk_ && (raster || ahead != madeAhead_.end() || !aheadRoom(groupsLeft_))) return;
  Group* group = nullptr;
  if (!aheadWalk_) {
    group = &groups_[&c];
    if (group->owner.lock().get() != &c) *group = {c.weak_from_this(), {}};
  }
  if (!raster) {
    // A group that changed takes over its old raster when no other group
    // shows it, so that an animated group keeps one place on its page.
    if (group && !group->key.empty() && !sharedByAnother(group->key, &c)) cache_->rename(group->key, key.str());
    // The same group drawn by this renderer in an earlier run.
    std::string stored;
    if (disk_ && disk_->enabled() && ahead == madeAhead_.end()) {
      static const std::string versions = rasterizerVersions();
      RasterKey k('G');
      k.add(versions).add(gpu_).add(scale).add(view.filterScale).add(*content);
      addFilters(k, c.filters);
      addChildren(k, c, &c, Pictures::ByContent);
      stored = k.str();
    }
    Image image;
    if (auto made = ahead != madeAhead_.end() ? takeAhead(key.str(), nullptr) : std::nullopt) {
      raster = &cache_->put(key.str(), std::move(*made), scale, margin);
    } else {
      if (stored.empty() || !disk_->load(stored, image)) {
        image = renderFiltered(c, *content, scale, margin, view);
        noteMade();
        if (!stored.empty()) disk_->store(stored, image);
      }
      if (aheadWalk_) {
        --groupsLeft_;
        size_t bytes = image.rgba.size();
        return keepAhead(key.str(), Ahead{readyForUpload(std::move(image), margin), nullptr, aheadBatch_, bytes});
      }
      raster = &cache_->put(key.str(), std::move(image), scale, margin);
    }
  }
  group->key = key.str();
  if (drawingAreas_) areaGroups_[&c] = {raster, *content};
  drawRaster(*raster, *content, m, alpha, clip);
}

bool Painter::aheadRoom(int left, size_t bytes) {
  aheadStopped_ = true;
  if (left <= 0) return false;
  // Room for what was handed over last: what an earlier handing-over asked
  // for and no frame drew since goes, oldest first.
  while (aheadBytes_ + bytes > kMaxAheadBytes) {
    auto oldest = madeAhead_.end();
    for (auto it = madeAhead_.begin(); it != madeAhead_.end(); ++it)
      if (it->second.batch < aheadBatch_ &&
          (oldest == madeAhead_.end() || std::tie(it->second.batch, it->first) < std::tie(oldest->second.batch, oldest->first)))
        oldest = it;
    if (oldest == madeAhead_.end()) break;
    aheadBytes_ -= oldest->second.bytes;
    madeAhead_.erase(oldest);  // a picture being made is left to its worker
  }
  aheadFull_ = aheadBytes_ + bytes > kMaxAheadBytes;
  aheadStopped_ = aheadFull_;
  return !aheadFull_;
}

void Painter::keepAhead(const std::string& key, Ahead entry) {
  ++preparedAhead_;
  aheadBytes_ += entry.bytes;
  madeAhead_[key] = std::move(entry);
}

bool Painter::sharedByAnother(const std::string& key, const Container* self) {
  bool shared = false;
  for (auto it = groups_.begin(); it != groups_.end();) {
    if (it->second.owner.expired()) {
      it = groups_.erase(it);
      continue;
    }
    if (it->first != self && it->second.key == key) shared = true;
    ++it;
  }
  return shared;
}

Image Painter::renderFiltered(const Container& c, const Rect& content, double scale, FilterMargin margin,
                              const View& view) {
  int w = static_cast<int>(std::ceil(content.width * scale - 1e-6)) + 2 * margin.x;
  int h = static_cast<int>(std::ceil(content.height * scale - 1e-6)) + 2 * margin.y;
  // One target, grown as needed, serves every group: making a target per
  // group cost more than drawing it.
  if (w > scratchW_ || h > scratchH_) {
    if (scratch_) SDL_DestroyTexture(scratch_);
    auto roundUp = [](int v) { return (v + 255) / 256 * 256; };
    scratchW_ = std::max(scratchW_, roundUp(w));
    scratchH_ = std::max(scratchH_, roundUp(h));
    scratch_ = SDL_CreateTexture(renderer_, main_.format(), SDL_TEXTUREACCESS_TARGET, scratchW_, scratchH_);
  }
  if (!scratch_) {
    scratchW_ = scratchH_ = 0;
    logOnce(LogLevel::Error, "render", format("cannot make a %d x %d render target: %s", w, h, SDL_GetError()));
    return {};
  }
  flush();
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, scratch_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);

  View local;
  local.toTarget = Matrix{scale, 0, 0, scale, margin.x - content.x * scale, margin.y - content.y * scale};
  local.space = &c;
  local.pixelScale = scale;
  local.filterScale = view.filterScale;
  local.clip = {0, 0, w, h};
  // The children go into the target even when the group is made ahead.
  bool walk = std::exchange(aheadWalk_, false);
  for (auto& child : c.children()) drawNode(*child, local.toTarget, 1.0, local, local.clip);
  aheadWalk_ = walk;
  flush();

  Image image(w, h);
  const SDL_Rect area{0, 0, w, h};
  bool read = SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) == 0;
  SDL_SetRenderTarget(renderer_, previous);
  if (!read) {
    logOnce(LogLevel::Error, "render", std::string("cannot read back a filtered group: ") + SDL_GetError());
    return {};
  }
  // Drawing over a clear target leaves colours multiplied by alpha.
  unpremultiply(image);
  applyFilters(image, c.filters, view.filterScale);
  return image;
}

void Painter::drawRaster(const CachedRaster& raster, const Rect& content, const Matrix& m, double alpha,
                         const SDL_Rect& clip) {
  if (!raster.texture || aheadWalk_) return;
  Rect local{content.x - raster.margin.x / raster.scale, content.y - raster.margin.y / raster.scale,
             raster.width / raster.scale, raster.height / raster.scale};
  Matrix placed = m;
  bool replaces = false;
  // Drawn pixel for pixel: put the raster on whole pixels so it stays sharp.
  if (m.b == 0 && m.c == 0 && std::abs(m.a - raster.scale) < 1e-6 * raster.scale &&
      std::abs(m.d - raster.scale) < 1e-6 * raster.scale) {
    Point corner = m.apply({local.x, local.y});
    placed.tx += std::round(corner.x) - corner.x;
    placed.ty += std::round(corner.y) - corner.y;
    // Where only its opaque inside shows, it replaces what is under it, as
    // blending would, without the cost of blending (a backdrop's).
    if (raster.opaque && alphaByte(alpha) == 255) {
      int x = static_cast<int>(std::lround(corner.x)), y = static_cast<int>(std::lround(corner.y));
      SDL_Rect inside{x + raster.margin.x, y + raster.margin.y, raster.width - 2 * raster.margin.x,
                      raster.height - 2 * raster.margin.y};
      SDL_Rect shown = intersect(clip, {x, y, raster.width, raster.height});
      SDL_Rect within = intersect(shown, inside);
      replaces = SDL_RectEquals(&shown, &within);
    }
  }
  quad(raster.texture, raster.uv, placed, local, SDL_Color{255, 255, 255, alphaByte(alpha)}, clip, replaces);
}

std::optional<PixelsView> Painter::windowPixels() {
  if (!software_) return std::nullopt;
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Rmask != 0xFF0000 ||
      surface->format->Gmask != 0xFF00 || surface->format->Bmask != 0xFF)
    return std::nullopt;
  return PixelsView{static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h};
}

bool Painter::onCanvas(SDL_Texture* texture, const SDL_FRect& uv, const Matrix& m, const Rect& local, SDL_Color color,
                       const SDL_Rect& clip, bool replaces) {
  if (!software_ || SDL_GetRenderTarget(renderer_) || !windowPixels()) return false;
  const uint32_t argb = uint32_t(color.a) << 24 | uint32_t(color.r) << 16 | uint32_t(color.g) << 8 | color.b;
  const bool axisAligned = m.b == 0 && m.c == 0;
  if (!texture) {
    if (!axisAligned) return false;
    Rect r = m.mapRect(local);
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    SDL_Rect area = intersect(clip, {x0, y0, static_cast<int>(std::lround(r.right())) - x0,
                                     static_cast<int>(std::lround(r.bottom())) - y0});
    flush();
    canvas_.fill(area, argb, !replaces);
    return true;
  }
  Uint32 layout = 0;
  int w = 0, h = 0;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_QueryTexture(texture, &layout, nullptr, &w, &h) != 0 || layout != SDL_PIXELFORMAT_ARGB8888 ||
      SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
    return false;
  // The software renderer's texture is its pixels: they stay where they
  // are until the texture is written (the cache says when) or goes.
  SDL_UnlockTexture(texture);
  SDL_Rect from{static_cast<int>(std::lround(uv.x * w)), static_cast<int>(std::lround(uv.y * h)),
                static_cast<int>(std::lround(uv.w * w)), static_cast<int>(std::lround(uv.h * h))};
  if (from.w <= 0 || from.h <= 0) return true;
  PixelsView source{static_cast<uint8_t*>(pixels) + size_t(from.y) * pitch + size_t(from.x) * 4, pitch, from.w, from.h};
  flush();
  if (axisAligned && m.a > 0 && m.d > 0 && std::abs(m.a * local.width - from.w) < 1e-3 &&
      std::abs(m.d * local.height - from.h) < 1e-3) {
    Point corner = m.apply({local.x, local.y});
    canvas_.copy(texture, from, source, static_cast<int>(std::lround(corner.x)), static_cast<int>(std::lround(corner.y)),
                 argb, !replaces, clip);
    return true;
  }
  // From the source's pixels to the quad, then to the window.
  Matrix fromSource = m * Matrix{local.width / from.w, 0, 0, local.height / from.h, local.x, local.y};
  canvas_.map(texture, from, source, fromSource.inverted(), argb,
              m.mapRect(local).intersected({double(clip.x), double(clip.y), double(clip.w), double(clip.h)}));
  return true;
}

void Painter::drawCanvas() {
  if (canvas_.empty()) return;
  // What the renderer was given before goes under it.
  SDL_RenderFlush(renderer_);
  if (auto pixels = windowPixels()) canvas_.drawInto(*pixels);
  ++drawCalls_;
}

void Painter::quad(SDL_Texture* texture, const SDL_FRect& uv, const Matrix& m, const Rect& local, SDL_Color color,
                   const SDL_Rect& clip, bool replaces) {
  if (onCanvas(texture, uv, m, local, color, clip, replaces)) return;
  if (!SDL_GetRenderTarget(renderer_)) drawCanvas();
  if (!vertices_.empty() &&
      (texture != batchTexture_ || !SDL_RectEquals(&clip, &batchClip_) || replaces != batchReplaces_))
    flush();
  batchTexture_ = texture;
  batchClip_ = clip;
  batchReplaces_ = replaces;
  const Point corners[4] = {{local.x, local.y}, {local.right(), local.y}, {local.right(), local.bottom()},
                            {local.x, local.bottom()}};
  const SDL_FPoint corner[4] = {
      {uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
  int base = static_cast<int>(vertices_.size());
  for (int i = 0; i < 4; ++i) {
    Point p = m.apply(corners[i]);
    vertices_.push_back({{static_cast<float>(p.x), static_cast<float>(p.y)}, color, corner[i]});
  }
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void Painter::fill(const SDL_Rect& rect, uint32_t rgb) {
  flush();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  quad(nullptr, {}, Matrix{}, Rect{double(rect.x), double(rect.y), double(rect.w), double(rect.h)},
       SDL_Color{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), 255}, rect,
       true);
  flush();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Painter::flush() {
  if (vertices_.empty()) return;
  SDL_RenderSetClipRect(renderer_, &batchClip_);
  if (batchTexture_) SDL_SetTextureBlendMode(batchTexture_, batchReplaces_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
  ++drawCalls_;
  vertices_.clear();
  indices_.clear();
}

}  // namespace engine
