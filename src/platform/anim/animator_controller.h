#pragma once
// The state machine an Animator runs: its parameters, states and transitions. A shared, immutable asset.

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace lancer::anim {

enum class ParameterType { kFloat, kInt, kBool, kTrigger };

struct ParameterDef {
  std::string name;
  ParameterType type = ParameterType::kBool;
  float defaultValue = 0;  // bools and triggers: non-zero is set
};

/// kIf / kIfNot test a bool or trigger; the others compare a float or int with the threshold.
enum class ConditionMode { kIf, kIfNot, kGreater, kLess, kEquals, kNotEqual };

struct Condition {
  std::string parameter;
  ConditionMode mode = ConditionMode::kIf;
  float threshold = 0;
};

struct StateDef {
  std::string name;
  ClipRef clip;  // none: the state holds whatever pose the objects have
  float speed = 1;
};

/// Taken when every condition holds and, with an exit time, once the source state has played that share
/// of its clip (1 = once through). A transition with neither conditions nor exit time is never taken. The
/// trigger parameters it tests are reset when it is taken.
struct TransitionDef {
  /// Source state; empty: from any state (but never into the state already playing).
  std::string from;
  std::string to;
  std::vector<Condition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  /// Seconds of the cross-fade; 0 switches at once.
  float duration = 0.25f;
};

struct AnimatorController {
  std::vector<ParameterDef> parameters;
  std::vector<StateDef> states;
  /// The state entered first; empty: the first state.
  std::string defaultState;
  /// Checked in order: the current state's own transitions first, then the any-state ones.
  std::vector<TransitionDef> transitions;
};

using ControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace lancer::anim
