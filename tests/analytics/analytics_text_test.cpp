/*
 * Pins down the text helpers behind the analytics reports: nesting a list of texts into JSON,
 * printing floats and cutting floats to int. The JSON cases are compared as exact text and then
 * parsed again, so both the layout and the escaping are held fixed. Float cases concentrate on the
 * points where the layout changes or the int range ends.
 */
#include "analytics/analytics_text.h"

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace lancer::analytics {
namespace {

struct NestingCase {
  // These views do not own their characters. The cases use string literals, which live for the
  // whole program, so the stored parameters stay valid.
  std::vector<std::string_view> texts;
  std::string json;
};

class JsonFromParams : public ::testing::TestWithParam<NestingCase> {};

TEST_P(JsonFromParams, NestsEachTextAsTheKeyOfTheNextAndIsValidJson) {
  // Starting from a filled string shows that the builder replaces the old content instead of
  // appending to it.
  std::string built = "left over from an earlier build";
  BuildJsonFromParams(built, GetParam().texts);
  EXPECT_EQ(built, GetParam().json);
  // Whatever the texts hold, the result reads back as the same chain of keys ending in a string.
  nlohmann::json node = nlohmann::json::parse(built);
  // The last text is a value, not a key, so the loop stops one short: two texts give one step
  // down, and a single text gives none because the JSON is then a bare string.
  for (std::size_t i = 0; i + 1 < GetParam().texts.size(); ++i) {
    ASSERT_TRUE(node.is_object() && node.size() == 1) << built;
    EXPECT_EQ(node.begin().key(), GetParam().texts[i]);
    node = node.begin().value();
  }
  EXPECT_EQ(node, std::string(GetParam().texts.back()));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonFromParams,
    ::testing::Values(NestingCase{{"Open_First"}, R"("Open_First")"},
                      NestingCase{{"Design", "Open_First"}, R"({"Design":"Open_First"})"},
                      NestingCase{{"Progression", "Start_Level_7", "Start"},
                                  R"({"Progression":{"Start_Level_7":"Start"}})"},
                      NestingCase{{"Progression", "Mode_Race", "Race_Level_3", "Start Level3"},
                                  R"({"Progression":{"Mode_Race":{"Race_Level_3":"Start Level3"}}})"},
                      // Spaces, colons, braces and non-ASCII text pass unchanged.
                      NestingCase{{"Age_Group: ", "{x} ünï"}, R"({"Age_Group: ":"{x} ünï"})"},
                      // Quotes, backslashes and control characters are escaped.
                      NestingCase{{"Say \"hi\"", "C:\\dir"}, R"({"Say \"hi\"":"C:\\dir"})"},
                      NestingCase{{"a\nb\tc", std::string_view("\x01\x1f", 2)},
                                  R"({"a\nb\tc":"\u0001\u001f"})"}));

// Kept apart from the parameterised cases because an empty result is not parseable JSON, and that
// test also calls back() on the list.
TEST(JsonFromParams, NoTextsGiveNothing) {
  std::string built = "x";
  BuildJsonFromParams(built, {});
  EXPECT_EQ(built, "");
}

struct FloatCase {
  float value;
  const char* text;
};

class FloatTexts : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatTexts, AreTheShortestRoundTripDigitsInTheDefaultLayout) {
  EXPECT_EQ(FloatText(GetParam().value), GetParam().text);
}

// Digits stop as soon as they identify the float: 123456789 is stored as 123456792, and eight
// digits, 12345679, are enough, so a zero fills the last place. Plain layout still holds at
// 123456790 and 0.0001; 1e9 and 0.00001 switch to an exponent with a sign and at least two digits.
INSTANTIATE_TEST_SUITE_P(Values, FloatTexts,
                         ::testing::Values(FloatCase{25.0f, "25"}, FloatCase{0.0f, "0"},
                                           FloatCase{-0.0f, "-0"}, FloatCase{3.9f, "3.9"},
                                           FloatCase{0.1f, "0.1"}, FloatCase{-12.5f, "-12.5"},
                                           FloatCase{25.000002f, "25.000002"},
                                           FloatCase{123456789.0f, "123456790"}, FloatCase{1e9f, "1E+09"},
                                           FloatCase{1.5e10f, "1.5E+10"}, FloatCase{0.0001f, "0.0001"},
                                           FloatCase{0.00001f, "1E-05"}, FloatCase{-2.5e-7f, "-2.5E-07"},
                                           FloatCase{3.4028235e38f, "3.4028235E+38"},
                                           FloatCase{std::numeric_limits<float>::infinity(), "Infinity"},
                                           FloatCase{-std::numeric_limits<float>::infinity(), "-Infinity"},
                                           FloatCase{std::nanf(""), "NaN"}));

TEST(TruncateToInt, CutsTowardZeroAndSaturates) {
  EXPECT_EQ(TruncateToInt(3.9f), 3);
  EXPECT_EQ(TruncateToInt(-3.9f), -3);
  EXPECT_EQ(TruncateToInt(0.99f), 0);
  // The largest float below 2^31. Floats there are 128 apart, so the next one up is 2147483648,
  // which no longer fits an int and must saturate.
  EXPECT_EQ(TruncateToInt(2147483520.0f), 2147483520);
  EXPECT_EQ(TruncateToInt(-2147483648.0f), INT_MIN);
  EXPECT_EQ(TruncateToInt(2147483648.0f), INT_MAX);
  EXPECT_EQ(TruncateToInt(-1e20f), INT_MIN);
  EXPECT_EQ(TruncateToInt(std::numeric_limits<float>::infinity()), INT_MAX);
  // NaN has no nearest bound to saturate to, so its result is fixed separately as 0.
  EXPECT_EQ(TruncateToInt(std::nanf("")), 0);
}

}  // namespace
}  // namespace lancer::analytics
