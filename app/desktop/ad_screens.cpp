#include "ad_screens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "ads/networks/interstitial_ad_handler.h"
#include "ads/networks/net_checker_user.h"
#include "ads/placements/ad_break_handler.h"
#include "ads/placements/ad_break_panel_handler.h"
#include "ads/placements/interstitial_panel_handler.h"
#include "ads/placements/remote_values.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/image.h"
#include "platform/render/text.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/android_bridge.h"
#include "platform/services/consent_sdk.h"
#include "platform/services/max_sdk.h"
#include "platform/services/service_hub.h"
#include "services/rate_us_controller.h"

namespace lancer::desktop {
namespace {

using glm::vec2;
using glm::vec4;
using render::TextAlignment;

constexpr vec4 kWhite{1, 1, 1, 1};
constexpr vec4 kInk{0.13f, 0.13f, 0.15f, 1};
constexpr vec4 kGreyText{0.37f, 0.39f, 0.42f, 1};
constexpr vec4 kHairline{0.85f, 0.86f, 0.88f, 1};
constexpr vec4 kScrim{0, 0, 0, 0.55f};
constexpr vec4 kCard{1, 1, 1, 1};

/// The creatives the simulated networks serve: a game's name, its colours and its tag line.
struct Advertised {
  const char* title;
  const char* line;
  vec4 top;
  vec4 bottom;
};
constexpr Advertised kAdvertised[] = {
    {"Tower Blocks 3D", "Stack higher than your friends!", {0.98f, 0.55f, 0.24f, 1}, {0.85f, 0.2f, 0.35f, 1}},
    {"Fruit Garden Saga", "Match 3 and grow your garden", {0.45f, 0.8f, 0.35f, 1}, {0.12f, 0.55f, 0.4f, 1}},
    {"Space Miner Idle", "Build a mining empire in space", {0.3f, 0.45f, 0.95f, 1}, {0.2f, 0.1f, 0.45f, 1}},
    {"Word Cross Daily",
     "Relax with a new puzzle every day",
     {0.95f, 0.8f, 0.3f, 1},
     {0.9f, 0.45f, 0.15f, 1}},
};

const Advertised& Pick(const std::string& seed) {
  return kAdvertised[std::hash<std::string>{}(seed) % std::size(kAdvertised)];
}

std::string Seconds(double seconds) {
  return std::to_string(static_cast<int>(std::ceil(std::max(0.0, seconds))));
}

const char* const kPurposes[services::kTcfPurposeCount] = {
    "Store and/or access information on a device",
    "Use limited data to select advertising",
    "Create profiles for personalised advertising",
    "Use profiles to select personalised advertising",
    "Create profiles to personalise content",
    "Use profiles to select personalised content",
    "Measure advertising performance",
    "Measure content performance",
    "Understand audiences through statistics",
    "Develop and improve services",
    "Use limited data to select content",
};

}  // namespace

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
  dp_ = size.x / 360.0f;  // the window is a phone 360 dp wide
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
    const auto text = [&](const char* key) {
      auto found = record.fields.find(key);
      return found != record.fields.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    const auto number = [&](const char* key) {
      auto found = record.fields.find(key);
      return found != record.fields.end() && found->is_number() ? found->get<double>() : 0.0;
    };
    if (record.service == "android" && record.kind == "toast") {
      notices_.push_back({"", text("text"), record.realTime + kNoticeSeconds, false});
    } else if ((record.service == "admob" || record.service == "max") && record.kind == "reward") {
      char amount[32];
      std::snprintf(amount, sizeof amount, "%g", number("amount"));
      const std::string type = record.service == "admob" ? text("type") : text("label");
      notices_.push_back(
          {"Reward granted", std::string("+") + amount + " " + type, record.realTime + kNoticeSeconds, true});
    } else if (record.service == "review" && record.kind == "launch-flow") {
      reviewOpen_ = true;
    } else if (record.service == "review" && record.kind == "launch-flow-completed") {
      reviewOpen_ = false;
    }
  }
  std::erase_if(notices_, [now](const Notice& n) { return n.until <= now; });
}

// ---- Banners ----

