/*
 * Wraps the POSIX calls for reading, writing, appending, syncing and renaming, and hands failures
 * back as text. Each function opens its own descriptor where it needs one and closes it before
 * returning, so nothing is shared between calls. To replace a file so that it survives a crash, a
 * caller writes a temporary with writeFile(), renames it with renameFile() and then calls
 * syncDirectory() on the folder, in that order.
 */
#include "engine/store/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine::durable {

namespace {

// Takes the error number as an argument because a close() on the way out may overwrite errno.
std::string failure(const char* what, const std::filesystem::path& p, int err) {
  return std::string(what) + " " + p.string() + ": " + std::generic_category().message(err);
}

}  // namespace

ReadResult readFile(const std::filesystem::path& file, std::size_t maxBytes) {
  ReadResult r;
  // Non-blocking, so that a FIFO answers at once instead of waiting for a writer.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // ENOTDIR means that a parent in the path is no folder, so nothing can stand at this name
    // either; the status is still Missing from its default.
    if (errno == ENOENT || errno == ENOTDIR) return r;
    // A folder does not end up here: it opens for reading without error and is caught by the
    // regular-file test below.
    r.status = errno == ELOOP || errno == ENXIO || errno == EISDIR ? ReadResult::Status::Unusable
                                                                  : ReadResult::Status::Failed;
    r.error = failure("cannot open", file, errno);
    return r;
  }
  auto fail = [&](ReadResult::Status status, std::string error) {
    ::close(fd);
    r.status = status;
    // Drops what was read so far, so that a failed read cannot pass for a shorter file.
    r.bytes.clear();
    r.error = std::move(error);
    return r;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(ReadResult::Status::Failed, failure("cannot inspect", file, errno));
  if (!S_ISREG(st.st_mode)) return fail(ReadResult::Status::Unusable, file.string() + " is not a regular file");
  auto tooBig = [&] {
    return fail(ReadResult::Status::Unusable,
                file.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
  };
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooBig();
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(ReadResult::Status::Failed, failure("cannot read", file, errno));
    if (n == 0) break;
    // A file that grows while it is read is held to the same limit.
    if (static_cast<std::size_t>(n) > maxBytes - r.bytes.size()) return tooBig();
    r.bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  r.status = ReadResult::Status::Ok;
  return r;
}

std::string writeFile(const std::filesystem::path& file, std::string_view bytes, bool sync) {
  // O_TRUNC empties an existing file at once, before any new byte is written, so a save worth
  // keeping should not be the direct target.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) return failure("cannot create", file, errno);
  struct stat st {};
  // A FIFO that has a reader opens without error, so the type is checked here as well. EEXIST
  // makes the message say that something already has the name.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return failure("cannot create", file, EEXIST);
  }
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      return failure("cannot write", file, err);
    }
    // write() may take less than it was given: 4096 of 10000 bytes leaves 5904 for the next round.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  if (sync && ::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    return failure("cannot sync", file, err);
  }
  // Some file systems report a failed write only at close, so its result counts.
  if (::close(fd) != 0) return failure("cannot close", file, errno);
  return {};
}

std::string appendFile(const std::filesystem::path& file, std::string_view bytes, bool freshLine) {
  // Reading is needed for the look at the last byte; O_APPEND puts each write at the file's
  // current end, whatever the offset.
  int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) return failure("cannot open", file, errno);
  auto fail = [&](const char* what, int err) {
    ::close(fd);
    return failure(what, file, err);
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail("cannot open", EEXIST);
  std::string out;
  if (freshLine && st.st_size > 0) {
    // Starts as a newline, so that a read that finds nothing, the file having shrunk meanwhile,
    // adds none.
    char last = '\n';
    ssize_t n;
    do n = ::pread(fd, &last, 1, st.st_size - 1);
    while (n < 0 && errno == EINTR);
    if (n < 0) return fail("cannot read", errno);
    if (last != '\n') out = "\n";
  }
  // A file ending in "ab" that gets "c" and a newline receives newline, "c", newline from one
  // buffer.
  out.append(bytes);
  std::string_view rest = out;
  while (!rest.empty()) {
    ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail("cannot write", errno);
    rest.remove_prefix(static_cast<size_t>(n));
  }
  if (::fsync(fd) != 0) return fail("cannot sync", errno);
  if (::close(fd) != 0) return failure("cannot close", file, errno);
  return {};
}

std::string syncDirectory(const std::filesystem::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return failure("cannot open folder", dir, errno);
  // Saved before close() can change errno.
  int err = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  // Some file systems cannot sync a folder at all; their renames are as safe as they get.
  if (err != 0 && err != EINVAL) return failure("cannot sync folder", dir, err);
  return {};
}

std::string renameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  // rename() works within one file system; across two it fails and the error is returned.
  if (::rename(from.c_str(), to.c_str()) != 0) return failure("cannot rename to", to, errno);
  return {};
}

}  // namespace engine::durable
