// The report's page: A4 portrait in points, drawn top to bottom in the
// game's palette and font.

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/display/text_field.h"
#include "engine/render/sdl/cairo_shapes.h"
#include "engine/render/fonts.h"
#include "report/report.h"

namespace sumaventura {

namespace {

constexpr double kPageWidth = 595.28, kPageHeight = 841.89;
constexpr double kMargin = 36;
constexpr double kContentWidth = kPageWidth - 2 * kMargin;

struct Colour {
  double r, g, b;
};
constexpr Colour hex(unsigned rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}
constexpr Colour kInk = hex(0x2B2D42), kPaper = hex(0xFFF8E7), kSky = hex(0x8ED1FC), kSun = hex(0xFFD23F),
                 kCoral = hex(0xEE6352), kMint = hex(0x3BCEAC), kPlum = hex(0x9B5DE5), kGrid = hex(0xD9D4C7),
                 kMuted = hex(0x6B6E80), kTrack = hex(0xEFEADC), kWhite = hex(0xFFFFFF);
// Each map's own colour, as its screens are painted.
constexpr Colour kMapColours[] = {hex(0x8BC34A), hex(0x4FA3E0), hex(0xFF9F43),
                                  hex(0x9B5DE5), hex(0xF15BB5), hex(0x1B2845)};

enum class Align { Left, Centre, Right };

class Page {
 public:
  Page(cairo_t* cr, std::string family) : cr_(cr), family_(std::move(family)) {}

  void colour(Colour c, double alpha = 1) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha); }

  double textWidth(const std::string& s, double size, bool bold) {
    font(size, bold);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, s.c_str(), &ext);
    return ext.x_advance;
  }

  // `y` is the baseline.
  void text(const std::string& s, double x, double y, double size, bool bold = false, Colour c = kInk,
            Align align = Align::Left) {
    double w = textWidth(s, size, bold);
    if (align == Align::Centre) x -= w / 2;
    if (align == Align::Right) x -= w;
    colour(c);
    cairo_move_to(cr_, x, y);
    cairo_show_text(cr_, s.c_str());
  }

  void panel(double x, double y, double w, double h, double r, Colour fill, double outline = 1.2) {
    engine::roundedRectanglePath(cr_, x, y, w, h, r);
    colour(fill);
    cairo_fill_preserve(cr_);
    colour(kInk);
    cairo_set_line_width(cr_, outline);
    cairo_stroke(cr_);
  }

  void bar(double x, double y, double w, double h, Colour fill) {
    if (w <= 0 || h <= 0) return;
    engine::roundedRectanglePath(cr_, x, y, w, h, std::min(w, h) / 2.5);
    colour(fill);
    cairo_fill(cr_);
  }

  void line(double x0, double y0, double x1, double y1, Colour c, double width) {
    colour(c);
    cairo_set_line_width(cr_, width);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    cairo_stroke(cr_);
  }

  void star(double cx, double cy, double r, Colour fill) {
    cairo_new_path(cr_);
    for (int i = 0; i < 10; ++i) {
      double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
      cairo_line_to(cr_, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr_);
    colour(fill);
    cairo_fill_preserve(cr_);
    colour(kInk);
    cairo_set_line_width(cr_, 0.8);
    cairo_stroke(cr_);
  }

  void heading(const std::string& s, double y) { text(s, kMargin, y, 15, true, kInk); }

  cairo_t* cr() { return cr_; }

 private:
  void font(double size, bool bold) {
    cairo_select_font_face(cr_, family_.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size);
  }

  cairo_t* cr_;
  std::string family_;
};

// Numbers as Spanish writes them: a decimal comma.
std::string decimal(double v, int places) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", places, v);
  std::string s = text;
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

// Spanish groups the digits of numbers of five or more in threes.
std::string whole(unsigned long n) {
  std::string digits = std::to_string(n);
  if (digits.size() < 5) return digits;
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += "\xC2\xA0";  // a no-break space
    out += digits[i];
  }
  return out;
}

