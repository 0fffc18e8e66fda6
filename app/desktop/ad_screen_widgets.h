#pragma once
// The pieces the ad screens are made of: their shared colours, the creatives the simulated networks
// serve, the networks' badges, buttons, lines of text and the framework's panel card. Each piece owns
// its sizes in density-independent pixels (dp); `dp` is the pixels of one on the target.

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ad_screens.h"
#include "overlay.h"

namespace lancer::desktop::ad_widgets {

inline constexpr glm::vec4 kWhite{1, 1, 1, 1};
inline constexpr glm::vec4 kInk{0.13f, 0.13f, 0.15f, 1};
inline constexpr glm::vec4 kGreyText{0.37f, 0.39f, 0.42f, 1};
inline constexpr glm::vec4 kHairline{0.85f, 0.86f, 0.88f, 1};
inline constexpr glm::vec4 kScrim{0, 0, 0, 0.55f};
inline constexpr glm::vec4 kCard{1, 1, 1, 1};
/// lancer's own icon, as its consent form and store sheet show it.
inline constexpr glm::vec4 kAppIcon{0.93f, 0.42f, 0.2f, 1};

/// Whole seconds left, rounded up; never below 0.
std::string Seconds(double seconds);

/// A line of text across a box: its top and bottom edge and its letter size, in dp. Measured down
/// from the box's top edge, or, for one made with FromBottom, up from its bottom edge.
struct TextRow {
  float top;
  float bottom;
  float size;
  bool fromBottom = false;
};
constexpr TextRow FromBottom(float top, float bottom, float size) {
  return {top, bottom, size, true};
}
/// Draws `text` in `row` of the box from `min` to `max`, `inset` dp in from its sides.
void RowText(Overlay& overlay, float dp, glm::vec2 min, glm::vec2 max, TextRow row, const std::string& text,
             glm::vec4 colour, float inset = 0,
             render::TextAlignment alignment = render::TextAlignment::kMiddleCenter);

/// A pressable button: a filled bar, a bar outlined on white, or a bare link; its label centred.
struct ButtonLook {
  float corner;      // dp
  float textSize;    // dp
  float border = 0;  // dp; outlined buttons only
};
void FilledButton(Overlay& overlay, float dp, glm::vec2 min, glm::vec2 max, ButtonLook look, glm::vec4 fill,
                  const std::string& label, glm::vec4 labelColour);
void OutlinedButton(Overlay& overlay, float dp, glm::vec2 min, glm::vec2 max, ButtonLook look,
                    glm::vec4 colour, const std::string& label);

/// The little "Test Ad" label the networks put on test creatives, hanging from `topCentre`.
void TestBadge(Overlay& overlay, glm::vec2 topCentre, float dp);
/// AdChoices: the blue "i" in a corner of every ad, its top right corner at `topRight`.
void AdChoices(Overlay& overlay, glm::vec2 topRight, float dp);

/// The creative of an app-install banner over the box from `min` to `max`: icon, name and line, and
/// the install button. The advertised game is picked by `seed`.
void BannerCreative(Overlay& overlay, const AdScreenPalette& palette, float dp, const std::string& seed,
                    glm::vec2 min, glm::vec2 max);
/// The creative of an MREC or a full-screen ad: a hero picture, the game's card and its install button.
void HeroCreative(Overlay& overlay, const AdScreenPalette& palette, float dp, const std::string& seed,
                  glm::vec2 min, glm::vec2 max);

/// The framework's panel: a card `heightDp` tall centred over a scrim that takes every press.
struct PanelCard {
  static constexpr float kWidth = 300;
  static constexpr float kCorner = 18;
  static constexpr float kShadowDrop = 4;

  glm::vec2 min;
  glm::vec2 max;
};
PanelCard DrawPanelCard(Overlay& overlay, glm::vec2 screen, float dp, float heightDp);

}  // namespace lancer::desktop::ad_widgets
