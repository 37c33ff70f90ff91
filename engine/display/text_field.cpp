/*
 * Keeps a text, its format and its box together with a layout computed on demand. Changes to them
 * go through relayout, which drops the cached layout and, under auto-size, refits the box at once;
 * otherwise layout() rebuilds the cache when next asked. multiline and wordWrap are plain fields
 * that invalidate nothing, so set them before one of those changes.
 */
#include "engine/display/text_field.h"

namespace engine {

namespace {
std::string& defaultFontName() {
  static std::string name;
  return name;
}
}  // namespace

void setDefaultFont(const std::string& font) { defaultFontName() = font; }
const std::string& defaultFont() { return defaultFontName(); }

TextField::TextField(std::string text, TextFormat format, Rect box)
    : text_(std::move(text)), format_(std::move(format)), formatSize_(format_.size), box_(box) {}

void TextField::setText(const std::string& t) {
  if (t == text_) return;
  text_ = t;
  relayout();
}

int TextField::length() const {
  int n = 0;
  for (unsigned char c : text_)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void TextField::dropLastChar() {
  if (text_.empty()) return;
  // Steps back over continuation bytes to the lead byte, so that the erase takes the whole
  // sequence.
  size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
  text_.erase(i);
  relayout();
}

void TextField::setFormat(const TextFormat& f) {
  format_ = f;
  formatSize_ = f.size;
  relayout();
}

void TextField::setAutoSize(AutoSize a) {
  autoSize_ = a;
  relayout();
}

void TextField::setBox(Rect r) {
  box_ = r;
  relayout();
}

const TextLayout& TextField::layout() const {
  if (!layoutValid_) {
    // Zero tells layoutText not to wrap; a wrapping box 100 wide leaves 96 for the text.
    double wrap = (multiline && wordWrap) ? box_.width - 2 * kGutter : 0;
    layout_ = layoutText(text_, format_, wrap);
    if (!multiline && layout_.lines.size() > 1) {
      // One line only: newlines become spaces.
      std::string joined;
      for (auto& l : layout_.lines) joined += (joined.empty() ? "" : " ") + l.text;
      layout_ = layoutText(joined, format_, 0);
    }
    layoutValid_ = true;
  }
  return layout_;
}

bool TextField::fits() const {
  const TextLayout& lay = layout();
  // Half a unit of overhang is accepted: in a box 100 wide, text up to 96.5 wide fits.
  bool fits = lay.width + 2 * kGutter <= box_.width + 0.5;
  if (lay.lines.size() > 1) fits = fits && lineOrigin(lay.lines.size() - 1).y + lay.ascent <= box_.y + box_.height + 0.5;
  return fits;
}

bool TextField::shrinkToFit(double minSize) {
  if (format_.size != formatSize_) {
    format_.size = formatSize_;
    relayout();
  }
  // The next size is checked before it is taken, so from 24 with minSize 22.5 it tries 23 and
  // stops.
  while (!fits() && format_.size - 1 >= minSize) {
    format_.size -= 1;
    relayout();
  }
  return fits();
}

void TextField::relayout() {
  // Must come before the layout() call below, which would otherwise size the box to the old text.
  layoutValid_ = false;
  if (autoSize_ == AutoSize::None) return;
  const TextLayout& l = layout();
  double h = l.height + 2 * kGutter;
  // Wrapping depends on the box's width, so only the height follows the text.
  if (multiline && wordWrap) {
    box_.height = h;
    return;
  }
  double w = l.width + 2 * kGutter;
  // Splits the change between both sides: a box 100 wide at x 0 shrinking to 60 moves to x 20, and
  // its centre stays at 50.
  if (autoSize_ == AutoSize::Center) box_.x += (box_.width - w) / 2;
  else if (autoSize_ == AutoSize::Right) box_.x += box_.width - w;
  box_.width = w;
  box_.height = h;
}

Point TextField::lineOrigin(size_t line) const {
  const TextLayout& l = layout();
  // A line past the last one counts as having no width.
  double lw = line < l.lines.size() ? l.lines[line].width : 0;
  double x = kGutter;
  if (format_.align == Align::Center) x = (box_.width - lw) / 2;
  else if (format_.align == Align::Right) x = box_.width - kGutter - lw;
  return {box_.x + x, box_.y + kGutter + line * (l.lineHeight + format_.leading)};
}

}  // namespace engine
