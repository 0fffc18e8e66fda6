// Google Play's in-app review sheet, up from the bottom of the screen.

#include "ad_screen_widgets.h"
#include "ad_screens.h"

namespace lancer::desktop {
namespace {

using glm::vec2;
using render::TextAlignment;
using namespace ad_widgets;

// Sizes in dp, down from the sheet's top edge; the sheet runs on past the screen's bottom to hide its
// lower corners.
constexpr float kSheetHeight = 300, kSheetOverhang = 20, kSheetCorner = 20;
constexpr float kGrabberHalfWidth = 16, kGrabberTop = 8, kGrabberBottom = 12, kGrabberCorner = 2;
constexpr float kMargin = 24;
constexpr float kIconTop = 30, kIconSize = 44, kIconCorner = 10, kIconStar = 14, kIconGap = 12;
constexpr float kNameHeight = 24, kNameSize = 16, kKindSize = 12;
constexpr TextRow kRateTitle{92, 120, 19}, kRateLine{120, 142, 13};
constexpr float kStarsY = 178, kStarPitch = 52, kStarOutline = 19, kStarInner = 15;
constexpr float kSubmitWidth = 106, kSubmitTop = 232, kSubmitBottom = 268, kSubmitCorner = 18,
                kButtonTextSize = 14;
constexpr float kNotNowWidth = 100, kNotNowGap = 10;

}  // namespace

// Draws the sheet as a still picture: the one press area covers the whole screen and has no
// action, so the stars and buttons don't respond. Sizes hang from the sheet's top edge, which is
// set up from the screen's bottom.
void AdScreens::ReviewSheet(Overlay& overlay) {
  modal_ = true;
  const float w = size_.x, h = size_.y;
  overlay.Box({0, 0}, size_, {0, 0, 0, 0.4f});
  overlay.Hit({0, 0}, size_, "review sheet", nullptr);
  const vec2 min{0, h - kSheetHeight * dp_};
  // The box runs 20 dp below the screen, as much as its corner radius, so the lower rounding falls
  // wholly out of sight.
  overlay.Box(min, {w, h + kSheetOverhang * dp_}, kCard, kSheetCorner * dp_);
  overlay.Box({w * 0.5f - kGrabberHalfWidth * dp_, min.y + kGrabberTop * dp_},
              {w * 0.5f + kGrabberHalfWidth * dp_, min.y + kGrabberBottom * dp_}, kHairline,
              kGrabberCorner * dp_);
  const vec2 iconMin{kMargin * dp_, min.y + kIconTop * dp_};
  overlay.Box(iconMin, iconMin + kIconSize * dp_, kAppIcon, kIconCorner * dp_);
  overlay.Star(iconMin + kIconSize * 0.5f * dp_, kIconStar * dp_, kWhite);
  // Margin, icon and gap add up: 24 + 44 + 12 puts the name 80 dp from the left edge.
  const float nameX = iconMin.x + (kIconSize + kIconGap) * dp_;
  overlay.Text({nameX, iconMin.y}, {w - kMargin * dp_, iconMin.y + kNameHeight * dp_}, "lancer",
               kNameSize * dp_, kInk, TextAlignment::kMiddleLeft);
  overlay.Text({nameX, iconMin.y + kNameHeight * dp_}, {w - kMargin * dp_, iconMin.y + kIconSize * dp_},
               "Game \u00b7 Puzzle", kKindSize * dp_, kGreyText, TextAlignment::kMiddleLeft);
  // The rows count down from the sheet's top because the box passed in starts at min.y, not at the
  // top of the screen.
  RowText(overlay, dp_, {0, min.y}, {w, h}, kRateTitle, "Rate this app", kInk, kMargin,
          TextAlignment::kMiddleLeft);
  RowText(overlay, dp_, {0, min.y}, {w, h}, kRateLine, "Tell others what you think", kGreyText, kMargin,
          TextAlignment::kMiddleLeft);
  for (int s = 0; s < 5; ++s) {
    // Counted from 0, so star 2 is the middle one and the outer ones lie 104 dp to either side.
    const vec2 centre{w * 0.5f + static_cast<float>(s - 2) * kStarPitch * dp_, min.y + kStarsY * dp_};
    // A grey star with a smaller white one over it leaves just an outline: no rating has been
    // chosen.
    overlay.Star(centre, kStarOutline * dp_, kGreyText);
    overlay.Star(centre, kStarInner * dp_, kWhite);
  }
  // Placed from the right margin inwards. The height is 268 - 232 = 36 dp, twice the corner, so
  // the ends are round.
  const vec2 submitMin{w - (kSubmitWidth + kMargin) * dp_, min.y + kSubmitTop * dp_},
      submitMax{w - kMargin * dp_, min.y + kSubmitBottom * dp_};
  // Painted in the colour of a switched-off toggle, to match the empty stars.
  FilledButton(overlay, dp_, submitMin, submitMax, {.corner = kSubmitCorner, .textSize = kButtonTextSize},
               palette_.toggleOff, "Submit", kWhite);
  // Laid out from the left edge of "Submit", 10 dp away, so it moves along if that button changes
  // width.
  overlay.Text({submitMin.x - (kNotNowWidth + kNotNowGap) * dp_, submitMin.y},
               {submitMin.x - kNotNowGap * dp_, submitMax.y}, "Not now", kButtonTextSize * dp_,
               palette_.secondary);
}

}  // namespace lancer::desktop
