/*
 * Keeps a surface's named floats, keywords and texture placements in ordered containers with
 * transparent comparison, so lookups work on a string_view and a std::string is built only when an
 * entry is added. Reads never insert: a missing name yields a fallback. The texture setters share
 * one find-or-create step, so offset, scale and texture name can be set in any order.
 */
#include "platform/render/material.h"

#include <algorithm>

#include <glm/common.hpp>

namespace lancer::render {

float Material::GetFloat(std::string_view property, float fallback) const {
  auto found = floats_.find(property);
  return found == floats_.end() ? fallback : found->second;
}

void Material::SetFloat(std::string_view property, float value) {
  auto found = floats_.find(property);
  if (found == floats_.end()) {
    floats_.emplace(std::string(property), value);
  } else {
    found->second = value;
  }
}

bool Material::HasFloat(std::string_view property) const {
  return floats_.find(property) != floats_.end();
}

void Material::EnableKeyword(std::string_view keyword) {
  if (keywords_.find(keyword) == keywords_.end()) {
    keywords_.emplace(keyword);
  }
}

void Material::DisableKeyword(std::string_view keyword) {
  auto found = keywords_.find(keyword);
  if (found != keywords_.end()) {
    keywords_.erase(found);
  }
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return keywords_.find(keyword) != keywords_.end();
}

Color Material::BlendedColor() const {
  // An unset "_Blend" reads as 0 and gives the main colour; 0.25 keeps three quarters of it, and
  // 1.5 is clamped to 1.
  const float t = std::clamp(GetFloat(kBlend), 0.0f, 1.0f);
  return glm::mix(color_, blendColor_, t);
}

const TexturePlacement& Material::Texture(std::string_view property) const {
  // Returned by reference, so the fallback has to outlive the call.
  static const TexturePlacement kNone;
  auto found = textures_.find(property);
  return found == textures_.end() ? kNone : found->second;
}

TexturePlacement& Material::Slot(std::string_view property) {
  auto found = textures_.find(property);
  if (found == textures_.end()) found = textures_.emplace(std::string(property), TexturePlacement{}).first;
  return found->second;
}

void Material::SetTexture(std::string_view property, std::string texture) {
  Slot(property).texture = std::move(texture);
}

void Material::SetTextureOffset(std::string_view property, glm::vec2 offset) {
  Slot(property).offset = offset;
}

void Material::SetTextureScale(std::string_view property, glm::vec2 scale) {
  Slot(property).scale = scale;
}

}  // namespace lancer::render
