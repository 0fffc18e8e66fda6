// Banners and MRECs of both networks, where their SDKs put them.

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
using namespace ad_widgets;

// Sizes in dp. A view this tall or taller is a square format (MREC) with a hero creative.
constexpr float kSquareMinHeight = 200;
constexpr float kSquareInset = 6;
constexpr float kHairlineWidth = 1;
// MAX views are drawn at these fixed sizes. The heights also pick the look: 250 reaches
// kSquareMinHeight and gets the hero creative, 50 gets the strip.
constexpr vec2 kMaxMRec{300, 250}, kMaxBanner{320, 50};

// AdMob's smart banner: its height by the screen's height.
float SmartBannerHeight(float screenHeight) {
  // Both limits are inclusive: a screen 720 dp high gets 50, one slightly higher gets 90.
  return screenHeight <= 400 ? 32.0f : (screenHeight <= 720 ? 50.0f : 90.0f);
}

// Returns the box's top left corner, with y growing downwards. `box` and `screen` must be in the
// same unit; Banners passes pixels.
vec2 AdMobPlace(services::AdPosition position, vec2 box, vec2 screen) {
  const float centreX = (screen.x - box.x) * 0.5f, bottom = screen.y - box.y;
  switch (position) {
    case services::AdPosition::kTop:
      return {centreX, 0};
    case services::AdPosition::kBottom:
      return {centreX, bottom};
    case services::AdPosition::kTopLeft:
      return {0, 0};
    case services::AdPosition::kTopRight:
      return {screen.x - box.x, 0};
    case services::AdPosition::kBottomLeft:
      return {0, bottom};
    case services::AdPosition::kBottomRight:
      return {screen.x - box.x, bottom};
    case services::AdPosition::kCenter:
      return (screen - box) * 0.5f;
  }
  // Reached only by a value without a case above, which is placed like kBottom.
  return {centreX, bottom};
}

// Works from the enum's numeric order, so reordering MaxAdViewPosition would move the views. Row
// and column count halves of the free space: a 320x50 box on a 400x800 screen at index 7 has
// column 1 and row 2, which gives x = 40 and y = 750.
vec2 MaxPlace(services::MaxAdViewPosition position, vec2 box, vec2 screen) {
  const int index = static_cast<int>(position);
  const int row = index <= 2 ? 0 : (index <= 5 ? 1 : 2);
  // The middle row is not in left-to-right order: index 3 is the centre, 4 the left and 5 the
  // right.
  const int column = index == 3 ? 1 : (index <= 2 ? index : (index <= 5 ? (index == 4 ? 0 : 2) : index - 6));
  return {(screen.x - box.x) * 0.5f * static_cast<float>(column),
          (screen.y - box.y) * 0.5f * static_cast<float>(row)};
}

}  // namespace

void AdScreens::Banners(services::ServiceHub& hub, Overlay& overlay) {
  const vec2 screenDp = size_ / dp_;
  // Shared by both networks. `sizeDp` is in dp but `at` is already in pixels, so callers scale the
  // size themselves when they compute the place.
  auto draw = [&](const std::string& unit, vec2 sizeDp, vec2 at, const std::string& network,
                  std::function<void()> click) {
    const vec2 box = sizeDp * dp_;
    const vec2 max = at + box;
    overlay.Box(at, max, kWhite, 0);
    if (sizeDp.y >= kSquareMinHeight) {
      HeroCreative(overlay, palette_, dp_, unit, at + kSquareInset * dp_, max - kSquareInset * dp_);
    } else {
      overlay.Box(at, {max.x, at.y + kHairlineWidth * dp_}, kHairline);
      BannerCreative(overlay, palette_, dp_, unit, at, max);
    }
    AdChoices(overlay, {max.x, at.y}, dp_);
    if (TestMode()) TestBadge(overlay, {(at.x + max.x) * 0.5f, at.y + kHairlineWidth * dp_}, dp_);
    // The click area is the whole view, including the inset around a hero creative.
    overlay.Hit(at, max, "banner " + network + " " + unit, std::move(click));
  };
  for (const std::shared_ptr<services::BannerView>& view : hub.AdMob().BannerViews()) {
    if (!view->IsLoaded() || !view->IsVisible()) continue;
    services::AdSize size = view->Size();
    vec2 sizeDp{static_cast<float>(size.width), static_cast<float>(size.height)};
    // Full width and auto height are markers, not lengths, so they are replaced before anything is
    // scaled or placed.
    if (size.width == services::AdSize::kFullWidth) sizeDp.x = screenDp.x;
    if (size.height == services::AdSize::kAutoHeight) sizeDp.y = SmartBannerHeight(screenDp.y);
    // Compares the size as requested, not the resolved sizeDp.
    const std::string& network = view->Size() == services::AdSize::MediumRectangle()
                                     ? hub.Profile().admob.squareBanner.networkName
                                     : hub.Profile().admob.banner.networkName;
    // The click handler holds the view weakly: it does not keep a destroyed banner alive, and a
    // click after that does nothing.
    draw(view->GetAdUnitId(), sizeDp, AdMobPlace(view->Position(), sizeDp * dp_, size_), network,
         [weak = std::weak_ptr<services::BannerView>(view)] {
           if (auto alive = weak.lock()) alive->Click();
         });
  }
  services::MaxSdk& max = hub.Max();
  for (const std::string& unit : max.AdViewUnitIds()) {
    const std::optional<services::MaxAdViewState> view = max.AdView(unit);
    if (!view || !view->visible || !view->loaded) continue;
    const bool mrec = view->format == services::MaxAdFormat::kMRec;
    const vec2 sizeDp = mrec ? kMaxMRec : kMaxBanner;
    const std::string& network =
        mrec ? hub.Profile().max.mrec.networkName : hub.Profile().max.banner.networkName;
    // `unit` is copied because the loop's string may be gone by the time of the click; the SDK is
    // held by reference and must outlive the handler.
    draw(unit, sizeDp, MaxPlace(view->position, sizeDp * dp_, size_), network,
         [&max, unit] { max.Click(unit); });
  }
}

}  // namespace lancer::desktop
