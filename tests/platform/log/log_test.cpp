// The console shows the game's texts without their rich-text tags; what is not such a tag stays.

#include "platform/log/log.h"

#include <gtest/gtest.h>

namespace lancer::log {
namespace {

TEST(StripMarkup, DropsRichTextTagsAndKeepsTheRest) {
  struct Case {
    const char* logged;
    const char* shown;
  };
  const Case cases[] = {
      {"<color=lime>timeToCompleteDelayAdTimer: 30</color>", "timeToCompleteDelayAdTimer: 30"},
      {"<b>bold</b> and <i>slanted</i> at <size=20>20</size>", "bold and slanted at 20"},
      {"a < b > c", "a < b > c"},
      {"<html> stays, so does <color", "<html> stays, so does <color"},
      {"</color=red> is no end tag", "</color=red> is no end tag"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StripMarkup(c.logged), c.shown) << c.logged;
}

TEST(StripMarkup, CapturesKeepTheTextAsLogged) {
  ScopedCapture capture;
  Info("<color=lime>ready</color>");
  EXPECT_TRUE(capture.Contains(Level::kInfo, "<color=lime>ready</color>"));
}

}  // namespace
}  // namespace lancer::log
