#pragma once
// A fresh folder under the system temp directory, removed with everything in it when the object dies.

#include <filesystem>

namespace lancer::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace lancer::testing