void AdScreens::Creative(const std::string& seed, vec2 min, vec2 max, bool large, Overlay& overlay) {
  const Advertised& ad = Pick(seed);
  const float h = max.y - min.y, w = max.x - min.x;
  if (!large) {
    // Icon, name and line, install button: the layout of an app-install banner.
    const float pad = h * 0.12f, icon = h - 2 * pad;
    overlay.Box(min + pad, min + pad + icon, ad.bottom, icon * 0.22f);
    overlay.Box(min + pad + vec2(0, 0), min + pad + vec2(icon, icon * 0.5f), ad.top, icon * 0.22f);
    overlay.Star(min + pad + icon * 0.5f, icon * 0.3f, kWhite);
    const float buttonW = std::min(w * 0.26f, 88 * dp_);
    const vec2 buttonMin{max.x - pad - buttonW, min.y + h * 0.24f}, buttonMax{max.x - pad, max.y - h * 0.24f};
    overlay.Box(buttonMin, buttonMax, palette_.action, (buttonMax.y - buttonMin.y) * 0.5f);
    overlay.Text(buttonMin, buttonMax, "INSTALL", h * 0.26f, palette_.actionText);
    const float textX = min.x + pad * 2 + icon;
    overlay.Text({textX, min.y + pad}, {buttonMin.x - pad, min.y + h * 0.52f}, ad.title, h * 0.3f, kInk,
                 TextAlignment::kLowerLeft);
    overlay.Text({textX, min.y + h * 0.52f}, {buttonMin.x - pad, max.y - pad}, ad.line, h * 0.22f, kGreyText,
                 TextAlignment::kUpperLeft);
    return;
  }
  // The hero picture: a sky in two bands, a sun and rolling hills.
  overlay.Box(min, {max.x, min.y + h * 0.55f}, ad.top, 10 * dp_);
  overlay.Box({min.x, min.y + h * 0.3f}, {max.x, min.y + h * 0.55f}, ad.bottom);
  overlay.Disc({min.x + w * 0.75f, min.y + h * 0.18f}, h * 0.08f, {1, 0.95f, 0.7f, 0.95f});
  overlay.Pie({min.x + w * 0.3f, min.y + h * 0.55f}, w * 0.28f, -90, 180, {1, 1, 1, 0.25f});
  overlay.Pie({min.x + w * 0.74f, min.y + h * 0.55f}, w * 0.24f, -90, 180, {1, 1, 1, 0.18f});
  overlay.Box({min.x, min.y + h * 0.55f}, max, kCard, 10 * dp_);
  overlay.Box({min.x, min.y + h * 0.55f}, {max.x, min.y + h * 0.6f}, kCard);
  const float icon = h * 0.16f;
  const vec2 iconMin{min.x + w * 0.06f, min.y + h * 0.5f};
  overlay.Box(iconMin - 3 * dp_, iconMin + icon + 3 * dp_, kWhite, icon * 0.25f);
  overlay.Box(iconMin, iconMin + icon, ad.bottom, icon * 0.22f);
  overlay.Star(iconMin + icon * 0.5f, icon * 0.32f, kWhite);
  overlay.Text({iconMin.x + icon + 10 * dp_, min.y + h * 0.57f}, {max.x - 8 * dp_, min.y + h * 0.65f},
               ad.title, h * 0.06f, kInk, TextAlignment::kMiddleLeft);
  for (int s = 0; s < 5; ++s) {
    overlay.Star({iconMin.x + icon + 18 * dp_ + static_cast<float>(s) * h * 0.04f, min.y + h * 0.685f},
                 h * 0.017f, s < 4 ? palette_.starOn : palette_.starOff);
  }
  overlay.Text({min.x + w * 0.06f, min.y + h * 0.72f}, {max.x - w * 0.06f, min.y + h * 0.8f}, ad.line,
               h * 0.045f, kGreyText);
  const vec2 buttonMin{min.x + w * 0.08f, min.y + h * 0.83f}, buttonMax{max.x - w * 0.08f, min.y + h * 0.94f};
  overlay.Box(buttonMin, buttonMax, palette_.action, (buttonMax.y - buttonMin.y) * 0.5f);
  overlay.Text(buttonMin, buttonMax, "Install", h * 0.05f, palette_.actionText);
}

namespace {

/// The little "Test Ad" label the networks put on test creatives.
void TestBadge(Overlay& overlay, vec2 topCentre, float dp) {
  const vec2 half{28 * dp, 8 * dp};
  overlay.Framed(topCentre - vec2(half.x, 0), topCentre + vec2(half.x, 2 * half.y), {1, 1, 1, 0.95f},
                 {0.2f, 0.6f, 0.25f, 1}, 1 * dp, 3 * dp);
  overlay.Text(topCentre - vec2(half.x, 0), topCentre + vec2(half.x, 2 * half.y), "Test Ad", 11 * dp,
               {0.15f, 0.45f, 0.2f, 1});
}

/// AdChoices: the blue "i" in a corner of every ad.
void AdChoices(Overlay& overlay, vec2 topRight, float dp) {
  overlay.Box(topRight - vec2(15 * dp, 0), topRight + vec2(0, 15 * dp), {1, 1, 1, 0.9f}, 0);
  overlay.Disc(topRight + vec2(-7.5f * dp, 7.5f * dp), 5.5f * dp, {0.0f, 0.66f, 0.86f, 1});
  overlay.Text(topRight - vec2(15 * dp, 0), topRight + vec2(0, 15 * dp), "i", 10 * dp, kWhite);
}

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
  return {centreX, bottom};
}

