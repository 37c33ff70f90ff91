#pragma once
// A text field: a box holding UTF-8 text in one format. Fields are never
// edited by typing; the game's keypads write into them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/node.h"

namespace engine {

enum class Align { Left, Center, Right };

// The font of formats that name none, given by the application (until
// then none, and texts get rough sizes).
void setDefaultFont(const std::string& font);
const std::string& defaultFont();

struct TextFormat {
  std::string font = defaultFont();
  double size = 24;
  uint32_t color = 0x2B2D42;  // 0xRRGGBB
  bool bold = false;
  Align align = Align::Left;
  double leading = 0;  // extra space between lines
  // A band of outlineColor this wide (in units) round every glyph, drawn
  // under it: digits of any colour then read on any ground.
  double outline = 0;
  uint32_t outlineColor = 0x2B2D42;
  bool operator==(const TextFormat&) const = default;
};

// How text sizes itself: None keeps the box; the others fit the box to the
// text, keeping its left edge, centre or right edge where it was.
enum class AutoSize { None, Left, Center, Right };

struct TextLine {
  std::string text;
  double width = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;
  double lineHeight = 0;
  double ascent = 0;
  double width = 0;   // widest line
  double height = 0;  // all lines
};

// What texts are measured with: the renderer's fonts, which it installs
// when it starts (Screen::open, resetWorld), with or without a window.
class TextMeasurer {
 public:
  struct Metrics {
    double lineHeight = 0;
    double ascent = 0;
  };
  virtual ~TextMeasurer() = default;
  // The format's font at its size; nothing when that font cannot be had,
  // and the text then gets rough sizes.
  virtual std::optional<Metrics> metrics(const TextFormat& format) = 0;
  // One line's width in the format's font; nothing when it cannot be
  // measured, and the line then gets a rough width.
  virtual std::optional<double> width(const TextFormat& format, const std::string& line) = 0;
};

// Replaces the measurer and gives back the one it replaced. Without one,
// texts get rough sizes and the log says once that none is installed.
std::shared_ptr<TextMeasurer> setTextMeasurer(std::shared_ptr<TextMeasurer> measurer);

// Lines of a text in a format, wrapped at wrapWidth when it is positive.
TextLayout layoutText(const std::string& text, const TextFormat& format, double wrapWidth);

class TextField : public Node {
 public:
  // The space between the box and the text, as in common 2D tools.
  static constexpr double kGutter = 2;

  TextField() = default;
  TextField(std::string text, TextFormat format, Rect box = {0, 0, 100, 30});

  const std::string& text() const { return text_; }
  void setText(const std::string& t);
  void appendText(const std::string& t) { setText(text_ + t); }
  int length() const;  // in characters, not bytes
  // Removes the last character (a whole UTF-8 sequence).
  void dropLastChar();

  const TextFormat& format() const { return format_; }
  void setFormat(const TextFormat& f);

  AutoSize autoSize() const { return autoSize_; }
  void setAutoSize(AutoSize a);
  bool multiline = false;
  bool wordWrap = false;
  // Fields the child may not select or edit; every field of the game is.
  bool readOnly = true;

  // The box in the node's own space.
  Rect box() const { return box_; }
  void setBox(Rect r);
  const TextLayout& layout() const;
  // Whether the text stands inside the box: its widest line within the
  // width and, over several lines, the last one's baseline within the
  // height (descenders may hang below; one line stands where it is set).
  bool fits() const;
  // Lowers the size a unit at a time from the format's own, down to
  // minSize, until the text fits; whether it does. Each call starts again
  // from the format's size, so a short text after a long one takes it back.
  bool shrinkToFit(double minSize);
  // Where each line's text starts, in the node's own space.
  Point lineOrigin(size_t line) const;

  std::optional<Rect> contentBounds() const override { return box_; }

 private:
  void relayout();

  std::string text_;
  TextFormat format_;
  double formatSize_ = format_.size;  // as set, before any shrinking
  AutoSize autoSize_ = AutoSize::None;
  Rect box_{0, 0, 100, 30};
  mutable TextLayout layout_;
  mutable bool layoutValid_ = false;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace engine
