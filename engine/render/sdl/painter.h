#pragma once
// Draws a display tree with SDL_RenderGeometry: every leaf a textured quad
// with its full transform and alpha, consecutive quads of one texture and
// clip sent together.

#include <SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display/container.h"
#include "engine/display/picture.h"
#include "engine/render/sdl/damage.h"
#include "engine/render/sdl/software_canvas.h"
#include "engine/render/sdl/texture_cache.h"

namespace engine {

// Where a tree is drawn.
struct View {
  Matrix toTarget;              // from `space` to pixels of the render target
  const Node* space = nullptr;  // whose coordinates masks are measured in (nullptr: the stage)
  double pixelScale = 1;        // target pixels per unit of `space`
  double filterScale = 1;       // screen pixels per stage unit: how large blurs are
  SDL_Rect clip{};              // pixels of the target that may be drawn
};

class RasterKey;
class RasterDiskCache;
class AheadWorkers;
struct AheadPicture;

// What a leaf's raster is made from, and at what scale.
struct LeafRasterPlan {
  std::string key;
  double scale;
  FilterMargin margin;
};

// A picture rasterised away from the main thread.
struct PictureJob {
  std::shared_ptr<const PictureAsset> asset;
  FilterList filters;
  LeafRasterPlan raster;
  Image image;
  std::string error;
  UploadReady ready;  // the image, made ready to go up, when rasterised ahead
};

class Painter {
 public:
  // disk: rasters kept between runs, or nullptr; gpu names what draws
  // (filtered groups are drawn by it, so another one makes other pixels).
  Painter(SDL_Renderer* renderer, TextureCache& cache, RasterDiskCache* disk, std::string gpu);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Draws root (and what it holds) into the current target.
  void draw(const Node& root, const View& view);
  // The same only inside each area, one after another, each first filled
  // with the background.
  void drawAreas(const Node& root, const View& view, const std::vector<SDL_Rect>& areas, uint32_t background);
  // Rasterises, several at a time on worker threads, the pictures draw(root,
  // view) will need and the cache lacks (a new screen's), so that its first
  // frame does not make them one by one.
  void prepare(const Node& root, const View& view);
  // Makes a few of the rasters that the trees handed to drawSoon() will
  // need (a count a frame, not a time, so that runs stay alike), so that
  // the frame that first shows them finds them made. `view` is the stage's.
  void prepareSoon(const View& view);
  // Rasters made ready so by prepareSoon(), made or read from disk.
  int preparedAhead() const { return preparedAhead_; }
  // Rasters made ahead that will have textures of their own go up into
  // them, some megabytes at a time, so that the frame that shows them only
  // takes them. For frames that drew little.
  void uploadAhead();
  // Everything draw(root, view) would show, in drawing order: equal lists,
  // equal frames. What an opaque leaf over the whole view hides is left out.
  std::vector<Drawn> survey(const Node& root, const View& view);
  // A plain rectangle of target pixels, replacing what is under it.
  void fill(const SDL_Rect& rect, uint32_t rgb);
  // Sends what is waiting to the renderer.
  void flush();

  int drawCalls() const { return drawCalls_; }
  // Rasters made by draw() itself, neither prepared, nor made ahead, nor read from disk.
  int rasterisedInDraw() const { return rasterisedInDraw_; }
  void resetCounts() { drawCalls_ = 0; }

 private:
  void drawNode(const Node& n, const Matrix& parent, double parentAlpha, const View& view, const SDL_Rect& clip);
  void drawLeaf(const Node& n, const Matrix& m, double alpha, const View& view, const SDL_Rect& clip);
  void drawFiltered(const Container& c, const Matrix& m, double alpha, const View& view, const SDL_Rect& clip);
  // Renders a filtered container's children, in its own space, and filters them.
  Image renderFiltered(const Container& c, const Rect& content, double scale, FilterMargin margin, const View& view);
  void surveyNode(std::vector<Drawn>& out, const Node& n, const Matrix& parent, double parentAlpha, bool ambient,
                  const View& view, const SDL_Rect& clip);
  bool coversView(const Node& n, const Matrix& m, double alpha, const View& view);
  // use: marked as used this frame.
  CachedRaster* cached(const Node& n, const std::string& key, bool use = true);
  void collectPictures(const Node& n, const Matrix& parent, double parentAlpha, const View& view, const SDL_Rect& clip,
                       std::map<std::string, PictureJob>& jobs);
  bool sharedByAnother(const std::string& key, const Container* self);
  CachedRaster* leafRaster(const Node& n, const Rect& content, const Matrix& m, const View& view);
  void drawRaster(const CachedRaster& raster, const Rect& content, const Matrix& m, double alpha, const SDL_Rect& clip);
  // Where the processor draws: the window's pixels, when they are 32-bit.
  std::optional<PixelsView> windowPixels();
  // A quad for the window queued on the canvas; false where the renderer
  // must draw it.
  bool onCanvas(SDL_Texture* texture, const SDL_FRect& uv, const Matrix& m, const Rect& local, SDL_Color color,
                const SDL_Rect& clip, bool replaces);
  // Draws what the canvas queued.
  void drawCanvas();
  // replaces: drawn without blending (opaque over all it touches).
  void quad(SDL_Texture* texture, const SDL_FRect& uv, const Matrix& m, const Rect& local, SDL_Color color,
            const SDL_Rect& clip, bool replaces = false);

