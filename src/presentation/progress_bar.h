#pragma once
// The progress shown by the splash and the loading screen: a bar and an optional percentage label that
// fill over a fixed span of game time.

#include <string>

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace lancer::engine {
class World;
}
namespace lancer::render {
class Image;
class Text;
}  // namespace lancer::render

namespace lancer::presentation {

/// The label for a share `p` of 0..1: p × 100 rounded half to even, then "%".
std::string ProgressPercentText(float p);

/// Fills `bar` (and `label`, when there is one) at the end of each frame until `duration` seconds of game
/// time have passed, then returns; the bar ends just short of full. A missing bar skips the fill, not the
/// wait. Await it from the owning component's routine.
/// `elapsed` (the component's own `time` field) is reset to 0 and counts the game time shown so far; it
/// must outlive the routine, as a field of the awaiting component does.
engine::Routine FillProgress(engine::World& world, float duration, engine::Ref<render::Image> bar,
                             engine::Ref<render::Text> label, float& elapsed);

}  // namespace lancer::presentation