vec2 MaxPlace(services::MaxAdViewPosition position, vec2 box, vec2 screen) {
  const int index = static_cast<int>(position);
  const int row = index <= 2 ? 0 : (index <= 5 ? 1 : 2);
  const int column = index == 3 ? 1 : (index <= 2 ? index : (index <= 5 ? (index == 4 ? 0 : 2) : index - 6));
  return {(screen.x - box.x) * 0.5f * static_cast<float>(column),
          (screen.y - box.y) * 0.5f * static_cast<float>(row)};
}

}  // namespace

void AdScreens::Banners(services::ServiceHub& hub, Overlay& overlay) {
  const vec2 screenDp = size_ / dp_;
  auto draw = [&](const std::string& unit, vec2 sizeDp, vec2 at, const std::string& network,
                  std::function<void()> click) {
    const vec2 box = sizeDp * dp_;
    const vec2 max = at + box;
    const bool square = sizeDp.y >= 200;
    overlay.Box(at, max, kWhite, 0);
    if (square) {
      Creative(unit, at + 6 * dp_, max - 6 * dp_, true, overlay);
    } else {
      overlay.Box(at, {max.x, at.y + 1 * dp_}, kHairline);
      Creative(unit, at, max, false, overlay);
    }
    AdChoices(overlay, {max.x, at.y}, dp_);
    if (TestMode()) TestBadge(overlay, {(at.x + max.x) * 0.5f, at.y + 1 * dp_}, dp_);
    overlay.Hit(at, max, "banner " + network + " " + unit, std::move(click));
  };
  for (const std::shared_ptr<services::BannerView>& view : hub.AdMob().BannerViews()) {
    if (!view->IsLoaded() || !view->IsVisible()) continue;
    services::AdSize size = view->Size();
    vec2 sizeDp{static_cast<float>(size.width), static_cast<float>(size.height)};
    if (size.width == services::AdSize::kFullWidth) sizeDp.x = screenDp.x;
    if (size.height == services::AdSize::kAutoHeight) {
      sizeDp.y = screenDp.y <= 400 ? 32.0f : (screenDp.y <= 720 ? 50.0f : 90.0f);  // the smart banner's rule
    }
    const std::string& network = view->Size() == services::AdSize::MediumRectangle()
                                     ? hub.Profile().admob.squareBanner.networkName
                                     : hub.Profile().admob.banner.networkName;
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
    const vec2 sizeDp = mrec ? vec2(300, 250) : vec2(320, 50);
    const std::string& network =
        mrec ? hub.Profile().max.mrec.networkName : hub.Profile().max.banner.networkName;
    draw(unit, sizeDp, MaxPlace(view->position, sizeDp * dp_, size_), network,
         [&max, unit] { max.Click(unit); });
  }
}

// ---- Full-screen ads ----

