// The report's page: A4 portrait in points, drawn top to bottom in the
// game's palette and font.

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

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

// A4's 210 by 297 mm at 72 points to the inch. All positions below are in this unit, with y
// growing downwards from the top edge as cairo counts it.
constexpr double kPageWidth = 595.28, kPageHeight = 841.89;
constexpr double kMargin = 36;
constexpr double kContentWidth = kPageWidth - 2 * kMargin;

struct Colour {
  double r, g, b;
};
// Splits 0xRRGGBB into the 0…1 channels cairo takes: 0xFF9F43 becomes 1.0, about 0.62 and about
// 0.26.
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

// The game's font as cairo faces made straight from its files, once, and
// kept for the whole run: faces that cairo looked up by name would hold
// fontconfig's patterns past the engine's release of fontconfig at exit.
// Reports are drawn on one thread only.
struct Faces {
  cairo_font_face_t* regular = nullptr;
  cairo_font_face_t* bold = nullptr;
};

// Returns both faces, or an empty pair after a failure. writeReportPdf hands *error on as its own
// result, where an empty string means success, so a failing path has to leave a message there.
Faces faces(std::string* error) {
  static Faces kept;
  static FT_Library freetype = nullptr;
  // Bold is loaded last and only once regular is there, so a set bold face stands for a complete
  // pair.
  if (kept.bold) return kept;
  const std::string family = engine::fontFamilyFor(engine::defaultFont());
  const std::string regular = engine::findFontFile(family, false, error);
  const std::string bold = regular.empty() ? "" : engine::findFontFile(family, true, error);
  if (bold.empty()) return {};
  if (!freetype && FT_Init_FreeType(&freetype) != 0) {
    *error = "FreeType could not start";
    return {};
  }
  // The cairo face uses the FT_Face without owning it, so the FT_Face and the FreeType library
  // must outlive it. That is why neither is released here, in keeping with faces kept for the
  // whole run.
  auto load = [&](const std::string& file) -> cairo_font_face_t* {
    FT_Face face = nullptr;
    if (FT_New_Face(freetype, file.c_str(), 0, &face) == 0) return cairo_ft_font_face_create_for_ft_face(face, 0);
    *error = "cannot read the font file " + file;
    return nullptr;
  };
  // A regular face left by an earlier call whose bold one failed is used again, not loaded twice.
  if (!kept.regular) kept.regular = load(regular);
  if (kept.regular) kept.bold = load(bold);
  return kept.bold ? kept : Faces{};
}

// A thin layer over one cairo context. Each shape and text sets its own colour just before
// painting, so calls don't depend on the colour left by the one before, but a later call paints
// over an earlier one.
class Page {
 public:
  // The context is borrowed: writeReportPdf creates and destroys it, and the page must not draw
  // after that.
  Page(cairo_t* cr, Faces faces) : cr_(cr), faces_(faces) {}

