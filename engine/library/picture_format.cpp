/*
 * Reads just enough of an SVG text to learn its size and registration point, without parsing the
 * document below the root element. parsePicture finds the root's opening tag with rootStart, has
 * readRootTag split it into a name and raw attribute strings, then converts width, height and
 * data-origin. Each check that fails returns through broken, giving a null asset and a message;
 * success gives an asset that owns the whole text and an empty problem. Checks run in order, so
 * only the first problem is reported.
 */
#include "engine/library/picture_format.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>

namespace engine {

namespace {

constexpr size_t npos = std::string::npos;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

size_t skipSpace(const std::string& s, size_t i) {
  while (i < s.size() && isSpace(s[i])) ++i;
  return i;
}

// Where the root element's '<' is, past the BOM, XML declaration,
// processing instructions, comments and doctype; npos when there is none.
size_t rootStart(const std::string& s) {
  size_t i = s.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while ((i = skipSpace(s, i)) < s.size()) {
    if (s[i] != '<') return npos;
    size_t end;
    // Comments must be tested before the general "<!" case, whose scan would stop at the first '>'
    // inside the comment.
    if (s.compare(i, 4, "<!--") == 0) {
      end = s.find("-->", i + 4);
      if (end == npos) return npos;
      i = end + 3;
    } else if (s.compare(i, 2, "<?") == 0) {
      end = s.find("?>", i + 2);
      if (end == npos) return npos;
      i = end + 2;
    } else if (s.compare(i, 2, "<!") == 0) {
      // A doctype, perhaps with an internal subset in brackets.
      int depth = 0;
      // A '>' within brackets closes a declaration of the subset, not the doctype. In `<!DOCTYPE
      // svg [<!ENTITY a "b">]>` the first '>' is met at depth 1 and passed over, the last at depth
      // 0 ends the loop.
      for (end = i + 2; end < s.size() && (s[end] != '>' || depth > 0); ++end) {
        if (s[end] == '[') ++depth;
        if (s[end] == ']') --depth;
      }
      if (end >= s.size()) return npos;
      i = end + 1;
    } else {
      return i;
    }
  }
  return npos;
}

struct RootTag {
  std::string name;
  std::map<std::string, std::string> attributes;
  bool selfClosing = false;
  size_t end = 0;  // just past the tag
};

// Expects s[i] to be the '<'. Gives nullopt when the text ends inside the tag, or when an
// attribute lacks its '=' or its quotes. Values are kept as written, with no entities decoded.
std::optional<RootTag> readRootTag(const std::string& s, size_t i) {
  RootTag tag;
  size_t j = i + 1;
  while (j < s.size() && !isSpace(s[j]) && s[j] != '>' && s[j] != '/') tag.name += s[j++];
  for (;;) {
    j = skipSpace(s, j);
    if (j >= s.size()) return std::nullopt;
    if (s[j] == '>') break;
    if (s.compare(j, 2, "/>") == 0) {
      tag.selfClosing = true;
      // Steps from '/' to '>', so that both ways out of the loop leave j on the '>' and tag.end
      // comes out right.
      ++j;
      break;
    }
    std::string name;
    while (j < s.size() && !isSpace(s[j]) && s[j] != '=' && s[j] != '>' && s[j] != '/') name += s[j++];
    j = skipSpace(s, j);
    if (name.empty() || j >= s.size() || s[j] != '=') return std::nullopt;
    j = skipSpace(s, j + 1);
    if (j >= s.size() || (s[j] != '"' && s[j] != '\'')) return std::nullopt;
    // The value runs to the same kind of quote that opened it, so the other kind may appear
    // inside.
    size_t close = s.find(s[j], j + 1);
    if (close == npos) return std::nullopt;
    // If an attribute is repeated, the last value wins.
    tag.attributes[name] = s.substr(j + 1, close - j - 1);
    j = close + 1;
  }
  tag.end = j + 1;
  return tag;
}

std::optional<double> number(std::string_view v) {
  double d = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
  // The whole text has to be the number: "12em" stops early and is refused. from_chars also reads
  // "inf" and "nan", which the finite check turns away.
  if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::string_view trimmed(std::string_view v) {
  while (!v.empty() && isSpace(v.front())) v.remove_prefix(1);
  while (!v.empty() && isSpace(v.back())) v.remove_suffix(1);
  return v;
}

// A length in logical units: a plain number or one in px.
std::optional<double> length(std::string_view v) {
  v = trimmed(v);
  // " 64 px " becomes "64". A bare "px" is too short to be stripped and then fails as a number, as
  // does any other unit.
  if (v.size() > 2 && v.substr(v.size() - 2) == "px") v = trimmed(v.substr(0, v.size() - 2));
  auto d = number(v);
  if (!d || *d <= 0) return std::nullopt;
  return d;
}

// "X Y", separated by spaces and/or a comma.
std::optional<std::pair<double, double>> point(std::string_view v) {
  v = trimmed(v);
  // For "12.5, -4" the cut falls at index 4: x is "12.5", and the rest loses its comma and space
  // to leave "-4". In "3 4 5" the rest is "4 5", which is not one number, so the point is refused.
  size_t cut = v.find_first_of(" \t\n\r,");
  if (cut == npos) return std::nullopt;
  std::string_view rest = v.substr(cut);
  while (!rest.empty() && (isSpace(rest.front()) || rest.front() == ',')) rest.remove_prefix(1);
  auto x = number(v.substr(0, cut)), y = number(trimmed(rest));
  if (!x || !y) return std::nullopt;
  return std::pair{*x, *y};
}

PictureParse broken(const std::string& symbol, const std::string& why) {
  return {nullptr, symbol + ": svg/" + symbol + ".svg " + why};
}

}  // namespace

PictureParse parsePicture(const std::string& symbol, std::string svg) {
  size_t start = rootStart(svg);
  if (start == npos) return broken(symbol, "has no root element");
  auto tag = readRootTag(svg, start);
  if (!tag) return broken(symbol, "has a malformed root element");
  // The name keeps its namespace prefix, so "svg:svg" passes, and the end tag looked for below
  // carries the same prefix.
  if (tag->name != "svg" && !tag->name.ends_with(":svg"))
    return broken(symbol, "has root <" + tag->name + ">, not <svg>");
  // A cut-off file still has its root tag; its end tag is what goes missing.
  if (!tag->selfClosing && svg.find("</" + tag->name, tag->end) == npos)
    return broken(symbol, "ends before </" + tag->name + ">");

  auto asset = std::make_shared<PictureAsset>();
  asset->name = symbol;
  auto& at = tag->attributes;
  for (const char* side : {"width", "height"}) {
    auto it = at.find(side);
    if (it == at.end()) return broken(symbol, std::string("declares no ") + side + " on its root");
    auto v = length(it->second);
    if (!v)
      return broken(symbol, std::string(side) + " \"" + it->second +
                                "\" is not a size in logical units (a positive number, or px)");
    (side[0] == 'w' ? asset->width : asset->height) = *v;
  }
  // Optional: when it is absent the asset keeps its default origin, but one that is present and
  // unreadable breaks the picture.
  if (auto it = at.find("data-origin"); it != at.end()) {
    auto p = point(it->second);
    if (!p) return broken(symbol, "data-origin \"" + it->second + "\" is not \"X Y\"");
    asset->originX = p->first;
    asset->originY = p->second;
  }
  asset->svg = std::move(svg);
  return {std::move(asset), {}};
}

}  // namespace engine
