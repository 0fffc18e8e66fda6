/*
 * Builds the error line for an exception thrown by a call into a component: the component's
 * dynamic type is demangled, cut to its bare class name and joined with the hook, the object's
 * name and the message.
 */
#include "platform/engine/guarded_call.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/engine/game_object.h"
#include "platform/log/log.h"

namespace lancer::engine {

std::string TypeName(const Component& component) {
  return TypeName(typeid(component));
}

std::string TypeName(const std::type_info& type) {
  const char* mangled = type.name();
  int status = 0;
  // __cxa_demangle allocates with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Namespaces only lengthen the line; the class name is what people search the code for.
  const std::size_t templateStart = name.find('<');
  // Searching back from the first '<' leaves template arguments whole: a::Box<b::Item> becomes
  // Box<b::Item>.
  const std::size_t lastScope = name.rfind("::", templateStart);
  if (lastScope != std::string::npos) name.erase(0, lastScope + 2);
  return name;
}

void ReportHookFault(const Component& component, std::string_view hook, std::string_view message) {
  log::Error("Exception in " + TypeName(component) + "." + std::string(hook) + " on '" +
             component.GetGameObject().Name() + "': " + std::string(message));
}

}  // namespace lancer::engine
