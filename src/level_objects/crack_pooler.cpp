/*
 * Lends out inactive cracks and fades shown ones to keep a few in reserve. A request first checks
 * the reserve and may start one fade, then searches for a crack that is neither active nor fading.
 * Retired cracks stay in a set until their fade's callback removes them, which keeps them from
 * being lent too soon.
 */
#include "level_objects/crack_pooler.h"

#include "level_objects/crack_controller.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"

namespace lancer::level_objects {

void CrackPooler::Awake() {
  Instance = engine::Ref<CrackPooler>(*this);
}

engine::GameObject* CrackPooler::PoolAt(int index) const {
  if (index < 0 || index >= static_cast<int>(pool.size())) return nullptr;
  return pool[static_cast<std::size_t>(index)].Get();
}

bool CrackPooler::IsFading(const engine::GameObject& crack) const {
  return fadingObjects_.count(const_cast<engine::GameObject*>(&crack)) > 0;
}

engine::GameObject* CrackPooler::GetPooledObject() {
  int active = 0;
  for (const auto& ref : pool) {
    if (engine::GameObject* crack = ref.Get(); crack && crack->ActiveSelf()) ++active;
  }
  // A fading crack counts as active and as fading, so retiring starts a little early.
  if (poolSize - active - FadingCount() < minInactiveCount && poolSize > 0) RetireOne();

  for (const auto& ref : pool) {
    engine::GameObject* crack = ref.Get();
    if (crack && !crack->ActiveSelf() && !IsFading(*crack)) return crack;
  }
  log::Warning("⚠ All objects either active or fading. Wait...");
  return nullptr;
}

void CrackPooler::RetireOne() {
  for (int i = 0; i < poolSize; ++i) {
    // Round robin that resumes after the last retired crack: from 18 in a pool of 20 it tries 18,
    // 19, 0, 1 and so on. Slots that are empty or beyond the list come back null and are skipped.
    const int k = (fadeIndex_ + i) % poolSize;
    engine::GameObject* crack = PoolAt(k);
    if (!crack || !crack->ActiveSelf() || IsFading(*crack)) continue;
    auto* controller = crack->GetComponent<CrackController>();
    if (!controller) continue;
    fadingObjects_.insert(crack);
    // The fade can outlast the pooler, so the callback checks a reference instead of using `this`.
    engine::Ref<CrackPooler> self(*this);
    controller->StartFadeOut([self, crack] {
      if (CrackPooler* pooler = self.Get()) pooler->fadingObjects_.erase(crack);
    });
    fadeIndex_ = (k + 1) % poolSize;
    return;
  }
}

void CrackPooler::OffAllCrack() {
  for (const auto& ref : pool) {
    // A crack hidden in mid-fade stays in the fading set until its callback runs, so it is not
    // lent out before then.
    if (engine::GameObject* crack = ref.Get()) crack->SetActive(false);
  }
}

}  // namespace lancer::level_objects
