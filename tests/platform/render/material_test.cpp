/*
 * Checks how renderers share a material and when one gets a copy of its own. SharedMaterial hands
 * back what the renderer wears, while GetMaterial first replaces it with a named instance that is
 * kept until SetMaterial puts on another. The fixture supplies a world and one shared material;
 * the value tests at the end work on a bare Material without a renderer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "support/test_world.h"

namespace lancer::render {
namespace {

using engine::GameObject;

class MaterialTest : public ::testing::Test {
 protected:
  MeshRenderer& AddRenderer(const char* name, std::shared_ptr<Material> material) {
    GameObject& object = world_.World().CreateObject(name);
    return object.AddComponent<MeshRenderer>(nullptr, std::move(material));
  }

  testing::TestWorld world_;
  std::shared_ptr<Material> slab_ = Material::Create("Slab", {1, 1, 1, 1});
};

TEST_F(MaterialTest, ChangeToSharedMaterialShowsOnEveryRendererWearingIt) {
  MeshRenderer& a = AddRenderer("a", slab_);
  MeshRenderer& b = AddRenderer("b", slab_);
  slab_->SetColor({0.7372549f, 0.78039217f, 0.8392157f, 1});

  EXPECT_EQ(a.SharedMaterial()->GetColor(), slab_->GetColor());
  EXPECT_EQ(b.SharedMaterial()->GetColor(), slab_->GetColor());
  // Reading through SharedMaterial must not make a copy, or later changes to slab_ would no longer
  // reach this renderer.
  EXPECT_FALSE(a.HasMaterialInstance());
}

TEST_F(MaterialTest, InstanceIsNamedAfterItsAssetAndChangesOnlyItsRenderer) {
  MeshRenderer& a = AddRenderer("a", slab_);
  MeshRenderer& b = AddRenderer("b", slab_);
  // Set before the instance is made, so that the copy has a value to take over that is not just a
  // default.
  slab_->SetFloat(Material::kBlend, 0.25f);

  std::shared_ptr<Material> instance = a.GetMaterial();
  ASSERT_NE(instance, slab_);
  EXPECT_EQ(instance->Name(), "Slab (Instance)");
  EXPECT_FLOAT_EQ(instance->GetFloat(Material::kBlend), 0.25f);  // a copy of the values at that moment
  EXPECT_EQ(a.GetMaterial(), instance);                          // made once
  EXPECT_EQ(a.SharedMaterial(), instance);

  instance->SetColor({1, 0, 0, 1});
  // Both sides change after the copy: b, still wearing the asset, turns blue, while a keeps the
  // red of its instance.
  slab_->SetColor({0, 0, 1, 1});
  EXPECT_EQ(b.SharedMaterial()->GetColor(), Color(0, 0, 1, 1));
  EXPECT_EQ(a.SharedMaterial()->GetColor(), Color(1, 0, 0, 1));
}

TEST_F(MaterialTest, WearingAnotherMaterialDropsTheInstance) {
  MeshRenderer& a = AddRenderer("a", slab_);
  // Called for its side effect, so that there is an instance for SetMaterial to drop.
  a.GetMaterial();
  auto red = Material::Create("Character_Red");
  a.SetMaterial(red);

  EXPECT_EQ(a.SharedMaterial(), red);
  EXPECT_FALSE(a.HasMaterialInstance());
  EXPECT_EQ(a.GetMaterial()->Name(), "Character_Red (Instance)");
  EXPECT_EQ(red->Name(), "Character_Red");
}

TEST_F(MaterialTest, RendererWithoutMaterialHasNoInstance) {
  MeshRenderer& a = AddRenderer("a", nullptr);
  // With nothing to copy the result is null, and asking does not leave an empty instance behind.
  EXPECT_EQ(a.GetMaterial(), nullptr);
  EXPECT_FALSE(a.HasMaterialInstance());
}

TEST(MaterialValues, FloatsKeywordsAndTexturePlacement) {
  Material m("Body");
  // The second argument is what a float that was never set reads as.
  EXPECT_FLOAT_EQ(m.GetFloat("_Missing", 7), 7);
  m.SetFloat(Material::kBlend, 0.5f);
  m.SetFloat(Material::kBlend, 0.75f);
  EXPECT_FLOAT_EQ(m.GetFloat(Material::kBlend), 0.75f);

  m.EnableKeyword(Material::kEmissionKeyword);
  m.EnableKeyword(Material::kEmissionKeyword);
  m.DisableKeyword(Material::kEmissionKeyword);
  EXPECT_FALSE(m.IsKeywordEnabled(Material::kEmissionKeyword));  // switched, not counted

  EXPECT_EQ(m.TextureOffset(), glm::vec2(0, 0));
  EXPECT_EQ(m.TextureScale(), glm::vec2(1, 1));
  m.SetTextureOffset(Material::kMainTex, {0.3f, 0});
  EXPECT_EQ(m.TextureOffset(Material::kMainTex), glm::vec2(0.3f, 0));
  EXPECT_EQ(m.Texture().texture, "");
}

TEST(MaterialValues, BlendMixesTowardsTheSecondColourWithinRange) {
  Material m("Body", {1, 0, 0, 1});
  m.SetBlendColor({0, 0, 1, 1});
  struct Case {
    float blend;
    Color expected;
  };
  // The blend is a weight from 0 to 1: at 0.5, red and blue give (0.5, 0, 0.5). Values outside are
  // clamped, so 3 acts as 1 and -1 as 0, and no channel overshoots.
  for (const Case& c : {Case{0, {1, 0, 0, 1}}, Case{0.5f, {0.5f, 0, 0.5f, 1}}, Case{1, {0, 0, 1, 1}},
                        Case{3, {0, 0, 1, 1}}, Case{-1, {1, 0, 0, 1}}}) {
    m.SetFloat(Material::kBlend, c.blend);
    EXPECT_EQ(m.BlendedColor(), c.expected) << "blend " << c.blend;
  }
}

}  // namespace
}  // namespace lancer::render