  void colour(Colour c, double alpha = 1) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha); }

  // Measures by the advance, which counts spaces at the ends, not by the inked box. It also
  // selects the font as a side effect, and text() relies on that.
  double textWidth(const std::string& s, double size, bool bold) {
    font(size, bold);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, s.c_str(), &ext);
    return ext.x_advance;
  }

  // `y` is the baseline.
  void text(const std::string& s, double x, double y, double size, bool bold = false, Colour c = kInk,
            Align align = Align::Left) {
    // Needed for left-aligned text too, because this call is what sets the face and size for
    // cairo_show_text below.
    double w = textWidth(s, size, bold);
    if (align == Align::Centre) x -= w / 2;
    if (align == Align::Right) x -= w;
    colour(c);
    cairo_move_to(cr_, x, y);
    cairo_show_text(cr_, s.c_str());
  }

  // The fill keeps the path so that the same outline can be stroked. The stroke is centred on the
  // edge, so a 1.2 point outline reaches 0.6 beyond the given rectangle.
  void panel(double x, double y, double w, double h, double r, Colour fill, double outline = 1.2) {
    engine::roundedRectanglePath(cr_, x, y, w, h, r);
    colour(fill);
    cairo_fill_preserve(cr_);
    colour(kInk);
    cairo_set_line_width(cr_, outline);
    cairo_stroke(cr_);
  }

  void bar(double x, double y, double w, double h, Colour fill) {
    // A count of zero gives a width of zero, and a week without play a height of zero; both draw
    // nothing, so callers need no check of their own.
    if (w <= 0 || h <= 0) return;
    // Dividing by 2.5 keeps the radius below half of either side, so opposite corners cannot
    // overlap on tiny bars. A bar 5 high gets a radius of 2, one 10 high and wide enough gets 4.
    engine::roundedRectanglePath(cr_, x, y, w, h, std::min({w / 2.5, h / 2.5, 4.0}));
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

  // Ten corners, 36 degrees apart, alternate between the full radius and 0.45 of it. The first is
  // at -90 degrees, which points up because y grows downwards.
  void star(double cx, double cy, double r, Colour fill) {
    // Drawing text leaves a current point behind. Without a fresh path the first cairo_line_to
    // would draw an edge from there to the star.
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

  // For wrongLine, which builds its area, its curve and its dots directly in cairo.
  cairo_t* cr() { return cr_; }

 private:
  void font(double size, bool bold) {
    cairo_set_font_face(cr_, bold ? faces_.bold : faces_.regular);
    cairo_set_font_size(cr_, size);
  }

  cairo_t* cr_;
  Faces faces_;
};

// Numbers as Spanish writes them: a decimal comma.
std::string decimal(double v, int places) {
  // snprintf rounds to the places asked for, then the point is swapped: 2.46 with one place gives
  // "2,5". Thousands are not grouped here; spanishNumber does that for whole counts.
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", places, v);
  std::string s = text;
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

// Below 30 seconds, rounding to minutes would give 0, so seconds are shown, at least 1. From 30 on
// it is minutes: 30 gives "1 min", 5400 gives "1 h 30 min", and no time at all gives "0 min".
std::string duration(double seconds) {
  // Under a minute of play still shows as some time played.
  if (seconds > 0 && seconds < 30) return std::to_string(std::max(1L, std::lround(seconds))) + " s";
  // Rounded to whole minutes before hours are split off, so 3590 seconds become 60 minutes and
  // read "1 h 00 min", not "60 min".
  long minutes = std::lround(seconds / 60);
  if (minutes < 60) return std::to_string(minutes) + " min";
  char text[32];
  std::snprintf(text, sizeof text, "%ld h %02ld min", minutes / 60, minutes % 60);
  return text;
}

// A round number at least v: 1, 2 or 5 times a power of ten.
double niceCeiling(double v) {
  // A logarithm needs a positive number, so zero and below get a fixed answer.
  if (v <= 0) return 1;
  // The power of ten at or below v. For 0.3 it is 0.1, and the steps 0.1, 0.2, 0.5 stop at 0.5;
  // for 7 it is 1, and the answer is 10.
  double p = std::pow(10, std::floor(std::log10(v)));
  for (double k : {1.0, 2.0, 5.0, 10.0})
    if (k * p >= v) return k * p;
  // The step of 10 normally ends the loop; this covers a power that came out slightly low through
  // rounding.
  return 10 * p;
}

void header(Page& p, const ReportSummary& s) {
  p.panel(kMargin, 36, kContentWidth, 80, 16, kSky, 1.5);
  p.text("Informe de " + s.child, kMargin + 20, 72, 26, true);
  // Stays when the summary has no first day, which is how an empty history arrives here.
  std::string range = "Todavía no hay partidas guardadas";
  if (!s.firstDay.empty() && s.firstDay == s.lastDay) {
    range = "El " + spanishDate(s.firstDay);
  } else if (!s.firstDay.empty()) {
    // The long form ends in " de " and the year, so cutting from the last " de " removes just the
    // year. Across two years both dates keep theirs.
    std::string from = spanishDate(s.firstDay);
    // One year is said once: "Del 2 de marzo al 24 de marzo de 2026".
    if (s.firstDay.substr(0, 4) == s.lastDay.substr(0, 4)) from.erase(from.rfind(" de "));
    range = "Del " + from + " al " + spanishDate(s.lastDay);
  }
  p.text(range, kMargin + 20, 98, 12.5);
  p.text("Sumaventura", kPageWidth - kMargin - 20, 72, 16, true, kInk, Align::Right);
  p.text("el progreso en números", kPageWidth - kMargin - 20, 98, 10.5, false, kInk, Align::Right);
}

void tiles(Page& p, const ReportSummary& s) {
  struct Tile {
    std::string label, value;
  };
  const Tile tiles[] = {{"Etapas jugadas", spanishNumber(s.stagesPlayed)},
                        {"Etapas terminadas", spanishNumber(s.stagesFinished)},
                        {"Preguntas respondidas", spanishNumber(s.questions)},
                        {"Tiempo de juego", duration(s.seconds)}};
  // Four tiles and three gaps fill the content width exactly: (523.28 - 30) / 4 gives tiles 123.32
  // wide.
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
  // The legend is laid out from right to left, so each label is measured to find where its sample
  // bar goes. The 20 points hold the 16 of the bar and a gap of 4.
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
  // Six rows of 26 points starting at 216 end at 372, just above the next heading at 392. More or
  // taller rows would need the sections below moved.
  for (std::size_t m = 0; m < s.maps.size(); ++m, y += rowHeight) {
    const MapSummary& map = s.maps[m];
    // The remainder keeps the index inside the colour table even if the summary lists more maps
    // than there are colours.
    const Colour c = kMapColours[m % std::size(kMapColours)];
    p.text(map.name, kMargin, y + 16, 11.5, true);
    // Width of one stage on the track. With 8 stages on the 343.28 point track it is 42.91, so 3
    // finished ones fill 128.73. A map without stages gets 0 instead of a division by zero.
    double unit = map.stages > 0 ? trackWidth / map.stages : 0;
    p.bar(trackX, y + 2, trackWidth, 10, kTrack);
    // Drawn after its grey track, which stays visible to the right as the part still to do.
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
void chartGrid(Page& p, double x, double y, double w, double h, double max, int lines) {
  // Draws one line more than `lines`, since both 0 and max get one; the first is the base line,
  // darker and thicker.
  for (int i = 0; i <= lines; ++i) {
    double gy = y + h - h * i / lines;
    p.line(x, gy, x + w, gy, i == 0 ? kInk : kGrid, i == 0 ? 1 : 0.6);
    double v = max * i / lines;
    // A decimal is written only for a fractional value: with max 2 and four steps the labels read
    // 0, 0,5, 1, 1,5 and 2. One place is enough, as the callers' smallest step is 0.5.
    p.text(std::fmod(v, 1) != 0 ? decimal(v, 1) : decimal(v, 0), x - 6, gy + 3, 8.5, false, kMuted,
           Align::Right);
  }
}

// Date labels under a chart at a few evenly spread positions.
void dateAxis(Page& p, double x, double w, double y, long firstDay, long lastDay) {
  // At least 1, so that a single day does not divide by zero.
  long span = std::max(1L, lastDay - firstDay);
  int labels = lastDay == firstDay ? 1 : 5;
  for (int i = 0; i < labels; ++i) {
    long day = labels == 1 ? firstDay : firstDay + span * i / (labels - 1);
    // Placed by the whole day it names, not by an even quarter, so that it stands under that day's
    // point. Over 10 days the second label is day 2, at a fifth of the width.
    double lx = labels == 1 ? x + w / 2 : x + w * double(day - firstDay) / span;
    // The outer labels are aligned inwards so that they don't stick out past the chart.
    Align a = labels == 1 ? Align::Centre : i == 0 ? Align::Left : i == labels - 1 ? Align::Right : Align::Centre;
    p.text(spanishDate(civilFromDays(day), true), lx, y, 8.5, false, kMuted, a);
  }
}

// An empty chart: its base line and a word on what will show there.
void nothingYet(Page& p, double x, double y, double w, double h, const std::string& what) {
  p.line(x, y + h, x + w, y + h, kInk, 1);
  p.text(what, x + w / 2, y + h / 2 + 4, 11, false, kMuted, Align::Centre);
}

void wrongLine(Page& p, const ReportSummary& s, double top) {
  p.heading("Errores por cada diez preguntas, día a día", top);
  const double x = kMargin + 28, y = top + 14, w = kContentWidth - 28, h = 112;
  double max = 0;
  for (const DaySummary& d : s.days) max = std::max(max, d.wrongPerTen);
  if (s.days.empty()) return nothingYet(p, x, y, w, h, "Aún no hay preguntas respondidas");
  // Rounding a quarter of the maximum makes each of the four grid steps a round number: 7.3 gives
  // 1.825, then 2, so the axis ends at 8. The floor of 1 keeps the scale above zero when no day
  // has a mistake; it then ends at 2.
  max = 4 * niceCeiling(std::max(max, 1.0) / 4);
  chartGrid(p, x, y, w, h, max, 4);
  long first = daysFromCivil(s.days.front().day), last = daysFromCivil(s.days.back().day);
  long span = std::max(1L, last - first);
  auto px = [&](const DaySummary& d) {
    // Days are spaced by date, so days without questions leave a gap in x that the line crosses
    // straight. A single day stands in the middle, as its label does in dateAxis.
    return s.days.size() == 1 ? x + w / 2 : x + w * double(daysFromCivil(d.day) - first) / span;
  };
  auto py = [&](const DaySummary& d) { return y + h - h * d.wrongPerTen / max; };
  cairo_t* cr = p.cr();
  // A light area under the line, then the line.
  cairo_new_path(cr);
  // Starting and ending on the base line closes the area below the first and last points.
  cairo_move_to(cr, px(s.days.front()), y + h);
  for (const DaySummary& d : s.days) cairo_line_to(cr, px(d), py(d));
  cairo_line_to(cr, px(s.days.back()), y + h);
  cairo_close_path(cr);
  p.colour(kCoral, 0.12);
  cairo_fill(cr);
  // The fill used up the path, so the points are traced again, this time without the base line and
  // sides, which must not be stroked.
  cairo_new_path(cr);
  for (const DaySummary& d : s.days) cairo_line_to(cr, px(d), py(d));
  p.colour(kCoral);
  cairo_set_line_width(cr, s.days.size() > 120 ? 1.2 : 1.8);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // Dots while they stay apart.
  if (w / double(s.days.size()) >= 6)
    for (const DaySummary& d : s.days) {
      // With a width of 495.28 points, up to 82 days get dots. Each stroke clears the path, so no
      // edge joins one dot to the next.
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
    // An empty list has two causes: questions were answered without a mistake, or none were
    // answered at all. The question count tells them apart.
    p.text(s.questions ? "Ningún error en todo este tiempo: no hay nada que practicar por ahora."
                       : "Cuando haya partidas, aquí saldrá lo que conviene practicar.",
           kMargin, top + 24, 11, false, kMuted);
    return;
  }
  // Rows start 30 points apart and are 26 high. From a top of 554 the third ends at 650; a fourth
  // would end at 680, past the next heading at 676.
  double y = top + 10;
  for (std::size_t i = 0; i < s.practise.size(); ++i, y += 30) {
    const TypeSummary& t = s.practise[i];
    p.panel(kMargin, y, kContentWidth, 26, 8, kPaper, 0.8);
    // A radius of half the side turns this square panel into a disc for the rank number.
    p.panel(kMargin + 6, y + 4, 18, 18, 9, kCoral, 0.8);
    p.text(std::to_string(i + 1), kMargin + 15, y + 17, 10.5, true, kWhite, Align::Centre);
    p.text(t.description, kMargin + 32, y + 17, 11.5, true);
    std::string detail = spanishNumber(t.wrong) + (t.wrong == 1 ? " error" : " errores") + " en " + spanishNumber(t.questions) + (t.questions == 1 ? " pregunta" : " preguntas") + " (" +
                         decimal(t.wrongPerTen, 1) + " por cada diez)";
    p.text(detail, kPageWidth - kMargin - 10, y + 17, 9.5, false, kMuted, Align::Right);
  }
}

void weekBars(Page& p, const ReportSummary& s, double top) {
  p.heading("Tiempo de juego por semana (minutos)", top);
  const double x = kMargin + 28, y = top + 14, w = kContentWidth - 28, h = 92;
  double max = 0;
  for (const WeekSummary& wk : s.weeks) max = std::max(max, wk.seconds / 60);
  if (s.weeks.empty()) return nothingYet(p, x, y, w, h, "Aún no hay tiempo de juego");
  // The floor of 4 minutes makes a grid step at least one whole minute and keeps the scale above
  // zero.
  max = 4 * niceCeiling(std::max(max, 4.0) / 4);
  chartGrid(p, x, y, w, h, max, 4);
  // A bar takes 70% of its week's slot, within limits: 52 weeks give slots of 9.52 and bars of
  // 6.67, while a single week is held to 28.
  const double slot = w / s.weeks.size(), bw = std::clamp(slot * 0.7, 0.8, 28.0);
  // About six Mondays named under their bars.
  const std::size_t every = (s.weeks.size() + 5) / 6;
  for (std::size_t i = 0; i < s.weeks.size(); ++i) {
    const double cx = x + (i + 0.5) * slot, bh = h * (s.weeks[i].seconds / 60) / max;
    p.bar(cx - bw / 2, y + h - bh, bw, bh, kPlum);
    if (i % every == 0) p.text(spanishDate(s.weeks[i].monday, true), cx, y + h + 12, 8.5, false, kMuted, Align::Centre);
  }
}

}  // namespace

// Draws straight into `file`, so a failure may leave a partial one there; writeReport passes a
// temporary name and renames it only on success.
std::string writeReportPdf(const ReportSummary& s, const std::string& today, const std::filesystem::path& file) {
  std::string fontError;
  const Faces font = faces(&fontError);
  if (!font.bold) return fontError;
  cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), kPageWidth, kPageHeight);
  // Cairo reports a failed creation through the status of the surface it returns, not through a
  // null pointer, and that surface still has to be destroyed.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    std::string error = cairo_status_to_string(cairo_surface_status(surface));
    cairo_surface_destroy(surface);
    return error;
  }
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, ("Informe de " + s.child).c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Sumaventura");
  cairo_t* cr = cairo_create(surface);
  Page p(cr, font);
  p.colour(kWhite);
  // Painted first, as it covers the whole page.
  cairo_paint(cr);
  // The sections sit at fixed heights and none reports how much it used, so a change to one
  // section's height means changing the numbers after it.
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
  // Finishing writes out the rest of the PDF, so the status is read only afterwards. Read earlier,
  // it would miss an error in those last writes, such as a full disk.
  cairo_surface_finish(surface);
  std::string error;
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) error = cairo_status_to_string(cairo_surface_status(surface));
  cairo_surface_destroy(surface);
  return error;
}

}  // namespace sumaventura
