/*
 * Stores rasters as one file per key and reads them back after checking header, size and checksum.
 * store() only copies the image into a queue; a single writer thread, started by the first store,
 * takes entries out and writes them, while load() reads the folder directly on the caller's
 * thread. An entry still queued is therefore not found by load() until it is written. queueMutex_
 * guards the queue and mutex_ the byte total, and the writer lets go of the first before it
 * writes. The first write or bytes() call counts what the folder already holds.
 */
#include "engine/render/raster_disk_cache.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/store/durable_file.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'S', 'V', 'R', 'A', 'S', 'T', '0', '1'};
constexpr const char* kSuffix = ".raster";
// No picture the game draws comes near this; anything larger is damage.
constexpr uint64_t kMaxPixels = uint64_t{4096} * 4096;
// Rasters waiting to be written, at most: a slow disk drops the rest.
constexpr size_t kMaxQueuedBytes = size_t{64} << 20;

// Copied to and from the file as raw bytes, so the field order and the 40 bytes without padding
// are the file format.
struct Header {
  char magic[8];
  uint64_t key;  // the key's hash, which the entry's name also carries
  uint32_t width, height;
  uint64_t payload;   // bytes of pixels that follow
  uint64_t checksum;  // of those pixels
};
static_assert(sizeof(Header) == 40);

uint64_t fnv1a(std::string_view bytes, uint64_t seed) {
  uint64_t h = seed;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}
uint64_t keyHash(std::string_view key) { return fnv1a(key, 1469598103934665603ull); }
uint64_t keyHash2(std::string_view key) { return fnv1a(key, 0x84222325cbf29ce4ull); }

// Eight bytes at a step: a full-screen raster is checked in about a millisecond.
uint64_t checksum(const uint8_t* data, size_t n) {
  // The length is part of the start value. Whole words are mixed first and the rest byte by byte:
  // 12 bytes make one word and four single bytes.
  uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, data + i, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
  }
  for (; i < n; ++i) h = (h ^ data[i]) * 1099511628211ull;
  return h;
}

std::string hex(uint64_t v) {
  static const char digits[] = "0123456789abcdef";
  std::string s(16, '0');
  // Filled from the right, so leading zeros stay and each name part has 16 digits: 0xAB ends in
  // "00ab".
  for (int i = 15; i >= 0; --i, v >>= 4) s[i] = digits[v & 15];
  return s;
}

}  // namespace

RasterDiskCache::RasterDiskCache(std::filesystem::path folder, uint64_t boundBytes)
    : folder_(std::move(folder)), bound_(boundBytes) {}

RasterDiskCache::~RasterDiskCache() {
  {
    // Set under the lock, so the writer cannot miss the wake-up between testing its condition and
    // going to sleep.
    std::lock_guard lock(queueMutex_);
    stopping_ = true;
  }
  queueChanged_.notify_all();
  if (writer_.joinable()) writer_.join();
}

std::filesystem::path RasterDiskCache::entryPath(std::string_view key) const {
  // Two hashes of the same key from different seeds give a name of 32 hex digits.
  return folder_ / (hex(keyHash(key)) + hex(keyHash2(key)) + kSuffix);
}

bool RasterDiskCache::load(std::string_view key, Image& out) {
  if (!enabled()) return false;
  auto path = entryPath(key);
  auto read = durable::readFile(path, sizeof(Header) + kMaxPixels * 4);
  if (read.status != durable::ReadResult::Status::Ok) return false;
  Header h;
  const std::string& b = read.bytes;
  if (b.size() < sizeof h) return false;
  std::memcpy(&h, b.data(), sizeof h);
  uint64_t pixels = uint64_t{h.width} * h.height;
  // Two 32-bit sides cannot overflow the 64-bit product, and the pixel limit is tested before the
  // product is multiplied by 4.
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != keyHash(key) || h.width == 0 || h.height == 0 ||
      pixels > kMaxPixels || h.payload != pixels * 4 || b.size() != sizeof h + h.payload)
    return false;
  const auto* data = reinterpret_cast<const uint8_t*>(b.data() + sizeof h);
  if (checksum(data, h.payload) != h.checksum) return false;
  // Reached only after every check, so a failed load leaves the caller's image as it was.
  out = Image(static_cast<int>(h.width), static_cast<int>(h.height));
  std::memcpy(out.rgba.data(), data, h.payload);
  ++hits_;
  // Used again: it is the last to go when the bound is passed.
  std::error_code ec;
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
  return true;
}

