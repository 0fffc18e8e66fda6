// Trace lines written straight into a buffer read exactly as JSON's own writer would write them.

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "sim/trace.h"

namespace lancer::sim {
namespace {

// The line as JSON's writer gives it, key by key.
std::string Expected(const TraceEvent& event) {
  // Rounds to whole microseconds before dividing back, so 150.0000081 becomes 150000008.1, then
  // 150000008, and is written as 150.000008. A time below half a microsecond becomes zero, as 1e-7
  // does.
  const auto micro = [](double seconds) { return std::round(seconds * 1e6) / 1e6; };
  std::string line = "{\"game\":" + nlohmann::json(micro(event.game)).dump();
  line += ",\"real\":" + nlohmann::json(micro(event.real)).dump();
  line += ",\"frame\":" + std::to_string(event.frame) + ",\"launch\":" + std::to_string(event.launch);
  line +=
      ",\"source\":" + nlohmann::json(event.source).dump() + ",\"kind\":" + nlohmann::json(event.kind).dump();
  line += ",\"fields\":" + event.fields.dump();
  // Worker events alone carry the key. An event with worker false gets no "thread" at all, not a
  // different value.
  if (event.worker) line += ",\"thread\":\"worker\"";
  return line + "}";
}

TEST(TraceLine, ReadsAsJsonsOwnWriterForTimesTextsAndFields) {
  const nlohmann::json escaped = {
      {"message", "quote \" back \\ tab \t é"}, {"n", 3}, {"x", 0.1}, {"list", {1, 2.5}}};
  // Plain texts only, every kind of value: written without JSON's writer.
  const nlohmann::json plain = {{"a", nullptr},
                                {"b", {true, false}},
                                {"c", -42},
                                {"d", 18446744073709551615ULL},
                                {"e", {1e-7, 1e20, 0.1, 150.0, -2.5}},
                                {"f", nlohmann::json::object()},
                                {"g", nlohmann::json::array()},
                                {"h", {{"deep", {{"er", "text with spaces"}}}}},
                                {"i", std::numeric_limits<double>::infinity()}};
  // The times reach past the easy range: 2e15 seconds is 2e21 microseconds, more than a 64-bit
  // integer can hold, and 0.0001000001 has to round to 0.0001.
  const struct {
    double game, real;
    const char* source;
  } cases[] = {
      {0, 0, "scenario"},          {150.0000081, 150.5, "max"}, {86400, 100000, "admob"},
      {1e-7, 123456789.25, "log"}, {2e15, 0.016666666, "hub"},  {0.5, 3, "odd \"source\"\n"},
      {1e-4, 0.000123, "a"},       {0.0001000001, 0.00012, "b"},   {3574.016667, 999999999.999999, "c"},
      {1e9 + 0.123456, 0.1, "d"},  {-1.5, 1e15, "e"},           {123456789.000001, 0.999999, "f"},
  };
  int n = 0;
  std::ostringstream file;
  std::string expectedFile;
  {
    // The inner block destroys the writer before file.str() is read below, so lines it still holds
    // must be in the stream by then.
    TraceLineWriter writer(file);
    for (const auto& c : cases) {
      // Even cases take the escaped fields and odd ones the plain, starting with escaped at n = 0.
      // Real times above 100 also make the event a worker's.
      TraceEvent event{c.game, c.real, 9031, 2, c.source, "kind-é", n++ % 2 ? plain : escaped, c.real > 100};
      EXPECT_EQ(event.ToLine(), Expected(event));
      EXPECT_TRUE(nlohmann::json::accept(event.ToLine())) << event.ToLine();
      writer.Write(event);
      expectedFile += Expected(event) + "\n";
    }
  }
  EXPECT_EQ(file.str(), expectedFile) << "the writer flushes what it buffered";
}

}  // namespace
}  // namespace lancer::sim
