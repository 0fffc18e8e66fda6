/*
 * Lays out one frame of the simulated ad and service screens into an overlay. Build chooses the
 * palette and scale, lets ReadRecords turn service records into notices and the review sheet's
 * open flag, then calls the screens in a fixed order. Reading comes before drawing, so a toast can
 * show in the frame that reads it. Notices and the open flag carry over between frames, while
 * palette, size, scale and modal flag are set anew by each Build.
 */
#include "ad_screens.h"

#include <cstdio>

#include "ad_screen_widgets.h"
#include "ads/placements/remote_values.h"
#include "platform/services/service_hub.h"

// The screens themselves are drawn in ad_screen_*.cpp, a file a screen, from ad_screen_widgets.h.

namespace lancer::desktop {

using ad_widgets::kWhite;
using glm::vec2;

AdScreenPalette StandardAdPalette() {
  return {.action = {0.1f, 0.45f, 0.91f, 1},
          .actionText = kWhite,
          .secondary = {0.1f, 0.45f, 0.91f, 1},
          .close = {0.12f, 0.12f, 0.14f, 0.85f},
          .starOn = {1.0f, 0.76f, 0.03f, 1},
          .starOff = {0.82f, 0.83f, 0.85f, 1},
          .toggleOn = {0.1f, 0.45f, 0.91f, 1},
          .toggleOff = {0.7f, 0.72f, 0.75f, 1},
          .progress = {0.2f, 0.75f, 0.35f, 1}};
}

AdScreenPalette ColourSafeAdPalette() {
  // Okabe-Ito blue and orange: no pair here relies on telling red from green.
  return {.action = {0.0f, 0.45f, 0.7f, 1},
          .actionText = kWhite,
          .secondary = {0.0f, 0.45f, 0.7f, 1},
          .close = {0.0f, 0.0f, 0.0f, 0.9f},
          .starOn = {0.9f, 0.6f, 0.0f, 1},
          .starOff = {0.8f, 0.8f, 0.8f, 1},
          .toggleOn = {0.0f, 0.45f, 0.7f, 1},
          .toggleOff = {0.55f, 0.55f, 0.55f, 1},
          .progress = {0.9f, 0.6f, 0.0f, 1}};
}

bool AdScreens::TestMode() const {
  const ads::RemoteValues* hub = ads::RemoteValues::Instance.Get();
  return hub && hub->TestAds;
}

void AdScreens::Build(engine::World& world, services::ServiceHub* hub, vec2 size, Overlay& overlay) {
  palette_ = colourSafe_ ? ColourSafeAdPalette() : StandardAdPalette();
  size_ = size;
  // Only the width sets the scale: a 540 pixel wide target gives 1.5 pixels per dp, a 1080 pixel
  // one gives 3.
  dp_ = size.x / 360.0f;  // the window is a phone 360 dp wide
  // Cleared before the screens run, so one that has gone no longer keeps presses from the game.
  modal_ = false;
  if (hub) {
    ReadRecords(*hub);
    Banners(*hub, overlay);
  }
  Panels(world, overlay);
  if (hub) {
    FullScreen(*hub, overlay);
    ConsentForm(*hub, overlay);
    if (reviewOpen_) ReviewSheet(overlay);
    Notices(*hub, overlay);
  }
}

void AdScreens::ReadRecords(services::ServiceHub& hub) {
  const double now = hub.Now();
  for (const services::ServiceRecord& record : hub.Recorder().RecordsSince(recordCursor_)) {
    // A missing field, or one of another type, reads as an empty string here and as 0 in number
    // below, so such a record still makes a notice.
    const auto text = [&](const char* key) {
      auto found = record.fields.find(key);
      return found != record.fields.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    const auto number = [&](const char* key) {
      auto found = record.fields.find(key);
      return found != record.fields.end() && found->is_number() ? found->get<double>() : 0.0;
    };
    if (record.service == "android" && record.kind == "toast") {
      // Time runs from the record, not from its reading: a toast recorded at 10 s ends at 12.5 s,
      // and one read later than that is erased below before it is drawn.
      notices_.push_back({"", text("text"), record.realTime + kNoticeSeconds, false});
    } else if ((record.service == "admob" || record.service == "max") && record.kind == "reward") {
      char amount[32];
      std::snprintf(amount, sizeof amount, "%g", number("amount"));
      const std::string type = record.service == "admob" ? text("type") : text("label");
      notices_.push_back(
          {"Reward granted", std::string("+") + amount + " " + type, record.realTime + kNoticeSeconds, true});
    } else if (record.service == "review" && record.kind == "launch-flow") {
      // Records are handled in turn, so a launch followed by its completion in one batch leaves
      // the sheet closed.
      reviewOpen_ = true;
    } else if (record.service == "review" && record.kind == "launch-flow-completed") {
      reviewOpen_ = false;
    }
  }
  std::erase_if(notices_, [now](const Notice& n) { return n.until <= now; });
}

}  // namespace lancer::desktop
