#pragma once
// Rasters kept on disk between runs, so that a second start need not
// rasterise its pictures again. An entry is named by a hash of what the
// raster is made from (the caller's key: the picture's bytes and every
// render parameter) and checked when read: a header with its key's hash,
// size and a checksum of its pixels. A damaged or unreadable entry counts as
// absent and is made again. Past the size bound the oldest entries go. The
// cache is never required: a folder that cannot be written is said once in
// the log and the game goes on without it. Entries are written by a thread
// of the cache's own, so that storing costs a frame only a copy. Safe to
// use from several threads.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/render/image.h"

namespace engine {

class RasterDiskCache {
 public:
  static constexpr uint64_t kDefaultBound = uint64_t{256} << 20;

  // An empty folder: a cache that holds nothing.
  explicit RasterDiskCache(std::filesystem::path folder, uint64_t boundBytes = kDefaultBound);
  // Writes what is still waiting first.
  ~RasterDiskCache();
  RasterDiskCache(const RasterDiskCache&) = delete;
  RasterDiskCache& operator=(const RasterDiskCache&) = delete;

  // The raster stored under key; false when there is none, or it is damaged.
  bool load(std::string_view key, Image& out);
  // Keeps the image under key, replacing what was there, soon. Past a few
  // dozen MiB waiting to be written, it is not kept.
  void store(std::string_view key, const Image& image);
  // Returns once everything stored so far is written.
  void flush();

  bool enabled() const { return !folder_.empty(); }
  // Where key's entry lives (tests damage it).
  std::filesystem::path entryPath(std::string_view key) const;
  // Bytes of entries, as last counted.
  uint64_t bytes();
  int hits() const { return hits_; }

 private:
  struct Entry {
    std::string key;
    Image image;
  };
  void write(const Entry& entry);
  void writeQueued();
  void countExisting();
  void evictPastBound();
  void disable(const std::string& why);

  std::filesystem::path folder_;
  uint64_t bound_;
  std::mutex mutex_;  // guards the running total and the first count
  bool counted_ = false;
  uint64_t bytes_ = 0;
  std::atomic<bool> writable_{true};
  std::atomic<int> hits_{0};
  std::atomic<uint64_t> temporaries_{0};

  std::mutex queueMutex_;  // guards what follows
  std::condition_variable queueChanged_;
  std::deque<Entry> queue_;
  size_t queuedBytes_ = 0;
  bool writing_ = false;  // the writer holds an entry taken from the queue
  bool stopping_ = false;
  std::thread writer_;  // started by the first store
};

// The user's cache folder for an application: $XDG_CACHE_HOME/name, else
// ~/.cache/name; empty when neither can be found.
std::filesystem::path userCacheFolder(std::string_view name);

}  // namespace engine
