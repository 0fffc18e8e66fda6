// What is derived from the kinds table stays derived: the fuzz dictionary holds exactly its words.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/levels/level_kinds.h"

namespace lancer::content {
namespace {

TEST(KindsTable, TheFuzzDictionaryIsMadeFromTheTable) {
  std::ifstream in(std::filesystem::path(LANCER_SOURCE_DIR) / "fuzz" / "levels.dict");
  ASSERT_TRUE(in) << "fuzz/levels.dict is missing";
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), LevelDictionary()) << "fuzz/levels.dict is out of date; write it as:\n"
                                           << LevelDictionary();
}

}  // namespace
}  // namespace lancer::content
