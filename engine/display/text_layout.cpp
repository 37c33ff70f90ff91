// Laying text out in lines: the measurer gives the font's sizes, this file
// breaks and wraps the lines.

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/display/text_field.h"
#include "engine/log/log.h"

namespace engine {

namespace {

std::shared_ptr<TextMeasurer> installed;

// Splits at line breaks ("\n", "\r\n" or a lone "\r").
std::vector<std::string> paragraphs(const std::string& text) {
  std::vector<std::string> out(1);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

// Without a font: sizes that still give boxes a sensible shape.
double roughWidth(const std::string& s, const TextFormat& format) {
  int chars = 0;
  for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
  return chars * format.size * 0.55;
}

}  // namespace

std::shared_ptr<TextMeasurer> setTextMeasurer(std::shared_ptr<TextMeasurer> measurer) {
  return std::exchange(installed, std::move(measurer));
}

TextLayout layoutText(const std::string& text, const TextFormat& format, double wrapWidth) {
  TextMeasurer* measurer = installed.get();
  if (!measurer)
    logOnce(LogLevel::Warning, "text", "no text measurer is installed (the renderer installs it); texts get rough sizes");
  std::optional<TextMeasurer::Metrics> metrics = measurer ? measurer->metrics(format) : std::nullopt;
  auto measure = [&](const std::string& s) -> double {
    if (s.empty()) return 0;
    std::optional<double> w = metrics ? measurer->width(format, s) : std::nullopt;
    return w ? *w : roughWidth(s, format);
  };

  TextLayout out;
  out.lineHeight = metrics ? metrics->lineHeight : std::ceil(format.size * 1.25);
  out.ascent = metrics ? metrics->ascent : std::ceil(format.size);
  auto push = [&](std::string line) {
    double w = measure(line);
    out.width = std::max(out.width, w);
    out.lines.push_back({std::move(line), w});
  };
  for (const std::string& para : paragraphs(text)) {
    if (wrapWidth <= 0) {
      push(para);
      continue;
    }
    // Greedy: as many words as fit; a word longer than the width keeps a line.
    std::string line;
    bool started = false;
    size_t start = 0;
    while (start <= para.size()) {
      size_t end = para.find(' ', start);
      if (end == std::string::npos) end = para.size();
      std::string word = para.substr(start, end - start);
      std::string candidate = started ? line + " " + word : word;
      if (started && measure(candidate) > wrapWidth) {
        push(line);
        line = word;
      } else {
        line = candidate;
      }
      started = true;
      start = end + 1;
    }
    push(line);
  }
  size_t n = out.lines.size();
  out.height = n * out.lineHeight + (n - 1) * format.leading;
  return out;
}

}  // namespace engine
