/*
 * Reads and writes whole files as raw bytes, and collects a directory's entry names into a sorted
 * set that compares directly with an expected set, whatever order the directory iterator gives.
 */
#pragma once
// File helpers shared by the store tests.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace lancer::store::testing {

inline std::string ReadBytes(const std::filesystem::path& file) {
  // Binary mode prevents newline translation, so the string holds the exact bytes on disk.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Names of the entries directly in `dir`.
inline std::set<std::string> Names(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

}  // namespace lancer::store::testing
