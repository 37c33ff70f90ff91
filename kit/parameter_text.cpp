/*
 * Splits text into fields and reads numbers leniently: whatever follows the digits is ignored, and
 * failure is an empty optional or 0, not an exception.
 */
#include "kit/parameter_text.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace sumaventura {

std::vector<std::string> splitFields(std::string_view text, char sep) {
  std::vector<std::string> parts;
  for (size_t from = 0;;) {
    size_t at = text.find(sep, from);
    parts.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return parts;
    // After a trailing separator this equals the text's length, so "a|" still yields a last, empty
    // piece.
    from = at + 1;
  }
}

std::optional<long long> leadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  // from_chars takes a "-" itself but refuses a "+".
  if (i < text.size() && text[i] == '+') ++i;
  long long value = 0;
  if (std::from_chars(text.data() + i, text.data() + text.size(), value).ec != std::errc()) return std::nullopt;
  return value;
}

unsigned wholeField(std::string_view text) {
  auto n = leadingNumber(text);
  if (!n || *n < 0) return 0;
  // Clamped first, because the bare cast would wrap round.
  return *n > std::numeric_limits<unsigned>::max() ? std::numeric_limits<unsigned>::max() : static_cast<unsigned>(*n);
}

}  // namespace sumaventura
