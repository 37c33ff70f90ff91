#include "engine/render/sdl/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "engine/log/log.h"
#include "engine/render/fonts.h"

namespace engine {

namespace {

// Sizes go to SDL_ttf in eighths of a pixel: a point size in eighths at
// 9 dpi is that many eighths of a pixel (72 dpi is one point per pixel).
constexpr int kSizeSteps = 8;
constexpr unsigned kStepDpi = 72 / kSizeSteps;
// Open fonts kept at most; they reopen on demand.
constexpr size_t kMaxOpenFonts = 48;

class Fonts {
 public:
  ~Fonts() {
    closeAll();
    if (started_) TTF_Quit();
  }

  // The font for a format at a size in pixels; nullptr when its family is
  // not installed (said once in the log). Valid until the next call.
  TTF_Font* get(const TextFormat& format, double pixels) {
    if (!started_) {
      if (TTF_Init() != 0) {
        reportOnce("SDL_ttf", std::string("SDL_ttf could not start: ") + TTF_GetError());
        return nullptr;
      }
      started_ = true;
    }
    std::string family = fontFamilyFor(format.font);
    int steps = std::max(kSizeSteps, static_cast<int>(std::lround(pixels * kSizeSteps)));
    auto key = std::make_tuple(family, steps, format.bold);
    if (auto it = open_.find(key); it != open_.end()) return it->second;

    const std::string& file = fileOf(format.font, family, format.bold);
    if (file.empty()) return nullptr;
    if (open_.size() >= kMaxOpenFonts) closeAll();
    TTF_Font* font = TTF_OpenFontDPI(file.c_str(), steps, kStepDpi, kStepDpi);
    if (!font) {
      reportOnce(file, "cannot open the font file " + file + ": " + TTF_GetError());
      return nullptr;
    }
    // Light hinting with subpixel placement keeps widths proportional to size,
    // so a text measures alike at every scale it is drawn.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT_SUBPIXEL);
    open_[key] = font;
    return font;
  }

 private:
  const std::string& fileOf(const std::string& name, const std::string& family, bool bold) {
    auto key = std::make_pair(family, bold);
    auto it = files_.find(key);
    if (it != files_.end()) return it->second;
    std::string error;
    std::string file = findFontFile(family, bold, &error);
    if (file.empty()) reportOnce(family, "texts in \"" + name + "\" cannot be drawn: " + error);
    return files_[key] = file;
  }

  void reportOnce(const std::string& what, const std::string& message) {
    if (reported_.insert(what).second) logError("render", message);
  }

  void closeAll() {
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    open_.clear();
  }

  bool started_ = false;
  std::map<std::tuple<std::string, int, bool>, TTF_Font*> open_;
  std::map<std::pair<std::string, bool>, std::string> files_;
  std::set<std::string> reported_;
};

Fonts& fonts() {
  static Fonts f;
  return f;
}

// Straight-alpha "over" of one pixel.
void blendOver(uint8_t* dst, const uint8_t* src) {
  unsigned sa = src[3];
  if (sa == 0) return;
  unsigned da = dst[3];
  unsigned outA = sa * 255 + da * (255 - sa);  // the result's alpha, times 255
  for (int c = 0; c < 3; ++c)
    dst[c] = static_cast<uint8_t>((src[c] * sa * 255 + dst[c] * da * (255 - sa) + outA / 2) / outA);
  dst[3] = static_cast<uint8_t>((outA + 127) / 255);
}

}  // namespace

// The renderer's fonts, as the display tree measures its texts.
class FontMeasurer final : public TextMeasurer {
 public:
  std::optional<Metrics> metrics(const TextFormat& format) override {
    TTF_Font* font = fonts().get(format, format.size);
    if (!font) return std::nullopt;
    return Metrics{double(TTF_FontHeight(font)), double(TTF_FontAscent(font))};
  }
  std::optional<double> width(const TextFormat& format, const std::string& line) override {
    TTF_Font* font = fonts().get(format, format.size);
    int w = 0, h = 0;
    if (font && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) return w;
    return std::nullopt;
  }
};

void installFontMeasurer() {
  static auto measurer = std::make_shared<FontMeasurer>();
  setTextMeasurer(measurer);
}

namespace {

// A line drawn by SDL_ttf, as RGBA; nullptr when it cannot be drawn.
SDL_Surface* drawLine(TTF_Font* font, const std::string& text, uint32_t rgb) {
  SDL_Color color{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), 255};
  SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text.c_str(), color);
  if (!drawn) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(drawn);
  return rgba;
}

// Blends the surface over img with its top-left at (ox, oy), inside the
// clip rectangle only.
void blendInto(Image& img, const SDL_Surface& s, int ox, int oy, const SDL_Rect& clip) {
  for (int y = 0; y < s.h; ++y) {
    int ty = oy + y;
    if (ty < clip.y || ty >= clip.y + clip.h) continue;
    const uint8_t* row = static_cast<const uint8_t*>(s.pixels) + static_cast<size_t>(y) * s.pitch;
    for (int x = 0; x < s.w; ++x) {
      int tx = ox + x;
      if (tx >= clip.x && tx < clip.x + clip.w) blendOver(img.at(tx, ty), row + x * 4);
    }
  }
}

}  // namespace

Image rasterizeText(const TextField& field, double scale, FilterMargin margin) {
  Rect box = field.box();
  int boxW = static_cast<int>(std::ceil(box.width * scale)), boxH = static_cast<int>(std::ceil(box.height * scale));
  if (boxW <= 0 || boxH <= 0) return {};
  Image img(boxW + 2 * margin.x, boxH + 2 * margin.y);
  // Laid out first: measuring may open fonts, and opening may close others.
  const TextLayout& layout = field.layout();
  const TextFormat& format = field.format();
  TTF_Font* font = fonts().get(format, format.size * scale);
  if (!font) return img;
  const SDL_Rect clip{margin.x, margin.y, boxW, boxH};
  const int outline = format.outline > 0 ? std::max(1, static_cast<int>(std::lround(format.outline * scale))) : 0;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const std::string& text = layout.lines[i].text;
    if (text.empty()) continue;
    Point origin = field.lineOrigin(i);
    int ox = static_cast<int>(std::lround((origin.x - box.x) * scale)) + margin.x;
    int oy = static_cast<int>(std::lround((origin.y - box.y) * scale)) + margin.y;
    if (outline > 0) {
      // The outlined glyphs grow by the band on every side. The font is
      // shared, so its outline is set back at once.
      TTF_SetFontOutline(font, outline);
      SDL_Surface* band = drawLine(font, text, format.outlineColor);
      TTF_SetFontOutline(font, 0);
      if (band) {
        blendInto(img, *band, ox - outline, oy - outline, clip);
        SDL_FreeSurface(band);
      }
    }
    if (SDL_Surface* glyphs = drawLine(font, text, format.color)) {
      blendInto(img, *glyphs, ox, oy, clip);
      SDL_FreeSurface(glyphs);
    }
  }
  return img;
}

}  // namespace engine