std::string duration(double seconds) {
  long minutes = std::lround(seconds / 60);
  if (minutes < 60) return std::to_string(minutes) + " min";
  char text[32];
  std::snprintf(text, sizeof text, "%ld h %02ld min", minutes / 60, minutes % 60);
  return text;
}

// A round axis maximum above v: 1, 2, 5 times a power of ten.
double niceCeiling(double v) {
  if (v <= 0) return 1;
  double p = std::pow(10, std::floor(std::log10(v)));
  for (double k : {1.0, 2.0, 5.0, 10.0})
    if (k * p >= v) return k * p;
  return 10 * p;
}

void header(Page& p, const ReportSummary& s) {
  p.panel(kMargin, 36, kContentWidth, 80, 16, kSky, 1.5);
  p.text("Informe de " + s.child, kMargin + 20, 72, 26, true);
  std::string range = s.firstDay.empty() ? "Todavía no hay partidas guardadas"
                      : s.firstDay == s.lastDay
                          ? "El " + spanishDate(s.firstDay)
                          : "Del " + spanishDate(s.firstDay) + " al " + spanishDate(s.lastDay);
  p.text(range, kMargin + 20, 98, 12.5);
  p.text("Sumaventura", kPageWidth - kMargin - 20, 72, 16, true, kInk, Align::Right);
  p.text("el progreso en números", kPageWidth - kMargin - 20, 98, 10.5, false, kInk, Align::Right);
}

void tiles(Page& p, const ReportSummary& s) {
  struct Tile {
    std::string label, value;
  };
  const Tile tiles[] = {{"Etapas jugadas", whole(s.stagesPlayed)},
                        {"Etapas terminadas", whole(s.stagesFinished)},
                        {"Preguntas respondidas", whole(s.questions)},
                        {"Tiempo de juego", duration(s.seconds)}};
  const double gap = 10, w = (kContentWidth - 3 * gap) / 4;
  for (int i = 0; i < 4; ++i) {
    double x = kMargin + i * (w + gap);
    p.panel(x, 128, w, 52, 10, kPaper, 1);
    p.text(tiles[i].label, x + w / 2, 145, 9.5, false, kMuted, Align::Centre);
    p.text(tiles[i].value, x + w / 2, 170, 18, true, kInk, Align::Centre);
  }
}

void mapBars(Page& p, const ReportSummary& s, double top) {
  p.heading("Etapas por mapa", top);
  // The legend, on the heading's line: the thick bar and the thin one.
  double lx = kPageWidth - kMargin;
  p.text("perfectas", lx, top, 9.5, false, kMuted, Align::Right);
  lx -= p.textWidth("perfectas", 9.5, false) + 20;
  p.bar(lx, top - 6, 16, 5, kSun);
  lx -= 12;
  p.text("terminadas", lx, top, 9.5, false, kMuted, Align::Right);
  lx -= p.textWidth("terminadas", 9.5, false) + 20;
  p.bar(lx, top - 8, 16, 9, kMuted);

  const double labelWidth = 96, countWidth = 84, rowHeight = 26;
  const double trackX = kMargin + labelWidth, trackWidth = kContentWidth - labelWidth - countWidth;
  const double countX = trackX + trackWidth + 10;
  double y = top + 10;
  for (std::size_t m = 0; m < s.maps.size(); ++m, y += rowHeight) {
    const MapSummary& map = s.maps[m];
    const Colour c = kMapColours[m % std::size(kMapColours)];
    p.text(map.name, kMargin, y + 16, 11.5, true);
    double unit = map.stages > 0 ? trackWidth / map.stages : 0;
    p.bar(trackX, y + 2, trackWidth, 10, kTrack);
    p.bar(trackX, y + 2, unit * map.finished, 10, c);
    p.bar(trackX, y + 15, trackWidth, 6, kTrack);
    p.bar(trackX, y + 15, unit * map.perfect, 6, kSun);
    p.text(std::to_string(map.finished) + " de " + std::to_string(map.stages), countX, y + 11.5, 10.5, true);
    p.star(countX + 4.5, y + 18.5, 4.5, kSun);
    p.text(std::to_string(map.perfect) + (map.perfect == 1 ? " perfecta" : " perfectas"), countX + 12, y + 22, 9,
           false, kMuted);
  }
}

