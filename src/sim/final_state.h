#pragma once
// What final.json holds about the framework when a scenario ends.

#include <nlohmann/json.hpp>

namespace lancer::engine {
class World;
}

namespace lancer::sim {

/// The hub's fields, both controllers' state, the device gates and the store's contents of the world's
/// monetization objects, as one JSON object {"hub", "admob", "max", "gates", "store"}. Parts whose object
/// is missing are null. Main thread.
nlohmann::json CaptureFinalState(engine::World& world);

}  // namespace lancer::sim
