/*
 * Turns the walk over the live canvases into a flat list of draw items in pixels. CollectUiDraws
 * relies on UiSystem::Visit calling back in draw order, so appending is enough to get the list
 * from back to front. GatherUi runs it at the size of the world's screen.
 */
#include "platform/ui/ui_draw.h"

#include "platform/engine/game_object.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_system.h"

namespace lancer::ui {

std::vector<render::UiDraw> CollectUiDraws(engine::World& world, glm::vec2 screenSizePixels) {
  std::vector<render::UiDraw> items;
  UiSystem::Of(world).Visit(screenSizePixels, [&](const VisitedElement& element) {
    const auto* image = element.object->GetComponent<render::Image>();
    if (image && image->IsActiveAndEnabled() && image->color.a > 0) {
      // The reference holds only until the next emplace_back, which may move the items, so image
      // and text each take their own.
      render::UiDraw& item = items.emplace_back();
      item.kind = render::UiDrawKind::kImage;
      item.position = element.screenRect.min;
      item.size = element.screenRect.size;
      item.color = image->color;
      item.fill = image->fillAmount();
      item.fillMethod = image->fillMethod;
      item.fillOrigin = image->fillOrigin;
      item.fillClockwise = image->fillClockwise;
    }
    const auto* text = element.object->GetComponent<render::Text>();
    if (text && text->IsActiveAndEnabled() && text->color.a > 0 && !text->text.empty()) {
      render::UiDraw& item = items.emplace_back();
      item.kind = render::UiDrawKind::kText;
      item.position = element.screenRect.min;
      item.size = element.screenRect.size;
      item.color = text->color;
      item.text = text->text;
      // Rectangles arrive in pixels, but fontSize still needs scaling: 40 at 1.5 pixels per unit
      // becomes 60.
      item.fontSize = text->fontSize * element.pixelsPerUnit;
      item.alignment = text->alignment;
    }
  });
  // Depths run from 0 without gaps, higher in front.
  for (std::size_t i = 0; i < items.size(); ++i) items[i].depth = static_cast<int>(i);
  return items;
}

void GatherUi(engine::World& world, std::vector<render::UiDraw>& out) {
  const render::Screen& screen = world.GetSystem<render::Screen>();
  out = CollectUiDraws(world, {static_cast<float>(screen.Width()), static_cast<float>(screen.Height())});
}

}  // namespace lancer::ui
