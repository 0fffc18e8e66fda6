/*
 * Checks the synthesized game sounds as sample data: their names and order, loudness, silent ends,
 * length, the music's loop point and repeatability. The tests share one set of clips through
 * Sounds() and only read it. The last test writes each clip to a temporary folder and reads the
 * bytes back to check the WAV header and size.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/sounds/game_sounds.h"
#include "platform/audio/wav_writer.h"
#include "support/temp_dir.h"

namespace lancer::content {
namespace {

// The function's static is built on first use and kept, so the synthesis is paid for once per test
// process.
const GameSounds& Sounds() {
  static const GameSounds sounds = GameSounds::Synthesize();
  return sounds;
}

TEST(GameSoundsTest, EveryClipIsNamedAfterItsSoundAndPresent) {
  const std::vector<std::string> expected{"ClickSound",      "KillSound",           "KillFireSound",
                                          "KillByFireSound", "KillLightiningSound", "KillByLightiningSound",
                                          "MattleSound",     "WallHitSound",        "MirrorSound",
                                          "ElasticSound",    "MirrorBreakSound",    "MultiPickSound",
                                          "EnemyScareSound", "PlayerDeadSound",     "AIDeadSound",
                                          "FailedSound",     "SuccessSound",        "WoodBreakSound",
                                          "IceBreakSound",   "FanBreakSound",       "MenuMusic"};
  std::vector<std::string> names;
  // Comparing whole vectors checks the order of the clips as well as their names.
  for (const audio::ClipRef& clip : Sounds().All()) {
    ASSERT_TRUE(clip);
    names.push_back(clip->name);
  }
  EXPECT_EQ(names, expected);
}

TEST(GameSoundsTest, ClipsPeakBelowMinusOneDbfsStartAndEndSilentAndAreShort) {
  // Decibels become a linear factor: 10^(-1/20) is about 0.891.
  const float ceiling = std::pow(10.0f, -1.0f / 20.0f);
  for (const audio::ClipRef& clip : Sounds().All()) {
    SCOPED_TRACE(clip->name);
    float peak = 0;
    for (float s : clip->samples) {
      // Needed ahead of the maximum: std::max(peak, NaN) returns peak, so a NaN would otherwise go
      // unnoticed.
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::abs(s));
    }
    EXPECT_LE(peak, ceiling);
    EXPECT_GT(peak, 0.2f);  // audible, not a silent placeholder
    EXPECT_LT(std::abs(clip->samples.front()), 1e-3f);
    EXPECT_LT(std::abs(clip->samples.back()), 1e-3f);
    // The music is the exception, since it loops and runs for eight seconds.
    if (clip->name != "MenuMusic") {
      EXPECT_LE(clip->Length(), 1.0f);
    }
  }
}

// A click is a jump no sound of the clip itself makes: the largest sample-to-sample step at the loop point
// must be no larger than the largest inside the clip.
TEST(GameSoundsTest, MusicLoopsWithoutASeam) {
  const std::vector<float>& music = Sounds().MenuMusic->samples;
  EXPECT_NEAR(Sounds().MenuMusic->Length(), 8.0f, 1e-3f);
  float largestStep = 0;
  for (std::size_t i = 1; i < music.size(); ++i)
    largestStep = std::max(largestStep, std::abs(music[i] - music[i - 1]));
  // The bound used is a tenth of the largest inner step: if that is 0.05, the ends may differ by
  // 0.005.
  EXPECT_LE(std::abs(music.front() - music.back()), largestStep * 0.1f);
}

TEST(GameSoundsTest, SynthesisIsDeterministicAndClipsDiffer) {
  // A second, separate synthesis has to match the shared one float for float.
  const GameSounds again = GameSounds::Synthesize();
  std::set<std::vector<float>> distinct;
  for (std::size_t i = 0; i < again.All().size(); ++i) {
    EXPECT_EQ(again.All()[i]->samples, Sounds().All()[i]->samples) << again.All()[i]->name;
    distinct.insert(again.All()[i]->samples);
  }
  // Two identical clips would collapse into one set entry and make the set smaller than the list.
  EXPECT_EQ(distinct.size(), again.All().size());
}

TEST(WavWriterTest, WritesEveryClipAsPlayableWav) {
  testing::TempDir dir;
  for (const audio::ClipRef& clip : Sounds().All()) {
    const auto path = dir.Path() / (clip->name + ".wav");
    ASSERT_TRUE(audio::WriteWav(*clip, path).Ok()) << clip->name;
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A 44-byte header is followed by two bytes per sample, so 100 samples give 244 bytes.
    ASSERT_EQ(bytes.size(), 44 + clip->samples.size() * 2);
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
    // The rate is stored low byte first: 0x80, 0xBB, 0x00 gives 128 + 187·256 = 48000. Without the
    // casts to unsigned char, bytes from 0x80 up could turn negative and spoil the result.
    const auto rate = static_cast<unsigned char>(bytes[24]) | static_cast<unsigned char>(bytes[25]) << 8 |
                      static_cast<unsigned char>(bytes[26]) << 16;
    EXPECT_EQ(rate, 48000u);
  }
  // The folder in between does not exist, so the write has to report failure.
  EXPECT_FALSE(audio::WriteWav(*Sounds().ClickSound, dir.Path() / "missing" / "x.wav").Ok());
}

}  // namespace
}  // namespace lancer::content
