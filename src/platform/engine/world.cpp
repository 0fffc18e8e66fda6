#include "platform/engine/world.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>

#include "platform/engine/frame_hooks.h"
#include "platform/engine/guarded_call.h"
#include "platform/log/log.h"
#include "platform/store/prefs_store.h"

namespace lancer::engine {
namespace {

// Game and fixed time sum the same float steps in different orders; this keeps a step that is due by a
// rounding error from slipping to the next frame.
constexpr double kFixedStepTolerance = 1e-7;

template <class T>
std::vector<Ref<T>> Snapshot(const std::vector<std::unique_ptr<T>>& owned) {
  std::vector<Ref<T>> refs;
  refs.reserve(owned.size());
  for (const auto& item : owned) refs.emplace_back(item.get());
  return refs;
}

// Each system pass's hook and its name in fault logs, in World::SystemPass's order.
struct PassHook {
  void (WorldSystem::*hook)();
  const char* name;
};
constexpr PassHook kPassHooks[] = {
    {&WorldSystem::FixedStep, "FixedStep"},     {&WorldSystem::InputStep, "InputStep"},
    {&WorldSystem::FrameUpdate, "FrameUpdate"}, {&WorldSystem::AnimationPass, "AnimationPass"},
    {&WorldSystem::EndOfFrame, "EndOfFrame"},
};

// Systems call into game code too (service callbacks, animation hooks): a throw ends that system's pass
// for this frame, not the frame.
template <class Call>
void GuardedSystemCall(const WorldSystem& system, const char* hook, Call call) {
  try {
    call();
  } catch (const std::exception& e) {
    log::Error("Exception in " + TypeName(typeid(system)) + "." + hook + ": " + e.what());
  } catch (...) {
    log::Error("Exception in " + TypeName(typeid(system)) + "." + hook + ": unknown exception");
  }
}

}  // namespace

World::World() = default;

World::~World() {
  // Quitting: every object gets OnDisable and OnDestroy, as on a scene unload.
  for (GameObject* object : Objects()) {
    if (!object->GetTransform().Parent()) Destroy(*object);
  }
  ProcessDestroys();
}

// ---- Frame loop ----

void World::StepFrame(double realDeltaSeconds) {
  // 1. Clocks: real delta as given, game delta capped and scaled.
  AdvanceClocks(realDeltaSeconds);

  // 2. Fixed steps while the scaled time is ahead: FixedUpdate, then the fixed-step systems (physics-step
  //    tweens, the physics step and its contact callbacks).
  RunFixedSteps();

  // 3. Input for this frame (pointer events, axes), then Start for every component that became live
  //    since the last frame.
  RunSystems(SystemPass::kInputStep);
  RunPendingStarts();

  // 4. Update; delayed calls that are due; routines whose wait is over; frame-update systems (services,
  //    tweens).
  DispatchUpdate();
  delayedCalls_.RunDue(time_.GameTime());
  routines_.ResumeFrameWaits();
  RunSystems(SystemPass::kFrameUpdate);

  // 5. The animation pass: animators pose their objects, look-at hooks turn the heads.
  RunSystems(SystemPass::kAnimationPass);

  // 6. LateUpdate; routines waiting for the end of the frame; end-of-frame systems (particles, the
  //    render snapshot).
  DispatchLateUpdate();
  routines_.ResumeEndOfFrameWaits();
  RunSystems(SystemPass::kEndOfFrame);

  // 7. Deferred destroys; a requested scene load.
  ProcessDestroys();
  ProcessSceneLoad();
}

void World::AdvanceClocks(double realDeltaSeconds) {
  assert(std::isfinite(realDeltaSeconds) && "frame delta must be finite");
  const double real = std::max(0.0, realDeltaSeconds);
  ++time_.frameCount_;
  time_.unscaledDeltaTime_ = static_cast<float>(real);
  time_.realTime_ += real;
  time_.deltaTime_ =
      static_cast<float>(std::min(real, static_cast<double>(time_.maximumDeltaTime_)) * time_.timeScale_);
  time_.gameTime_ += time_.deltaTime_;
}

void World::RunFixedSteps() {
  for (int steps = 0; time_.gameTime_ - time_.fixedTime_ >= time_.fixedDeltaTime_ - kFixedStepTolerance;
       ++steps) {
    if (steps == time_.maximumFixedStepsPerFrame_) {
      // Catching up would cost more than a frame may (and at a huge game time the sum no longer
      // advances): drop the backlog.
      time_.fixedTime_ = time_.gameTime_;
      break;
    }
    time_.fixedTime_ += time_.fixedDeltaTime_;
    time_.inFixedStep_ = true;
    CompactDispatch();
    const std::size_t count = dispatch_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Component* component = dispatch_[i];
      if (component && (dispatchHooks_[i] & detail::kFixedUpdateHook))
        CallHook(*component, "FixedUpdate", &Component::FixedUpdate);
    }
    RunSystems(SystemPass::kFixedStep);
    time_.inFixedStep_ = false;
  }
}

