#pragma once
// Writes a clip as a 16-bit mono WAV file, so a person can listen to what the code synthesises.

#include <filesystem>

#include "platform/audio/audio_clip.h"
#include "platform/util/result.h"

namespace lancer::audio {

/// Writes `clip` at kSampleRate to `path` (samples clamped to ±1); an error names the path. Any thread.
Status WriteWav(const AudioClip& clip, const std::filesystem::path& path);

}  // namespace lancer::audio
