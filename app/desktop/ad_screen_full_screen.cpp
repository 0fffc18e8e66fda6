// Full-screen ads of both networks: interstitial, rewarded and app-open, with their close controls.

#include <algorithm>
#include <functional>
#include <memory>

#include "ad_screen_widgets.h"
#include "ad_screens.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/max_sdk.h"
#include "platform/services/service_hub.h"

namespace lancer::desktop {
namespace {

using glm::vec2;
using glm::vec4;
using render::TextAlignment;
using namespace ad_widgets;

// Sizes in dp; the creative's card takes shares of the screen.
constexpr float kCardShadowDrop = 3, kCardCorner = 12, kAdChoicesInset = 10;
// The top bar: the "Ad" tag, the test badge, the rewarded countdown's pill and the close control.
constexpr vec2 kAdTagMin{12, 14}, kAdTagMax{40, 32};
constexpr float kAdTagCorner = 3, kBarTextSize = 12, kTestBadgeTop = 15;
constexpr float kRewardPillLeft = 48, kRewardPillTop = 12, kRewardPillBottom = 34, kRewardPillCorner = 11,
                kRewardPillPad = 8;
constexpr float kProgressHeight = 4;
constexpr float kCloseFromRight = 26, kCloseFromTop = 23, kCloseRadius = 14, kCloseCrossSize = 22,
                kCloseRingWidth = 2.5f;
// App-open: the app's name above the ad and the bar that leads back to the app.
constexpr float kAppTitleSize = 26, kContinueHeight = 44;
constexpr ButtonLook kContinue{.corner = 22, .textSize = 15};
// The line naming the network, format and unit along the bottom.
constexpr TextRow kFooter = FromBottom(22, 8, 10);
constexpr float kFooterInset = 10;

}  // namespace

// Gathers whichever ad is up into one Showing record, so that the drawing code below is the same
// for both networks. AdMob is asked first and MAX only when AdMob has nothing on screen. With
// neither, the method returns before it draws anything or touches modal_.
void AdScreens::FullScreen(services::ServiceHub& hub, Overlay& overlay) {
  struct Showing {
    std::string unit;
    std::string format;  // "interstitial", "rewarded", "app-open"
    std::string network;
    double shownAt = 0;
    // Negative means the ad has no set length. The close control then waits for closeButtonSeconds
    // alone, and a rewarded ad shows a sentence in place of its countdown.
    double displaySeconds = 0;
    double closeButtonSeconds = 0;
    std::function<void()> click;
    std::function<void()> dismiss;
  } showing;
  const services::ServiceProfile& profile = hub.Profile();
  if (std::shared_ptr<services::FullScreenAd> ad = hub.AdMob().AdOnScreen()) {
    // Rewarded and app-open ads have profiles of their own; every other format falls through to
    // the interstitial's.
    const services::AdFormatProfile& format =
        ad->Format() == services::AdMobFormat::kRewarded
            ? profile.admob.rewarded
            : (ad->Format() == services::AdMobFormat::kAppOpen ? profile.admob.appOpen
                                                               : profile.admob.interstitial);
    // The press actions hold the ad weakly, so they neither prolong its life nor touch it once it
    // is gone: a press that comes too late does nothing.
    const std::weak_ptr<services::FullScreenAd> weak = ad;
    // Filled by position, so the order must follow the fields of Showing. The first three are all
    // strings and the next three all doubles, and a swap among them would still compile.
    showing = {ad->GetAdUnitId(),
               services::AdMobSdk::FormatName(ad->Format()),
               format.networkName,
               ad->ShownAtSeconds(),
               format.displaySeconds,
               profile.admob.closeButtonSeconds,
               [weak] {
                 if (auto alive = weak.lock()) alive->Click();
               },
               [weak] {
                 if (auto alive = weak.lock()) alive->Dismiss();
               }};
  } else if (std::optional<services::MaxScreenAd> maxAd = hub.Max().AdOnScreen()) {
    const services::AdFormatProfile& format =
        maxAd->format == services::MaxAdFormat::kRewarded
            ? profile.max.rewarded
            : (maxAd->format == services::MaxAdFormat::kAppOpen ? profile.max.appOpen
                                                                : profile.max.interstitial);
    // These actions find the ad again by its unit id, which they copy because maxAd ends with this
    // if statement. The SDK itself is captured by reference and has to outlive the hit areas.
    services::MaxSdk& max = hub.Max();
    const std::string unit = maxAd->adUnitId;
    showing = {unit,
               maxAd->format == services::MaxAdFormat::kRewarded
                   ? "rewarded"
                   : (maxAd->format == services::MaxAdFormat::kAppOpen ? "app-open" : "interstitial"),
               format.networkName,
               maxAd->shownAtSeconds,
               format.displaySeconds,
               profile.max.closeButtonSeconds,
               [&max, unit] { max.Click(unit); },
               [&max, unit] { max.Dismiss(unit); }};
  } else {
    return;
  }
  // Set only once an ad has been found, so a frame without one leaves the flag as it was.
  modal_ = true;
  const double elapsed = hub.Now() - showing.shownAt;
  // The close control comes at the earlier of the two times. With a button time of 5 s and an ad
  // of 3 s it comes at 3 s, with an ad of 30 s at 5 s. A length of 0 makes the ad closable at
  // once, and a negative one leaves 5 s.
  const double closeAt = showing.displaySeconds >= 0
                             ? std::min(showing.closeButtonSeconds, showing.displaySeconds)
                             : showing.closeButtonSeconds;
  const bool closable = elapsed >= closeAt;
  const float w = size_.x, h = size_.y;
  const bool appOpen = showing.format == "app-open";
  overlay.Box({0, 0}, size_, appOpen ? vec4(0.96f, 0.96f, 0.97f, 1) : vec4(0.06f, 0.06f, 0.08f, 1));
  // Takes the whole screen with no action of its own. It is added before the areas of the creative
  // and the close control, which lie within it.
  overlay.Hit({0, 0}, size_, "full-screen " + showing.format, nullptr);

  // The creative, with a press area that clicks it.
  const vec2 cardMin{w * 0.07f, h * (appOpen ? 0.13f : 0.1f)},
      cardMax{w * 0.93f, h * (appOpen ? 0.8f : 0.84f)};
  // The shadow is the card's own box moved down and drawn first, so the card leaves only a thin
  // strip of it showing.
  overlay.Box(cardMin + vec2(0, kCardShadowDrop * dp_), cardMax + vec2(0, kCardShadowDrop * dp_),
              {0, 0, 0, 0.25f}, kCardCorner * dp_);
  overlay.Box(cardMin, cardMax, kCard, kCardCorner * dp_);
  // Unit and format together are the seed, so one ad keeps the same creative from frame to frame.
  HeroCreative(overlay, palette_, dp_, showing.unit + showing.format, cardMin, cardMax);
  overlay.Hit(cardMin, cardMax, "creative", showing.click);
  AdChoices(overlay, {cardMax.x - kAdChoicesInset * dp_, cardMin.y + kAdChoicesInset * dp_}, dp_);

  // Top bar: the "Ad" tag, the rewarded countdown, and the close control.
  const vec2 tagMin = kAdTagMin * dp_, tagMax = kAdTagMax * dp_;
  overlay.Box(tagMin, tagMax, {1.0f, 0.76f, 0.03f, 1}, kAdTagCorner * dp_);
  overlay.Text(tagMin, tagMax, "Ad", kBarTextSize * dp_, kInk);
  if (TestMode()) TestBadge(overlay, {w * 0.5f, kTestBadgeTop * dp_}, dp_);
  if (showing.format == "rewarded") {
    // Goes below zero once the ad has run its length; Seconds then shows 0. At 4.2 s into a 30 s
    // ad, 25.8 s are left and the pill reads "Reward in 26 s".
    const double left = showing.displaySeconds - elapsed;
    const std::string label =
        showing.displaySeconds < 0 ? "Watch to the end for your reward" : "Reward in " + Seconds(left) + " s";
    // The left edge is fixed in dp to clear the "Ad" tag, while the right edge follows the
    // screen's width, so the pill grows on wide screens.
    overlay.Box({kRewardPillLeft * dp_, kRewardPillTop * dp_}, {w * 0.62f, kRewardPillBottom * dp_},
                {0, 0, 0, 0.6f}, kRewardPillCorner * dp_);
    overlay.Text({(kRewardPillLeft + kRewardPillPad) * dp_, kRewardPillTop * dp_},
                 {w * 0.62f - kRewardPillPad * dp_, kRewardPillBottom * dp_}, label, kBarTextSize * dp_,
                 kWhite, TextAlignment::kMiddleLeft);
    // Leaves out a length of 0, which would divide by zero below, and a negative one, which has no
    // share to show. At 4 s of 10 s the bar fills 0.4 of the width.
    if (showing.displaySeconds > 0) {
      const float share = static_cast<float>(std::clamp(elapsed / showing.displaySeconds, 0.0, 1.0));
      overlay.Box({0, h - kProgressHeight * dp_}, {w, h}, {1, 1, 1, 0.2f});
      overlay.Box({0, h - kProgressHeight * dp_}, {w * share, h}, palette_.progress);
    }
  }
  const vec2 closeCentre{w - kCloseFromRight * dp_, kCloseFromTop * dp_};
  const float closeRadius = kCloseRadius * dp_;
  if (!appOpen) {
    if (closable) {
      overlay.Disc(closeCentre, closeRadius, palette_.close);
      overlay.Text(closeCentre - closeRadius, closeCentre + closeRadius, "\u00d7", kCloseCrossSize * dp_,
                   kWhite);
      // The press area is a square reaching 1.4 radii each way, 19.6 dp for the 14 dp disc, so it
      // is easier to hit than the drawn circle.
      overlay.Hit(closeCentre - closeRadius * 1.4f, closeCentre + closeRadius * 1.4f, "close",
                  showing.dismiss);
    } else {
      overlay.Disc(closeCentre, closeRadius, {1, 1, 1, 0.25f});
      // The wedge shrinks from a full circle to nothing as the wait runs out: 2 s into a 5 s wait
      // it spans 360 * (1 - 0.4) = 216 degrees. The lower bound on the divisor keeps it above
      // zero.
      overlay.Pie(closeCentre, closeRadius, 0,
                  static_cast<float>(360 * (1 - elapsed / std::max(closeAt, 1e-3))), {1, 1, 1, 0.6f});
      // A smaller disc in the backdrop's colour hollows the wedge into a ring and clears the
      // ground for the number, so it has to come between the two.
      overlay.Disc(closeCentre, closeRadius - kCloseRingWidth * dp_, {0.06f, 0.06f, 0.08f, 1});
      // Some time is still left in this branch and Seconds rounds up, so the number reads at least
      // 1 until the cross replaces it.
      overlay.Text(closeCentre - closeRadius, closeCentre + closeRadius, Seconds(closeAt - elapsed),
                   kBarTextSize * dp_, kWhite);
    }
  } else {
    // App-open ads sit over the app's own start screen and lead back to it.
    overlay.Text({0, h * 0.035f}, {w, h * 0.1f}, "lancer", kAppTitleSize * dp_, kInk);
    // The app-open format has no corner cross; this bar is its close control and calls the same
    // dismiss action.
    const vec2 barMin{w * 0.18f, h * 0.86f}, barMax{w * 0.82f, h * 0.86f + kContinueHeight * dp_};
    if (closable) {
      FilledButton(overlay, dp_, barMin, barMax, kContinue, palette_.action, "Continue to app  >",
                   palette_.actionText);
      // The area is added only once the wait is over. Until then the bar is just a picture with a
      // countdown in its label.
      overlay.Hit(barMin, barMax, "close", showing.dismiss);
    } else {
      FilledButton(overlay, dp_, barMin, barMax, kContinue, palette_.toggleOff,
                   "Continue to app in " + Seconds(closeAt - elapsed), kWhite);
    }
  }
  // The row is measured up from the bottom of the screen. Its colour follows the backdrop: grey on
  // the light app-open ground, pale on the dark one.
  RowText(overlay, dp_, {0, 0}, size_, kFooter,
          showing.network + "  \u00b7  " + showing.format + "  \u00b7  " + showing.unit,
          appOpen ? kGreyText : vec4(0.75f, 0.76f, 0.8f, 1), kFooterInset);
}

}  // namespace lancer::desktop
