#pragma once
// The small pieces of reading text: fields split at a separator, and the
// number a typed answer starts with. Parameter strings are read through
// kit/parameters.h, which builds on these.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sumaventura {

// Every piece between separators, empty ones included ("a||b" gives three).
std::vector<std::string> splitFields(std::string_view text, char sep);
// The number at the start of the text, after spaces and a "+" or "-":
// "05" is 5, "12abc" is 12; nothing for "", "abc" or digits that do not fit.
std::optional<long long> leadingNumber(std::string_view text);
// A field holding a count: its leading number, or 0 when it has none or it
// is negative.
unsigned wholeField(std::string_view text);

}  // namespace sumaventura
