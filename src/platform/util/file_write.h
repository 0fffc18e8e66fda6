#pragma once
// Writing an output file whole or not at all: a full disk or a killed process must never leave a
// truncated file reported as written, nor spoil the file that was there.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/util/result.h"

namespace lancer {

/// Writes `bytes` to `path` through a temporary file beside it, renamed over `path` once it is complete
/// on disk. On failure the temporary file is removed, `path` keeps what it held, and the error names the
/// path and the cause.
inline Status WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path temp = path.string() + ".part-" + std::to_string(::getpid());
  const auto failed = [&](const std::string& what, int cause) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return Error{"cannot write " + path.string() + ": " + what +
                 (cause != 0 ? std::strerror(cause) : "failed")};
  };
  errno = 0;
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) return failed("cannot create " + temp.filename().string() + ": ", errno);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                       std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
  int cause = errno;
  const bool closed = std::fclose(file) == 0;
  if (written && !closed) cause = errno;
  if (!written || !closed) return failed("", cause);
  std::error_code error;
  std::filesystem::rename(temp, path, error);
  if (error) return failed("cannot put it in place: ", error.value());
  return Success();
}

}  // namespace lancer
