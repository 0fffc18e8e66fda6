// An enemy's head look in the animation pass, and its looks: hats by colour, overrides, the dead-look
// blend and the burnt body.

#include <cmath>

#include <gtest/gtest.h>

#include "level_objects/enemy.h"
#include "level_objects/enemy_scene.h"
#include "level_objects/head_look_controller.h"
#include "level_objects/material_blender.h"
#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace lancer::level_objects {
namespace {

using testing::EnemyScene;

// Places an enemy in a small simulated level and compares its head look, hats, materials and
// dead-look blend with values worked out by hand. The head tests step frames and compare the
// weight the controller stores with the one the animator receives. The look tests share an enemy
// with two extra hats and nine override materials: overrides are set first, because UpdateColor
// applies them together with the colour, and blend tests then read _Blend as time is stepped.
TEST(HeadLook, EasesInCutsOffBeyond160DegreesAndResumesFromTheStoredWeight) {
  EnemyScene scene;
  Enemy& enemy = scene.AddEnemy("Enemy", 0);
  scene.StartLevel(1);
  engine::GameObject& target = scene.World().CreateObject("Target");
  const glm::vec3 origin = enemy.GetTransform().Position();
  target.GetTransform().SetPosition(origin + glm::vec3(5, 0, 0));  // 90° off the forward direction
  HeadLookController& look = *enemy._HeadLookController;
  anim::Animator& animator = *enemy.animator;
  const float k = static_cast<float>(lancer::testing::TestWorld::kFrame) * look.lookSmoothTime;

  look.StartLookAt(&target.GetTransform());
  scene.run.StepFrames(3);
  // Each frame closes the fraction k of the gap left to 1, so after n frames the gap is (1 - k)^n.
  // With k = 0.1, three frames would give 1 - 0.729 = 0.271.
  const float eased = 1 - std::pow(1 - k, 3.0f);
  EXPECT_NEAR(look.currentLookAtWeight, eased, 1e-4f);
  EXPECT_NEAR(animator.LookAtWeight(), eased, 1e-4f);

  struct Case {
    float angleDegrees;
    bool cut;
  };
  // The order counts: the two cut cases must leave the stored weight alone, so that the 150° case
  // can show the ease going on from it instead of from zero.
  for (const Case c : {Case{165, true}, Case{179, true}, Case{150, false}}) {
    const float weightBefore = look.currentLookAtWeight;
    const float a = glm::radians(c.angleDegrees);
    // The angle runs from +z towards +x at a distance of 5: 165° gives about (1.29, 0, -4.83) from
    // the enemy.
    target.GetTransform().SetPosition(origin + 5.0f * glm::vec3(std::sin(a), 0, std::cos(a)));
    scene.run.StepFrames(1);
    if (c.cut) {
      EXPECT_EQ(animator.LookAtWeight(), 0) << c.angleDegrees;
      EXPECT_EQ(look.currentLookAtWeight, weightBefore) << c.angleDegrees;
    } else {
      EXPECT_NEAR(look.currentLookAtWeight, weightBefore + (1 - weightBefore) * k, 1e-4f) << c.angleDegrees;
      EXPECT_NEAR(animator.LookAtWeight(), look.currentLookAtWeight, 1e-5f);
    }
  }

  // The window ends: the head eases back and lets go of the target.
  scene.run.StepSeconds(2);
  EXPECT_FALSE(look.ikActive);
  EXPECT_TRUE(look.lookObj) << "kept while the head eases back";
  scene.run.StepSeconds(1);
  EXPECT_LT(look.currentLookAtWeight, 0.01f);
  EXPECT_FALSE(look.lookObj);
}

TEST(HeadLook, WithoutAnAnimatorNothingHappens) {
  EnemyScene scene;
  Enemy& enemy = scene.AddEnemy("Enemy", 0);
  scene.StartLevel(1);
  HeadLookController& look = *enemy._HeadLookController;
  // Clears only the controller's reference; enemy.animator still points to the animator, which
  // lets the last check read its weight.
  look._animator.Reset();
  look.StartLookAt(&scene.Level().GetTransform());
  scene.run.StepFrames(3);
  EXPECT_EQ(look.currentLookAtWeight, 0);
  EXPECT_EQ(enemy.animator->LookAtWeight(), 0);
}

// The two other hats and the nine override colours, on an enemy of the scene.
void AddHats(MaterialBlender& blender) {
  engine::World& world = blender.GetWorld();
  for (const char* name : {"Jinga", "Jokar"}) {
    engine::GameObject& hat = world.CreateObject(name, &blender.GetTransform());
    hat.AddComponent<physics::RigidBody>(physics::RigidBodyDef{.isKinematic = true});
    hat.AddComponent<physics::BoxCollider>().SetEnabled(false);
    hat.SetActive(false);
    (std::string(name) == "Jinga" ? blender.jingaHat : blender.JokarHat) =
        engine::Ref<engine::GameObject>(hat);
  }
  for (int i = 0; i < 9; ++i) {
    // The index goes into the name so that a test can tell which slot was chosen: Color::Yellow is
    // expected to give Custom0 and Color::Blue Custom8.
    blender.CustomChangeAllMaterial[static_cast<std::size_t>(i)] =
        render::Material::Create("Custom" + std::to_string(i));
  }
}

class Looks : public ::testing::Test {
 protected:
  Looks() : enemy_(scene_.AddEnemy("Enemy", 0)), blender_(*enemy_._MaterialBlender) { AddHats(blender_); }
  std::string Worn() const { return blender_.skinnedRenderer->SharedMaterial()->Name(); }
  engine::GameObject* WornHat() const {
    physics::RigidBody* outfit = blender_.CurrentOutFit();
    return outfit ? &outfit->GetGameObject() : nullptr;
  }

