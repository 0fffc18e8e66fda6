/*
 * Plays a controller's states on the object's bones. Step advances the time, lets at most one
 * transition fire and writes the sampled pose; RunLookAt turns the head on top of that pose, and
 * the next Step takes the turn back before it animates. Parameters are the input: callers set them
 * by name, Holds tests them and Begin clears the triggers it used. previous_ is set only during a
 * cross-fade, and transitions wait while it is. Setters, Play and Step start the controller on
 * demand through EnsureStarted.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/norm.hpp>

#include "platform/anim/animator_system.h"
#include "platform/anim/look_at_hook.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"

namespace lancer::anim {
namespace {

// CurrentStateName returns a reference, so the "no state" answer needs a string that outlives the
// call.
const std::string kNoState;

const char* TypeName(ParameterType type) {
  switch (type) {
    case ParameterType::kFloat:
      return "float";
    case ParameterType::kInt:
      return "int";
    case ParameterType::kBool:
      return "bool";
    case ParameterType::kTrigger:
      return "trigger";
  }
  return "?";
}

}  // namespace

void Animator::OnEnable() {
  AnimatorSystem::Of(GetWorld()).Register(*this);
}
void Animator::OnDisable() {
  AnimatorSystem::Of(GetWorld()).Unregister(*this);
}

// Clearing the started flag makes EnsureStarted reload parameters and state from the new
// controller. bones_ is not cleared, so rest placements captured earlier stay in use.
void Animator::SetController(ControllerRef controller) {
  controller_ = std::move(controller);
  controllerStarted_ = false;
  previous_.reset();
  EnsureStarted();
}

// Runs its body once per controller. Parameters go back to their defaults, so it must come before
// a value is set, or that value would be lost.
void Animator::EnsureStarted() {
  if (controllerStarted_ || !controller_) return;
  controllerStarted_ = true;
  parameters_.clear();
  for (const ParameterDef& def : controller_->parameters)
    parameters_[def.name] = Parameter{def.type, def.defaultValue};
  // An unnamed or unknown default state falls back to the first one; a controller without states
  // gives -1, which Step and CurrentStateName treat as nothing playing.
  const int first = controller_->defaultState.empty() ? 0 : FindState(controller_->defaultState);
  current_ = Playing{controller_->states.empty() ? -1 : std::max(first, 0), 0};
}

int Animator::FindState(std::string_view name) const {
  if (!controller_) return -1;
  for (std::size_t i = 0; i < controller_->states.size(); ++i) {
    if (controller_->states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Lookup for the setters: it starts the controller first, and a wrong name or type is logged and
// the call dropped. operation is only the text for that warning.
Animator::Parameter* Animator::Find(std::string_view name, ParameterType type, const char* operation) {
  EnsureStarted();
  auto found = parameters_.find(name);
  if (found == parameters_.end() || found->second.type != type) {
    log::Warning("Animator on " + GetGameObject().Name() + ": " + operation + " \"" + std::string(name) +
                 "\": no " + TypeName(type) + " parameter of that name");
    return nullptr;
  }
  return &found->second;
}

// Lookup for the getters and Holds: it neither starts the controller nor compares types, and stays
// silent. An unknown name therefore reads as false or 0.
const Animator::Parameter* Animator::Find(std::string_view name) const {
  auto found = parameters_.find(name);
  return found == parameters_.end() ? nullptr : &found->second;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Parameter* p = Find(name, ParameterType::kBool, "SetBool")) p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = Find(name);
  return p && p->value != 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Parameter* p = Find(name, ParameterType::kFloat, "SetFloat")) p->value = value;
}
float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = Find(name);
  return p ? p->value : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  // All parameter types share one numeric field; as a float it holds whole numbers exactly up to
  // 16,777,216.
  if (Parameter* p = Find(name, ParameterType::kInt, "SetInteger")) p->value = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
  const Parameter* p = Find(name);
  return p ? static_cast<int>(p->value) : 0;
}
void Animator::SetTrigger(std::string_view name) {
  // Stays set until a transition that names it is taken or ResetTrigger is called, so a trigger
  // raised during a cross-fade still counts afterwards.
  if (Parameter* p = Find(name, ParameterType::kTrigger, "SetTrigger")) p->value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Parameter* p = Find(name, ParameterType::kTrigger, "ResetTrigger")) p->value = 0;
}

// Jumps without a blend and cuts short a running cross-fade. An unknown state leaves the current
// one playing.
void Animator::Play(std::string_view state, float normalizedTime) {
  EnsureStarted();
  const int index = FindState(state);
  if (index < 0) {
    log::Warning("Animator on " + GetGameObject().Name() + ": Play \"" + std::string(state) +
                 "\": no such state");
    return;
  }
  previous_.reset();
  // Times are kept in clip seconds: 0.5 in a 2 s clip starts at 1 s. A state without a clip has
  // length 0 and starts at 0.
  current_ = Playing{index, normalizedTime * StateLength(index)};
}

const std::string& Animator::CurrentStateName() const {
  if (!controller_ || current_.state < 0) return kNoState;
  return controller_->states[static_cast<std::size_t>(current_.state)].name;
}

float Animator::StateLength(int state) const {
  if (state < 0) return 0;
  const ClipRef& clip = controller_->states[static_cast<std::size_t>(state)].clip;
  return clip ? clip->length : 0;
}

float Animator::NormalizedTime() const {
  const float length = StateLength(current_.state);
  // Not wrapped for looping clips, so it grows past 1. A state without length counts as finished.
  return length > 0 ? current_.time / length : 1.0f;
}

// True when the exit time, if used, has passed and all conditions hold together. A condition on an
// unknown parameter blocks the transition.
bool Animator::Holds(const TransitionDef& transition) const {
  // With nothing to wait for, it would otherwise fire at the first chance.
  if (transition.conditions.empty() && !transition.hasExitTime) return false;
  // In a 2 s clip an exit time of 0.75 is reached at 1.5 s and, as the time is not wrapped, stays
  // reached in later loops.
  if (transition.hasExitTime && NormalizedTime() < transition.exitTime) return false;
  for (const Condition& condition : transition.conditions) {
    const Parameter* p = Find(condition.parameter);
    if (!p) return false;
    const bool holds = [&] {
      switch (condition.mode) {
        case ConditionMode::kIf:
          return p->value != 0;
        case ConditionMode::kIfNot:
          return p->value == 0;
        case ConditionMode::kGreater:
          return p->value > condition.threshold;
        case ConditionMode::kLess:
          return p->value < condition.threshold;
        case ConditionMode::kEquals:
          return p->value == condition.threshold;
        case ConditionMode::kNotEqual:
          return p->value != condition.threshold;
      }
      return false;
    }();
    if (!holds) return false;
  }
  return true;
}

// Takes the first transition that holds, so the controller's list order decides between several in
// the same pass.
void Animator::TakeTransitions() {
  const std::string& current = CurrentStateName();
  for (int pass = 0; pass < 2; ++pass) {
    for (const TransitionDef& transition : controller_->transitions) {
      const bool fromAny = transition.from.empty();
      // Any-state transitions first (a death or a freeze must win), then the state's own.
      if (pass == 0 ? (!fromAny || transition.to == current) : (fromAny || transition.from != current))
        continue;
      const int target = FindState(transition.to);
      if (target < 0 || !Holds(transition)) continue;
      Begin(transition, target);
      return;
    }
  }
}

// Clears only the triggers this transition tested; others stay set for later transitions.
void Animator::Begin(const TransitionDef& transition, int target) {
  for (const Condition& condition : transition.conditions) {
    auto found = parameters_.find(condition.parameter);
    if (found != parameters_.end() && found->second.type == ParameterType::kTrigger) found->second.value = 0;
  }
  if (transition.duration > 0) {
    // Must be copied before current_ is replaced below: the old state goes on playing from here
    // while it fades out.
    previous_ = current_;
    fadeElapsed_ = 0;
    fadeDuration_ = transition.duration;
  } else {
    previous_.reset();
  }
  current_ = Playing{target, 0};
}

// The order matters: undo the look-at, advance the times, end a finished fade, test transitions,
// then write the pose. A transition taken here already shapes this step's pose, at blend weight 0.
void Animator::Step(float deltaSeconds) {
  EnsureStarted();
  if (!controller_ || current_.state < 0) return;
  // Without this, a head that the clip does not key would keep last frame's turn and add the next
  // one to it, and BoneAt could capture a turned head as its rest placement.
  if (headBeforeLookAt_) {
    if (engine::Transform* head = GetTransform().Find(headBonePath))
      head->SetLocalRotation(*headBeforeLookAt_);
    headBeforeLookAt_.reset();
  }
  const auto speed = [&](int state) { return controller_->states[static_cast<std::size_t>(state)].speed; };
  // The state's speed scales its clip time, while the fade below runs on plain seconds.
  current_.time += deltaSeconds * speed(current_.state);
  if (previous_) {
    previous_->time += deltaSeconds * speed(previous_->state);
    fadeElapsed_ += deltaSeconds;
    if (fadeElapsed_ >= fadeDuration_) previous_.reset();
  }
  // While cross-fading the destination's transitions wait for the fade to end.
  if (!previous_) TakeTransitions();
  WritePose();
}

// Finds a bone by path and remembers it with its rest placement, which is whatever it had when
// first asked for, before a pose is written to it. A bone whose transform is gone is looked up and
// captured again; null means no such child.
Animator::Bone* Animator::BoneAt(const std::string& path) {
  auto found = bones_.find(path);
  if (found != bones_.end() && found->second.transform) return &found->second;
  engine::Transform* transform = path.empty() ? &GetTransform() : GetTransform().Find(path);
  if (!transform) return nullptr;
  Bone bone{transform, transform->LocalPosition(), transform->LocalRotation(), transform->LocalScale()};
  return &(bones_[path] = bone);
}

// Samples the current clip and, during a fade, the previous one, merges them by bone path and
// writes only the channels that at least one of them keys.
void Animator::WritePose() {
  struct Blend {
    BonePose to;
    BonePose from;
  };
  std::map<std::string, Blend, std::less<>> blends;
  const auto sample = [&](const Playing& playing, bool isTarget) {
    const ClipRef& clip = controller_->states[static_cast<std::size_t>(playing.state)].clip;
    // A state without a clip adds no curves. Fading into one moves the old clip's bones back to
    // rest; without a fade they stay where they are.
    if (!clip) return;
    const float t = clip->LocalTime(playing.time);
    for (const BoneCurve& curve : clip->curves) {
      Blend& blend = blends[curve.path];
      (isTarget ? blend.to : blend.from) = AnimationClip::Sample(curve, t);
    }
  };
  sample(current_, true);
  if (previous_) sample(*previous_, false);
  // previous_ is set only by Begin for a positive duration, so this never divides by zero. At 0.05
  // s of a 0.2 s fade w is 0.25: a quarter of the new pose.
  const float w = previous_ ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;

  for (auto& [path, blend] : blends) {
    Bone* bone = BoneAt(path);
    if (!bone) continue;
    engine::Transform& t = *bone->transform;
    // A channel a clip does not key reads as the bone's rest placement for the blend.
    const auto position = [&](const BonePose& pose) {
      return pose.hasPosition ? pose.position : bone->restPosition;
    };
    const auto rotation = [&](const BonePose& pose) {
      return pose.hasRotation ? pose.rotation : bone->restRotation;
    };
    const auto scale = [&](const BonePose& pose) { return pose.hasScale ? pose.scale : bone->restScale; };
    const BonePose& to = blend.to;
    const BonePose& from = blend.from;
    // Outside a fade, channels without keys are not touched, so other code may drive them.
    if (!previous_) {
      if (to.hasPosition) t.SetLocalPosition(to.position);
      if (to.hasRotation) t.SetLocalRotation(to.rotation);
      if (to.hasScale) t.SetLocalScale(to.scale);
      continue;
    }
    const bool keyed[3] = {to.hasPosition || from.hasPosition, to.hasRotation || from.hasRotation,
                           to.hasScale || from.hasScale};
    if (keyed[0]) t.SetLocalPosition(glm::mix(position(from), position(to), w));
    if (keyed[1]) t.SetLocalRotation(glm::slerp(rotation(from), rotation(to), w));
    if (keyed[2]) t.SetLocalScale(glm::mix(scale(from), scale(to), w));
  }
}

// Only the head is turned, so the body and eye weights are ignored. Call it from OnAnimatorIK:
// RunLookAt resets these values before it asks the hooks.
void Animator::SetLookAtWeight(float weight, float /*bodyWeight*/, float headWeight, float /*eyesWeight*/,
                               float clampWeight) {
  lookAtWeight_ = std::clamp(weight, 0.0f, 1.0f);
  lookAtHeadWeight_ = std::clamp(headWeight, 0.0f, 1.0f);
  lookAtClamp_ = std::clamp(clampWeight, 0.0f, 1.0f);
}

