// Trace lines written straight into a buffer read exactly as JSON's own writer would write them.

#include <gtest/gtest.h>

#include <sstream>

#include "sim/trace.h"

namespace lancer::sim {
namespace {

// The line as JSON's writer gives it, key by key.
std::string Expected(const TraceEvent& event) {
  const auto micro = [](double seconds) { return std::round(seconds * 1e6) / 1e6; };
  std::string line = "{\"game\":" + nlohmann::json(micro(event.game)).dump();
  line += ",\"real\":" + nlohmann::json(micro(event.real)).dump();
  line += ",\"frame\":" + std::to_string(event.frame) + ",\"launch\":" + std::to_string(event.launch);
  line +=
      ",\"source\":" + nlohmann::json(event.source).dump() + ",\"kind\":" + nlohmann::json(event.kind).dump();
  line += ",\"fields\":" + event.fields.dump();
  if (event.worker) line += ",\"thread\":\"worker\"";
  return line + "}";
}

TEST(TraceLine, ReadsAsJsonsOwnWriterForTimesTextsAndFields) {
  const nlohmann::json fields = {
      {"message", "quote \" back \\ tab \t é"}, {"n", 3}, {"x", 0.1}, {"list", {1, 2.5}}};
  const struct {
    double game, real;
    const char* source;
  } cases[] = {
      {0, 0, "scenario"},          {150.0000081, 150.5, "max"}, {86400, 100000, "admob"},
      {1e-7, 123456789.25, "log"}, {2e15, 0.016666666, "hub"},  {0.5, 3, "odd \"source\"\n"},
  };
  std::ostringstream file;
  std::string expectedFile;
  {
    TraceLineWriter writer(file);
    for (const auto& c : cases) {
      TraceEvent event{c.game, c.real, 9031, 2, c.source, "kind-é", fields, c.real > 100};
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
