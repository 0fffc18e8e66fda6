/*
 * Draws the pieces the ad screens share: text rows, buttons, badges, panel cards and the
 * make-believe creatives. The functions keep no state and draw straight onto the overlay in call
 * order, so later shapes cover earlier ones. Positions are in the overlay's own units, while sizes
 * given in dp are multiplied by the `dp` factor on the way. Apart from the panel card, which
 * covers the screen with an area that has no action, they add no press areas, so callers pair each
 * button or creative with its own.
 */
#include "ad_screen_widgets.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

namespace lancer::desktop::ad_widgets {
namespace {

using glm::vec2;
using glm::vec4;
using render::TextAlignment;

/// The creatives the simulated networks serve: a game's name, its colours and its tag line.
struct Advertised {
  const char* title;
  const char* line;
  // The upper band of the hero picture and the upper half of the banner's icon.
  vec4 top;
  // The hero's lower band and the body of the icon.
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

// Hashes the seed and takes the remainder by the table's size, so a seed gives the same creative
// each time within a run. The hash belongs to the standard library, so another library may choose
// differently, and so may a table of another length.
const Advertised& Pick(const std::string& seed) {
  return kAdvertised[std::hash<std::string>{}(seed) % std::size(kAdvertised)];
}

}  // namespace

// Rounds up, so a countdown shows 1 until the last second is over: 2.1 gives "3", 0.2 gives "1".
// Times below zero give "0".
std::string Seconds(double seconds) {
  return std::to_string(static_cast<int>(std::ceil(std::max(0.0, seconds))));
}

void RowText(Overlay& overlay, float dp, vec2 min, vec2 max, TextRow row, const std::string& text,
             vec4 colour, float inset, TextAlignment alignment) {
  // A row from the bottom has the larger number as its top, since both are taken off max.y: 38 and
  // 14 give a row 24 dp high that ends 14 dp above the box's lower edge.
  const float top = row.fromBottom ? max.y - row.top * dp : min.y + row.top * dp;
  const float bottom = row.fromBottom ? max.y - row.bottom * dp : min.y + row.bottom * dp;
  overlay.Text({min.x + inset * dp, top}, {max.x - inset * dp, bottom}, text, row.size * dp, colour,
               alignment);
}

void FilledButton(Overlay& overlay, float dp, vec2 min, vec2 max, ButtonLook look, vec4 fill,
                  const std::string& label, vec4 labelColour) {
  overlay.Box(min, max, fill, look.corner * dp);
  overlay.Text(min, max, label, look.textSize * dp, labelColour);
}

void OutlinedButton(Overlay& overlay, float dp, vec2 min, vec2 max, ButtonLook look, vec4 colour,
                    const std::string& label) {
  // One colour serves both border and label; the inside is white.
  overlay.Framed(min, max, kWhite, colour, look.border * dp, look.corner * dp);
  overlay.Text(min, max, label, look.textSize * dp, colour);
}

void TestBadge(Overlay& overlay, vec2 topCentre, float dp) {
  constexpr float kHalfWidth = 28, kHalfHeight = 8, kBorder = 1, kCorner = 3, kTextSize = 11;
  // The point given is the middle of the badge's top edge, so the badge hangs below it, 56 dp wide
  // and 16 dp high.
  const vec2 half{kHalfWidth * dp, kHalfHeight * dp};
  overlay.Framed(topCentre - vec2(half.x, 0), topCentre + vec2(half.x, 2 * half.y), {1, 1, 1, 0.95f},
                 {0.2f, 0.6f, 0.25f, 1}, kBorder * dp, kCorner * dp);
  overlay.Text(topCentre - vec2(half.x, 0), topCentre + vec2(half.x, 2 * half.y), "Test Ad", kTextSize * dp,
               {0.15f, 0.45f, 0.2f, 1});
}

void AdChoices(Overlay& overlay, vec2 topRight, float dp) {
  constexpr float kSide = 15, kDiscCentre = 7.5f, kDiscRadius = 5.5f, kTextSize = 10;
  // The point given is the top right corner; the mark grows to the left and down from it, and the
  // disc's 7.5 dp offset centres it in the 15 dp square.
  overlay.Box(topRight - vec2(kSide * dp, 0), topRight + vec2(0, kSide * dp), {1, 1, 1, 0.9f}, 0);
  overlay.Disc(topRight + vec2(-kDiscCentre * dp, kDiscCentre * dp), kDiscRadius * dp,
               {0.0f, 0.66f, 0.86f, 1});
  overlay.Text(topRight - vec2(kSide * dp, 0), topRight + vec2(0, kSide * dp), "i", kTextSize * dp, kWhite);
}

void BannerCreative(Overlay& overlay, const AdScreenPalette& palette, float dp, const std::string& seed,
                    vec2 min, vec2 max) {
  // Proportions of the banner's height, but the install button stays a thumb's width at most.
  constexpr float kButtonMaxWidth = 88;
  const Advertised& ad = Pick(seed);
  const float h = max.y - min.y, w = max.x - min.x;
  // The icon is what remains of the height after padding on both sides: a height of 50 gives a
  // padding of 6 and an icon of 38.
  const float pad = h * 0.12f, icon = h - 2 * pad;
  overlay.Box(min + pad, min + pad + icon, ad.bottom, icon * 0.22f);
  // Covers the upper half of the icon's body, which makes it two-coloured, so it has to follow it;
  // the star then goes over both.
  overlay.Box(min + pad + vec2(0, 0), min + pad + vec2(icon, icon * 0.5f), ad.top, icon * 0.22f);
  overlay.Star(min + pad + icon * 0.5f, icon * 0.3f, kWhite);
  // About a quarter of the width until the limit applies: a banner 320 dp wide gets 83.2 dp, and
  // from about 338 dp on it stays at 88.
  const float buttonW = std::min(w * 0.26f, kButtonMaxWidth * dp);
  const vec2 buttonMin{max.x - pad - buttonW, min.y + h * 0.24f}, buttonMax{max.x - pad, max.y - h * 0.24f};
  overlay.Box(buttonMin, buttonMax, palette.action, (buttonMax.y - buttonMin.y) * 0.5f);
  overlay.Text(buttonMin, buttonMax, "INSTALL", h * 0.26f, palette.actionText);
  const float textX = min.x + pad * 2 + icon;
  // Title and line meet at 52% of the height. The title rests on that edge and the line hangs from
  // it, so they stay together at any size. Both end one padding short of the button.
  overlay.Text({textX, min.y + pad}, {buttonMin.x - pad, min.y + h * 0.52f}, ad.title, h * 0.3f, kInk,
               TextAlignment::kLowerLeft);
  overlay.Text({textX, min.y + h * 0.52f}, {buttonMin.x - pad, max.y - pad}, ad.line, h * 0.22f, kGreyText,
               TextAlignment::kUpperLeft);
}

void HeroCreative(Overlay& overlay, const AdScreenPalette& palette, float dp, const std::string& seed,
                  vec2 min, vec2 max) {
  // Proportions of the creative's box, but for the corners and the gaps around the icon.
  constexpr float kCorner = 10, kIconRim = 3, kTitleGap = 10, kTitleRightPad = 8, kStarsGap = 18;
  // The box is split at 55% of its height: picture above, card with title, stars, line and button
  // below. The drawing order builds this up from back to front.
  const Advertised& ad = Pick(seed);
  const float h = max.y - min.y, w = max.x - min.x;
  // The hero picture: a sky in two bands, a sun and rolling hills.
  overlay.Box(min, {max.x, min.y + h * 0.55f}, ad.top, kCorner * dp);
  overlay.Box({min.x, min.y + h * 0.3f}, {max.x, min.y + h * 0.55f}, ad.bottom);
  overlay.Disc({min.x + w * 0.75f, min.y + h * 0.18f}, h * 0.08f, {1, 0.95f, 0.7f, 0.95f});
  // The hills are half discs centred on the picture's lower edge, see-through enough to let the
  // band behind them show.
  overlay.Pie({min.x + w * 0.3f, min.y + h * 0.55f}, w * 0.28f, -90, 180, {1, 1, 1, 0.25f});
  overlay.Pie({min.x + w * 0.74f, min.y + h * 0.55f}, w * 0.24f, -90, 180, {1, 1, 1, 0.18f});
  overlay.Box({min.x, min.y + h * 0.55f}, max, kCard, kCorner * dp);
  // The card part has rounded corners at its top too; this square strip fills them in so that the
  // seam with the picture is straight.
  overlay.Box({min.x, min.y + h * 0.55f}, {max.x, min.y + h * 0.6f}, kCard);
  const float icon = h * 0.16f;
  // The icon starts at 50% and is 16% high, so it straddles the seam at 55%. It has to be drawn
  // after both parts.
  const vec2 iconMin{min.x + w * 0.06f, min.y + h * 0.5f};
  overlay.Box(iconMin - kIconRim * dp, iconMin + icon + kIconRim * dp, kWhite, icon * 0.25f);
  overlay.Box(iconMin, iconMin + icon, ad.bottom, icon * 0.22f);
  overlay.Star(iconMin + icon * 0.5f, icon * 0.32f, kWhite);
  overlay.Text({iconMin.x + icon + kTitleGap * dp, min.y + h * 0.57f},
               {max.x - kTitleRightPad * dp, min.y + h * 0.65f}, ad.title, h * 0.06f, kInk,
               TextAlignment::kMiddleLeft);
  for (int s = 0; s < 5; ++s) {
    // The first four stars are lit and the fifth is not. Spacing follows the height, 4% of it for
    // stars 3.4% across, so they don't touch.
    overlay.Star({iconMin.x + icon + kStarsGap * dp + static_cast<float>(s) * h * 0.04f, min.y + h * 0.685f},
                 h * 0.017f, s < 4 ? palette.starOn : palette.starOff);
  }
  overlay.Text({min.x + w * 0.06f, min.y + h * 0.72f}, {max.x - w * 0.06f, min.y + h * 0.8f}, ad.line,
               h * 0.045f, kGreyText);
  const vec2 buttonMin{min.x + w * 0.08f, min.y + h * 0.83f}, buttonMax{max.x - w * 0.08f, min.y + h * 0.94f};
  overlay.Box(buttonMin, buttonMax, palette.action, (buttonMax.y - buttonMin.y) * 0.5f);
  overlay.Text(buttonMin, buttonMax, "Install", h * 0.05f, palette.actionText);
}

// Dims the screen, covers it with a press area that has no action, then draws the shadow and the
// card in the middle. The card's corners are returned so that the caller can lay its rows out
// inside. The caller's own press areas are added after this one.
PanelCard DrawPanelCard(Overlay& overlay, vec2 screen, float dp, float heightDp) {
  const float w = screen.x, h = screen.y, height = heightDp * dp;
  overlay.Box({0, 0}, screen, kScrim);
  overlay.Hit({0, 0}, screen, "panel", nullptr);
  // Centred both ways: a height of 230 dp at a factor of 2 is 460 units, 230 above the screen's
  // middle and 230 below.
  const vec2 min{w * 0.5f - PanelCard::kWidth * 0.5f * dp, h * 0.5f - height * 0.5f},
      max{w * 0.5f + PanelCard::kWidth * 0.5f * dp, h * 0.5f + height * 0.5f};
  overlay.Box(min + vec2(0, PanelCard::kShadowDrop * dp), max + vec2(0, PanelCard::kShadowDrop * dp),
              {0, 0, 0, 0.2f}, PanelCard::kCorner * dp);
  overlay.Box(min, max, kCard, PanelCard::kCorner * dp);
  return {min, max};
}

}  // namespace lancer::desktop::ad_widgets
