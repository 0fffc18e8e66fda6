#pragma once
// The fixed pool of crack decals: hands out a free crack and retires shown ones in turn, so that no
// crack is ever created or destroyed during play.

#include <set>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/instance.h"
#include "platform/engine/ref.h"

namespace lancer::level_objects {

/// One per gameplay scene. Main thread only.
class CrackPooler : public engine::Component {
 public:
  /// Set when a pooler is created, replacing any previous one.
  static inline engine::Ref<CrackPooler> Instance;

  int poolSize = 20;
  /// How many free cracks the pooler tries to keep.
  int minInactiveCount = 3;
  /// The crack objects, inactive at start, each with a CrackController.
  std::vector<engine::Ref<engine::GameObject>> pool;

  /// A free crack for the caller to place and activate, or nullptr (with a warning) when every crack is
  /// shown or fading. May start retiring one shown crack first.
  engine::GameObject* GetPooledObject();
  /// Hides every crack at once; running fades finish as usual.
  void OffAllCrack();
  bool IsFading(const engine::GameObject& crack) const;
  int FadingCount() const { return static_cast<int>(fadingObjects_.size()); }

 protected:
  void Awake() override;

 private:
  engine::GameObject* PoolAt(int index) const;
  void RetireOne();

  std::set<engine::GameObject*> fadingObjects_;  // identity only, never dereferenced
  int fadeIndex_ = 0;
};

}  // namespace lancer::level_objects
