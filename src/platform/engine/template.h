#pragma once
// Templates: named recipes for scene objects. "Creating a copy of a template" runs its recipe again.

#include <functional>
#include <string>

namespace lancer::engine {

class GameObject;

/// A named factory. `build` fills a fresh root object (components, authored values, children); the
/// world runs Awake and OnEnable for the whole tree only after `build` returns, so components can find
/// their siblings and children there. Cheap to copy.
struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;
};

}  // namespace lancer::engine
