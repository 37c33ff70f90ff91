#pragma once
// What nearly every game shares: the random draws, a number drawn as a
// picture, a grid of equal pictures, the mark on a picked picture, the
// Spanish words for numbers and small checks on typed answers. Stateless;
// every draw comes from the shared random source.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/container.h"
#include "engine/display/filters.h"
#include "engine/time/random.h"
#include "engine/timeline/clip.h"

namespace sumaventura {

class Utils {
 public:
  // ---- random draws (U is a fresh uniform draw in [0, 1)) ----

  // min + round(U × (max − min)), halves up: with whole ends, each end comes
  // up half as often as each value between them.
  static double rndMinMax(double min, double max);
  // With p = round(U × 99 + 1): fixed when p ≤ threshold, else
  // min + round(U × (max − min)); kept as a 32-bit unsigned number.
  static uint32_t alea(double threshold, double fixed, double min, double max);
  // The elements of list in a random order, every order equally likely;
  // list is left empty.
  template <class T>
  static std::vector<T> randomizeArray(std::vector<T>& list) {
    std::vector<T> out;
    out.reserve(list.size());
    while (!list.empty()) {
      auto i = static_cast<size_t>(std::floor(engine::random().next() * static_cast<double>(list.size())));
      out.push_back(std::move(list[i]));
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return out;
  }

  // ---- pictures and layout ----

  // A new clip drawing n, its first piece at the clip's origin, scaled by
  // scale at the end (except "ninosojos", which fits itself to maxWidth and
  // to two rows of children). Themes:
  //   "palillos", "formas"  bundles of ten ("dib_11"), then sticks ("dib_7")
  //                         10 to their right; maxWidth is not used
  //   "mano_i", "mano_d"    one hand showing n fingers
  //   "manos"               n (≤ 10) split between a left and a right hand
  //   "bloques"             n blocks of one random colour, then 10 − n empty
  //   "dinero"              n euros as notes of 5 and coins of 2 and 1
  //   "euros"               n one-euro coins in a grid
  //   "triangulo"           a random mix of tens and ones, one or two rows
  //   "ninosojos"           n children, girl and boy in turn
  // Any other theme gives an empty clip. Money, sticks and shapes can be
  // marked by a tap; their pieces are named as coloca names a grid's.
  static engine::ClipPtr numToMc(double n, const std::string& theme, double maxWidth = 1366, unsigned gap = 20,
                                 double scale = 0.6);
  // Places count instances of symbol into `into`, row by row from (x0, y0),
  // as many per row as fit in maxWidth with gap between them; picture i of
  // row r, column c is named "img_ejer_r_c". Nothing is placed when one
  // picture and its gap are wider than maxWidth. A clickable picture is
  // held by a small container that stands for it: a tap toggles its mark.
  static void coloca(const std::string& symbol, int count, engine::Container& into, double x0, double y0,
                     double maxWidth = 1366, unsigned gap = 20, bool clickable = true);
  // Draws n = rndMinMax(min, max) and writes it into `into` as hundreds,
  // tens and units ("1C2D", "4D + 7U", or "4D y 7" without units), with a
  // hidden field "th" holding n; then moves `into` to (x, y).
  static void coloca_decenas(double min, double max, engine::Container& into, double x, double y,
                             bool withUnits = true);
  // Unmarks a marked picture, marks an unmarked one.
  static void toogle_img(engine::Node& picture);
  // on: the mark replaces the picture's filters; off: no filters at all.
  // The one way to mark a picked picture or the box receiving digits.
  static void marca_img(engine::Node& picture, bool on);
  // A picture counts as marked exactly while it carries any filter.
  static bool isMarked(const engine::Node& picture);
  // The glow of the mark.
  static engine::GlowFilter mark();
  // What marca_img gives: a thick ink band hugging the picture's outline,
  // then the glow around it. The band changes the picture's shape, so the
  // mark reads without telling colours apart (the glow nearly vanishes on
  // the sky for a child who does not see red and green).
  static engine::FilterList markFilters();
  // Removes every child whose name contains part (every child when part is
  // empty).
  static void limpia(engine::Container& container, const std::string& part = "");
  static void limpia_sprite(engine::Container& container, const std::string& part = "");
  // An answer box's drawn frame (its child "box", without the taller text
  // field over it; the whole box when it has none) in the space of `in`.
  static engine::Rect boxFrame(const engine::Container& box, const engine::Node* in);

  // ---- words and checks ----

  // The Spanish words for the canonical decimal text of 1 to 999 ("45" is
  // "cuarenta y cinco"); empty for anything else (0, 1000, "07"). formatted
  // passes them through formateaTexto.
  static std::string numToText(const std::string& decimal, bool formatted = false);
  // quitaespacios(quitacentos(text)).
  static std::string formateaTexto(const std::string& text);
  // Lower case, with the acute accents taken off á é í ó ú.
  static std::string quitacentos(const std::string& text);
  // Lower case, without any space character.
  static std::string quitaespacios(const std::string& text);
  // The feminine forms a child may type made masculine: "ientas" becomes
  // "ientos", then "una" becomes "uno".
  static std::string hazmeHombre(const std::string& text);
  // subject with every occurrence of search replaced.
  static std::string strReplace(const std::string& search, const std::string& replacement,
                                const std::string& subject);
  // Whether the comma-separated numbers add up to total, none of them is 0
  // and, with tensOnly, each is a whole ten. A piece without leading digits
  // is not a number and makes it false.
  static bool check_sum_array(const std::string& list, long long total, bool tensOnly);
};

}  // namespace sumaventura
