/*
 * Blinks a material's emission with a routine that lives only while the component is enabled. The
 * material is fetched once at creation, and without one no routine starts.
 */
#include "level_objects/emission_blinker.h"

#include "platform//render/renderer.h"
#include "platform/engine/game_object.h"

namespace lancer::level_objects {

void EmissionBlinker::Awake() {
  if (auto* renderer = GetComponent<render::Renderer>()) material_ = renderer->GetMaterial();
}

void EmissionBlinker::OnEnable() {
  if (material_) StartRoutine("Blink", Blink());
}

void EmissionBlinker::OnDisable() {
  StopRoutine("Blink");
  // The routine may have been stopped in its lit phase, so the emission is switched off here.
  if (material_) material_->DisableKeyword(render::Material::kEmissionKeyword);
}

engine::Routine EmissionBlinker::Blink() {
  for (;;) {
    // Needs no null check because OnEnable starts the routine only when there is a material. Each
    // enable begins with the lit phase.
    material_->EnableKeyword(render::Material::kEmissionKeyword);
    co_await engine::WaitForSeconds(onTime);
    material_->DisableKeyword(render::Material::kEmissionKeyword);
    co_await engine::WaitForSeconds(offTime);
  }
}

}  // namespace lancer::level_objects