// The chart's frame: horizontal grid lines with their values, the values
// from 0 to max.
void chartGrid(Page& p, double x, double y, double w, double h, double max, int lines, bool decimals) {
  for (int i = 0; i <= lines; ++i) {
    double gy = y + h - h * i / lines;
    p.line(x, gy, x + w, gy, i == 0 ? kInk : kGrid, i == 0 ? 1 : 0.6);
    double v = max * i / lines;
    p.text(decimals && std::fmod(v, 1) != 0 ? decimal(v, 1) : decimal(v, 0), x - 6, gy + 3, 8.5, false, kMuted,
           Align::Right);
  }
}

// Date labels under a chart at a few evenly spread positions.
void dateAxis(Page& p, double x, double w, double y, long firstDay, long lastDay) {
  long span = std::max(1L, lastDay - firstDay);
  int labels = lastDay == firstDay ? 1 : 5;
  for (int i = 0; i < labels; ++i) {
    long day = labels == 1 ? firstDay : firstDay + span * i / (labels - 1);
    double lx = labels == 1 ? x + w / 2 : x + w * double(day - firstDay) / span;
    Align a = labels == 1 ? Align::Centre : i == 0 ? Align::Left : i == labels - 1 ? Align::Right : Align::Centre;
    p.text(spanishDate(civilFromDays(day), true), lx, y, 8.5, false, kMuted, a);
  }
}

void nothingYet(Page& p, double x, double y, double w, double h, const std::string& what) {
  p.text(what, x + w / 2, y + h / 2 + 4, 11, false, kMuted, Align::Centre);
}

void wrongLine(Page& p, const ReportSummary& s, double top) {
  p.heading("Errores por cada diez preguntas, día a día", top);
  const double x = kMargin + 28, y = top + 14, w = kContentWidth - 28, h = 112;
  double max = 0;
  for (const DaySummary& d : s.days) max = std::max(max, d.wrongPerTen);
  max = niceCeiling(std::max(max, 1.0));
  chartGrid(p, x, y, w, h, max, 4, true);
  if (s.days.empty()) return nothingYet(p, x, y, w, h, "Aún no hay preguntas respondidas");
  long first = daysFromCivil(s.days.front().day), last = daysFromCivil(s.days.back().day);
  long span = std::max(1L, last - first);
  auto px = [&](const DaySummary& d) {
    return s.days.size() == 1 ? x + w / 2 : x + w * double(daysFromCivil(d.day) - first) / span;
  };
  auto py = [&](const DaySummary& d) { return y + h - h * d.wrongPerTen / max; };
  cairo_t* cr = p.cr();
  // A light area under the line, then the line.
  cairo_new_path(cr);
  cairo_move_to(cr, px(s.days.front()), y + h);
  for (const DaySummary& d : s.days) cairo_line_to(cr, px(d), py(d));
  cairo_line_to(cr, px(s.days.back()), y + h);
  cairo_close_path(cr);
  p.colour(kCoral, 0.12);
  cairo_fill(cr);
  cairo_new_path(cr);
  for (const DaySummary& d : s.days) cairo_line_to(cr, px(d), py(d));
  p.colour(kCoral);
  cairo_set_line_width(cr, s.days.size() > 120 ? 1.2 : 1.8);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // Dots while they stay apart.
  if (w / double(s.days.size()) >= 6)
    for (const DaySummary& d : s.days) {
      cairo_arc(cr, px(d), py(d), 2.6, 0, 2 * M_PI);
      p.colour(kWhite);
      cairo_fill_preserve(cr);
      p.colour(kCoral);
      cairo_set_line_width(cr, 1.4);
      cairo_stroke(cr);
    }
  dateAxis(p, x, w, y + h + 12, first, last);
}

