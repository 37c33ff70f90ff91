#include "games/picture_item.h"

#include "kit/parameter_text.h"
#include "kit/utils.h"

namespace sumaventura {

PictureItem parsePictureItem(std::string_view text) {
  PictureItem item;
  for (const std::string& group : splitFields(text, '@')) {
    size_t semicolon = group.find(';');
    PictureGroup g;
    g.count = wholeField(group.substr(0, semicolon));
    if (semicolon != std::string::npos) g.symbol = group.substr(semicolon + 1);
    item.push_back(std::move(g));
  }
  return item;
}

std::vector<std::string> splitPictureItems(std::string_view list) { return splitFields(list, '-'); }

unsigned long pictureWorth(const PictureItem& item, bool hundredsCount) {
  unsigned long total = 0;
  for (const PictureGroup& g : item) {
    unsigned long each = g.symbol == kBundleOfTen ? 10 : (g.symbol == kHundredSticks && hundredsCount) ? 100 : 1;
    total += g.count * each;
  }
  return total;
}

void layPictureItem(const PictureItem& item, engine::Container& into) {
  for (size_t g = 0; g < item.size(); ++g) {
    if (item[g].symbol.empty()) continue;
    Utils::coloca(item[g].symbol, static_cast<int>(item[g].count), into, 0, 290.0 * static_cast<double>(g), 1000);
  }
}

}  // namespace sumaventura
