/*
 * Draws SVG documents and filled rectangles with librsvg and cairo, and hands them back as images.
 * Both rasterizers make a Canvas of the scaled box, rounded up to whole pixels, plus the margin on
 * either side, draw from the margin's inner corner, and let toImage() convert the pixels. The
 * Canvas owns the cairo objects and frees them on each way out.
 */
#include "engine/render/vector_raster.h"
#include "engine/render/sdl/cairo_shapes.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

// The small subtraction absorbs floating-point noise: 100 units at scale 1.1 come to
// 110.00000000000001 and should take 110 pixels, not 111. A real fraction still rounds up, 10.2 to
// 11, and a negative size gives 0.
int pixels(double units, double scale) { return std::max(0, static_cast<int>(std::ceil(units * scale - 1e-6))); }

// A transparent cairo surface of the image's size.
struct Canvas {
  // Declared before cr because members are initialised in this order, and the context is created
  // from the surface.
  cairo_surface_t* surface;
  cairo_t* cr;
  Canvas(int w, int h) : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(surface)) {}
  ~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Cairo keeps premultiplied native-endian ARGB words; images are straight RGBA bytes.
  Image toImage() {
    // Cairo may hold back drawing; it must be finished before the memory is read directly.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Image img(w, h);
    if (!data) return img;
    for (int y = 0; y < h; ++y) {
      // Rows are found by the stride, which may be longer than the pixels of a row.
      const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
      for (int x = 0; x < w; ++x) {
        uint32_t p = row[x];
        uint8_t* out = img.at(x, y);
        // Shifting the word's value works in either byte order: 0xFFFF8000 becomes the bytes 255,
        // 128, 0, 255.
        out[0] = static_cast<uint8_t>(p >> 16);
        out[1] = static_cast<uint8_t>(p >> 8);
        out[2] = static_cast<uint8_t>(p);
        out[3] = static_cast<uint8_t>(p >> 24);
      }
    }
    // Half-clear red arrives from cairo as 128, 0, 0, 128 and has to leave as 255, 0, 0, 128.
    unpremultiply(img);
    return img;
  }
};

}  // namespace

bool rasterizeSvg(const PictureAsset& asset, double scale, FilterMargin margin, Image& out, std::string* error) {
  GError* gerror = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(asset.svg.data()), asset.svg.size(), &gerror);
  if (!handle) {
    if (error) *error = "picture \"" + asset.name + "\" is not a readable SVG: " + (gerror ? gerror->message : "unknown error");
    if (gerror) g_error_free(gerror);
    return false;
  }
  int w = pixels(asset.width, scale), h = pixels(asset.height, scale);
  Canvas canvas(w + 2 * margin.x, h + 2 * margin.y);
  // The viewport keeps the fractional size, so content 10.2 pixels wide is not stretched over the
  // 11 the canvas has.
  RsvgRectangle viewport{static_cast<double>(margin.x), static_cast<double>(margin.y), asset.width * scale,
                         asset.height * scale};
  bool ok = rsvg_handle_render_document(handle, canvas.cr, &viewport, &gerror);
  // Released before the result is looked at, so that success and failure both free it. On failure
  // `out` is left untouched.
  g_object_unref(handle);
  if (!ok) {
    if (error) *error = "picture \"" + asset.name + "\" cannot be drawn: " + (gerror ? gerror->message : "unknown error");
    if (gerror) g_error_free(gerror);
    return false;
  }
  out = canvas.toImage();
  return true;
}

std::string rasterizerVersions() {
  // These are variables and a call inside the loaded libraries; the headers' macros would give the
  // versions built against.
  return "librsvg " + std::to_string(rsvg_major_version) + "." + std::to_string(rsvg_minor_version) + "." +
         std::to_string(rsvg_micro_version) + ", cairo " + cairo_version_string();
}

Image rasterizeShape(const Shape& shape, double scale, FilterMargin margin) {
  int w = pixels(shape.rect.width, scale), h = pixels(shape.rect.height, scale);
  Canvas canvas(w + 2 * margin.x, h + 2 * margin.y);
  cairo_t* cr = canvas.cr;
  double x = margin.x, y = margin.y, rw = shape.rect.width * scale, rh = shape.rect.height * scale;
  // A radius over half the shorter side would make the corners overlap: on 100 by 40 pixels, 30
  // becomes 20 and the short ends turn into half circles.
  double r = std::clamp(shape.radius * scale, 0.0, std::min(rw, rh) / 2);
  if (r > 0) {
    roundedRectanglePath(cr, x, y, rw, rh, r);
  } else {
    cairo_rectangle(cr, x, y, rw, rh);
  }
  // The colour's top byte is not read; opacity comes from fillAlpha alone.
  cairo_set_source_rgba(cr, ((shape.color >> 16) & 0xFF) / 255.0, ((shape.color >> 8) & 0xFF) / 255.0,
                        (shape.color & 0xFF) / 255.0, std::clamp(shape.fillAlpha, 0.0, 1.0));
  cairo_fill(cr);
  return canvas.toImage();
}

}  // namespace engine
