#pragma once
// What every fuzz target shares: a quiet log (findings are crashes, not
// messages) and the bytes as text.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fuzzing {

// Drops every message; called at each input, it also forgets what was said
// once, so that memory stays flat over a long run.
void quietLog();
// An empty folder of the target's own for the whole run (named after
// `tag`), removed when the run ends; empty when none could be made.
const std::filesystem::path& runFolder(const std::string& tag);
inline std::string text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace fuzzing
