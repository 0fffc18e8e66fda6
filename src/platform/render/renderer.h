#pragma once
// Base of everything drawn in the world: the material it wears and whether it shows.

#include <memory>

#include "platform/engine/component.h"
#include "platform/render/material.h"

namespace lancer::render {

/// Which concrete renderer a Renderer is, so the draw list needs no casts.
enum class RendererKind { kMesh, kSkinnedMesh, kLine, kSprite };

/// A renderer wears one shared material; the first GetMaterial() call replaces it by the renderer's own
/// copy, named "<name> (Instance)", which later calls return. Shown while the component is enabled on an
/// active object (and each kind's own rule, see IsVisible). Registered with the world's RenderScene from
/// Awake to OnDestroy. Main thread only.
class Renderer : public engine::Component {
 public:
  RendererKind Kind() const { return kind_; }

  /// The material worn, without making an instance: a change to it shows on every renderer sharing it.
  /// Once an instance was made, this is the instance.
  const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
  /// Wears `material` (shared, may be null); an instance made earlier is dropped, and the next
  /// GetMaterial() makes a new one of `material`.
  void SetMaterial(std::shared_ptr<Material> material);
  /// The renderer's own instance, made on first call from the shared material; null when the renderer
  /// has no material. Holders may keep it alive past the renderer.
  const std::shared_ptr<Material>& GetMaterial();
  /// True once GetMaterial() made the instance now worn.
  bool HasMaterialInstance() const { return ownsInstance_; }

  /// Whether this frame's draw list includes it.
  virtual bool IsVisible() const { return IsActiveAndEnabled(); }

 protected:
  explicit Renderer(RendererKind kind) : kind_(kind) {}

  void Awake() override;
  void OnDestroy() override;

 private:
  RendererKind kind_;
  std::shared_ptr<Material> material_;
  bool ownsInstance_ = false;
};

}  // namespace lancer::render