void World::RunPendingStarts() {
  std::vector<Ref<Component>> starting;
  starting.swap(pendingStart_);
  for (const Ref<Component>& ref : starting) {
    Component* component = ref.Get();
    if (!component || !component->live_ || component->started_) continue;
    component->started_ = true;
    if (!CallHook(*component, "Start", &Component::Start)) DisableAfterFault(*component);
    if (component->live_) AddToDispatch(*component);
  }
}

void World::DispatchUpdate() {
  CompactDispatch();
  const std::size_t count = dispatch_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = dispatch_[i];
    if (component && (dispatchHooks_[i] & detail::kUpdateHook))
      CallHook(*component, "Update", &Component::Update);
  }
}

void World::DispatchLateUpdate() {
  CompactDispatch();
  const std::size_t count = dispatch_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = dispatch_[i];
    if (component && (dispatchHooks_[i] & detail::kLateUpdateHook))
      CallHook(*component, "LateUpdate", &Component::LateUpdate);
  }
}

// ---- Objects ----

GameObject& World::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  if (parent) object.GetTransform().SetParent(parent, false);
  return object;
}

GameObject& World::Instantiate(const Template& recipe, Transform* parent) {
  ConstructionScope construction(*this);
  GameObject& root = CreateObject(recipe.name + "(Clone)", parent);
  if (recipe.build) recipe.build(root);
  return root;
}

GameObject& World::Instantiate(const Template& recipe, glm::vec3 position, glm::quat rotation,
                               Transform* parent) {
  ConstructionScope construction(*this);
  GameObject& root = CreateObject(recipe.name + "(Clone)", parent);
  if (recipe.build) recipe.build(root);
  root.GetTransform().SetPosition(position);
  root.GetTransform().SetRotation(rotation);
  return root;
}

void World::Destroy(GameObject& object, float delaySeconds) {
  if (delaySeconds > 0) {
    timedDestroys_.emplace(time_.GameTime() + delaySeconds, Ref<GameObject>(object));
    return;
  }
  if (object.destroyRequested_) return;
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* current = stack.back();
    stack.pop_back();
    current->destroyRequested_ = true;
    for (Transform* child : current->GetTransform().Children()) stack.push_back(&child->GetGameObject());
  }
  pendingDestroyObjects_.emplace_back(object);
}

void World::Destroy(Component& component) {
  if (component.destroyRequested_) return;
  component.destroyRequested_ = true;
  pendingDestroyComponents_.emplace_back(component);
}

void World::DontDestroyOnLoad(GameObject& object) {
  if (object.GetTransform().Parent()) {
    log::Warning("DontDestroyOnLoad only works for root objects; '" + object.Name() + "' has a parent");
    return;
  }
  object.survivesSceneLoads_ = true;
}

GameObject* World::Find(std::string_view name) const {
  for (const auto& object : objects_) {
    if (object->ActiveInHierarchy() && object->Name() == name) return object.get();
  }
  return nullptr;
}

GameObject* World::FindByName(std::string_view name, bool includeInactive) const {
  for (const auto& object : objects_) {
    if ((includeInactive || object->ActiveInHierarchy()) && object->Name() == name) return object.get();
  }
  return nullptr;
}

