#include "presentation/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/world.h"
#include "platform/render/image.h"
#include "platform/render/text.h"

namespace lancer::presentation {
namespace {
// Very short spans would jump straight to a full bar; the share is measured against at least this.
constexpr float kMinimumSpan = 0.2f;
}  // namespace

std::string ProgressPercentText(float p) {
  // nearbyint in the default rounding mode rounds halves to even.
  const double percent = std::nearbyint(static_cast<double>(p) * 100.0);
  return std::to_string(static_cast<long long>(std::clamp(percent, -1e15, 1e15))) + "%";
}

engine::Routine FillProgress(engine::World& world, float duration, engine::Ref<render::Image> bar,
                             engine::Ref<render::Text> label, float& elapsed) {
  elapsed = 0;
  while (elapsed < duration) {
    co_await engine::EndOfFrame();
    const float p = elapsed / std::max(duration, kMinimumSpan);
    if (render::Image* image = bar.Get()) image->fillAmount(p);
    if (render::Text* text = label.Get()) text->text = ProgressPercentText(p);
    elapsed += world.GetTime().DeltaTime();
  }
  // Ends once the span is reached, also when the sum lands on it exactly: the caller's next step (the
  // scene load) must never be skipped.
}

}  // namespace lancer::presentation