void RasterDiskCache::store(std::string_view key, const Image& image) {
  if (!enabled() || !writable_ || image.empty()) return;
  {
    std::lock_guard lock(queueMutex_);
    // queuedBytes_ still includes the entry being written. A 1366 × 768 raster takes 4196352
    // bytes, so 15 fit under the 64 MiB limit and a sixteenth is dropped.
    if (stopping_ || queuedBytes_ + image.rgba.size() > kMaxQueuedBytes) return;
    queuedBytes_ += image.rgba.size();
    queue_.push_back({std::string(key), image});
    if (!writer_.joinable()) writer_ = std::thread([this] { writeQueued(); });
  }
  // Wakes all, because flush() waits on the same condition and a single wake-up could go to it
  // instead of the writer.
  queueChanged_.notify_all();
}

void RasterDiskCache::flush() {
  std::unique_lock lock(queueMutex_);
  // An empty queue is not enough: the last entry leaves it before its file is written.
  queueChanged_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void RasterDiskCache::writeQueued() {
  std::unique_lock lock(queueMutex_);
  for (;;) {
    queueChanged_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // What was stored before the end is still written.
    if (queue_.empty()) return;
    Entry entry = std::move(queue_.front());
    queue_.pop_front();
    writing_ = true;
    // Unlocked during the slow write, so that store() does not wait for the disk.
    lock.unlock();
    write(entry);
    lock.lock();
    queuedBytes_ -= entry.image.rgba.size();
    writing_ = false;
    queueChanged_.notify_all();
  }
}

void RasterDiskCache::write(const Entry& entry) {
  const std::string_view key = entry.key;
  const Image& image = entry.image;
  if (!writable_) return;
  {
    std::lock_guard lock(mutex_);
    // Before the new file exists, or the first listing would count it and the addition below would
    // count it again.
    countExisting();
  }
  if (!writable_) return;
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.key = keyHash(key);
  h.width = static_cast<uint32_t>(image.width);
  h.height = static_cast<uint32_t>(image.height);
  h.payload = image.rgba.size();
  h.checksum = checksum(image.rgba.data(), image.rgba.size());
  std::string bytes(sizeof h + image.rgba.size(), '\0');
  std::memcpy(bytes.data(), &h, sizeof h);
  std::memcpy(bytes.data() + sizeof h, image.rgba.data(), image.rgba.size());

  // Written aside and renamed, so that a reader never sees half an entry.
  auto path = entryPath(key);
  auto temporary = path;
  // The process id and counter keep writers sharing the folder from using the same temporary name.
  temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(temporaries_++);
  std::string error = durable::writeFile(temporary, bytes, false);
  if (error.empty()) error = durable::renameFile(temporary, path);
  if (!error.empty()) {
    std::error_code ec;
    std::filesystem::remove(temporary, ec);
    // One failure ends storing for this object's lifetime; load() still reads existing entries.
    return disable(error);
  }
  std::lock_guard lock(mutex_);
  bytes_ += bytes.size();
  if (bytes_ > bound_) evictPastBound();
}

uint64_t RasterDiskCache::bytes() {
  std::lock_guard lock(mutex_);
  countExisting();
  return bytes_;
}

void RasterDiskCache::countExisting() {
  if (counted_) return;
  // Set before the work, so a folder that cannot be made is not tried again.
  counted_ = true;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return disable("cannot make the folder " + folder_.string() + ": " + ec.message());
  for (auto it = std::filesystem::directory_iterator(folder_, ec); !ec && it != std::filesystem::end(it);
       it.increment(ec)) {
    std::error_code e;
    if (it->is_regular_file(e)) bytes_ += it->file_size(e);
  }
  if (bytes_ > bound_) evictPastBound();
}

void RasterDiskCache::evictPastBound() {
  struct Entry {
    std::filesystem::file_time_type used;
    std::filesystem::path path;
    uint64_t size;
  };
  std::vector<Entry> entries;
  uint64_t total = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder_, ec); !ec && it != std::filesystem::end(it);
       it.increment(ec)) {
    std::error_code e;
    if (!it->is_regular_file(e)) continue;
    Entry entry{it->last_write_time(e), it->path(), it->file_size(e)};
    if (e) continue;
    total += entry.size;
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
  // Down to three quarters, so that the folder is not listed at every store.
  for (const Entry& e : entries) {
    // With a bound of 256 MiB, the oldest entries go until 192 MiB or less remain.
    if (total <= bound_ / 4 * 3) break;
    std::error_code gone;
    // A file that was not removed keeps its size in the total, and the next oldest is tried.
    if (std::filesystem::remove(e.path, gone)) total -= e.size;
  }
  bytes_ = total;
}

void RasterDiskCache::disable(const std::string& why) {
  // exchange returns the earlier value, so only the first caller logs, even with several threads.
  if (!writable_.exchange(false)) return;
  logWarning("render", "rasters are not kept between runs: " + why);
}

std::filesystem::path userCacheFolder(std::string_view name) {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // An unset, empty or relative value is passed over in favour of HOME, which must be absolute
  // too.
  if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / name;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::filesystem::path(home) / ".cache" / name;
  return {};
}

}  // namespace engine