std::vector<GameObject*> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (const auto& object : objects_) {
    if (object->ActiveInHierarchy() && object->CompareTag(tag)) found.push_back(object.get());
  }
  return found;
}

std::vector<GameObject*> World::Objects() const {
  std::vector<GameObject*> all;
  all.reserve(objects_.size());
  for (const auto& object : objects_) all.push_back(object.get());
  return all;
}

void World::ProcessDestroys() {
  for (auto due = timedDestroys_.begin(); due != timedDestroys_.end() && due->first <= time_.GameTime();
       due = timedDestroys_.erase(due)) {
    if (GameObject* object = due->second.Get()) Destroy(*object);
  }
  // OnDisable and OnDestroy may destroy more; keep going until nothing is left.
  while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
    std::vector<Ref<Component>> components;
    components.swap(pendingDestroyComponents_);
    for (const Ref<Component>& ref : components) {
      Component* component = ref.Get();
      if (!component) continue;
      ForgetComponent(*component);
      if (component->awoken_) CallHook(*component, "OnDestroy", &Component::OnDestroy);
      GameObject& owner = *component->owner_;
      auto& owned = owner.components_;
      owned.erase(
          std::find_if(owned.begin(), owned.end(), [&](const auto& c) { return c.get() == component; }));
      ++owner.componentsVersion_;
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(pendingDestroyObjects_);
    for (const Ref<GameObject>& ref : objects) {
      if (GameObject* object = ref.Get()) DestroyNow(*object);
    }
  }
  routines_.Sweep();
}

void World::ForgetComponent(Component& component) {
  if (component.live_) {
    component.live_ = false;
    RemoveFromDispatch(component);
    CallHook(component, "OnDisable", &Component::OnDisable);
  }
  routines_.StopAll(component);
  delayedCalls_.CancelAll(component);
}

void World::DestroyNow(GameObject& root) {
  // Hooks run for the whole tree while all of it still exists; then the tree goes at once.
  std::vector<Ref<GameObject>> tree;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* current = stack.back();
    stack.pop_back();
    tree.emplace_back(*current);
    const auto& children = current->GetTransform().Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      stack.push_back(&(*child)->GetGameObject());
  }
  for (const Ref<GameObject>& ref : tree) {
    if (GameObject* object = ref.Get()) {
      for (const Ref<Component>& component : Snapshot(object->components_)) {
        if (component) ForgetComponent(*component.Get());
      }
    }
  }
  for (const Ref<GameObject>& ref : tree) {
    if (GameObject* object = ref.Get()) {
      for (const Ref<Component>& component : Snapshot(object->components_)) {
        if (component && component->awoken_) CallHook(*component.Get(), "OnDestroy", &Component::OnDestroy);
      }
    }
  }
  routines_.Sweep();
  root.GetTransform().DetachFromParent();
  std::vector<GameObject*> doomed;
  for (const Ref<GameObject>& ref : tree) {
    if (GameObject* object = ref.Get()) doomed.push_back(object);
  }
  std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& object) {
    return std::find(doomed.begin(), doomed.end(), object.get()) != doomed.end();
  });
}

// ---- Scenes ----

void World::RegisterScene(std::string name, SceneBuilder build) {
  scenes_[std::move(name)] = std::move(build);
}

void World::LoadScene(std::string_view name) {
  if (!scenes_.contains(std::string(name))) {
    log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
    return;
  }
  requestedScene_ = name;
}

AsyncOperation World::LoadSceneAsync(std::string_view name) {
  AsyncOperation operation;
  LoadScene(name);
  if (requestedScene_ == name) sceneLoadOperations_.push_back(operation);
  return operation;
}

void World::ProcessSceneLoad() {
  if (requestedScene_.empty()) return;
  const std::string name = std::exchange(requestedScene_, {});
  std::vector<AsyncOperation> operations = std::exchange(sceneLoadOperations_, {});

  for (GameObject* object : Objects()) {
    if (!object->GetTransform().Parent() && !object->survivesSceneLoads_) Destroy(*object);
  }
  ProcessDestroys();

  activeScene_ = name;
  {
    ConstructionScope construction(*this);
    // A builder that throws leaves the scene as far as it got; the load still completes.
    try {
      scenes_.at(name)(*this);
    } catch (const std::exception& e) {
      log::Error("Scene '" + name + "' stopped building: " + e.what());
    } catch (...) {
      log::Error("Scene '" + name + "' stopped building: unknown exception");
    }
  }
  for (AsyncOperation& operation : operations) operation.Complete();
}

