#pragma once
// A flat textured quad: wall cracks, aim markers and, as billboards, the kill signs.

#include <string>

#include <glm/vec2.hpp>

#include "platform/render/renderer.h"

namespace lancer::render {

/// The quad lies in the object's local x-y plane, centred on its position, facing -z (towards a camera
/// looking along +z). A billboard turns it to face the camera instead, keeping the camera's up. The
/// drawn colour is Color() times the material colour (if any). Main thread only.
class SpriteRenderer final : public Renderer {
 public:
  SpriteRenderer() : Renderer(RendererKind::kSprite) {}

  /// Sprite asset name; empty draws a plain quad of the colour.
  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }

  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }

  /// World units before the object's scale.
  glm::vec2 Size() const { return size_; }
  void SetSize(glm::vec2 size) { size_ = size; }

  bool Billboard() const { return billboard_; }
  void SetBillboard(bool billboard) { billboard_ = billboard; }

  /// Sprites with the higher order draw over lower ones at the same depth.
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  /// Live and not fully transparent.
  bool IsVisible() const override;

 private:
  std::string sprite_;
  Color color_{1, 1, 1, 1};
  glm::vec2 size_{1, 1};
  bool billboard_ = false;
  int sortingOrder_ = 0;
};

}  // namespace lancer::render
