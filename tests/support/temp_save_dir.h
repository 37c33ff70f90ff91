#pragma once
// A fresh folder for the stores of one test, removed afterwards.

#include <filesystem>

namespace testing_support {

// The folder of the first child of a save folder, where the game keeps
// their record (a fresh game makes that child, and a record of an earlier
// version becomes theirs).
std::filesystem::path firstChildFolder(const std::filesystem::path& saveDir);

class TempSaveDir {
 public:
  TempSaveDir();
  ~TempSaveDir();
  TempSaveDir(const TempSaveDir&) = delete;
  TempSaveDir& operator=(const TempSaveDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Forgets the open stores, so the next use reads the files again, as
  // after a restart of the game.
  void reopen() const;

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