// ---- Persistent key-value store ----

store::PrefsStore& World::Prefs() const {
  if (prefs_) return *prefs_;
  if (!fallbackPrefs_) {
    log::Error(
        "World::Prefs used before SetPrefs: preferences are kept in memory and lost at the end of "
        "the run");
    // SQLite's in-memory database: the store behaves as usual, nothing reaches a file.
    fallbackPrefs_ = store::PrefsStore::Open(":memory:", {.journalMode = store::JournalMode::kDelete});
  }
  return *fallbackPrefs_;
}

// ---- Application state ----

void World::SetApplicationPaused(bool paused) {
  applicationPaused_ = paused;
  for (GameObject* object : Objects()) {
    for (const Ref<Component>& component : Snapshot(object->components_)) {
      if (component && component->live_) {
        GuardedCall(*component, "OnApplicationPause", [&] { component->OnApplicationPause(paused); });
      }
    }
  }
  // Over a copy: a handler may create a system.
  std::vector<WorldSystem*> systems;
  systems.reserve(systems_.size());
  for (const SystemSlot& slot : systems_) systems.push_back(slot.system.get());
  for (WorldSystem* system : systems) {
    GuardedSystemCall(*system, "OnApplicationPause", [&] { system->OnApplicationPause(paused); });
  }
}

void World::SetApplicationFocused(bool focused) {
  applicationFocused_ = focused;
  for (GameObject* object : Objects()) {
    for (const Ref<Component>& component : Snapshot(object->components_)) {
      if (component && component->live_) {
        GuardedCall(*component, "OnApplicationFocus", [&] { component->OnApplicationFocus(focused); });
      }
    }
  }
}

// ---- Lifecycle ----

void World::OnComponentAttached(Component& component) {
  SyncLifecycle(component);
}

void World::OnParentChanged(GameObject& object) {
  Transform* parent = object.GetTransform().Parent();
  RefreshHierarchy(object, parent ? parent->GetGameObject().activeInHierarchy_ : true);
}

void World::OnActivationChanged(GameObject& object) {
  OnParentChanged(object);
}

void World::RefreshHierarchy(GameObject& object, bool parentActive) {
  const bool active = parentActive && object.activeSelf_;
  if (active == object.activeInHierarchy_) return;
  object.activeInHierarchy_ = active;
  for (const Ref<Component>& ref : Snapshot(object.components_)) {
    Component* component = ref.Get();
    if (!component) continue;
    SyncLifecycle(*component);
    if (!object.activeInHierarchy_) routines_.StopAll(*component);
  }
  std::vector<Ref<GameObject>> children;
  for (Transform* child : object.GetTransform().Children()) children.emplace_back(child->GetGameObject());
  for (const Ref<GameObject>& child : children) {
    if (child) RefreshHierarchy(*child.Get(), object.activeInHierarchy_);
  }
}

void World::SyncLifecycle(Component& component) {
  if (constructionDepth_ > 0) {
    constructed_.emplace_back(component);
    return;
  }
  const GameObject& object = *component.owner_;
  if (object.activeInHierarchy_ && !component.awoken_) {
    component.awoken_ = true;
    if (!CallHook(component, "Awake", &Component::Awake)) component.enabled_ = false;
  }
  // Awake may have changed the flags, so read them again.
  const bool live = component.awoken_ && component.enabled_ && object.activeInHierarchy_;
  if (live && !component.live_) {
    component.live_ = true;
    if (component.started_) {
      AddToDispatch(component);
    } else {
      pendingStart_.emplace_back(component);
    }
    if (!CallHook(component, "OnEnable", &Component::OnEnable)) DisableAfterFault(component);
  } else if (!live && component.live_) {
    component.live_ = false;
    RemoveFromDispatch(component);
    CallHook(component, "OnDisable", &Component::OnDisable);
  }
}

