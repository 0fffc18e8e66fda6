#pragma once
// Surface description shared by renderers: colour, named float parameters, keywords and texture
// placement. Shared assets are held through std::shared_ptr; a renderer copies one into its own
// instance only when asked for its material.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/color.h"

namespace lancer::render {

enum class RenderMode {
  kOpaque,       // depth-written, drawn first, front to back
  kTransparent,  // alpha-blended, drawn after every opaque draw, back to front
};

/// Where a texture sits on the surface: uv' = uv * scale + offset.
struct TexturePlacement {
  std::string texture;  // texture asset name; empty: none
  glm::vec2 offset{0, 0};
  glm::vec2 scale{1, 1};
};

/// Plain value type; copy it to make an instance. Main thread only.
class Material {
 public:
  static constexpr std::string_view kMainTex = "_MainTex";
  static constexpr std::string_view kEmissionKeyword = "_EMISSION";
  static constexpr std::string_view kBlend = "_Blend";

  explicit Material(std::string name, Color color = {1, 1, 1, 1}) : name_(std::move(name)), color_(color) {}

  /// A shared asset of this description.
  static std::shared_ptr<Material> Create(std::string name, Color color = {1, 1, 1, 1}) {
    return std::make_shared<Material>(std::move(name), color);
  }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  /// Main colour; its alpha is the surface's opacity.
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }

  RenderMode Mode() const { return mode_; }
  void SetMode(RenderMode mode) { mode_ = mode; }

  /// Named float parameters ("_Blend"). Unknown names read as `fallback`.
  float GetFloat(std::string_view property, float fallback = 0) const;
  void SetFloat(std::string_view property, float value);
  bool HasFloat(std::string_view property) const;

  /// Shader keywords ("_EMISSION"). Switching one on or off that is already so changes nothing.
  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;

  /// Added to the colour where "_EMISSION" is on.
  Color EmissionColor() const { return emission_; }
  void SetEmissionColor(Color color) { emission_ = color; }

  /// The colour of the second look that "_Blend" fades to (0: `GetColor()`, 1: this).
  Color BlendColor() const { return blendColor_; }
  void SetBlendColor(Color color) { blendColor_ = color; }
  /// Colour as drawn: the main colour mixed towards the blend colour by "_Blend" (clamped to 0..1).
  Color BlendedColor() const;

  /// Texture properties by name ("_MainTex"); an unknown name reads as no texture at offset zero.
  const TexturePlacement& Texture(std::string_view property = kMainTex) const;
  void SetTexture(std::string_view property, std::string texture);
  glm::vec2 TextureOffset(std::string_view property = kMainTex) const { return Texture(property).offset; }
  void SetTextureOffset(std::string_view property, glm::vec2 offset);
  glm::vec2 TextureScale(std::string_view property = kMainTex) const { return Texture(property).scale; }
  void SetTextureScale(std::string_view property, glm::vec2 scale);

 private:
  TexturePlacement& Slot(std::string_view property);

  std::string name_;
  Color color_;
  Color emission_{0, 0, 0, 1};
  Color blendColor_{0, 0, 0, 1};
  RenderMode mode_ = RenderMode::kOpaque;
  std::map<std::string, float, std::less<>> floats_;
  std::set<std::string, std::less<>> keywords_;
  std::map<std::string, TexturePlacement, std::less<>> textures_;
};

/// Suffix of a renderer's own copy of a shared material.
inline constexpr std::string_view kInstanceSuffix = " (Instance)";

}  // namespace lancer::render
