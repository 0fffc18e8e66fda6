#pragma once
// An enemy's looks: the coloured body material, the hat that goes with it, the blend to the dead look
// and the hat falling off at death.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace lancer::physics {
class RigidBody;
}
namespace lancer::render {
class Material;
class SkinnedMeshRenderer;
}  // namespace lancer::render

namespace lancer::level_objects {

/// On the enemy (authored with the template and the level). Main thread only.
class MaterialBlender : public engine::Component {
 public:
  using MaterialPtr = std::shared_ptr<render::Material>;

  enum class CustomColorChange {
    None = 0,
    Yellow = 1,
    Red = 2,
    Teal = 3,
    Purple = 4,
    Orange = 5,
    Magenda = 6,
    Green = 7,
    Cyan = 8,
    Blue = 9
  };
  enum class CustomOutFitChange { None = 0, Hat = 1, JingaHat = 2, Jokar = 3, Empty = 4 };

  engine::Ref<render::SkinnedMeshRenderer> skinnedRenderer;
  /// The body shader's float that goes from the live look (0) to the dead look (1).
  std::string blendProperty = "_Blend";
  /// Burnt body of fire and electric deaths.
  MaterialPtr FireDeadMaterial;
  /// Seconds of the blend to the dead look.
  float blendDuration = 1.5f;
  float blendEndPoint = 1;
  bool useUnscaledTime = false;
  /// The colours allowed on each level background.
  std::vector<MaterialPtr> WhiteBgMaterial, BlueBgMaterial, GreenBgMaterial, PurpleBgMaterial,
      YellowBgMaterial;
  /// Override colours, indexed by customColorChange - 1.
  std::array<MaterialPtr, 9> CustomChangeAllMaterial;
  CustomColorChange customColorChange = CustomColorChange::None;
  CustomOutFitChange customOutFitChange = CustomOutFitChange::None;
  /// Inactive, kinematic and collider-less until chosen and released.
  engine::Ref<engine::GameObject> hat, jingaHat, JokarHat;

  /// Wears `CurrentMaterial`, chooses the hat from its name and applies the overrides.
  void UpdateColor(MaterialPtr CurrentMaterial);
  /// Blends the worn instance to the dead look over blendDuration; a new call restarts from 0.
  void BlendTexture();
  /// The burnt material at once.
  void ChangeTexture();
  /// The worn hat falls off.
  void OutFitBehaviour();

  /// The body's instance taken at start, on which the blend acts.
  const MaterialPtr& BlendedMaterial() const { return material; }
  /// The hat being worn, or none.
  physics::RigidBody* CurrentOutFit() const;

 protected:
  void Start() override;

 private:
  void Wear(const engine::Ref<engine::GameObject>& outfit);
  void TakeInstance();

  MaterialPtr material;
  engine::Ref<physics::RigidBody> currentOutFit;
  bool started_ = false;
};

}  // namespace lancer::level_objects
