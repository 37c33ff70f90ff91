#pragma once
// The few file operations the store needs, each reporting what went wrong
// instead of throwing. Writes reach the disk before they return.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::durable {

struct ReadResult {
  enum class Status { Ok, Missing, Failed };
  Status status = Status::Missing;
  std::string bytes;  // Ok: the whole file
  std::string error;  // Failed: why
};

ReadResult readFile(const std::filesystem::path& file);

// Each returns an empty string on success, else what went wrong.
// Creates or truncates the file, writes all of it and syncs it.
std::string writeFile(const std::filesystem::path& file, std::string_view bytes);
// Makes the renames and removals done in the folder durable.
std::string syncDirectory(const std::filesystem::path& dir);
// Atomic replacement of `to` by `from`.
std::string renameFile(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace engine::durable
