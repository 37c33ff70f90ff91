/*
 * Stores images in a RasterDiskCache over a temporary folder, loads them back and compares pixels,
 * then repeats this with damaged files, a folder that cannot be made and a size bound. Helpers
 * build a patterned image and read, change and rewrite the raw bytes of an entry. Where a test
 * needs the file on disk, it calls flush() after store() first. The last test sets environment
 * variables to follow how userCacheFolder chooses its folder.
 */
#include "engine/render/raster_disk_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "tests/support/log_capture.h"
#include "tests/support/temp_save_dir.h"

using namespace engine;

namespace {

// Every pixel different, so that a byte out of place shows.
Image gradient(int w, int h) {
  Image img(w, h);
  // i * 7 alone repeats every 256 bytes, so the i / 251 term shifts the pattern as it goes on; a
  // block moved by 256 bytes would otherwise look right.
  for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return img;
}

std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeAll(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// The bytes with one of them changed.
std::string flipped(std::string bytes, size_t at, uint8_t bits) {
  // An offset past the end returns the bytes unchanged, and such a case would then test no damage
  // at all.
  if (at < bytes.size()) bytes.replace(at, 1, 1, static_cast<char>(bytes[at] ^ bits));
  return bytes;
}

TEST(RasterDiskCache, AnEntryReadsBackAsStoredAndOnlyUnderItsOwnKey) {
  testing_support::TempSaveDir dir;
  RasterDiskCache cache(dir.path() / "rasters");
  Image stored = gradient(37, 11), got;
  EXPECT_FALSE(cache.load("picture a at 1", got));
  cache.store("picture a at 1", stored);
  cache.flush();
  ASSERT_TRUE(cache.load("picture a at 1", got));
  EXPECT_EQ(got.width, 37);
  EXPECT_EQ(got.height, 11);
  EXPECT_EQ(got.rgba, stored.rgba);
  EXPECT_FALSE(cache.load("picture a at 2", got)) << "another scale is another raster";
  // A second run finds it too.
  RasterDiskCache again(dir.path() / "rasters");
  ASSERT_TRUE(again.load("picture a at 1", got));
  EXPECT_EQ(got.rgba, stored.rgba);
}

TEST(RasterDiskCache, DamagedEntryIsAbsentAndStoringAgainMendsIt) {
  const std::string key = "picture b at 1";
  struct Damage {
    const char* what;
    std::function<std::string(std::string)> apply;
  };
  // The offsets follow the entry's layout: magic at 0, key at 8, width at 16, height up to 23. The
  // pixels take 24 * 18 * 4 = 1728 bytes after a header, so the middle byte falls among them. A
  // new layout must move these offsets.
  const Damage damages[] = {
      {"empty file", [](std::string) { return std::string(); }},
      {"cut inside the header", [](std::string b) { return b.substr(0, 20); }},
      {"cut inside the pixels", [](std::string b) { return b.substr(0, b.size() - 9); }},
      {"a byte too many", [](std::string b) { return b + '\0'; }},
      {"a pixel byte flipped", [](std::string b) { return flipped(b, b.size() / 2, 0x10); }},
      {"wrong magic", [](std::string b) { return flipped(b, 0, 0x20); }},
      {"another key's header", [](std::string b) { return flipped(b, 8, 1); }},
      {"a width that does not fit", [](std::string b) { return flipped(b, 16, 1); }},
      {"a huge height", [](std::string b) { return flipped(b, 23, 0x70); }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    testing_support::TempSaveDir dir;
    RasterDiskCache cache(dir.path());
    Image stored = gradient(24, 18), got;
    cache.store(key, stored);
    cache.flush();
    auto path = cache.entryPath(key);
    writeAll(path, d.apply(readAll(path)));
    EXPECT_FALSE(cache.load(key, got));
    cache.store(key, stored);
    cache.flush();
    ASSERT_TRUE(cache.load(key, got));
    EXPECT_EQ(got.rgba, stored.rgba);
  }
}

TEST(RasterDiskCache, EntryThatIsNoFileIsAbsentAndNothingBreaks) {
  testing_support::TempSaveDir dir;
  RasterDiskCache cache(dir.path());
  testing_support::LogCapture log;
  // A directory stands where the entry's file would go, so it can be neither read nor replaced as
  // a file.
  std::filesystem::create_directory(cache.entryPath("k"));
  Image got;
  EXPECT_FALSE(cache.load("k", got));
  cache.store("k", gradient(4, 4));
  cache.flush();
  EXPECT_FALSE(cache.load("k", got));
}

TEST(RasterDiskCache, PastItsBoundTheLeastRecentlyUsedGo) {
  testing_support::TempSaveDir dir;
  const Image img = gradient(64, 64);  // 16 KiB and a header
  RasterDiskCache cache(dir.path(), 100 * 1024);
  // Six entries of 16384 bytes make 98304, which with their headers fit in the 102400 allowed; a
  // seventh makes 114688, so one must go.
  cache.store("first", img);
  for (int i = 0; i < 5; ++i) cache.store("filler " + std::to_string(i), img);
  cache.flush();
  Image got;
  // This load makes "first" newer than the fillers, leaving "filler 0" as the oldest.
  ASSERT_TRUE(cache.load("first", got));  // used again: the newest
  cache.store("filler 5", img);           // the seventh entry passes the bound
  cache.flush();
  EXPECT_LE(cache.bytes(), 100u * 1024);
  EXPECT_FALSE(cache.load("filler 0", got)) << "the least recently used goes";
  EXPECT_TRUE(cache.load("first", got)) << "one used again stays";
  EXPECT_TRUE(cache.load("filler 5", got)) << "the newest stays";
  // A second run counts what is there and keeps to a smaller bound.
  RasterDiskCache smaller(dir.path(), 40 * 1024);
  // Two entries fit in 40960 bytes and three do not; the bound must hold before anything is
  // stored.
  EXPECT_LE(smaller.bytes(), 40u * 1024);
}

TEST(RasterDiskCache, FolderThatCannotBeMadeIsSaidOnceAndTheCacheHoldsNothing) {
  testing_support::TempSaveDir dir;
  writeAll(dir.path() / "a file", "not a folder");
  testing_support::LogCapture log;
  // The parent is a regular file, so no folder can be created beneath it.
  RasterDiskCache cache(dir.path() / "a file" / "rasters");
  cache.store("one", gradient(8, 8));
  cache.store("two", gradient(8, 8));
  cache.flush();
  Image got;
  EXPECT_FALSE(cache.load("one", got));
  EXPECT_EQ(log.count(LogLevel::Warning, "not kept between runs"), 1) << log.text();
}

TEST(RasterDiskCache, NoFolderIsNoCache) {
  // Braces are needed: with parentheses this line would declare a function.
  RasterDiskCache cache{std::filesystem::path()};
  EXPECT_FALSE(cache.enabled());
  cache.store("one", gradient(8, 8));
  Image got;
  EXPECT_FALSE(cache.load("one", got));
}

TEST(UserCacheFolder, FollowsXdgCacheHomeElseHome) {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  // Copies are kept because setenv may invalidate the pointers getenv gave.
  std::string keepXdg = xdg ? xdg : "", keepHome = home ? home : "";
  setenv("XDG_CACHE_HOME", "/x/cache", 1);
  setenv("HOME", "/h", 1);
  EXPECT_EQ(userCacheFolder("game"), std::filesystem::path("/x/cache/game"));
  setenv("XDG_CACHE_HOME", "relative", 1);  // not absolute: ignored, as the base directory rules say
  EXPECT_EQ(userCacheFolder("game"), std::filesystem::path("/h/.cache/game"));
  unsetenv("XDG_CACHE_HOME");
  unsetenv("HOME");
  EXPECT_EQ(userCacheFolder("game"), std::filesystem::path());
  // Both variables are unset by now, so one that was absent at the start stays absent.
  if (xdg) setenv("XDG_CACHE_HOME", keepXdg.c_str(), 1);
  if (home) setenv("HOME", keepHome.c_str(), 1);
}

}  // namespace
