// Output files are written whole or not at all: a disk that refuses the bytes is an error that names the
// file, and what the file held before stays.

#include "platform/util/file_write.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

namespace lancer {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

int FilesIn(const fs::path& dir) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++count;
  return count;
}

// The process may write files of at most `bytes` while it lives: a full disk, as the writer meets it.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of ending the test
    getrlimit(RLIMIT_FSIZE, &before_);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before_); }

 private:
  rlimit before_{};
};

TEST(WriteFileReplacing, ReplacesTheFileWholeAndLeavesNothingBeside) {
  lancer::testing::TempDir dir;
  const fs::path file = dir.Path() / "out.png";
  std::ofstream(file) << "old";
  ASSERT_TRUE(WriteFileReplacing(file, "new contents"));
  EXPECT_EQ(Read(file), "new contents");
  EXPECT_EQ(FilesIn(dir.Path()), 1);
}

TEST(WriteFileReplacing, ARefusedWriteIsAnErrorAndTheOldFileStays) {
  lancer::testing::TempDir dir;
  const fs::path file = dir.Path() / "out.png";
  std::ofstream(file) << "old";
  Status written = Success();
  {
    FileSizeLimit full(1024);
    written = WriteFileReplacing(file, std::string(64 * 1024, 'x'));
  }
  ASSERT_FALSE(written);
  EXPECT_NE(written.GetError().message.find(file.string()), std::string::npos) << written.GetError().message;
  EXPECT_NE(written.GetError().message.find("too large"), std::string::npos) << written.GetError().message;
  EXPECT_EQ(Read(file), "old");
  EXPECT_EQ(FilesIn(dir.Path()), 1) << "the partial file is removed";

  const Status nowhere = WriteFileReplacing(dir.Path() / "missing" / "out.png", "x");
  ASSERT_FALSE(nowhere);
  EXPECT_NE(nowhere.GetError().message.find("missing"), std::string::npos) << nowhere.GetError().message;
}

}  // namespace
}  // namespace lancer
