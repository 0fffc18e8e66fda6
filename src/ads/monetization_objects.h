#pragma once
// The persistent monetization objects of the start-up scene, built the same way by the app, the
// scenario runner and the tests.

#include <functional>

#include "platform/engine/ref.h"

namespace lancer::engine {
class GameObject;
class World;
}  // namespace lancer::engine

namespace lancer::ads {

class RemoteValues;

struct MonetizationOptions {
  /// Changes the hub's configured values before any of the objects wakes.
  std::function<void(RemoteValues&)> configure;
};

/// Builds one root object "Monetization" (kept across scene loads by the hub) carrying the hub, both ad
/// controllers, the configuration clients, the device gates, the analytics sinks and the player
/// services, with their panels as children; every reference between them is set as the scene sets it.
/// Call inside a scene build so that everything wakes together. Returns the root.
engine::GameObject& BuildMonetizationObjects(engine::World& world, const MonetizationOptions& options = {});

}  // namespace lancer::ads