bool World::CallHook(Component& component, std::string_view hook, void (Component::*method)()) {
  return GuardedCall(component, hook, [&] { (component.*method)(); });
}

void World::DisableAfterFault(Component& component) {
  // As SetEnabled(false), whatever the construction depth: the component must not go live half set up.
  component.enabled_ = false;
  if (!component.live_) return;
  component.live_ = false;
  RemoveFromDispatch(component);
  CallHook(component, "OnDisable", &Component::OnDisable);
}

void World::EndConstruction() {
  assert(constructionDepth_ > 0);
  if (--constructionDepth_ > 0) return;
  std::vector<Ref<Component>> waiting;
  waiting.swap(constructed_);
  for (const Ref<Component>& ref : waiting) {
    if (Component* component = ref.Get()) SyncLifecycle(*component);
  }
}

void World::AddToDispatch(Component& component) {
  if (component.dispatchIndex_ >= 0) return;
  component.dispatchIndex_ = static_cast<int>(dispatch_.size());
  dispatch_.push_back(&component);
  dispatchHooks_.push_back(detail::FrameHooksOf(typeid(component)));
}

void World::RemoveFromDispatch(Component& component) {
  if (component.dispatchIndex_ < 0) return;
  dispatch_[static_cast<std::size_t>(component.dispatchIndex_)] = nullptr;
  component.dispatchIndex_ = -1;
  dispatchHasHoles_ = true;
}

void World::CompactDispatch() {
  if (!dispatchHasHoles_) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < dispatch_.size(); ++i) {
    if (!dispatch_[i]) continue;
    dispatch_[kept] = dispatch_[i];
    dispatchHooks_[kept] = dispatchHooks_[i];
    dispatch_[kept]->dispatchIndex_ = static_cast<int>(kept);
    ++kept;
  }
  dispatch_.resize(kept);
  dispatchHooks_.resize(kept);
  dispatchHasHoles_ = false;
}

// ---- Systems ----

void World::RunSystems(SystemPass pass) {
  static_assert(std::size(kPassHooks) == static_cast<std::size_t>(SystemPass::kEndOfFrame) + 1);
  const PassHook& run = kPassHooks[static_cast<std::size_t>(pass)];
  const std::uint8_t bit = PassBit(pass);
  const auto runOver = [&](const std::vector<WorldSystem*>& systems,
                           const std::vector<std::uint8_t>& passes) {
    for (std::size_t i = 0; i < systems.size(); ++i) {
      WorldSystem* system = systems[i];
      if (passes[i] & bit) GuardedSystemCall(*system, run.name, [&] { (system->*run.hook)(); });
    }
  };
  // A system created during the pass (by a first GetSystem call) joins from the next pass: the pass runs
  // over the ordered list as it was when the pass began, rebuilt only between passes after an addition,
  // so a frame's passes allocate nothing. A pass inside a pass runs over a copy. Systems are never removed.
  if (systemPassDepth_ > 0) {
    const std::vector<WorldSystem*> running = systemOrder_;
    const std::vector<std::uint8_t> passes = systemPasses_;
    runOver(running, passes);
    return;
  }
  if (systemOrderStale_) {
    systemOrder_.clear();
    systemPasses_.clear();
    for (const SystemSlot& slot : systems_) {
      systemOrder_.push_back(slot.system.get());
      systemPasses_.push_back(slot.passes);
      systemPassesAny_ |= slot.passes;
    }
    systemOrderStale_ = false;
  }
  if (!(systemPassesAny_ & bit)) return;  // a pass no system has
  struct Depth {
    int& depth;
    explicit Depth(int& value) : depth(++value) {}
    ~Depth() { --depth; }
  } depth(systemPassDepth_);
  runOver(systemOrder_, systemPasses_);
}

void World::AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system, SystemOrder order,
                      std::uint8_t passes) {
  systemsByType_[type] = system.get();
  auto position =
      std::upper_bound(systems_.begin(), systems_.end(), order,
                       [](SystemOrder value, const SystemSlot& slot) { return value < slot.order; });
  systems_.insert(position, SystemSlot{order, std::move(system), passes});
  systemOrderStale_ = true;
}

}  // namespace lancer::engine
