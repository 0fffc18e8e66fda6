// Toasts and the reward notice: each fades out over its last moments.

#include <algorithm>

#include <glm/vec3.hpp>

#include "ad_screen_widgets.h"
#include "ad_screens.h"
#include "platform/services/service_hub.h"

namespace lancer::desktop {
namespace {

using glm::vec2;
using glm::vec4;
using namespace ad_widgets;

// A notice stays at full strength until this long before its end.
constexpr double kFadeSeconds = 0.3;

// Sizes in dp. Toasts stack up from above the bottom bar, the newest lowest.
constexpr float kToastsBottom = 96, kToastHeight = 36, kToastPitch = 44, kToastCorner = 18,
                kToastPadding = 16, kToastMargin = 24, kToastTextSize = 14;
// The reward notice: a card a little above the screen's middle.
constexpr float kRewardHalfWidth = 120, kRewardHeight = 120, kRewardCorner = 16;
constexpr float kCoinY = 34, kCoinRadius = 20, kCoinStar = 13;
constexpr TextRow kRewardTitle{60, 86, 17}, kRewardText{86, 108, 14};

}  // namespace

// Walks notices_ from the newest to the oldest, so the newest toast gets the lowest place and each
// older one sits a step higher. It only reads the list; opacity comes from the time each notice
// has left.
void AdScreens::Notices(services::ServiceHub& hub, Overlay& overlay) {
  const float w = size_.x, h = size_.y;
  float bottom = h - kToastsBottom * dp_;
  for (auto it = notices_.rbegin(); it != notices_.rend(); ++it) {
    // With 0.15 s left the fade is 0.5; with 0.3 s or more it is 1, and past the end it stays at
    // 0.
    const float fade = static_cast<float>(std::clamp((it->until - hub.Now()) / kFadeSeconds, 0.0, 1.0));
    if (it->reward) {
      // The reward card has a fixed place and skips the step that moves `bottom`, so it takes no
      // slot in the stack of toasts.
      const vec2 min{w * 0.5f - kRewardHalfWidth * dp_, h * 0.36f},
          max{w * 0.5f + kRewardHalfWidth * dp_, h * 0.36f + kRewardHeight * dp_};
      overlay.Box(min, max, {1, 1, 1, 0.97f * fade}, kRewardCorner * dp_);
      // Takes only the colour's red, green and blue and puts the fade in as its alpha.
      overlay.Disc({w * 0.5f, min.y + kCoinY * dp_}, kCoinRadius * dp_,
                   vec4(glm::vec3(palette_.starOn), fade));
      overlay.Star({w * 0.5f, min.y + kCoinY * dp_}, kCoinStar * dp_, {1, 1, 1, fade});
      RowText(overlay, dp_, min, max, kRewardTitle, it->title, vec4(glm::vec3(kInk), fade));
      RowText(overlay, dp_, min, max, kRewardText, it->text, vec4(glm::vec3(kGreyText), fade));
      continue;
    }
    // As wide as the text at the overlay's text scale plus padding on both sides, but kept within
    // the side margins: at most 312 dp on a screen 360 dp wide.
    const float textW =
        std::min(w - 2 * kToastMargin * dp_,
                 overlay.Font().TextWidth(it->text, kToastTextSize * dp_ * overlay.TextScale()) +
                     2 * kToastPadding * dp_);
    const vec2 min{(w - textW) * 0.5f, bottom - kToastHeight * dp_}, max{(w + textW) * 0.5f, bottom};
    overlay.Box(min, max, {0.2f, 0.2f, 0.22f, 0.92f * fade}, kToastCorner * dp_);
    overlay.Text(min + vec2(kToastPadding * dp_, 0), max - vec2(kToastPadding * dp_, 0), it->text,
                 kToastTextSize * dp_, {1, 1, 1, fade});
    // The pitch of 44 dp less the height of 36 dp leaves a gap of 8 dp between toasts.
    bottom -= kToastPitch * dp_;
  }
}

}  // namespace lancer::desktop