// Asks the hooks for a target and weights, then turns the head towards it. Run it after Step, and
// once per Step: a second run would save the turned head as the one to restore.
void Animator::RunLookAt() {
  // Back to defaults each time, so with no hook asking again the weight is 0 and the head keeps
  // its animated pose.
  lookAtWeight_ = 0;
  lookAtHeadWeight_ = 1;
  lookAtClamp_ = 0.5f;
  const engine::GameObject& object = GetGameObject();
  if (lookAtHooksVersion_ != object.ComponentsVersion()) {
    lookAtHooks_.clear();
    for (LookAtHook* hook : object.GetComponents<LookAtHook>())
      lookAtHooks_.emplace_back(hook, dynamic_cast<engine::Component*>(hook));
    lookAtHooksVersion_ = object.ComponentsVersion();
  }
  // Kept pointers stay good while the version stands: a component leaves its object only with a new one.
  for (const auto& [hook, component] : lookAtHooks_) {
    if (component && component->IsActiveAndEnabled()) hook->OnAnimatorIK(*this, 0);
  }
  const float amount = lookAtWeight_ * lookAtHeadWeight_;
  if (amount <= 0 || headBonePath.empty()) return;
  engine::Transform* head = GetTransform().Find(headBonePath);
  if (!head) return;
  const glm::vec3 forward = head->Forward();
  const glm::vec3 toTarget = lookAtPosition_ - head->Position();
  // A target at the head's own position has no direction, and normalizing it would divide by zero.
  if (glm::length2(toTarget) < 1e-12f) return;
  const glm::vec3 direction = glm::normalize(toTarget);
  // Rounding can push the dot product just past 1, where acos gives NaN.
  const float angle = std::acos(std::clamp(glm::dot(forward, direction), -1.0f, 1.0f));
  if (angle < 1e-6f) return;
  glm::vec3 axis = glm::cross(forward, direction);
  if (glm::length2(axis) < 1e-12f) axis = head->Up();  // straight behind: turn about the head's up
  axis = glm::normalize(axis);
  // Clamp 0 allows the full 180 degrees, 0.5 allows 90 and 1 none.
  const float limit = glm::pi<float>() * (1 - lookAtClamp_);
  // The limit applies before the weight: a target 120 degrees off with clamp 0.5 and amount 0.5
  // turns the head 45 degrees.
  const float turn = std::min(angle, limit) * amount;
  headBeforeLookAt_ = head->LocalRotation();
  // The axis is in world space, so the turn is multiplied on the left of the world rotation.
  head->SetRotation(glm::angleAxis(turn, axis) * head->Rotation());
}

}  // namespace lancer::anim
