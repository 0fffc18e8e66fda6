#pragma once
// Calls into game code that must not end the frame: a hook, a delayed call or a contact callback that
// throws is logged and the frame goes on.

#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

namespace lancer::engine {

class Component;

/// A class name as written in code, without namespaces ("PlayerArrowController"), for diagnostics.
std::string TypeName(const std::type_info& type);
/// The component's own (most derived) class name.
std::string TypeName(const Component& component);

/// Logs an error naming the object, the component's class, the hook and the message. Main thread only.
void ReportHookFault(const Component& component, std::string_view hook, std::string_view message);

/// Runs `call` (a call into `component` for `hook`); an exception it throws is reported through
/// ReportHookFault and swallowed. Returns false when it threw. What happens to the component afterwards
/// is the caller's decision. Main thread only.
template <class Call>
bool GuardedCall(const Component& component, std::string_view hook, Call&& call) noexcept {
  try {
    std::forward<Call>(call)();
    return true;
  } catch (const std::exception& e) {
    ReportHookFault(component, hook, e.what());
  } catch (...) {
    ReportHookFault(component, hook, "unknown exception");
  }
  return false;
}

}  // namespace lancer::engine