void AdScreens::FullScreen(services::ServiceHub& hub, Overlay& overlay) {
  struct Showing {
    std::string unit;
    std::string format;  // "interstitial", "rewarded", "app-open"
    std::string network;
    double shownAt = 0;
    double displaySeconds = 0;
    double closeButtonSeconds = 0;
    std::function<void()> click;
    std::function<void()> dismiss;
  } showing;
  const services::ServiceProfile& profile = hub.Profile();
  if (std::shared_ptr<services::FullScreenAd> ad = hub.AdMob().AdOnScreen()) {
    const services::AdFormatProfile& format =
        ad->Format() == services::AdMobFormat::kRewarded
            ? profile.admob.rewarded
            : (ad->Format() == services::AdMobFormat::kAppOpen ? profile.admob.appOpen
                                                               : profile.admob.interstitial);
    const std::weak_ptr<services::FullScreenAd> weak = ad;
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
  modal_ = true;
  const double elapsed = hub.Now() - showing.shownAt;
  const double closeAt = showing.displaySeconds >= 0
                             ? std::min(showing.closeButtonSeconds, showing.displaySeconds)
                             : showing.closeButtonSeconds;
  const bool closable = elapsed >= closeAt;
  const float w = size_.x, h = size_.y;
  const bool appOpen = showing.format == "app-open";
  overlay.Box({0, 0}, size_, appOpen ? vec4(0.96f, 0.96f, 0.97f, 1) : vec4(0.06f, 0.06f, 0.08f, 1));
  overlay.Hit({0, 0}, size_, "full-screen " + showing.format, nullptr);

  // The creative, with a press area that clicks it.
  const vec2 cardMin{w * 0.07f, h * (appOpen ? 0.13f : 0.1f)},
      cardMax{w * 0.93f, h * (appOpen ? 0.8f : 0.84f)};
  overlay.Box(cardMin + vec2(0, 3 * dp_), cardMax + vec2(0, 3 * dp_), {0, 0, 0, 0.25f}, 12 * dp_);
  overlay.Box(cardMin, cardMax, kCard, 12 * dp_);
  Creative(showing.unit + showing.format, cardMin, cardMax, true, overlay);
  overlay.Hit(cardMin, cardMax, "creative", showing.click);
  AdChoices(overlay, {cardMax.x - 10 * dp_, cardMin.y + 10 * dp_}, dp_);

  // Top bar: the "Ad" tag, the rewarded countdown, and the close control.
  overlay.Box({12 * dp_, 14 * dp_}, {40 * dp_, 32 * dp_}, {1.0f, 0.76f, 0.03f, 1}, 3 * dp_);
  overlay.Text({12 * dp_, 14 * dp_}, {40 * dp_, 32 * dp_}, "Ad", 12 * dp_, kInk);
  if (TestMode()) TestBadge(overlay, {w * 0.5f, 15 * dp_}, dp_);
  if (showing.format == "rewarded") {
    const double left = showing.displaySeconds - elapsed;
    const std::string label =
        showing.displaySeconds < 0 ? "Watch to the end for your reward" : "Reward in " + Seconds(left) + " s";
    overlay.Box({48 * dp_, 12 * dp_}, {w * 0.62f, 34 * dp_}, {0, 0, 0, 0.6f}, 11 * dp_);
    overlay.Text({56 * dp_, 12 * dp_}, {w * 0.62f - 8 * dp_, 34 * dp_}, label, 12 * dp_, kWhite,
                 TextAlignment::kMiddleLeft);
    if (showing.displaySeconds > 0) {
      const float share = static_cast<float>(std::clamp(elapsed / showing.displaySeconds, 0.0, 1.0));
      overlay.Box({0, h - 4 * dp_}, {w, h}, {1, 1, 1, 0.2f});
      overlay.Box({0, h - 4 * dp_}, {w * share, h}, palette_.progress);
    }
  }
  const vec2 closeCentre{w - 26 * dp_, 23 * dp_};
  const float closeRadius = 14 * dp_;
  if (!appOpen) {
    if (closable) {
      overlay.Disc(closeCentre, closeRadius, palette_.close);
      overlay.Text(closeCentre - closeRadius, closeCentre + closeRadius, "\u00d7", 22 * dp_, kWhite);
      overlay.Hit(closeCentre - closeRadius * 1.4f, closeCentre + closeRadius * 1.4f, "close",
                  showing.dismiss);
    } else {
      overlay.Disc(closeCentre, closeRadius, {1, 1, 1, 0.25f});
      overlay.Pie(closeCentre, closeRadius, 0,
                  static_cast<float>(360 * (1 - elapsed / std::max(closeAt, 1e-3))), {1, 1, 1, 0.6f});
      overlay.Disc(closeCentre, closeRadius - 2.5f * dp_, {0.06f, 0.06f, 0.08f, 1});
      overlay.Text(closeCentre - closeRadius, closeCentre + closeRadius, Seconds(closeAt - elapsed), 12 * dp_,
                   kWhite);
    }
  } else {
    // App-open ads sit over the app's own start screen and lead back to it.
    overlay.Text({0, h * 0.035f}, {w, h * 0.1f}, "lancer", 26 * dp_, kInk);
    const vec2 barMin{w * 0.18f, h * 0.86f}, barMax{w * 0.82f, h * 0.86f + 44 * dp_};
    if (closable) {
      overlay.Box(barMin, barMax, palette_.action, 22 * dp_);
      overlay.Text(barMin, barMax, "Continue to app  >", 15 * dp_, palette_.actionText);
      overlay.Hit(barMin, barMax, "close", showing.dismiss);
    } else {
      overlay.Box(barMin, barMax, palette_.toggleOff, 22 * dp_);
      overlay.Text(barMin, barMax, "Continue to app in " + Seconds(closeAt - elapsed), 15 * dp_, kWhite);
    }
  }
  overlay.Text({10 * dp_, h - 22 * dp_}, {w - 10 * dp_, h - 8 * dp_},
               showing.network + "  \u00b7  " + showing.format + "  \u00b7  " + showing.unit, 10 * dp_,
               appOpen ? kGreyText : vec4(0.75f, 0.76f, 0.8f, 1));
}

// ---- Google's consent form ----

void AdScreens::ConsentForm(services::ServiceHub& hub, Overlay& overlay) {
  services::ConsentInformation& consent = hub.AdMob().Consent();
  if (!consent.FormWaitingForAnswer()) {
    consentOptions_ = false;
    return;
  }
  modal_ = true;
  const float w = size_.x, h = size_.y;
  overlay.Box({0, 0}, size_, kScrim);
  overlay.Hit({0, 0}, size_, "consent form", nullptr);
  const vec2 min{16 * dp_, h * 0.08f}, max{w - 16 * dp_, h * 0.94f};
  overlay.Box(min, max, kCard, 10 * dp_);
  const float left = min.x + 18 * dp_, right = max.x - 18 * dp_;
  auto answer = [&consent](std::string kind, std::vector<std::int32_t> purposes) {
    return [&consent, kind = std::move(kind), purposes = std::move(purposes)] {
      consent.AnswerForm({kind, purposes});
    };
  };
  // Header: the app's icon and name.
  overlay.Box({left, min.y + 16 * dp_}, {left + 36 * dp_, min.y + 52 * dp_}, {0.93f, 0.42f, 0.2f, 1},
              8 * dp_);
  overlay.Star({left + 18 * dp_, min.y + 34 * dp_}, 12 * dp_, kWhite);
  overlay.Text({left + 46 * dp_, min.y + 16 * dp_}, {right, min.y + 52 * dp_}, "lancer", 17 * dp_, kInk,
               TextAlignment::kMiddleLeft);
  float y = min.y + 66 * dp_;
  if (!consentOptions_) {
    overlay.Text({left, y}, {right, y + 54 * dp_},
                 "lancer asks for your consent\nto use your personal data to:", 17 * dp_, kInk,
                 TextAlignment::kUpperLeft);
    y += 66 * dp_;
    const char* const bullets[] = {
        "Personalised advertising and content,", "advertising and content measurement,",
        "audience research and services development", "", "Store and/or access information on a device"};
    for (const char* line : bullets) {
      if (*line) overlay.Disc({left + 6 * dp_, y + 9 * dp_}, 3 * dp_, kGreyText);
      overlay.Text({left + 18 * dp_, y}, {right, y + 18 * dp_}, line, 13 * dp_, kInk,
                   TextAlignment::kMiddleLeft);
      y += 20 * dp_;
    }
    y += 8 * dp_;
    overlay.Text(
        {left, y}, {right, y + 76 * dp_},
        "Your personal data will be processed and information\nfrom your device (cookies, unique identifiers"
        "\nand other device data) may be stored by, accessed\nby and shared with third-party vendors.",
        11.5f * dp_, kGreyText, TextAlignment::kUpperLeft);
    const float bottom = max.y - 18 * dp_;
    const vec2 manageMin{left, bottom - 40 * dp_}, manageMax{right, bottom};
    const vec2 rejectMin{left, bottom - 92 * dp_}, rejectMax{right, bottom - 52 * dp_};
    const vec2 acceptMin{left, bottom - 144 * dp_}, acceptMax{right, bottom - 104 * dp_};
    overlay.Box(acceptMin, acceptMax, palette_.action, 6 * dp_);
    overlay.Text(acceptMin, acceptMax, "Consent", 15 * dp_, palette_.actionText);
    overlay.Hit(acceptMin, acceptMax, "consent", answer("accept-all", {}));
    overlay.Framed(rejectMin, rejectMax, kWhite, palette_.secondary, 1.5f * dp_, 6 * dp_);
    overlay.Text(rejectMin, rejectMax, "Do not consent", 15 * dp_, palette_.secondary);
    overlay.Hit(rejectMin, rejectMax, "do not consent", answer("reject-all", {}));
    overlay.Text(manageMin, manageMax, "Manage options", 15 * dp_, palette_.secondary);
    overlay.Hit(manageMin, manageMax, "manage options", [this] {
      consentOptions_ = true;
      purposes_.fill(false);
    });
    return;
  }
  overlay.Text({left, y}, {right, y + 24 * dp_}, "Manage your data", 17 * dp_, kInk,
               TextAlignment::kMiddleLeft);
  y += 32 * dp_;
  const float bottom = max.y - 18 * dp_;
  const float row =
      std::min(34 * dp_, (bottom - 104 * dp_ - y) / static_cast<float>(services::kTcfPurposeCount));
  for (int p = 0; p < services::kTcfPurposeCount; ++p) {
    const float top = y + row * static_cast<float>(p);
    overlay.Box({left, top + row - 1}, {right, top + row}, kHairline);
    overlay.Text({left, top}, {right - 52 * dp_, top + row}, kPurposes[p], 12 * dp_, kInk,
                 TextAlignment::kMiddleLeft);
    const vec2 toggleMin{right - 40 * dp_, top + row * 0.5f - 10 * dp_},
        toggleMax{right, top + row * 0.5f + 10 * dp_};
    const bool on = purposes_[static_cast<std::size_t>(p)];
    overlay.Box(toggleMin, toggleMax, on ? palette_.toggleOn : palette_.toggleOff, 10 * dp_);
    overlay.Disc({on ? toggleMax.x - 10 * dp_ : toggleMin.x + 10 * dp_, (toggleMin.y + toggleMax.y) * 0.5f},
                 8 * dp_, kWhite);
    overlay.Hit({left, top}, {right, top + row}, "purpose " + std::to_string(p + 1), [this, p] {
      purposes_[static_cast<std::size_t>(p)] = !purposes_[static_cast<std::size_t>(p)];
    });
  }
  std::vector<std::int32_t> chosen;
  for (int p = 0; p < services::kTcfPurposeCount; ++p) {
    if (purposes_[static_cast<std::size_t>(p)]) chosen.push_back(p + 1);
  }
  const vec2 confirmMin{left, bottom - 40 * dp_}, confirmMax{right, bottom};
  const vec2 acceptMin{left, bottom - 92 * dp_}, acceptMax{right, bottom - 52 * dp_};
  overlay.Framed(acceptMin, acceptMax, kWhite, palette_.secondary, 1.5f * dp_, 6 * dp_);
  overlay.Text(acceptMin, acceptMax, "Accept all", 15 * dp_, palette_.secondary);
  overlay.Hit(acceptMin, acceptMax, "accept all", answer("accept-all", {}));
  overlay.Box(confirmMin, confirmMax, palette_.action, 6 * dp_);
  overlay.Text(confirmMin, confirmMax, "Confirm choices", 15 * dp_, palette_.actionText);
  overlay.Hit(confirmMin, confirmMax, "confirm choices", answer("custom", chosen));
}

// ---- Google Play's in-app review sheet ----

void AdScreens::ReviewSheet(Overlay& overlay) {
  modal_ = true;
  const float w = size_.x, h = size_.y;
  overlay.Box({0, 0}, size_, {0, 0, 0, 0.4f});
  overlay.Hit({0, 0}, size_, "review sheet", nullptr);
  const vec2 min{0, h - 300 * dp_};
  overlay.Box(min, {w, h + 20 * dp_}, kCard, 20 * dp_);
  overlay.Box({w * 0.5f - 16 * dp_, min.y + 8 * dp_}, {w * 0.5f + 16 * dp_, min.y + 12 * dp_}, kHairline,
              2 * dp_);
  const vec2 iconMin{24 * dp_, min.y + 30 * dp_};
  overlay.Box(iconMin, iconMin + 44 * dp_, {0.93f, 0.42f, 0.2f, 1}, 10 * dp_);
  overlay.Star(iconMin + 22 * dp_, 14 * dp_, kWhite);
  overlay.Text({iconMin.x + 56 * dp_, iconMin.y}, {w - 24 * dp_, iconMin.y + 24 * dp_}, "lancer", 16 * dp_,
               kInk, TextAlignment::kMiddleLeft);
  overlay.Text({iconMin.x + 56 * dp_, iconMin.y + 24 * dp_}, {w - 24 * dp_, iconMin.y + 44 * dp_},
               "Game \u00b7 Puzzle", 12 * dp_, kGreyText, TextAlignment::kMiddleLeft);
  overlay.Text({24 * dp_, min.y + 92 * dp_}, {w - 24 * dp_, min.y + 120 * dp_}, "Rate this app", 19 * dp_,
               kInk, TextAlignment::kMiddleLeft);
  overlay.Text({24 * dp_, min.y + 120 * dp_}, {w - 24 * dp_, min.y + 142 * dp_}, "Tell others what you think",
               13 * dp_, kGreyText, TextAlignment::kMiddleLeft);
  for (int s = 0; s < 5; ++s) {
    const vec2 centre{w * 0.5f + static_cast<float>(s - 2) * 52 * dp_, min.y + 178 * dp_};
    overlay.Star(centre, 19 * dp_, kGreyText);
    overlay.Star(centre, 15 * dp_, kWhite);
  }
  const vec2 submitMin{w - 130 * dp_, min.y + 232 * dp_}, submitMax{w - 24 * dp_, min.y + 268 * dp_};
  overlay.Box(submitMin, submitMax, palette_.toggleOff, 18 * dp_);
  overlay.Text(submitMin, submitMax, "Submit", 14 * dp_, kWhite);
  overlay.Text({submitMin.x - 110 * dp_, submitMin.y}, {submitMin.x - 10 * dp_, submitMax.y}, "Not now",
               14 * dp_, palette_.secondary);
}

// ---- The framework's panels ----

void AdScreens::Panels(engine::World& world, Overlay& overlay) {
  // The instance slots are the process's; only this world's objects are drawn.
  auto ours = [&world](const engine::Component* component) {
    return component && &component->GetWorld() == &world;
  };
  const float w = size_.x, h = size_.y;
  auto card = [&](float height) {
    modal_ = true;
    overlay.Box({0, 0}, size_, kScrim);
    overlay.Hit({0, 0}, size_, "panel", nullptr);
    const vec2 min{w * 0.5f - 150 * dp_, h * 0.5f - height * 0.5f},
        max{w * 0.5f + 150 * dp_, h * 0.5f + height * 0.5f};
    overlay.Box(min + vec2(0, 4 * dp_), max + vec2(0, 4 * dp_), {0, 0, 0, 0.2f}, 18 * dp_);
    overlay.Box(min, max, kCard, 18 * dp_);
    return std::pair{min, max};
  };
  auto ring = [&](vec2 centre, float radius, float fill, const std::string& number) {
    overlay.Disc(centre, radius, {0.9f, 0.91f, 0.93f, 1});
    overlay.Pie(centre, radius, 0, 360 * std::clamp(fill, 0.0f, 1.0f), palette_.progress);
    overlay.Disc(centre, radius - 8 * dp_, kCard);
    overlay.Text(centre - radius, centre + radius, number, radius * 0.9f, kInk);
  };

  // The interstitial loading panel: its countdown before the ad.
  if (const ads::InterstitialAdHandler* holder = ads::InterstitialAdHandler::Instance.Get(); ours(holder)) {
    const engine::GameObject* panel = holder->InterBreakPanel.Get();
    const ads::InterstitialPanelHandler* countdown =
        panel ? panel->GetComponent<ads::InterstitialPanelHandler>() : nullptr;
    if (panel && panel->ActiveInHierarchy() && countdown) {
      auto [min, max] = card(230 * dp_);
      overlay.Text({min.x, min.y + 18 * dp_}, {max.x, min.y + 48 * dp_}, "Ad starting in", 18 * dp_, kInk);
      const render::Image* image = countdown->FillerImage.Get();
      const render::Text* text = countdown->timerText.Get();
      ring({(min.x + max.x) * 0.5f, min.y + 118 * dp_}, 50 * dp_, image ? image->fillAmount() : 1,
           text && !text->text.empty() ? text->text : Seconds(countdown->timeleft));
      overlay.Text({min.x, max.y - 44 * dp_}, {max.x, max.y - 18 * dp_}, "Thanks for playing with ads!",
                   13 * dp_, kGreyText);
    }
  }
  // The ad break of free mode.
  if (const ads::AdBreakPanelHandler* cycle = ads::AdBreakPanelHandler::Instance.Get(); ours(cycle)) {
    const engine::GameObject* panel = cycle->AdBreakPanel.Get();
    const ads::AdBreakHandler* countdown = panel ? panel->GetComponent<ads::AdBreakHandler>() : nullptr;
    if (panel && panel->ActiveInHierarchy() && countdown) {
      auto [min, max] = card(210 * dp_);
      overlay.Text({min.x, min.y + 18 * dp_}, {max.x, min.y + 50 * dp_}, "Ad break", 22 * dp_, kInk);
      const render::Text* text = countdown->TimerCountNumber.Get();
      const std::string number = text && !text->text.empty()
                                     ? text->text
                                     : Seconds(countdown->timeToComplete - countdown->currentTime);
      overlay.Text({min.x, min.y + 56 * dp_}, {max.x, min.y + 130 * dp_}, number, 56 * dp_, palette_.action);
      const render::Image* image = countdown->FillerImage.Get();
      const float fill = image ? image->fillAmount() : 1;
      const vec2 barMin{min.x + 30 * dp_, min.y + 146 * dp_}, barMax{max.x - 30 * dp_, min.y + 158 * dp_};
      overlay.Box(barMin, barMax, {0.9f, 0.91f, 0.93f, 1}, 6 * dp_);
      overlay.Box(barMin, {barMin.x + (barMax.x - barMin.x) * std::clamp(fill, 0.0f, 1.0f), barMax.y},
                  palette_.progress, 6 * dp_);
      overlay.Text({min.x, max.y - 40 * dp_}, {max.x, max.y - 14 * dp_}, "A short ad keeps the game free",
                   13 * dp_, kGreyText);
    }
  }
  // No internet: the game waits until the connection is back.
  if (const ads::NetCheckerUser* checker = ads::NetCheckerUser::Instance.Get(); ours(checker)) {
    const engine::GameObject* panel = checker->NoInternet.Get();
    if (panel && panel->ActiveInHierarchy()) {
      auto [min, max] = card(240 * dp_);
      const vec2 centre{(min.x + max.x) * 0.5f, min.y + 96 * dp_};
      // A wifi sign: three arcs and a dot, crossed out.
      for (int arc = 3; arc >= 1; --arc) {
        const float r = static_cast<float>(arc) * 18 * dp_;
        overlay.Pie(centre, r, -45, 90, {0.55f, 0.57f, 0.6f, 1});
        overlay.Pie(centre, r - 7 * dp_, -45, 90, kCard);
      }
      overlay.Disc(centre - vec2(0, 4 * dp_), 5 * dp_, {0.55f, 0.57f, 0.6f, 1});
      overlay.Text({min.x, min.y + 116 * dp_}, {max.x, min.y + 148 * dp_}, "No internet connection", 19 * dp_,
                   kInk);
      overlay.Text({min.x + 20 * dp_, min.y + 152 * dp_}, {max.x - 20 * dp_, min.y + 196 * dp_},
                   "Check your Wi-Fi or mobile data.\nThe game goes on once you are online.", 13 * dp_,
                   kGreyText);
      overlay.Text({min.x, max.y - 38 * dp_}, {max.x, max.y - 14 * dp_}, "Waiting for connection...",
                   12 * dp_, palette_.secondary);
    }
  }
  // The rating prompt: five stars and a close button.
  if (player_services::RateUsController* rate = player_services::RateUsController::Instance.Get();
      ours(rate)) {
    engine::Transform& transform = rate->GetTransform();
    if (transform.ChildCount() > 0 && transform.Child(0).GetGameObject().ActiveInHierarchy()) {
      auto [min, max] = card(270 * dp_);
      overlay.Text({min.x, min.y + 24 * dp_}, {max.x, min.y + 56 * dp_}, "Enjoying lancer?", 21 * dp_, kInk);
      overlay.Text({min.x + 16 * dp_, min.y + 60 * dp_}, {max.x - 16 * dp_, min.y + 100 * dp_},
                   "Tap a star to rate it.\nYour rating helps us make it better!", 13 * dp_, kGreyText);
      engine::Ref<player_services::RateUsController> ref(*rate);
      for (int s = 1; s <= 5; ++s) {
        const vec2 centre{(min.x + max.x) * 0.5f + static_cast<float>(s - 3) * 50 * dp_, min.y + 150 * dp_};
        overlay.Star(centre + vec2(0, 2 * dp_), 22 * dp_, {0, 0, 0, 0.12f});
        overlay.Star(centre, 22 * dp_, palette_.starOn);
        overlay.Hit(centre - 24 * dp_, centre + 24 * dp_, "star " + std::to_string(s), [ref, s] {
          if (ref) ref->RateUsStarNumberWise(s);
        });
      }
      const vec2 laterMin{min.x + 60 * dp_, max.y - 64 * dp_}, laterMax{max.x - 60 * dp_, max.y - 24 * dp_};
      overlay.Framed(laterMin, laterMax, kWhite, palette_.secondary, 1.5f * dp_, 20 * dp_);
      overlay.Text(laterMin, laterMax, "Not now", 15 * dp_, palette_.secondary);
      overlay.Hit(laterMin, laterMax, "not now", [ref] {
        if (ref) ref->CloseRateUs();
      });
      const vec2 closeCentre{max.x - 22 * dp_, min.y + 22 * dp_};
      overlay.Disc(closeCentre, 13 * dp_, {0.92f, 0.93f, 0.95f, 1});
      overlay.Text(closeCentre - 13 * dp_, closeCentre + 13 * dp_, "\u00d7", 20 * dp_, kGreyText);
      overlay.Hit(closeCentre - 18 * dp_, closeCentre + 18 * dp_, "close", [ref] {
        if (ref) ref->CloseRateUs();
      });
    }
  }
}

// ---- Toasts and the reward notice ----

void AdScreens::Notices(services::ServiceHub& hub, Overlay& overlay) {
  const float w = size_.x, h = size_.y;
  float bottom = h - 96 * dp_;
  for (auto it = notices_.rbegin(); it != notices_.rend(); ++it) {
    const float fade = static_cast<float>(std::clamp((it->until - hub.Now()) / 0.3, 0.0, 1.0));
    if (it->reward) {
      const vec2 min{w * 0.5f - 120 * dp_, h * 0.36f}, max{w * 0.5f + 120 * dp_, h * 0.36f + 120 * dp_};
      overlay.Box(min, max, {1, 1, 1, 0.97f * fade}, 16 * dp_);
      overlay.Disc({w * 0.5f, min.y + 34 * dp_}, 20 * dp_, vec4(glm::vec3(palette_.starOn), fade));
      overlay.Star({w * 0.5f, min.y + 34 * dp_}, 13 * dp_, {1, 1, 1, fade});
      overlay.Text({min.x, min.y + 60 * dp_}, {max.x, min.y + 86 * dp_}, it->title, 17 * dp_,
                   vec4(glm::vec3(kInk), fade));
      overlay.Text({min.x, min.y + 86 * dp_}, {max.x, min.y + 108 * dp_}, it->text, 14 * dp_,
                   vec4(glm::vec3(kGreyText), fade));
      continue;
    }
    const float textW =
        std::min(w - 48 * dp_, overlay.Font().TextWidth(it->text, 14 * dp_ * overlay.TextScale()) + 32 * dp_);
    const vec2 min{(w - textW) * 0.5f, bottom - 36 * dp_}, max{(w + textW) * 0.5f, bottom};
    overlay.Box(min, max, {0.2f, 0.2f, 0.22f, 0.92f * fade}, 18 * dp_);
    overlay.Text(min + vec2(16 * dp_, 0), max - vec2(16 * dp_, 0), it->text, 14 * dp_, {1, 1, 1, fade});
    bottom -= 44 * dp_;
  }
}

}  // namespace lancer::desktop
