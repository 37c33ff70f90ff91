#pragma once
// The few file operations the store needs, each reporting what went wrong
// instead of throwing. Writes reach the disk before they return. Nothing
// here blocks on a FIFO or a device, nor follows a link when writing.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace engine::durable {

struct ReadResult {
  // Unusable: there is something at the name, but no regular file of at most
  // the size asked for (a folder, a FIFO, a device, a link loop, too big):
  // nothing to read, whatever is retried. Failed: a regular file that could
  // not be read this time (permissions, I/O): it may be whole.
  enum class Status { Ok, Missing, Unusable, Failed };
  Status status = Status::Missing;
  std::string bytes;  // Ok: the whole file
  std::string error;  // Unusable, Failed: why
};

ReadResult readFile(const std::filesystem::path& file,
                    std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Each returns an empty string on success, else what went wrong.
// Creates or truncates the regular file, writes all of it and, unless told
// not to (a cache that checks what it reads), syncs it; a link, folder or
// FIFO at the name is an error.
std::string writeFile(const std::filesystem::path& file, std::string_view bytes, bool sync = true);
// Adds the bytes at the end of the regular file (created if missing) in one
// write and syncs it, so a kill cuts at most these bytes short. With
// `freshLine`, a file that does not end in a newline (a line cut short
// earlier) gets one first, in the same write. A link, folder or FIFO at the
// name is an error.
std::string appendFile(const std::filesystem::path& file, std::string_view bytes, bool freshLine = false);
// Makes the renames and removals done in the folder durable.
std::string syncDirectory(const std::filesystem::path& dir);
// Atomic replacement of `to` by `from`.
std::string renameFile(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace engine::durable
