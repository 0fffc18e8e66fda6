#pragma once
// The hub's operations by name, so that a scenario can call any placement, logging operation or setting
// of RemoteValues with typed arguments read from JSON.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace lancer::ads {
class RemoteValues;
}

namespace lancer::sim {

/// What one argument of an operation is. kReward is the reward action of a rewarded placement: in a
/// scenario it is a label (text), and the action the hub receives writes a "reward" line with it.
enum class ArgKind { kInt, kFloat, kBool, kText, kReward };

/// "int", "float", "bool", "text", "reward".
std::string_view ArgKindName(ArgKind kind);

/// One argument's value: kInt → int32, kFloat → float, kBool → bool, kText and kReward → string.
using ArgValue = std::variant<std::int32_t, float, bool, std::string>;

/// What an operation is given when it runs. Main thread.
struct OperationContext {
  ads::RemoteValues& hub;
  /// Makes the reward action for a rewarded placement from its label.
  std::function<std::function<void()>(const std::string& label)> reward;
};

/// One callable signature of a hub operation. Overloads of one name are separate entries.
struct Operation {
  std::string name;
  std::vector<ArgKind> args;
  std::function<void(OperationContext& context, std::span<const ArgValue> args)> run;
};

/// Every operation a scenario may call, in a fixed order. Built once; immutable.
const std::vector<Operation>& HubOperations();

/// A call whose arguments have been checked against its operation.
struct ResolvedCall {
  const Operation* operation = nullptr;
  std::vector<ArgValue> args;
};

/// Why a call cannot be made, with the key path of the culprit ("steps[2].call", "steps[2].args[1]").
struct CallProblem {
  std::string path;
  std::string message;
};

/// Picks the entry of `name` whose signature fits `args` (a JSON array; `path` is the step's path). On
/// failure `problem` says why: an unknown name (with the nearest known one), no signature of that arity,
/// or an argument of the wrong type.
std::optional<ResolvedCall> ResolveCall(const std::string& name, const nlohmann::json& args,
                                        const std::string& path, CallProblem& problem);

}  // namespace lancer::sim
