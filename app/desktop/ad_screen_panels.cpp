// The framework's own panels: the interstitial's countdown, the ad break, no internet and the rating
// prompt. Each is a card over a scrim, drawn from its objects' state in this world.

#include <algorithm>
#include <string>

#include "ad_screen_widgets.h"
#include "ad_screens.h"
#include "ads/networks/interstitial_ad_handler.h"
#include "ads/networks/net_checker_user.h"
#include "ads/placements/ad_break_handler.h"
#include "ads/placements/ad_break_panel_handler.h"
#include "ads/placements/interstitial_panel_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/image.h"
#include "platform/render/text.h"
#include "services/rate_us_controller.h"

namespace lancer::desktop {
namespace {

using glm::vec2;
using glm::vec4;
using namespace ad_widgets;

constexpr vec4 kTrack{0.9f, 0.91f, 0.93f, 1};  // the unfilled part of rings and bars

// Sizes in dp, down from the card's top or up from its bottom.
namespace countdown {
constexpr float kHeight = 230;
constexpr TextRow kTitle{18, 48, 18}, kThanks = FromBottom(44, 18, 13);
constexpr float kRingY = 118, kRingRadius = 50, kRingWidth = 8;
}  // namespace countdown

namespace ad_break {
constexpr float kHeight = 210;
constexpr TextRow kTitle{18, 50, 22}, kNumber{56, 130, 56}, kWhy = FromBottom(40, 14, 13);
constexpr float kBarInset = 30, kBarTop = 146, kBarBottom = 158, kBarCorner = 6;
}  // namespace ad_break

namespace offline {
constexpr float kHeight = 240;
// kSignY is where the arcs share their centre. The outermost has a radius of 3 * 18 = 54 dp, so
// the sign reaches up to 42 dp below the card's top.
constexpr float kSignY = 96, kArcPitch = 18, kArcWidth = 7, kDotDrop = 4, kDotRadius = 5;
constexpr vec4 kSign{0.55f, 0.57f, 0.6f, 1};
constexpr TextRow kTitle{116, 148, 19}, kAdvice{152, 196, 13}, kWaiting = FromBottom(38, 14, 12);
constexpr float kAdviceInset = 20;
}  // namespace offline

namespace rating {
constexpr float kHeight = 270;
constexpr TextRow kTitle{24, 56, 21}, kAsk{60, 100, 13};
constexpr float kAskInset = 16;
constexpr float kStarsY = 150, kStarPitch = 50, kStarRadius = 22, kStarShadowDrop = 2, kStarHitHalf = 24;
constexpr float kLaterInset = 60, kLaterTop = 64, kLaterBottom = 24;
constexpr ButtonLook kLater{.corner = 20, .textSize = 15, .border = 1.5f};
constexpr float kCloseInset = 22, kCloseRadius = 13, kCloseCrossSize = 20, kCloseHitHalf = 18;
}  // namespace rating

// A countdown ring: the track, the filled share of it and the number inside.
void Ring(Overlay& overlay, const AdScreenPalette& palette, float dp, vec2 centre, float radius, float fill,
          const std::string& number) {
  // Three layers make the ring: a full disc, the filled wedge over it, and a disc in the card's
  // colour that leaves only the rim. The number comes last, as the inner disc would cover it.
  overlay.Disc(centre, radius, kTrack);
  // The share is clamped, so a fill outside 0 to 1 can't sweep less than nothing or more than a
  // full turn.
  overlay.Pie(centre, radius, 0, 360 * std::clamp(fill, 0.0f, 1.0f), palette.progress);
  overlay.Disc(centre, radius - countdown::kRingWidth * dp, kCard);
  overlay.Text(centre - radius, centre + radius, number, radius * 0.9f, kInk);
}

}  // namespace

// The sections share one pattern: take the controller from its instance slot, check that it
// belongs to this world, check that its panel is active, then draw the card and its rows. They are
// separate checks, so several panels can be drawn in one frame, later ones over earlier ones.
// Drawing changes none of the game's objects; the rating prompt's actions call its controller when
// pressed.
void AdScreens::Panels(engine::World& world, Overlay& overlay) {
  // The instance slots are the process's; only this world's objects are drawn.
  auto ours = [&world](const engine::Component* component) {
    // Tests for null first, so an empty slot counts as not ours and the sections can use the
    // pointer without another check. Worlds are compared by address.
    return component && &component->GetWorld() == &world;
  };
  // Going through this helper ties modal_ to drawing: the flag is set exactly when a section puts
  // up a card, and otherwise keeps its value.
  auto card = [&](float heightDp) {
    modal_ = true;
    return DrawPanelCard(overlay, size_, dp_, heightDp);
  };

  // The interstitial loading panel: its countdown before the ad.
  if (const ads::InterstitialAdHandler* holder = ads::InterstitialAdHandler::Instance.Get(); ours(holder)) {
    // The panel is a link that may be empty, and its timer is a component that may be absent, so
    // both are checked before use.
    const engine::GameObject* panel = holder->InterBreakPanel.Get();
    const ads::InterstitialPanelHandler* timer =
        panel ? panel->GetComponent<ads::InterstitialPanelHandler>() : nullptr;
    if (panel && panel->ActiveInHierarchy() && timer) {
      using namespace countdown;
      const auto [min, max] = card(kHeight);
      RowText(overlay, dp_, min, max, kTitle, "Ad starting in", kInk);
      const render::Image* image = timer->FillerImage.Get();
      const render::Text* text = timer->timerText.Get();
      // Fill and number come from the panel's own image and text, so the ring follows what the
      // game shows. Without an image the ring is full; without a text, or with an empty one, the
      // number is the timer's remaining time rounded up.
      Ring(overlay, palette_, dp_, {(min.x + max.x) * 0.5f, min.y + kRingY * dp_}, kRingRadius * dp_,
           image ? image->fillAmount() : 1,
           text && !text->text.empty() ? text->text : Seconds(timer->timeleft));
      RowText(overlay, dp_, min, max, kThanks, "Thanks for playing with ads!", kGreyText);
    }
  }
  // The ad break of free mode.
  if (const ads::AdBreakPanelHandler* cycle = ads::AdBreakPanelHandler::Instance.Get(); ours(cycle)) {
    const engine::GameObject* panel = cycle->AdBreakPanel.Get();
    const ads::AdBreakHandler* timer = panel ? panel->GetComponent<ads::AdBreakHandler>() : nullptr;
    if (panel && panel->ActiveInHierarchy() && timer) {
      using namespace ad_break;
      const auto [min, max] = card(kHeight);
      RowText(overlay, dp_, min, max, kTitle, "Ad break", kInk);
      const render::Text* text = timer->TimerCountNumber.Get();
      // This timer counts up, so the time left is a difference: with 3 s to complete and 1.4 s
      // passed, 1.6 s remain and the number is 2. The panel's own text wins when it has one.
      const std::string number =
          text && !text->text.empty() ? text->text : Seconds(timer->timeToComplete - timer->currentTime);
      RowText(overlay, dp_, min, max, kNumber, number, palette_.action);
      const render::Image* image = timer->FillerImage.Get();
      const float fill = image ? image->fillAmount() : 1;
      const vec2 barMin{min.x + kBarInset * dp_, min.y + kBarTop * dp_},
          barMax{max.x - kBarInset * dp_, min.y + kBarBottom * dp_};
      overlay.Box(barMin, barMax, kTrack, kBarCorner * dp_);
      // The filled part starts at the track's left edge and takes the clamped share of its width,
      // so it can't run past the track. A missing image counts as full.
      overlay.Box(barMin, {barMin.x + (barMax.x - barMin.x) * std::clamp(fill, 0.0f, 1.0f), barMax.y},
                  palette_.progress, kBarCorner * dp_);
      RowText(overlay, dp_, min, max, kWhy, "A short ad keeps the game free", kGreyText);
    }
  }
  // No internet: the game waits until the connection is back.
  if (const ads::NetCheckerUser* checker = ads::NetCheckerUser::Instance.Get(); ours(checker)) {
    const engine::GameObject* panel = checker->NoInternet.Get();
    // This panel has no timer to look for; being active is enough.
    if (panel && panel->ActiveInHierarchy()) {
      using namespace offline;
      const auto [min, max] = card(kHeight);
      const vec2 centre{(min.x + max.x) * 0.5f, min.y + kSignY * dp_};
      // A wifi sign: three arcs and a dot, crossed out.
      for (int arc = 3; arc >= 1; --arc) {
        // The largest arc goes first, with radii of 54, 36 and 18 dp. Each wedge is hollowed by a
        // card-coloured one 7 dp smaller, which also wipes everything further in, so the other
        // order would erase the small arcs.
        const float r = static_cast<float>(arc) * kArcPitch * dp_;
        overlay.Pie(centre, r, -45, 90, kSign);
        overlay.Pie(centre, r - kArcWidth * dp_, -45, 90, kCard);
      }
      // Drawn after the loop because the last card-coloured wedge, 11 dp in radius, would cover
      // it.
      overlay.Disc(centre - vec2(0, kDotDrop * dp_), kDotRadius * dp_, kSign);
      RowText(overlay, dp_, min, max, kTitle, "No internet connection", kInk);
      RowText(overlay, dp_, min, max, kAdvice,
              "Check your Wi-Fi or mobile data.\nThe game goes on once you are online.", kGreyText,
              kAdviceInset);
      RowText(overlay, dp_, min, max, kWaiting, "Waiting for connection...", palette_.secondary);
    }
  }
  // The rating prompt: five stars and a close button.
  if (player_services::RateUsController* rate = player_services::RateUsController::Instance.Get();
      ours(rate)) {
    engine::Transform& transform = rate->GetTransform();
    // The prompt is the controller's first child; the controller itself can be present while the
    // prompt is hidden. The count is checked first so that Child(0) is asked for only when it
    // exists.
    if (transform.ChildCount() > 0 && transform.Child(0).GetGameObject().ActiveInHierarchy()) {
      using namespace rating;
      const auto [min, max] = card(kHeight);
      RowText(overlay, dp_, min, max, kTitle, "Enjoying lancer?", kInk);
      RowText(overlay, dp_, min, max, kAsk, "Tap a star to rate it.\nYour rating helps us make it better!",
              kGreyText, kAskInset);
      // The press actions run after this method has returned, when the controller may be gone.
      // They hold this Ref and test it first, where the plain pointer could dangle.
      engine::Ref<player_services::RateUsController> ref(*rate);
      for (int s = 1; s <= 5; ++s) {
        // Stars are numbered from 1 and star 3 sits in the middle: star 1 is 2 * 50 = 100 dp to
        // its left, star 5 as far to its right.
        const vec2 centre{(min.x + max.x) * 0.5f + static_cast<float>(s - 3) * kStarPitch * dp_,
                          min.y + kStarsY * dp_};
        overlay.Star(centre + vec2(0, kStarShadowDrop * dp_), kStarRadius * dp_, {0, 0, 0, 0.12f});
        overlay.Star(centre, kStarRadius * dp_, palette_.starOn);
        // Each press square is 48 dp wide against a pitch of 50 dp, so neighbours stay 2 dp apart
        // and a press can't belong to two stars.
        overlay.Hit(centre - kStarHitHalf * dp_, centre + kStarHitHalf * dp_, "star " + std::to_string(s),
                    [ref, s] {
                      if (ref) ref->RateUsStarNumberWise(s);
                    });
      }
      // Both edges are measured up from the card's bottom, 64 and 24 dp, which makes the button 40
      // dp tall. Its corner of 20 dp is half of that and gives round ends.
      const vec2 laterMin{min.x + kLaterInset * dp_, max.y - kLaterTop * dp_},
          laterMax{max.x - kLaterInset * dp_, max.y - kLaterBottom * dp_};
      OutlinedButton(overlay, dp_, laterMin, laterMax, kLater, palette_.secondary, "Not now");
      overlay.Hit(laterMin, laterMax, "not now", [ref] {
        if (ref) ref->CloseRateUs();
      });
      const vec2 closeCentre{max.x - kCloseInset * dp_, min.y + kCloseInset * dp_};
      overlay.Disc(closeCentre, kCloseRadius * dp_, {0.92f, 0.93f, 0.95f, 1});
      overlay.Text(closeCentre - kCloseRadius * dp_, closeCentre + kCloseRadius * dp_, "\u00d7",
                   kCloseCrossSize * dp_, kGreyText);
      // Does the same as "Not now"; only the area's name differs. The square reaches 18 dp from
      // the centre, past the 13 dp disc.
      overlay.Hit(closeCentre - kCloseHitHalf * dp_, closeCentre + kCloseHitHalf * dp_, "close", [ref] {
        if (ref) ref->CloseRateUs();
      });
    }
  }
}

}  // namespace lancer::desktop
