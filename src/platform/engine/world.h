#pragma once
// The engine: owns the scene objects, the clocks, the delayed calls, the routines and the systems, and
// runs the frame loop. One World is one run of the app; a restart of the app is a new World.

#include <cassert>
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/async_operation.h"
#include "platform/engine/delayed_calls.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/template.h"
#include "platform/engine/time.h"
#include "platform/engine/world_system.h"

namespace lancer::store {
class PrefsStore;
}

namespace lancer::engine {

/// Builds a scene's objects into the world.
using SceneBuilder = std::function<void(World&)>;

/// Single-threaded: every member is for the main thread.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- Frame loop ----
  /// Runs one frame in which `realDeltaSeconds` of real time have passed (headless runs pass a fixed
  /// value, the desktop front end the measured one). The frame order is written out in the definition.
  void StepFrame(double realDeltaSeconds);

  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }

  // ---- Objects ----
  /// A new empty object at the origin, active, under `parent` (nullptr: scene root).
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// A copy of `recipe`, named after it with "(Clone)" appended, under `parent` with its local
  /// placement as the recipe left it.
  GameObject& Instantiate(const Template& recipe, Transform* parent = nullptr);
  /// Same, placed at a world position and rotation.
  GameObject& Instantiate(const Template& recipe, glm::vec3 position, glm::quat rotation,
                          Transform* parent = nullptr);

  /// Destroys the object and its children at the end of this frame (or of the frame in which
  /// `delaySeconds` of game time have passed). Until then it keeps working.
  void Destroy(GameObject& object, float delaySeconds = 0);
  /// Destroys one component at the end of this frame.
  void Destroy(Component& component);
  /// Keeps a root object (and its children) alive through scene loads. Refused for child objects.
  void DontDestroyOnLoad(GameObject& object);
  bool SurvivesSceneLoads(const GameObject& object) const { return object.survivesSceneLoads_; }

  /// First component of type T among the loaded objects, in creation order; only objects active in the
  /// hierarchy unless `includeInactive`.
  template <class T>
  T* FindFirstObjectByType(bool includeInactive = false) const {
    for (const auto& object : objects_) {
      if (!includeInactive && !object->ActiveInHierarchy()) continue;
      if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  /// Every component of type T (or derived from it) among the loaded objects, objects in creation order
  /// and each object's components in the order they were added; only objects active in the hierarchy
  /// unless `includeInactive`.
  template <class T>
  std::vector<T*> FindObjectsByType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
      if (!includeInactive && !object->ActiveInHierarchy()) continue;
      for (const auto& component : object->Components()) {
        if (T* match = GameObject::As<T>(component.get())) found.push_back(match);
      }
    }
    return found;
  }
  /// First active object with this name, in creation order, or nullptr.
  GameObject* Find(std::string_view name) const;
  /// First object with this name in creation order, inactive ones too when `includeInactive`, or
  /// nullptr.
  GameObject* FindByName(std::string_view name, bool includeInactive) const;
  /// Active objects with this tag, in creation order.
  std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
  /// Every live object in creation order (destroy-requested ones included until they go).
  std::vector<GameObject*> Objects() const;
  std::size_t ObjectCount() const { return objects_.size(); }

  // ---- Scenes ----
  void RegisterScene(std::string name, SceneBuilder build);
  /// At the end of this frame: destroys every object not kept through scene loads, then builds the named
  /// scene as the only scene. An unknown name is refused with an error.
  void LoadScene(std::string_view name);
  /// As LoadScene; the operation completes when the scene has been built.
  AsyncOperation LoadSceneAsync(std::string_view name);
  /// Name of the scene built last; empty before the first load.
  const std::string& ActiveSceneName() const { return activeScene_; }

  // ---- Application state ----
  /// Tells every live component, then every world system, that the app went to the background (true) or
  /// came back (false).
  void SetApplicationPaused(bool paused);
  void SetApplicationFocused(bool focused);
  bool ApplicationPaused() const { return applicationPaused_; }

  // ---- Persistent key-value store ----
  /// Hands the world the run's store; the caller keeps it alive for the world's lifetime. Set it before
  /// the first scene is built.
  void SetPrefs(store::PrefsStore& prefs) { prefs_ = &prefs; }
  /// The run's store. A world that was given none logs an error on first use and hands out a store of
  /// its own that keeps values in memory for this world's lifetime.
  store::PrefsStore& Prefs() const;

  // ---- Random numbers ----
  /// The world's seeded random source; every random choice of the game draws from it, so a run repeats
  /// under the same seed. Starts from Random::kDefaultSeed.
  Random& GetRandom() { return random_; }

  // ---- Delayed calls and routines (used through Component) ----
  DelayedCalls& GetDelayedCalls() { return delayedCalls_; }
  RoutineScheduler& Routines() { return routines_; }

  // ---- Systems ----
  /// The world's T, created on first use.
  template <class T>
  T& GetSystem() {
    // Asked for every frame by many callers: comparing type_info addresses over the handful of systems
    // beats hashing the type's name. The map stays the authority, should one type have two type_infos.
    const std::type_info& type = typeid(T);
    for (const auto& [info, system] : systemsByInfo_) {
      if (info == &type) return static_cast<T&>(*system);
    }
    if (auto found = systemsByType_.find(std::type_index(type)); found != systemsByType_.end()) {
      systemsByInfo_.emplace_back(&type, found->second);
      return static_cast<T&>(*found->second);
    }
    auto system = std::make_unique<T>(*this);
    T& created = *system;
    AddSystem(std::type_index(type), std::move(system), T::kStepOrder, SystemPassesOf<T>());
    systemsByInfo_.emplace_back(&type, &created);
    return created;
  }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  // Frame phases, in the order StepFrame runs them.
  void AdvanceClocks(double realDeltaSeconds);
  void RunFixedSteps();
  void RunPendingStarts();
  void DispatchUpdate();
  void DispatchLateUpdate();
  void ProcessDestroys();
  void ProcessSceneLoad();

  // Lifecycle.
  void OnComponentAttached(Component& component);
  void OnParentChanged(GameObject& object);
  void OnActivationChanged(GameObject& object);
  /// Brings one component's Awake/OnEnable/OnDisable state in line with its flags.
  void SyncLifecycle(Component& component);
  /// Calls one hook of `component`; false when it threw (the fault is logged).
  bool CallHook(Component& component, std::string_view hook, void (Component::*method)());
  /// A component whose Awake, OnEnable or Start threw is left disabled (OnDisable runs if it was live).
  void DisableAfterFault(Component& component);
  void RefreshHierarchy(GameObject& object, bool parentActive);
  void BeginConstruction() { ++constructionDepth_; }
  void EndConstruction();
  /// Begins construction and ends it when it goes out of scope, also when a builder throws: the world
  /// must not stay in construction, which would hold back every later Awake.
  class ConstructionScope {
   public:
    explicit ConstructionScope(World& world) : world_(world) { world_.BeginConstruction(); }
    ~ConstructionScope() { world_.EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    World& world_;
  };
  void AddToDispatch(Component& component);
  void RemoveFromDispatch(Component& component);
  void CompactDispatch();
  void DestroyNow(GameObject& object);
  void ForgetComponent(Component& component);

  // The systems' passes, in the order StepFrame runs them. A system type has the bit of each pass it
  // overrides; a pass it leaves to WorldSystem (which does nothing) is never called.
  enum class SystemPass : std::uint8_t { kFixedStep, kInputStep, kFrameUpdate, kAnimationPass, kEndOfFrame };
  static constexpr std::uint8_t PassBit(SystemPass pass) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(pass));
  }
  template <class T>
  static constexpr std::uint8_t SystemPassesOf() {
    using Pass = void (WorldSystem::*)();
    std::uint8_t passes = 0;
    // clang-format off
    if constexpr (!requires { { &T::FixedStep } -> std::same_as<Pass>; }) passes |= PassBit(SystemPass::kFixedStep);
    if constexpr (!requires { { &T::InputStep } -> std::same_as<Pass>; }) passes |= PassBit(SystemPass::kInputStep);
    if constexpr (!requires { { &T::FrameUpdate } -> std::same_as<Pass>; }) passes |= PassBit(SystemPass::kFrameUpdate);
    if constexpr (!requires { { &T::AnimationPass } -> std::same_as<Pass>; }) passes |= PassBit(SystemPass::kAnimationPass);
    if constexpr (!requires { { &T::EndOfFrame } -> std::same_as<Pass>; }) passes |= PassBit(SystemPass::kEndOfFrame);
    // clang-format on
    return passes;
  }
  void AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system, SystemOrder order,
                 std::uint8_t passes);
  void RunSystems(SystemPass pass);

  Time time_;
  DelayedCalls delayedCalls_;
  RoutineScheduler routines_{time_};

  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
  std::vector<Component*> dispatch_;                  // started live components; null slots are removed
  std::vector<std::uint8_t> dispatchHooks_;           // per dispatch_ slot: the frame hooks its type has
  bool dispatchHasHoles_ = false;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<GameObject>> pendingDestroyObjects_;
  std::vector<Ref<Component>> pendingDestroyComponents_;
  std::multimap<double, Ref<GameObject>> timedDestroys_;  // by game time
  int constructionDepth_ = 0;
  std::vector<Ref<Component>> constructed_;  // components met while constructing, brought live at the end

  std::unordered_map<std::string, SceneBuilder> scenes_;
  std::string activeScene_;
  std::string requestedScene_;
  std::vector<AsyncOperation> sceneLoadOperations_;

  store::PrefsStore* prefs_ = nullptr;
  mutable std::unique_ptr<store::PrefsStore> fallbackPrefs_;  // only when Prefs() is used without a store
  Random random_;
  bool applicationPaused_ = false;
  bool applicationFocused_ = true;

  struct SystemSlot {
    SystemOrder order;
    std::unique_ptr<WorldSystem> system;
    std::uint8_t passes;  // bits of SystemPass
  };
  std::vector<SystemSlot> systems_;  // ascending order
  std::unordered_map<std::type_index, WorldSystem*> systemsByType_;
  std::vector<std::pair<const std::type_info*, WorldSystem*>> systemsByInfo_;  // look-up cache of the map
  std::vector<WorldSystem*> systemOrder_;   // systems_ as the passes run them; see RunSystems
  std::vector<std::uint8_t> systemPasses_;  // per systemOrder_ entry: its SystemSlot::passes
  std::uint8_t systemPassesAny_ = 0;        // the union of systemPasses_
  bool systemOrderStale_ = false;
  int systemPassDepth_ = 0;
};

}  // namespace lancer::engine
