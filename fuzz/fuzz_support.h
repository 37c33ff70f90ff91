#pragma once
// What every fuzz target shares: a quiet log (findings are crashes, not
// messages) and the bytes as text.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

// Drops every message; called at each input, it also forgets what was said
// once, so that memory stays flat over a long run.
void quietLog();
inline std::string text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace fuzzing