  // Members are initialised in the order declared here: enemy_ is made from scene_ and blender_ is
  // taken from enemy_, so the three must not be reordered.
  EnemyScene scene_;
  Enemy& enemy_;
  MaterialBlender& blender_;
};

TEST_F(Looks, TheColourChoosesTheHatAndTheOverridesComeAfter) {
  using Color = MaterialBlender::CustomColorChange;
  using Outfit = MaterialBlender::CustomOutFitChange;
  struct Case {
    const char* material;
    Color colour;
    Outfit outfit;
    const char* wornHat;  // nullptr: none
    const char* wornMaterial;
  };
  // The last three rows carry the overrides. A colour override swaps the material alone: red with
  // Color::Yellow shows Custom0 but keeps the Jokar hat. A hat override can dress a colour with no
  // hat of its own, as cyan gets Jinga, and Empty takes away the one yellow would wear.
  const Case cases[] = {
      {"Character_Yellow", Color::None, Outfit::None, "Hat", "Character_Yellow (Instance)"},
      {"Character_Red", Color::None, Outfit::None, "Jokar", "Character_Red (Instance)"},
      {"Character_Teal", Color::None, Outfit::None, "Jinga", "Character_Teal (Instance)"},
      {"Character_Cyan", Color::None, Outfit::None, nullptr, "Character_Cyan (Instance)"},
      {"Character_Green_Lime", Color::None, Outfit::None, nullptr, "Character_Green_Lime (Instance)"},
      {"Character_Unknown", Color::None, Outfit::None, nullptr, "Character_Unknown (Instance)"},
      {"Character_Red", Color::Yellow, Outfit::None, "Jokar", "Custom0 (Instance)"},
      {"Character_Cyan", Color::Blue, Outfit::JingaHat, "Jinga", "Custom8 (Instance)"},
      {"Character_Yellow", Color::None, Outfit::Empty, nullptr, "Character_Yellow (Instance)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.material) + " " + std::to_string(static_cast<int>(c.colour)) + " " +
                 std::to_string(static_cast<int>(c.outfit)));
    // A fresh scene for each row keeps one row's hats and materials out of the next; the fixture's
    // own enemy is not used here.
    EnemyScene scene;
    Enemy& enemy = scene.AddEnemy("Enemy", 0);
    MaterialBlender& blender = *enemy._MaterialBlender;
    // The themed look: no hat is worn before the colour.
    blender.hat->SetActive(false);
    AddHats(blender);
    blender.customColorChange = c.colour;
    blender.customOutFitChange = c.outfit;

    blender.UpdateColor(render::Material::Create(c.material));

    physics::RigidBody* outfit = blender.CurrentOutFit();
    EXPECT_EQ(outfit ? outfit->GetGameObject().Name() : "none", c.wornHat ? c.wornHat : "none");
    if (outfit) {
      EXPECT_TRUE(outfit->GetGameObject().ActiveSelf());
    }
    EXPECT_EQ(blender.skinnedRenderer->GetMaterial()->Name(), c.wornMaterial);
    // A null outfit is not enough for Empty: a hat can be visible without being the worn one, so
    // all three are checked.
    if (c.outfit == Outfit::Empty) {
      for (const auto* hat : {&blender.hat, &blender.jingaHat, &blender.JokarHat})
        EXPECT_FALSE((*hat)->ActiveSelf());
    }
  }
}

TEST_F(Looks, AHatOverrideKeepsTheColourHatVisibleButWearsOnlyTheOverride) {
  blender_.customOutFitChange = MaterialBlender::CustomOutFitChange::Jokar;
  blender_.UpdateColor(render::Material::Create("Character_Teal"));
  EXPECT_TRUE(blender_.jingaHat->ActiveSelf());
  EXPECT_EQ(WornHat(), blender_.JokarHat.Get());
}

TEST_F(Looks, EmptyOutfitReleasesNoHatAtDeath) {
  scene_.StartLevel(1);
  blender_.customOutFitChange = MaterialBlender::CustomOutFitChange::Empty;
  blender_.UpdateColor(render::Material::Create("Character_Yellow"));
  enemy_.DeadEffect("Normal", false);
  // A release would show as a lost parent or a body handed over to physics; the yellow hat must
  // show neither.
  EXPECT_NE(blender_.hat->GetTransform().Parent(), nullptr);
  EXPECT_TRUE(blender_.hat->GetComponent<physics::RigidBody>()->IsKinematic());
}

TEST_F(Looks, TheBlendActsOnTheColourWornAndRestartsFromZero) {
  scene_.StartLevel(1);
  blender_.UpdateColor(render::Material::Create("Character_Blue"));
  ASSERT_EQ(blender_.BlendedMaterial(), blender_.skinnedRenderer->GetMaterial())
      << "a colour given after the start still gets the dead look";

  blender_.BlendTexture();
  // One 60th of a second in a blend of 1.5 seconds is 0.0111, reached inside the call, before any
  // frame is stepped.
  EXPECT_NEAR(blender_.BlendedMaterial()->GetFloat("_Blend"), 1 / 60.0f / 1.5f, 1e-4f)
      << "first step at once";
  scene_.run.StepSeconds(0.9);
  const float midway = blender_.BlendedMaterial()->GetFloat("_Blend");
  EXPECT_NEAR(midway, 0.6f, 0.03f);
  blender_.BlendTexture();
  // The second call begins again near 0.011 rather than going on from 0.6. The 1.6 seconds stepped
  // next exceed the full 1.5, so the value must stop at exactly 1.
  EXPECT_LT(blender_.BlendedMaterial()->GetFloat("_Blend"), 0.05f);
  scene_.run.StepSeconds(1.6);
  EXPECT_FLOAT_EQ(blender_.BlendedMaterial()->GetFloat("_Blend"), 1);

  blender_.ChangeTexture();
  EXPECT_EQ(Worn(), "Character_Burnt");
}

TEST_F(Looks, UnscaledBlendIgnoresTheSlowMotionAndTheEndPointIsExact) {
  scene_.StartLevel(1);
  blender_.useUnscaledTime = true;
  blender_.blendEndPoint = 0.8f;
  scene_.World().GetTime().SetTimeScale(0.2f);
  blender_.BlendTexture();
  scene_.run.StepSeconds(1.0);
  // 1.0 / 1.5 = 0.67, where scaled time would reach only 0.2 / 1.5 = 0.13. The end point does not
  // change the rate: 0.8 acts as a cap, reached after 1.2 seconds.
  EXPECT_NEAR(blender_.BlendedMaterial()->GetFloat("_Blend"), 0.67f, 0.03f);
  scene_.run.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(blender_.BlendedMaterial()->GetFloat("_Blend"), 0.8f);
}

}  // namespace
}  // namespace lancer::level_objects