void practise(Page& p, const ReportSummary& s, double top) {
  p.heading("Para practicar", top);
  p.text("los juegos con más errores", kPageWidth - kMargin, top, 9.5, false, kMuted, Align::Right);
  if (s.practise.empty()) {
    p.text(s.questions ? "Ningún error en todo este tiempo: no hay nada que practicar por ahora."
                       : "Cuando haya partidas, aquí saldrá lo que conviene practicar.",
           kMargin, top + 24, 11, false, kMuted);
    return;
  }
  double y = top + 10;
  for (std::size_t i = 0; i < s.practise.size(); ++i, y += 30) {
    const TypeSummary& t = s.practise[i];
    p.panel(kMargin, y, kContentWidth, 26, 8, kPaper, 0.8);
    p.panel(kMargin + 6, y + 4, 18, 18, 9, kCoral, 0.8);
    p.text(std::to_string(i + 1), kMargin + 15, y + 17, 10.5, true, kWhite, Align::Centre);
    p.text(t.description, kMargin + 32, y + 17, 11.5, true);
    std::string detail = whole(t.wrong) + (t.wrong == 1 ? " error" : " errores") + " en " + whole(t.questions) + (t.questions == 1 ? " pregunta" : " preguntas") + " (" +
                         decimal(t.wrongPerTen, 1) + " por cada diez)";
    p.text(detail, kPageWidth - kMargin - 10, y + 17, 9.5, false, kMuted, Align::Right);
  }
}

void weekBars(Page& p, const ReportSummary& s, double top) {
  p.heading("Tiempo de juego por semana (minutos)", top);
  const double x = kMargin + 28, y = top + 14, w = kContentWidth - 28, h = 92;
  double max = 0;
  for (const WeekSummary& wk : s.weeks) max = std::max(max, wk.seconds / 60);
  max = niceCeiling(std::max(max, 5.0));
  chartGrid(p, x, y, w, h, max, 4, false);
  if (s.weeks.empty()) return nothingYet(p, x, y, w, h, "Aún no hay tiempo de juego");
  const double slot = w / s.weeks.size(), bw = std::max(0.8, slot * 0.7);
  for (std::size_t i = 0; i < s.weeks.size(); ++i) {
    double bh = h * (s.weeks[i].seconds / 60) / max;
    p.bar(x + i * slot + (slot - bw) / 2, y + h - bh, bw, bh, kPlum);
  }
  long first = daysFromCivil(s.weeks.front().monday), last = daysFromCivil(s.weeks.back().monday);
  if (s.weeks.size() == 1) dateAxis(p, x, w, y + h + 12, first, first);
  else dateAxis(p, x + slot / 2, w - slot, y + h + 12, first, last);
}

}  // namespace

std::string writeReportPdf(const ReportSummary& s, const std::string& today, const std::filesystem::path& file) {
  const std::string family = engine::fontFamilyFor(engine::defaultFont());
  std::string fontError;
  if (engine::findFontFile(family, false, &fontError).empty() || engine::findFontFile(family, true, &fontError).empty())
    return fontError;
  cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), kPageWidth, kPageHeight);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    std::string error = cairo_status_to_string(cairo_surface_status(surface));
    cairo_surface_destroy(surface);
    return error;
  }
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, ("Informe de " + s.child).c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Sumaventura");
  cairo_t* cr = cairo_create(surface);
  Page p(cr, family);
  p.colour(kWhite);
  cairo_paint(cr);
  header(p, s);
  tiles(p, s);
  mapBars(p, s, 206);
  wrongLine(p, s, 392);
  practise(p, s, 554);
  weekBars(p, s, 676);
  p.text("Hecho con Sumaventura el " + spanishDate(today) + ". Los datos completos están en la tabla CSV del mismo nombre.",
         kPageWidth / 2, kPageHeight - 20, 8.5, false, kMuted, Align::Centre);
  cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  std::string error;
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) error = cairo_status_to_string(cairo_surface_status(surface));
  cairo_surface_destroy(surface);
  return error;
}

}  // namespace sumaventura
