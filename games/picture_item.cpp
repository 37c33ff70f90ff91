/*
 * Turns the text form of a picture into groups, adds up what they are worth and draws them into a
 * container. The same parsed item serves both pictureWorth and layPictureItem, so the sum and the
 * drawing start from the same capped counts.
 */
#include "games/picture_item.h"

#include <algorithm>

#include "engine/log/log.h"
#include "kit/parameter_text.h"
#include "kit/utils.h"

namespace sumaventura {

PictureItem parsePictureItem(std::string_view text) {
  PictureItem item;
  for (const std::string& group : splitFields(text, '@')) {
    size_t semicolon = group.find(';');
    PictureGroup g;
    // Without a ";" the position is npos, so substr takes the whole group as the count and the
    // symbol stays empty.
    g.count = wholeField(group.substr(0, semicolon));
    if (g.count > kMostPictures) {
      engine::logOnce(engine::LogLevel::Warning, "games",
                      engine::format("picture item \"%.*s\": a count of %u is more than a screen holds; %u shown",
                                     static_cast<int>(text.size()), text.data(), g.count, kMostPictures));
      g.count = kMostPictures;
    }
    if (semicolon != std::string::npos) g.symbol = group.substr(semicolon + 1);
    item.push_back(std::move(g));
  }
  return item;
}

std::vector<std::string> splitPictureItems(std::string_view list) { return splitFields(list, '-'); }

unsigned long pictureWorth(const PictureItem& item, bool hundredsCount) {
  unsigned long total = 0;
  for (const PictureGroup& g : item) {
    // "3;dib_11@7;dib_7" adds 3 × 10 and 7 × 1, giving 37.
    unsigned long each = g.symbol == kBundleOfTen ? 10 : (g.symbol == kHundredSticks && hundredsCount) ? 100 : 1;
    total += g.count * each;
  }
  return total;
}

void layPictureItem(const PictureItem& item, engine::Container& into) {
  constexpr double kGroupStep = 290, kRowWidth = 1000, kGap = 20;
  double below = 0;  // under the lowest picture laid so far
  for (size_t g = 0; g < item.size(); ++g) {
    if (item[g].symbol.empty()) continue;
    // Remembering the child count lets the loop below measure just the copies added for this
    // group.
    size_t first = into.numChildren();
    // Group 1 starts at 290, but if group 0 reaches down to 350 it starts at 370, 20 below it.
    double y = std::max(kGroupStep * static_cast<double>(g), below);
    Utils::coloca(item[g].symbol, static_cast<int>(item[g].count), into, 0, y, kRowWidth);
    const auto& laid = into.children();
    for (size_t i = first; i < laid.size(); ++i) below = std::max(below, laid[i]->y + laid[i]->height() + kGap);
  }
}

}  // namespace sumaventura
