/*
 * Writes a 44-byte header field by field, then the samples as 16-bit integers, through two helpers
 * that put the lowest byte first whatever the machine's own byte order. A failed stream stays
 * failed, so checking after opening and after the last flush covers every write between.
 */
#include "platform/audio/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace lancer::audio {
namespace {

void Put32(std::ofstream& out, std::uint32_t value) {
  const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                         static_cast<char>(value >> 24)};
  out.write(bytes, 4);
}

void Put16(std::ofstream& out, std::uint16_t value) {
  const char bytes[2] = {static_cast<char>(value), static_cast<char>(value >> 8)};
  out.write(bytes, 2);
}

}  // namespace

Status WriteWav(const AudioClip& clip, const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return Error{"cannot open " + path.string() + " for writing"};
  const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  out.write("RIFF", 4);
  // Counts what follows this field: 36 more header bytes plus the samples, so 100 samples give
  // 236.
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, kSampleRate);
  Put32(out, kSampleRate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, dataBytes);
  for (float sample : clip.samples) {
    const float clamped = std::clamp(sample, -1.0f, 1.0f);
    // Scaling by 32767 keeps both ends within 16 bits: 1 gives 32767 and -1 gives -32767.
    Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0f))));
  }
  if (!out.flush()) return Error{"write failed for " + path.string()};
  return Success();
}

}  // namespace lancer::audio
