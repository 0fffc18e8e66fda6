/*
 * Lays out the live canvases' trees in screen pixels and sends pointer events to the elements in
 * them. Canvases register themselves; Visit picks the root ones, and Walk carries each parent's
 * rectangle and scale down to its children. Drawing, rectangle lookups and hit tests share that
 * one walk, so they agree on where an element lies. OnPointer hit-tests each event and keeps the
 * target in pressed_ from press to release.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/render/image.h"
#include "platform/render/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer_target.h"

namespace lancer::ui {
namespace {

// Canvas-unit point p maps to offset + scale * p in canvas units.
struct Mapping {
  glm::vec2 scale{1, 1};
  glm::vec2 offset{0, 0};
  glm::vec2 Apply(glm::vec2 p) const { return offset + scale * p; }
};

// Holds what stays the same for one canvas. visit points at the caller's function, so a Walk must
// not outlive the Visit call.
struct Walk {
  const Canvas* canvas;
  float canvasScale;
  glm::vec2 screen;
  const std::function<void(const VisitedElement&)>* visit;

  void Element(engine::GameObject& object, const Rect& parentRect, const Mapping& parentMap) const {
    // Returning here skips the children too.
    if (!object.ActiveInHierarchy()) return;
    Rect local = parentRect;
    Mapping map = parentMap;
    if (const auto* rect = object.GetComponent<RectTransform>()) {
      local = rect->Layout(parentRect);
      // The pivot must stay put under scaling: with an unscaled parent, pivot x 100 and scale 2
      // give offset -100, so 100 stays at 100 and 150 goes to 200.
      const glm::vec2 pivot = local.min + local.size * rect->pivot;
      const glm::vec3 s = object.GetTransform().LocalScale();
      // Scale about the pivot, then whatever the parents did.
      map.offset = parentMap.Apply(pivot - glm::vec2(s.x, s.y) * pivot);
      map.scale = parentMap.scale * glm::vec2(s.x, s.y);
    }
    glm::vec2 low = map.Apply(local.min);
    glm::vec2 high = map.Apply(local.Max());
    // A negative scale swaps the corners; sorting them keeps the size positive.
    const glm::vec2 lo = glm::min(low, high);
    const glm::vec2 hi = glm::max(low, high);
    VisitedElement element;
    element.object = &object;
    element.canvas = canvas;
    // y flips here, so the element's top edge becomes the rectangle's min: hi.y 1900 at scale 1 on
    // a screen 1920 pixels high gives 20.
    element.screenRect = Rect{{lo.x * canvasScale, screen.y - hi.y * canvasScale}, (hi - lo) * canvasScale};
    element.pixelsPerUnit = canvasScale * std::abs(map.scale.y);
    (*visit)(element);
    for (engine::Transform* child : object.GetTransform().Children())
      Element(child->GetGameObject(), local, map);
  }
};

}  // namespace

UiSystem::UiSystem(engine::World& world) : world_(world) {
  // Both systems live as long as the world; nothing raises input while the world is torn down.
  input::InputSystem::Of(world).pointerEvents.Subscribe([this](const input::PointerEvent& e) { OnPointer(e); });
}

void UiSystem::Register(Canvas& canvas) {
  // A canvas listed twice would be walked and drawn twice.
  if (std::find(canvases_.begin(), canvases_.end(), engine::Ref<Canvas>(canvas)) == canvases_.end())
    canvases_.emplace_back(canvas);
}

void UiSystem::Unregister(Canvas& canvas) { std::erase(canvases_, engine::Ref<Canvas>(canvas)); }

std::vector<Canvas*> UiSystem::RootCanvases() {
  // Drops canvases that no longer exist, so the pointers from Get() below can be used without a
  // null check.
  std::erase_if(canvases_, [](const engine::Ref<Canvas>& canvas) { return !canvas; });
  std::vector<Canvas*> roots;
  for (const engine::Ref<Canvas>& ref : canvases_) {
    Canvas* canvas = ref.Get();
    if (!canvas->IsActiveAndEnabled()) continue;
    engine::Transform* parent = canvas->GetTransform().Parent();
    bool nested = false;
    // Looks through all ancestors, not just the parent. A disabled canvas above does not count, so
    // this one can still be a root.
    for (; parent && !nested; parent = parent->Parent()) {
      const auto* above = parent->GetGameObject().GetComponent<Canvas>();
      nested = above && above->IsActiveAndEnabled();
    }
    if (!nested) roots.push_back(canvas);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

void UiSystem::Visit(glm::vec2 screenPixels, const std::function<void(const VisitedElement&)>& visit) {
  for (Canvas* canvas : RootCanvases()) {
    const float scale = canvas->ScaleFactor(screenPixels);
    const Walk walk{canvas, scale, screenPixels, &visit};
    // Undoes the scale: 2160 by 3840 pixels at scale 2 are laid out as 1080 by 1920 units.
    const Rect canvasRect{{0, 0}, screenPixels / scale};
    // The canvas object itself fills the screen; its own RectTransform is not used.
    engine::GameObject& root = canvas->GetGameObject();
    VisitedElement element{&root, canvas, Rect{{0, 0}, screenPixels}, scale};
    visit(element);
    for (engine::Transform* child : root.GetTransform().Children())
      walk.Element(child->GetGameObject(), canvasRect, Mapping{});
  }
}

Rect UiSystem::ScreenRectOf(engine::GameObject& object, glm::vec2 screenPixels) {
  Rect found;
  Visit(screenPixels, [&](const VisitedElement& element) {
    if (element.object == &object) found = element.screenRect;
  });
  return found;
}

engine::GameObject* UiSystem::HitTest(glm::vec2 pixels, glm::vec2 screenPixels) {
  engine::GameObject* front = nullptr;
  // Later in draw order is in front, so the last hit of the walk wins.
  Visit(screenPixels, [&](const VisitedElement& element) {
    if (!element.screenRect.Contains(pixels)) return;
    const auto* image = element.object->GetComponent<render::Image>();
    const auto* text = element.object->GetComponent<render::Text>();
    const bool target = (image && image->IsActiveAndEnabled() && image->raycastTarget) ||
                        (text && text->IsActiveAndEnabled() && text->raycastTarget);
    if (target) front = element.object;
  });
  return front;
}

namespace {

// Climbs from the hit element to the nearest object with a live PointerTarget, so a label inside a
// button presses the button. Returns the Component, because that is what pressed_ can refer to.
engine::Component* TargetFor(engine::GameObject* hit) {
  for (engine::Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) {
    for (const auto& component : t->GetGameObject().Components()) {
      if (dynamic_cast<PointerTarget*>(component.get()) && component->IsActiveAndEnabled())
        return component.get();
    }
  }
  return nullptr;
}

}  // namespace

void UiSystem::OnPointer(const input::PointerEvent& event) {
  const glm::vec2 screen = input::InputSystem::Of(world_).ScreenSize();
  // Found before any handler runs, so layout changes made by the up handler do not alter target.
  engine::Component* target = TargetFor(HitTest(event.position, screen));
  if (event.kind == input::PointerEvent::Kind::kDown) {
    // Set even when null, so a press on nothing forgets an earlier target.
    pressed_ = target;
    if (target) dynamic_cast<PointerTarget*>(target)->OnPointerDown(event);
    return;
  }
  engine::Component* pressed = pressed_.Get();
  // Cleared before the handlers run, so the press is over whatever they do.
  pressed_.Reset();
  if (!pressed) return;
  auto* handler = dynamic_cast<PointerTarget*>(pressed);
  handler->OnPointerUp(event);
  // The up handler may have disabled it; a click needs it still live under the pointer.
  if (target == pressed && pressed->IsActiveAndEnabled())
    handler->OnPointerClick(event);
}

}  // namespace lancer::ui
