// Google's consent form: its first page with the three answers, and the page of the purposes one by one.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ad_screen_widgets.h"
#include "ad_screens.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/consent_sdk.h"
#include "platform/services/service_hub.h"

namespace lancer::desktop {
namespace {

using glm::vec2;
using render::TextAlignment;
using namespace ad_widgets;

// Order matters: the string at index p labels purpose p + 1, the number sent with the answer. If
// the count grew beyond these strings, the remaining entries would be null pointers.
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

// Sizes in dp. The form: a card in from the screen's sides, its content in from the card's.
constexpr float kFormMargin = 16, kFormCorner = 10, kFormPadding = 18;
// The header: the app's icon and name.
constexpr float kIconTop = 16, kIconSize = 36, kIconCorner = 8, kIconStar = 12, kNameGap = 10;
// The header's icon ends at 16 + 36 = 52 dp, so the body starts 14 dp below it.
constexpr float kTitleSize = 17, kBodyTop = 66;
// The first page: what is asked, the bulleted uses and the notice under them.
constexpr float kAskHeight = 54, kAskAdvance = 66;
constexpr float kBulletDotX = 6, kBulletDotY = 9, kBulletDot = 3, kBulletIndent = 18, kBulletHeight = 18,
                kBulletSize = 13, kBulletAdvance = 20, kAfterBullets = 8;
constexpr float kNoticeHeight = 76, kNoticeSize = 11.5f;
// The options page: its title and the purposes' rows with their toggles.
constexpr float kOptionsTitleHeight = 24, kOptionsTitleAdvance = 32;
// The text stops 52 dp from the right edge: 40 for the toggle and 12 of gap.
constexpr float kPurposeRowMax = 34, kPurposeSize = 12, kPurposeTextEnd = 52;
// The knob's inset equals the toggle's half height, so the knob is centred in the rounded end with
// 2 dp of track around it.
constexpr float kToggleWidth = 40, kToggleHalfHeight = 10, kKnobInset = 10, kKnobRadius = 8;
// The answer buttons, stacked up from the bottom.
constexpr float kButtonHeight = 40, kButtonPitch = 52;
constexpr ButtonLook kButton{.corner = 6, .textSize = 15, .border = 1.5f};

}  // namespace

// Draws the form and registers its click areas for the current state; the handlers only change
// that state or send the answer, so a tap shows the next time the form is drawn. consentOptions_
// picks the page and purposes_ holds the toggles between calls.
void AdScreens::ConsentForm(services::ServiceHub& hub, Overlay& overlay) {
  services::ConsentInformation& consent = hub.AdMob().Consent();
  if (!consent.FormWaitingForAnswer()) {
    // With no form waiting, the page is reset, so the next form opens on its first page and not on
    // the options.
    consentOptions_ = false;
    return;
  }
  modal_ = true;
  const float w = size_.x, h = size_.y;
  overlay.Box({0, 0}, size_, kScrim);
  // An area without an action covers the whole screen. It is registered first; the areas of the
  // buttons and rows come later and lie over it.
  overlay.Hit({0, 0}, size_, "consent form", nullptr);
  // The side margins are fixed in dp, but top and bottom are shares of the height: on a screen
  // 1000 pixels high the card runs from 80 to 940.
  const vec2 min{kFormMargin * dp_, h * 0.08f}, max{w - kFormMargin * dp_, h * 0.94f};
  overlay.Box(min, max, kCard, kFormCorner * dp_);
  const float left = min.x + kFormPadding * dp_, right = max.x - kFormPadding * dp_;
  const float bottom = max.y - kFormPadding * dp_;
  // The `n`th answer button up from the bottom.
  const auto buttonRow = [&](int n) {
    // Row 0 ends at the card's padding. Row 1 runs from 92 to 52 dp above that line, leaving 12 dp
    // between two buttons.
    const float up = kButtonPitch * static_cast<float>(n);
    return std::pair{vec2{left, bottom - (kButtonHeight + up) * dp_}, vec2{right, bottom - up * dp_}};
  };
  // Builds a click handler with its own copies of the kind and purposes, since it runs after this
  // call has returned. The consent object is held by reference and must still exist then.
  auto answer = [&consent](std::string kind, std::vector<std::int32_t> purposes) {
    return [&consent, kind = std::move(kind), purposes = std::move(purposes)] {
      consent.AnswerForm({kind, purposes});
    };
  };
  const vec2 iconMin{left, min.y + kIconTop * dp_},
      iconMax{left + kIconSize * dp_, min.y + (kIconTop + kIconSize) * dp_};
  overlay.Box(iconMin, iconMax, kAppIcon, kIconCorner * dp_);
  overlay.Star({left + kIconSize * 0.5f * dp_, min.y + (kIconTop + kIconSize * 0.5f) * dp_}, kIconStar * dp_,
               kWhite);
  overlay.Text({left + (kIconSize + kNameGap) * dp_, iconMin.y}, {right, iconMax.y}, "lancer",
               kTitleSize * dp_, kInk, TextAlignment::kMiddleLeft);
  // `y` is the running top edge of the content; each block below moves it down by its own advance.
  float y = min.y + kBodyTop * dp_;
  if (!consentOptions_) {
    overlay.Text({left, y}, {right, y + kAskHeight * dp_},
                 "lancer asks for your consent\nto use your personal data to:", kTitleSize * dp_, kInk,
                 TextAlignment::kUpperLeft);
    y += kAskAdvance * dp_;
    const char* const bullets[] = {
        "Personalised advertising and content,", "advertising and content measurement,",
        "audience research and services development", "", "Store and/or access information on a device"};
    for (const char* line : bullets) {
      // The empty string is a spacer: it gets no dot but still moves `y` down by a full line.
      if (*line) overlay.Disc({left + kBulletDotX * dp_, y + kBulletDotY * dp_}, kBulletDot * dp_, kGreyText);
      overlay.Text({left + kBulletIndent * dp_, y}, {right, y + kBulletHeight * dp_}, line, kBulletSize * dp_,
                   kInk, TextAlignment::kMiddleLeft);
      y += kBulletAdvance * dp_;
    }
    y += kAfterBullets * dp_;
    overlay.Text(
        {left, y}, {right, y + kNoticeHeight * dp_},
        "Your personal data will be processed and information\nfrom your device (cookies, unique identifiers"
        "\nand other device data) may be stored by, accessed\nby and shared with third-party vendors.",
        kNoticeSize * dp_, kGreyText, TextAlignment::kUpperLeft);
    // The rows count upwards, so "Manage options" is lowest and "Consent" on top.
    const auto [manageMin, manageMax] = buttonRow(0);
    const auto [rejectMin, rejectMax] = buttonRow(1);
    const auto [acceptMin, acceptMax] = buttonRow(2);
    FilledButton(overlay, dp_, acceptMin, acceptMax, kButton, palette_.action, "Consent",
                 palette_.actionText);
    // The purpose list stays empty for accept-all and reject-all; the kind alone carries the
    // answer.
    overlay.Hit(acceptMin, acceptMax, "consent", answer("accept-all", {}));
    OutlinedButton(overlay, dp_, rejectMin, rejectMax, kButton, palette_.secondary, "Do not consent");
    overlay.Hit(rejectMin, rejectMax, "do not consent", answer("reject-all", {}));
    overlay.Text(manageMin, manageMax, "Manage options", kButton.textSize * dp_, palette_.secondary);
    // Opening the options switches every purpose off, so choices left from an earlier visit don't
    // carry over and nothing is preselected.
    overlay.Hit(manageMin, manageMax, "manage options", [this] {
      consentOptions_ = true;
      purposes_.fill(false);
    });
    return;
  }
  overlay.Text({left, y}, {right, y + kOptionsTitleHeight * dp_}, "Manage your data", kTitleSize * dp_, kInk,
               TextAlignment::kMiddleLeft);
  y += kOptionsTitleAdvance * dp_;
  // Rows shrink so that they all fit above the two buttons. With 11 purposes and dp_ = 1, a screen
  // 800 pixels high leaves 468 / 11 = 42.5 and the maximum of 34 applies; at 600 pixels it is 296
  // / 11, about 26.9.
  const float row = std::min(kPurposeRowMax * dp_, (bottom - 2 * kButtonPitch * dp_ - y) /
                                                       static_cast<float>(services::kTcfPurposeCount));
  for (int p = 0; p < services::kTcfPurposeCount; ++p) {
    const float top = y + row * static_cast<float>(p);
    // The line is one pixel thick at every scale, unlike the sizes multiplied by dp_.
    overlay.Box({left, top + row - 1}, {right, top + row}, kHairline);
    overlay.Text({left, top}, {right - kPurposeTextEnd * dp_, top + row}, kPurposes[p], kPurposeSize * dp_,
                 kInk, TextAlignment::kMiddleLeft);
    const vec2 toggleMin{right - kToggleWidth * dp_, top + row * 0.5f - kToggleHalfHeight * dp_},
        toggleMax{right, top + row * 0.5f + kToggleHalfHeight * dp_};
    const bool on = purposes_[static_cast<std::size_t>(p)];
    overlay.Box(toggleMin, toggleMax, on ? palette_.toggleOn : palette_.toggleOff, kToggleHalfHeight * dp_);
    overlay.Disc({on ? toggleMax.x - kKnobInset * dp_ : toggleMin.x + kKnobInset * dp_,
                  (toggleMin.y + toggleMax.y) * 0.5f},
                 kKnobRadius * dp_, kWhite);
    // The whole row switches the purpose, not just the toggle. `p` is captured by value because
    // the loop has moved on when the handler runs.
    overlay.Hit({left, top}, {right, top + row}, "purpose " + std::to_string(p + 1), [this, p] {
      purposes_[static_cast<std::size_t>(p)] = !purposes_[static_cast<std::size_t>(p)];
    });
  }
  // Rebuilt from the toggles on each draw, and the confirm handler keeps a copy. Indices become
  // purpose numbers: toggles 0 and 6 give {1, 7}.
  std::vector<std::int32_t> chosen;
  for (int p = 0; p < services::kTcfPurposeCount; ++p) {
    if (purposes_[static_cast<std::size_t>(p)]) chosen.push_back(p + 1);
  }
  // Two rows are used here, matching the two button pitches subtracted from the space for the
  // purposes; a third button would need both changed.
  const auto [confirmMin, confirmMax] = buttonRow(0);
  const auto [acceptMin, acceptMax] = buttonRow(1);
  OutlinedButton(overlay, dp_, acceptMin, acceptMax, kButton, palette_.secondary, "Accept all");
  // Ignores the toggles: even with every purpose off this accepts all.
  overlay.Hit(acceptMin, acceptMax, "accept all", answer("accept-all", {}));
  FilledButton(overlay, dp_, confirmMin, confirmMax, kButton, palette_.action, "Confirm choices",
               palette_.actionText);
  // With no toggle on, the answer is still "custom" with an empty list, not "reject-all".
  overlay.Hit(confirmMin, confirmMax, "confirm choices", answer("custom", chosen));
}

}  // namespace lancer::desktop
