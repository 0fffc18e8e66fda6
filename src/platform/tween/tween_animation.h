#pragma once
// Value animations authored on an object: each one a recipe that builds its tween, played, paused and
// restarted by hand or by an id shared with other animations on the same object.

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/tween/tween.h"

namespace lancer::tween {

class TweenAnimation;

/// Builds the animation's tween (with the functions of tweens.h, transform_tweens.h, sequence.h) and
/// returns it; called on the main thread when the animation is built, with the animation it serves.
using TweenRecipe = std::function<Tween&(TweenAnimation& animation)>;

/// How an authored animation behaves.
struct TweenAnimationDef {
  /// The name it is played by; several animations on one object may share it. May be empty.
  std::string id;
  /// Plays as soon as it is built; otherwise it waits, paused, for Play.
  bool autoPlay = true;
  /// Goes away when it finishes; otherwise it stays at its end, ready for Restart.
  bool autoKill = true;
};

/// One authored value animation on its object. Its tween is built from the recipe when the component
/// awakes (the whole object tree exists by then), or later by Play or Restart if it has none; it is
/// killed with the component. Main thread only.
class TweenAnimation final : public engine::Component {
 public:
  TweenAnimation(TweenAnimationDef def, TweenRecipe recipe);

  const std::string& Id() const { return def_.id; }
  /// The built tween; none before it is built and after it finished (with autoKill) or was killed.
  TweenRef Handle() const { return tween_; }
  bool IsPlaying() const;

  /// Plays the tween from where it stands, building it first if it has none.
  void Play();
  /// Stops its clock until Play.
  void Pause();
  /// Plays it again from its start value (see Tween::Restart). One that is gone is built anew, starting
  /// from the values as they are then.
  void Restart();
  /// Kills the tween; Play or Restart builds a new one.
  void Kill();

  /// The same on every TweenAnimation with this id on this component's object, in the order they were
  /// added; each returns how many it reached.
  int Play(std::string_view id);
  int Pause(std::string_view id);
  int Restart(std::string_view id);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Build();
  template <class Action>
  int ForEachWithId(std::string_view id, Action action);

  TweenAnimationDef def_;
  TweenRecipe recipe_;
  TweenRef tween_;
};

}  // namespace lancer::tween
