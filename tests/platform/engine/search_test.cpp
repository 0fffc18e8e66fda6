/*
 * Builds one small object tree and runs the component and name searches over it, comparing the
 * names of the owners found. Searches from an object follow the hierarchy, while searches through
 * the world follow creation order, and the tree is built so that the two give different results.
 * Searches skip inactive objects unless a flag asks for them, so most are run both ways.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "support/test_world.h"

namespace lancer::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Marker : public Component {};
// Derives from Marker, so a search for Marker finds it too; an object that holds both is listed
// twice.
class SpecialMarker final : public Marker {};
class Other : public Component {};

// Gives one name per component, not per object, so repeated names in a result are kept and
// checked.
template <class T>
std::vector<std::string> Owners(const std::vector<T*>& components) {
  std::vector<std::string> names;
  for (const T* component : components) names.push_back(component->GetGameObject().Name());
  return names;
}

// root
// ├── a            Marker
// │   ├── a1       Marker, SpecialMarker
// │   └── a2       inactive; Marker
// │       └── a2x  Marker
// └── b            Other
//     └── b1       SpecialMarker
// b1 is created first and parented last, so creation order and hierarchy order differ.
class Searches : public ::testing::Test {
 protected:
  Searches() {
    World& world = world_.World();
    GameObject& b1 = world.CreateObject("b1");
    b1.AddComponent<SpecialMarker>();
    root_ = &world.CreateObject("root");
    GameObject& a = Child("a", *root_);
    a.AddComponent<Marker>();
    GameObject& a1 = Child("a1", a);
    a1.AddComponent<Marker>();
    a1.AddComponent<SpecialMarker>();
    a2_ = &Child("a2", a);
    a2_->AddComponent<Marker>();
    a2x_ = &Child("a2x", *a2_);
    a2x_->AddComponent<Marker>();
    GameObject& b = Child("b", *root_);
    b.AddComponent<Other>();
    // Moves b1 under b only now, when it is already the oldest object: last in the hierarchy but
    // first in creation order.
    b1.GetTransform().SetParent(&b.GetTransform());
    // Deactivating a2 takes a2x out of the default searches as well, though a2x itself is never
    // switched off.
    a2_->SetActive(false);
  }
  GameObject& Child(const std::string& name, GameObject& parent) {
    return world_.World().CreateObject(name, &parent.GetTransform());
  }
  testing::TestWorld world_;
  GameObject* root_ = nullptr;
  GameObject* a2_ = nullptr;
  GameObject* a2x_ = nullptr;
};

TEST_F(Searches, ComponentsInChildrenComeInHierarchyOrder) {
  // Parents come before their children, and one branch is finished before the next. Object a1
  // appears once for each of its two components.
  EXPECT_THAT(Owners(root_->GetComponentsInChildren<Marker>()), ElementsAre("a", "a1", "a1", "b1"));
  EXPECT_THAT(Owners(root_->GetComponentsInChildren<Marker>(true)),
              ElementsAre("a", "a1", "a1", "a2", "a2x", "b1"));
  EXPECT_THAT(Owners(root_->GetComponentsInChildren<Other>()), ElementsAre("b"));
  // Both a1 and b1 hold one; the single result is the first in hierarchy order, although b1 is
  // older.
  EXPECT_EQ(root_->GetComponentInChildren<SpecialMarker>()->GetGameObject().Name(), "a1");
}

TEST_F(Searches, InactiveObjectsAreSearchedOnlyWhenAsked) {
  // The search begins at the object itself, and as a2 is inactive even its own component is
  // skipped.
  EXPECT_EQ(a2_->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_THAT(a2_->GetComponentsInChildren<Marker>(), IsEmpty());
  EXPECT_EQ(&a2_->GetComponentInChildren<Marker>(true)->GetGameObject(), a2_);
  // Upwards, inactive objects are passed over to the nearest active one.
  Marker* own = a2x_->GetComponent<Marker>();
  // From a2x the way up passes a2x and a2, both inactive, and stops at a. With the flag set, the
  // component's own object already matches.
  EXPECT_EQ(own->GetComponentInParent<Marker>()->GetGameObject().Name(), "a");
  EXPECT_EQ(own->GetComponentInParent<Marker>(true), own);
  // The only Other sits on b, which is a sibling of a and not an ancestor of a2x.
  EXPECT_EQ(own->GetComponentInParent<Other>(true), nullptr);
}

TEST_F(Searches, WorldFindsEveryComponentOfATypeInCreationOrder) {
  const World& world = world_.World();
  // Here b1 comes first, unlike in the hierarchy searches above, because its component was created
  // before all others.
  EXPECT_THAT(Owners(world.FindObjectsByType<Marker>()), ElementsAre("b1", "a", "a1", "a1"));
  EXPECT_THAT(Owners(world.FindObjectsByType<Marker>(true)), ElementsAre("b1", "a", "a1", "a1", "a2", "a2x"));
  EXPECT_THAT(Owners(world.FindObjectsByType<SpecialMarker>()), ElementsAre("b1", "a1"));
}

TEST_F(Searches, ByNameInactiveOnlyWhenAsked) {
  const World& world = world_.World();
  // Find has no flag and behaves like FindByName with false: an inactive object counts as not
  // found.
  EXPECT_EQ(world.Find("a2x"), nullptr);
  EXPECT_EQ(world.FindByName("a2x", false), nullptr);
  EXPECT_EQ(world.FindByName("a2x", true), a2x_);
  EXPECT_EQ(world.FindByName("a1", false)->Name(), "a1");
  EXPECT_EQ(world.FindByName("nobody", true), nullptr);
}

}  // namespace
}  // namespace lancer::engine