  SDL_Renderer* renderer_;
  TextureCache& main_;
  TextureCache* cache_;  // the main one, but while groups are drawn ahead
  RasterDiskCache* disk_;
  std::string gpu_;
  bool software_ = false;  // SDL's software renderer
  SoftwareCanvas canvas_;  // what is drawn into the window's pixels there
  SDL_Texture* batchTexture_ = nullptr;
  SDL_Rect batchClip_{};
  bool batchReplaces_ = false;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int drawCalls_ = 0;
  SDL_Texture* scratch_ = nullptr;  // where filtered groups are drawn before they are read back
  int scratchW_ = 0, scratchH_ = 0;
  int rasterisedInDraw_ = 0;
  void noteMade();
  // Trees handed to drawSoon() whose rasters are not all made yet.
  std::vector<std::shared_ptr<const Node>> soon_;
  bool aheadWalk_ = false;  // walking a tree drawn soon: rasters only, no quads
  bool aheadWork_ = false;  // within prepareSoon(), nested drawing included
  int groupsLeft_ = 0;      // filtered groups prepareSoon() may still make this frame
  int leavesLeft_ = 0;      // texts and shapes likewise
  bool aheadStopped_ = false;
  bool aheadFull_ = false;  // no room left for the tree being walked: it is made when shown
  int preparedAhead_ = 0;
  bool madeAheadThisFrame_ = false;  // groups or texts: enough for one frame
  // Rasters made ahead, waiting off the atlas until first drawn. Pictures
  // are made by worker threads (librsvg and cairo need no renderer): their
  // entry holds the job until a frame draws it. What each entry takes is
  // known when it is made ahead, so that the same frames make the same
  // choices however fast the workers run.
  struct Ahead {
    UploadReady ready;
    std::shared_ptr<AheadPicture> job;  // a picture's, made or being made
    int batch = 0;                      // the handing-over that last asked for it
    size_t bytes = 0;
  };
  static constexpr size_t kMaxAheadBytes = size_t{32} << 20;
  std::unordered_map<std::string, Ahead> madeAhead_;
  size_t aheadBytes_ = 0;
  int aheadBatch_ = 0;  // counts the frames that brought new trees to draw soon
  std::unique_ptr<TextureCache> aheadCache_;  // what groups drawn ahead are drawn from
  std::unique_ptr<AheadWorkers> workers_;
  int picturesLeft_ = 0;  // pictures prepareSoon() may still hand to the workers this frame
  // Whether one more of a kind (`left` of it this frame) of `bytes` may be
  // made now; when there is no room, the tree walked is given up.
  bool aheadRoom(int left, size_t bytes = 0);
  void keepAhead(const std::string& key, Ahead entry);
  // A picture of a tree drawn soon, handed to the workers when there is room.
  void sendAhead(const Picture& picture, const LeafRasterPlan& raster, const View& view);
  // The raster made ahead under key (a picture's waited for, or made here
  // if no worker has begun it), taken out; nothing when there is none.
  std::optional<UploadReady> takeAhead(const std::string& key, const Picture* picture);
  std::set<std::string> reported_;
  std::map<std::string, PictureJob> prepared_;  // rasterised by prepare(), not yet drawn
  // The raster key each filtered group showed last.
  struct Group {
    std::weak_ptr<const Node> owner;
    std::string key;
  };
  std::unordered_map<const Container*, Group> groups_;
  // While drawAreas() runs, the filtered groups already made for an earlier
  // area: the tree does not change between areas.
  struct AreaGroup {
    CachedRaster* raster;
    Rect content;
  };
  bool drawingAreas_ = false;
  std::unordered_map<const Container*, AreaGroup> areaGroups_;
};

}  // namespace engine
