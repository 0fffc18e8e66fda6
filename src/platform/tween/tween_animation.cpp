/*
 * Each component drives one tween through a handle that reads none once the tween is gone. Awake,
 * Play and Restart build from the recipe only while that handle is empty, so a finished or killed
 * animation returns as a fresh tween.
 */
#include "platform/tween/tween_animation.h"

#include "platform/engine/game_object.h"
#include "platform/log/log.h"

namespace lancer::tween {

TweenAnimation::TweenAnimation(TweenAnimationDef def, TweenRecipe recipe)
    : def_(std::move(def)), recipe_(std::move(recipe)) {}

void TweenAnimation::Awake() {
  // Play may have built it already while the object was inactive.
  if (!tween_) Build();
}

void TweenAnimation::OnDestroy() {
  Kill();
}

void TweenAnimation::Build() {
  if (!recipe_) {
    log::Error("TweenAnimation '" + def_.id + "' on '" + GetGameObject().Name() + "' has no recipe");
    return;
  }
  Tween& tween = recipe_(*this);
  // Applied after the recipe has run, so the definition overrides an auto-kill setting made there.
  tween.SetAutoKill(def_.autoKill);
  if (!def_.autoPlay) tween.Pause();
  tween_ = tween.Handle();
}

bool TweenAnimation::IsPlaying() const {
  const Tween* tween = tween_.Get();
  return tween && tween->IsPlaying();
}

void TweenAnimation::Play() {
  if (Tween* tween = tween_.Get()) {
    tween->Play();
    return;
  }
  Build();
  // Without autoPlay the new tween was left paused; without a recipe the handle is still empty.
  if (Tween* tween = tween_.Get()) tween->Play();
}

void TweenAnimation::Pause() {
  if (Tween* tween = tween_.Get()) tween->Pause();
}

void TweenAnimation::Restart() {
  if (Tween* tween = tween_.Get()) {
    tween->Restart();
    return;
  }
  Play();
}

void TweenAnimation::Kill() {
  tween::Kill(tween_);
  // After a kill from a tween callback the handle can stay readable until the pass ends; resetting
  // it lets an immediate Play build anew.
  tween_.Reset();
}

template <class Action>
int TweenAnimation::ForEachWithId(std::string_view id, Action action) {
  int reached = 0;
  for (TweenAnimation* animation : GetComponents<TweenAnimation>()) {
    if (animation->def_.id != id) continue;
    action(*animation);
    // Counts matches, even those that had no tween to pause.
    ++reached;
  }
  return reached;
}

int TweenAnimation::Play(std::string_view id) {
  return ForEachWithId(id, [](TweenAnimation& animation) { animation.Play(); });
}
int TweenAnimation::Pause(std::string_view id) {
  return ForEachWithId(id, [](TweenAnimation& animation) { animation.Pause(); });
}
int TweenAnimation::Restart(std::string_view id) {
  return ForEachWithId(id, [](TweenAnimation& animation) { animation.Restart(); });
}

}  // namespace lancer::tween
