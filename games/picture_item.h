#pragma once
// A question's picture written as text: groups joined by "@", each a count,
// ";" and a library picture ("3;dib_11@7;dib_7" is three bundles of ten and
// seven single sticks). Lists of such items are written with "-" between.

#include <string>
#include <string_view>
#include <vector>

#include "engine/display/container.h"

namespace sumaventura {

struct PictureGroup {
  unsigned count = 0;
  std::string symbol;
};
using PictureItem = std::vector<PictureGroup>;

inline const std::string kHundredSticks = "pal_centena";
inline const std::string kBundleOfTen = "dib_11";
inline const std::string kSingleStick = "dib_7";

// A screen shows at most this many copies of one group.
inline constexpr unsigned kMostPictures = 100;

// A group without ";" is a count of nothing; a count that is not a number
// is 0, and one above kMostPictures is kMostPictures, with one warning.
PictureItem parsePictureItem(std::string_view text);
// The items of a "-" separated list, as written.
std::vector<std::string> splitPictureItems(std::string_view list);
// What the picture adds up to: a bundle is worth 10, a hundred worth 100
// when hundredsCount (else 1, as any other picture).
unsigned long pictureWorth(const PictureItem& item, bool hundredsCount);
// Group g laid out with Utils::coloca from (0, 290 × g), or lower when the
// groups above it took more rows than that leaves room for; rows at most
// 1000 wide, every copy marked and unmarked by a tap.
void layPictureItem(const PictureItem& item, engine::Container& into);

}  // namespace sumaventura
