/*
 * Tests the JSON parser's results, its error positions and its limits on size and depth, first on
 * text in memory and then on files. Failures come back as a Result whose message is compared in
 * full, and Parse can also fill a ParseError with the line, the column and the bare explanation.
 * The file tests write into a temporary directory and expect the same messages with the path in
 * front. They also cover paths where reading would block or not end.
 */
#include "platform/json/parse.h"

#include <sys/stat.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace lancer::json {
namespace {

// Nested(2) gives [[]], so the bracket at column n opens level n.
std::string Nested(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// Lines and columns count from 1, and columns count bytes, not letters.
struct ParseErrorCase {
  const char* name;
  std::string text;
  std::size_t line;
  std::size_t column;
  std::string message;  // the whole explanation after "line L, column C: "
  friend void PrintTo(const ParseErrorCase& c, std::ostream* os) { *os << c.name; }
};

class ParseErrorTest : public ::testing::TestWithParam<ParseErrorCase> {};

TEST_P(ParseErrorTest, NamesLineColumnAndTheFault) {
  const ParseErrorCase& c = GetParam();
  ParseError error;
  const Result<nlohmann::json> result = Parse(c.text, {}, &error);
  // An ASSERT, because GetError() is read below and a successful result has no error to compare.
  ASSERT_FALSE(result.Ok());
  EXPECT_EQ(error.line, c.line);
  EXPECT_EQ(error.column, c.column);
  EXPECT_EQ(error.message, c.message);
  EXPECT_EQ(result.GetError().message,
            "line " + std::to_string(c.line) + ", column " + std::to_string(c.column) + ": " + c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Parse, ParseErrorTest,
    ::testing::Values(
        ParseErrorCase{"TrailingCommaOnLineOne", R"({"a": 1,})", 1, 9,
                       "syntax error while parsing object key - unexpected '}'; expected string literal"},
        ParseErrorCase{"BadLiteralOnLineThree", "{\n  \"a\": 1,\n  \"b\": tru\n}", 3, 11,
                       "syntax error while parsing value - invalid literal; last read: '\"b\": tru<U+000A>'"},
        ParseErrorCase{
            "MissingColonAfterIndentedKey", "{\n\t\"a\" 1\n}", 2, 6,
            "syntax error while parsing object separator - unexpected number literal; expected ':'"},
        ParseErrorCase{"EmptyText", "", 1, 1,
                       "syntax error while parsing value - unexpected end of input; expected '[', '{', or a "
                       "literal"},
        ParseErrorCase{"EndOfInputAfterLastLine", "[1,\n 2", 2, 3,
                       "syntax error while parsing array - unexpected end of input; expected ']'"},
        ParseErrorCase{
            "TextAfterTheValue", "{} x", 1, 4,
            "syntax error while parsing value - invalid literal; last read: '{} x'; expected end of "
            "input"},
        ParseErrorCase{
            "NewlineInsideStringAfterTwoByteLetter", "[\"\xc3\xa9\nb\"]", 1, 5,
            "syntax error while parsing value - invalid string: control character U+000A (LF) must "
            "be escaped to \\u000A or \\n; last read: '\"\xc3\xa9<U+000A>'"},
        ParseErrorCase{"InvalidUtf8InString", "{\"k\": \"a\xff\"}", 1, 9,
                       "syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: "
                       "'\"a<0xFF>'"},
        ParseErrorCase{"NumberBeyondDouble", "[1e400]", 1, 6, "number overflow parsing '1e400'"},
        ParseErrorCase{"Comment", "// note\n{}", 1, 1,
                       "syntax error while parsing value - invalid literal; last read: '/'"},
        // nlohmann's lexer reads a NUL as the end of input; the bytes after it must not be ignored.
        ParseErrorCase{"NulAfterTheValue", std::string("{\"a\": 1}\0 garbage {{{", 21), 1, 9,
                       "NUL byte; nothing may follow the value but white space"},
        ParseErrorCase{"NulInsideString", std::string("[\"a\0b\"]", 7), 1, 4,
                       "NUL byte is not allowed in JSON text"},
        ParseErrorCase{"NulOnALaterLine", std::string("{}\n\n  \0", 7), 3, 3,
                       "NUL byte; nothing may follow the value but white space"},
        ParseErrorCase{"SyntaxErrorBeforeANul", std::string("[1,,2]\0", 7), 1, 4,
                       "syntax error while parsing value - unexpected ','; expected '[', '{', or a literal"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Parse, AcceptsValidDocumentsAndKeepsTheLastOfDuplicateKeys) {
  const Result<nlohmann::json> result = Parse(R"({"a": 1, "b": [true, null, "x"], "a": 2})");
  ASSERT_TRUE(result.Ok()) << result.GetError().message;
  EXPECT_EQ(result.Value(), nlohmann::json::parse(R"({"a": 2, "b": [true, null, "x"]})"));
  // White space may stand on both sides, and the root may be a bare number.
  EXPECT_EQ(Parse("  7 ").Value(), 7);
}

TEST(Parse, SizeLimitAllowsExactlyTheLimit) {
  constexpr std::size_t kLimit = 1 << 20;
  // Built in place: GCC 12 at -O2 warns falsely about "literal" + std::string.
  auto array = [](std::size_t size) {
    // Spaces between the two brackets are valid JSON at any length, so size alone can be the
    // reason for a refusal.
    std::string text(size, ' ');
    text.front() = '[';
    text.back() = ']';
    return text;
  };
  const std::string atLimit = array(kLimit);
  const std::string overLimit = array(kLimit + 1);
  // No options are passed, so this fixes the default limit at 1048576 bytes, with the limit itself
  // allowed.
  EXPECT_TRUE(Parse(atLimit).Ok());
  ParseError error;
  const Result<nlohmann::json> refused = Parse(overLimit, {}, &error);
  ASSERT_FALSE(refused.Ok());
  EXPECT_EQ(refused.GetError().message, "document is 1048577 bytes; the limit is 1048576");
  EXPECT_EQ(error.line, 0u);

  EXPECT_TRUE(Parse("[1,2]", {.maxBytes = 5}).Ok());
  // The trailing space makes six bytes; white space counts towards the limit.
  EXPECT_FALSE(Parse("[1,2] ", {.maxBytes = 5}).Ok());
}

TEST(Parse, DepthLimitAllowsExactlyTheLimit) {
  EXPECT_TRUE(Parse(Nested(32)).Ok());
  // Column 33 is the first bracket beyond the default depth of 32.
  const Result<nlohmann::json> refused = Parse(Nested(33));
  ASSERT_FALSE(refused.Ok());
  EXPECT_EQ(refused.GetError().message, "line 1, column 33: nesting deeper than 32 levels");

  // Objects and arrays count alike: two objects and one array make three levels. The next text has
  // a second array inside and reaches four.
  EXPECT_TRUE(Parse(R"({"a": {"b": [1]}})", {.maxDepth = 3}).Ok());
  EXPECT_FALSE(Parse(R"({"a": {"b": [[]]}})", {.maxDepth = 3}).Ok());
  // A scalar opens no level, so it passes even at depth 0, while an empty array does not.
  EXPECT_TRUE(Parse("5", {.maxDepth = 0}).Ok());
  EXPECT_FALSE(Parse("[]", {.maxDepth = 0}).Ok());
}

TEST(Parse, DepthPositionSkipsBracketsInsideStrings) {
  const std::string text = "[\"[[\\\"[\",\n [\"]]\", [1]]]";
  ParseError error;
  ASSERT_FALSE(Parse(text, {.maxDepth = 2}, &error).Ok());
  EXPECT_EQ(error.line, 2u);
  EXPECT_EQ(error.column, 9u);
  EXPECT_EQ(error.message, "nesting deeper than 2 levels");
}

TEST(Parse, SyntaxErrorBeforeTheTooDeepBracketIsReportedFirst) {
  ParseError error;
  ASSERT_FALSE(Parse("[x, [[[]]]]", {.maxDepth = 2}, &error).Ok());
  // The x at column 2 comes before the third open bracket at column 6, so the earlier fault wins.
  EXPECT_EQ(error.column, 2u);
  EXPECT_NE(error.message.find("invalid literal"), std::string::npos);
}

TEST(Parse, HundredThousandLevelsAreRefusedWithoutCrashing) {
  constexpr int kDeep = 100000;
  const std::string unclosed(kDeep, '[');
  std::string objects;
  for (int i = 0; i < kDeep; ++i) objects += "{\"a\":";
  // The last two texts are also incomplete, but the depth is exceeded long before their end, so
  // the depth error must come first.
  for (const std::string& text : {Nested(kDeep), unclosed, objects}) {
    const Result<nlohmann::json> result = Parse(text, {.maxBytes = 1 << 24});
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.GetError().message.find("nesting deeper than 32 levels"), std::string::npos);
  }
  // With the bound lifted, building and freeing such a tree must not recurse either.
  EXPECT_TRUE(Parse(Nested(kDeep), {.maxBytes = 1 << 24, .maxDepth = kDeep}).Ok());
}

TEST(LineColumn, CountsLinesAtNewlinesAndColumnsInBytes) {
  struct Case {
    std::string text;
    std::size_t offset;
    TextPosition expected;
  };
  const Case cases[] = {
      {"", 0, {1, 1}},      {"abc", 2, {1, 3}},    {"a\nbc", 1, {1, 2}},
      {"a\nbc", 2, {2, 1}}, {"a\nbc", 3, {2, 2}},  {"a\n", 2, {2, 1}},
      {"ab", 99, {1, 3}},   {"a\r\nb", 3, {2, 1}}, {"\xc3\xa9x", 2, {1, 3}},  // 'é' is two bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LineColumn(c.text, c.offset), c.expected) << '"' << c.text << "\" at " << c.offset;
  }
}

class ParseFileTest : public ::testing::Test {
 protected:
  // The stream is a temporary, so the file is flushed and closed before the path is returned.
  // Binary mode keeps the byte count equal to the text's, which the size limits rely on.
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = dir_.Path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  testing::TempDir dir_;
};

TEST_F(ParseFileTest, ReadsAFile) {
  const Result<nlohmann::json> result = ParseFile(Write("ok.json", R"({"a": [1, 2]})"));
  ASSERT_TRUE(result.Ok()) << result.GetError().message;
  EXPECT_EQ(result.Value()["a"][1], 2);
}

TEST_F(ParseFileTest, ReadsNoMoreThanTheLimit) {
  // Sparse: 3 GiB long, nothing on disk. Refused by its size, and never read.
  const std::filesystem::path sparse = Write("sparse.json", "{}");
  // 3 << 30 does not fit a 32-bit int, so the shift is done in uintmax_t. It gives the 3221225472
  // expected in the message.
  std::filesystem::resize_file(sparse, std::uintmax_t{3} << 30);
  const Result<std::string> text = ReadTextFile(sparse, 1 << 20);
  ASSERT_FALSE(text.Ok());
  EXPECT_EQ(text.GetError().message, "document is 3221225472 bytes; the limit is 1048576");

  const std::filesystem::path exact = Write("exact.json", "[1,2]");
  // The file is exactly as long as the limit and must be read in full.
  const Result<std::string> whole = ReadTextFile(exact, 5);
  ASSERT_TRUE(whole.Ok()) << whole.GetError().message;
  EXPECT_EQ(whole.Value(), "[1,2]");
}

TEST_F(ParseFileTest, ErrorsNameTheFile) {
  const std::filesystem::path bad = Write("bad.json", "{\n\"a\": }");
  const std::filesystem::path big = Write("big.json", "[1, 2, 3]");
  const std::filesystem::path missing = dir_.Path() / "missing.json";
  const std::filesystem::path fifo = dir_.Path() / "fifo.json";
  // Stops the test if the FIFO cannot be made, as its case below would then report a missing file
  // instead.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::filesystem::path path;
    std::string expected;
  } cases[] = {
      {bad, bad.string() + ": line 2, column 6: syntax error while parsing value - unexpected '}'; expected "
                           "'[', '{', or a literal"},
      {big, big.string() + ": document is 9 bytes; the limit is 8"},
      {missing, missing.string() + ": cannot read: No such file or directory"},
      {dir_.Path(), dir_.Path().string() + ": cannot read: Is a directory"},
      // Neither ends: a FIFO without a writer blocks for ever, /dev/zero never runs out.
      {fifo, fifo.string() + ": cannot read: not a regular file"},
      {"/dev/zero", "/dev/zero: cannot read: not a regular file"},
  };
  for (const auto& c : cases) {
    // The limit of 8 is exactly the size of bad.json, so that file still reaches the parser and
    // gives a syntax error, while big.json is refused at 9 bytes.
    const Result<nlohmann::json> result = ParseFile(c.path, {.maxBytes = 8});
    ASSERT_FALSE(result.Ok()) << c.path;
    EXPECT_EQ(result.GetError().message, c.expected);
  }
}

}  // namespace
}  // namespace lancer::json
