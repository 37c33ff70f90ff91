#pragma once
// Draws a display tree with SDL_RenderGeometry: every leaf a textured quad
// with its full transform and alpha, consecutive quads of one texture and
// clip sent together.

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display/container.h"
#include "engine/display/picture.h"
#include "engine/render/sdl/damage.h"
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
};

class Painter {
 public:
  Painter(SDL_Renderer* renderer, TextureCache& cache) : renderer_(renderer), cache_(cache) {}

  // Draws root (and what it holds) into the current target.
  void draw(const Node& root, const View& view);
  // The same only inside each area, one after another, each first filled
  // with the background.
  void drawAreas(const Node& root, const View& view, const std::vector<SDL_Rect>& areas, uint32_t background);
  // Rasterises, several at a time on worker threads, the pictures draw(root,
  // view) will need and the cache lacks (a new screen's), so that its first
  // frame does not make them one by one.
  void prepare(const Node& root, const View& view);
  // Everything draw(root, view) would show, in drawing order: equal lists,
  // equal frames. What an opaque leaf over the whole view hides is left out.
  std::vector<Drawn> survey(const Node& root, const View& view);
  // A plain rectangle of target pixels, replacing what is under it.
  void fill(const SDL_Rect& rect, uint32_t rgb);
  // Sends what is waiting to the renderer.
  void flush();

  int drawCalls() const { return drawCalls_; }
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
  CachedRaster* cached(const Node& n, const std::string& key);
  void collectPictures(const Node& n, const Matrix& parent, double parentAlpha, const View& view, const SDL_Rect& clip,
                       std::map<std::string, PictureJob>& jobs);
  bool sharedByAnother(const std::string& key, const Container* self);
  CachedRaster* leafRaster(const Node& n, const Rect& content, const Matrix& m, const View& view);
  void drawRaster(const CachedRaster& raster, const Rect& content, const Matrix& m, double alpha, const SDL_Rect& clip);
  // replaces: drawn without blending (opaque over all it touches).
  void quad(SDL_Texture* texture, const SDL_FRect& uv, const Matrix& m, const Rect& local, SDL_Color color,
            const SDL_Rect& clip, bool replaces = false);

  SDL_Renderer* renderer_;
  TextureCache& cache_;
  SDL_Texture* batchTexture_ = nullptr;
  SDL_Rect batchClip_{};
  bool batchReplaces_ = false;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int drawCalls_ = 0;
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
