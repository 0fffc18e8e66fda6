/*
 * Stores a change to the active flag or the component list first and tells the world afterwards,
 * so the world finds the object already changed.
 */
#include "platform/engine/game_object.h"

#include <string>

#include "platform/engine/world.h"
#include "platform/log/log.h"

namespace lancer::engine {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= kLayerCount) {
    log::Error("Layer " + std::to_string(layer) + " for '" + name_ + "' is outside [0, 32)");
    return;
  }
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_->OnActivationChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  // Stays valid after the move below, which hands over the pointer and not the component.
  Component& attached = *component;
  // Must come before the world is told, since the component's hooks reach their object and world
  // through it.
  attached.owner_ = this;
  components_.push_back(std::move(component));
  ++componentsVersion_;
  world_->OnComponentAttached(attached);
}

}  // namespace lancer::engine
