#pragma once
// Plays an AnimatorController on the children of its object: parameters, states, transitions with
// cross-fades, and a head look-at applied after the pose.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/anim/animator_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace lancer::anim {

class LookAtHook;

/// Stepped by the world's AnimatorSystem in the animation pass, in game time, while live; a disabled
/// animator keeps the pose it last wrote. Setting a parameter the controller lacks (or of another type) is
/// ignored with a warning. Main thread only.
class Animator : public engine::Component {
 public:
  /// Set before the first frame; changing it later restarts in the new default state.
  void SetController(ControllerRef controller);
  const ControllerRef& Controller() const { return controller_; }
  /// Child path of the bone the look-at turns ("Hip/Torso/Head"); empty: no look-at.
  std::string headBonePath;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  /// Sets a trigger: it stays set until a transition testing it is taken, or ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  /// Switches to `state` at once (no cross-fade), `normalizedTime` into its clip.
  void Play(std::string_view state, float normalizedTime = 0);
  /// Name of the state playing (the destination while cross-fading); empty without controller.
  const std::string& CurrentStateName() const;
  /// Plays-through of the current state so far (1.5: one and a half times through its clip).
  float NormalizedTime() const;
  bool IsInTransition() const { return previous_.has_value(); }

  // ---- Look-at, for LookAtHook::OnAnimatorIK ----
  /// `weight` scales the whole turn and `headWeight` the head's share; `bodyWeight` and `eyesWeight` are
  /// accepted for the familiar call shape and not used (one head bone). `clampWeight` 0 lets the head
  /// turn up to 180°, 1 not at all, 0.5 up to 90°.
  void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                       float clampWeight = 0.5f);
  /// World point to look at.
  void SetLookAtPosition(glm::vec3 worldPoint) { lookAtPosition_ = worldPoint; }
  float LookAtWeight() const { return lookAtWeight_; }

  /// Advances by `deltaSeconds` of game time and writes the pose. Called by AnimatorSystem.
  void Step(float deltaSeconds);
  /// Resets the look-at, calls the look-at hooks on this object and turns the head. Called by
  /// LookAtSystem.
  void RunLookAt();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Parameter {
    ParameterType type;
    float value;
  };
  struct Playing {
    int state = -1;
    float time = 0;  // seconds of play
  };
  struct Bone {
    engine::Ref<engine::Transform> transform;
    glm::vec3 restPosition;
    glm::quat restRotation;
    glm::vec3 restScale;
  };

  void EnsureStarted();
  int FindState(std::string_view name) const;
  Parameter* Find(std::string_view name, ParameterType type, const char* operation);
  const Parameter* Find(std::string_view name) const;
  bool Holds(const TransitionDef& transition) const;
  void TakeTransitions();
  void Begin(const TransitionDef& transition, int target);
  void WritePose();
  Bone* BoneAt(const std::string& path);
  float StateLength(int state) const;

  ControllerRef controller_;
  bool controllerStarted_ = false;
  std::map<std::string, Parameter, std::less<>> parameters_;
  Playing current_;
  std::optional<Playing> previous_;
  float fadeElapsed_ = 0;
  float fadeDuration_ = 0;
  std::map<std::string, Bone, std::less<>> bones_;

  float lookAtWeight_ = 0;
  float lookAtHeadWeight_ = 1;
  float lookAtClamp_ = 0.5f;
  glm::vec3 lookAtPosition_{0, 0, 0};
  // The object's look-at hooks as of its components' version: finding them casts every component.
  std::vector<std::pair<LookAtHook*, engine::Component*>> lookAtHooks_;
  std::uint64_t lookAtHooksVersion_ = ~std::uint64_t{0};
  // The head's rotation before the look-at turned it, so the turn never piles up frame on frame.
  std::optional<glm::quat> headBeforeLookAt_;
};

}  // namespace lancer::anim
