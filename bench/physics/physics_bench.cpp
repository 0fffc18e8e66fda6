// Scene queries on the shared reference level against an exact brute-force slab test over the same boxes,
// and one fixed step of debris over the level. Run with --benchmark_repetitions=5 for medians.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/physics/aim_scene.h"  // tests/: shared fixture loader
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace lancer::physics {
namespace {

struct Ray {
  glm::vec3 origin;
  glm::vec3 direction;
};

// Rays from random points of the level in random directions of its plane; seeded, so runs compare.
std::vector<Ray> RandomRays(int count) {
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> x(-49.0f, 49.0f), y(0.5f, 59.5f), angle(0.0f, 6.2831853f);
  std::vector<Ray> rays;
  for (int i = 0; i < count; ++i) {
    const float a = angle(random);
    rays.push_back({{x(random), y(random), 0}, {std::cos(a), std::sin(a), 0}});
  }
  return rays;
}

// One fixture world per scale, built once and kept for every benchmark of that scale.
struct Fixture {
  aim_scene::Scene scene;
  aim_scene::Layers layers{};
  engine::World world;
  PhysicsWorld* physics = nullptr;
};

Fixture* Get(int copies) {
  static Fixture* fixtures[16] = {};
  if (fixtures[copies]) return fixtures[copies];
  auto scene = aim_scene::Load(copies);
  if (!scene) return nullptr;
  auto* fixture = new Fixture;  // lives for the process
  fixture->scene = std::move(*scene);
  fixture->layers = aim_scene::NameLayers();
  aim_scene::Build(fixture->world, fixture->scene);
  fixture->physics = &PhysicsWorld::Of(fixture->world);
  fixture->physics->SyncTransforms();
  fixtures[copies] = fixture;
  return fixture;
}

bool Skip(benchmark::State& state, Fixture* fixture) {
  if (fixture) return false;
  state.SkipWithError(("fixture not found: " + aim_scene::FixturePath()).c_str());
  return true;
}

constexpr std::uint32_t kAllLayers = 0xffffffffu;

void BM_ClosestHit_Bvh(benchmark::State& state) {
  Fixture* f = Get(1);
  if (Skip(state, f)) return;
  const auto rays = RandomRays(1024);
  for (auto _ : state) {
    int hits = 0;
    for (const Ray& ray : rays) {
      RaycastHit hit;
      hits += f->physics->Raycast(ray.origin, ray.direction, hit, 100.0f);
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_ClosestHit_Bvh)->Unit(benchmark::kMicrosecond);

void BM_ClosestHit_Brute(benchmark::State& state) {
  Fixture* f = Get(1);
  if (Skip(state, f)) return;
  const auto rays = RandomRays(1024);
  for (auto _ : state) {
    int hits = 0;
    for (const Ray& ray : rays) {
      hits += aim_scene::BruteClosest(f->scene.boxes, ray.origin, ray.direction, 100.0f, kAllLayers).box >= 0;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_ClosestHit_Brute)->Unit(benchmark::kMicrosecond);

void BM_AllHits_Bvh(benchmark::State& state) {
  Fixture* f = Get(1);
  if (Skip(state, f)) return;
  const auto rays = RandomRays(1024);
  std::vector<RaycastHit> scratch;
  for (auto _ : state) {
    std::size_t hits = 0;
    for (const Ray& ray : rays) {
      hits += f->physics->RaycastAll(ray.origin, ray.direction, 100.0f, LayerMask::All(),
                                     QueryTriggers::kUseGlobal, scratch);
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_AllHits_Bvh)->Unit(benchmark::kMicrosecond);

void BM_AllHits_Brute(benchmark::State& state) {
  Fixture* f = Get(1);
  if (Skip(state, f)) return;
  const auto rays = RandomRays(1024);
  for (auto _ : state) {
    int hits = 0;
    for (const Ray& ray : rays) {
      hits += aim_scene::BruteCountAll(f->scene.boxes, ray.origin, ray.direction, 100.0f, kAllLayers);
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_AllHits_Brute)->Unit(benchmark::kMicrosecond);

// Arg: copies of the level (1: the 86-collider fixture; 12: 1,032 colliders).
void BM_AimTrace_Bvh(benchmark::State& state) {
  Fixture* f = Get(static_cast<int>(state.range(0)));
  if (Skip(state, f)) return;
  std::vector<RaycastHit> scratch;
  int hits = 0;
  for (auto _ : state) {
    const auto result = aim_scene::TraceWorld(*f->physics, f->scene, f->layers, scratch);
    hits = result.hits;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["colliders"] = static_cast<double>(f->scene.boxes.size());
  state.counters["hits"] = hits;
}
BENCHMARK(BM_AimTrace_Bvh)->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond);

void BM_AimTrace_Brute(benchmark::State& state) {
  Fixture* f = Get(static_cast<int>(state.range(0)));
  if (Skip(state, f)) return;
  int hits = 0;
  for (auto _ : state) {
    const auto result = aim_scene::TraceBrute(f->scene, f->layers);
    hits = result.hits;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["colliders"] = static_cast<double>(f->scene.boxes.size());
  state.counters["hits"] = hits;
}
BENCHMARK(BM_AimTrace_Brute)->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond);

// One fixed step with 20 dynamic debris boxes falling onto the level's statics.
void BM_DebrisStep(benchmark::State& state) {
  auto scene = aim_scene::Load(1);
  if (!scene) {
    state.SkipWithError(("fixture not found: " + aim_scene::FixturePath()).c_str());
    return;
  }
  log::ScopedCapture quiet;
  engine::World world;
  aim_scene::Build(world, *scene);
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  auto drop = [&] {
    std::mt19937 random(99);
    std::uniform_real_distribution<float> x(-45.0f, 45.0f), y(20.0f, 58.0f);
    std::vector<engine::GameObject*> debris;
    for (int i = 0; i < 20; ++i) {
      engine::GameObject& piece = world.CreateObject("debris");
      piece.GetTransform().SetPosition({x(random), y(random), 0});
      piece.AddComponent<BoxCollider>(glm::vec3(0.3f));
      piece.AddComponent<RigidBody>();
      debris.push_back(&piece);
    }
    return debris;
  };
  auto debris = drop();
  int steps = 0;
  for (auto _ : state) {
    physics.FixedStep();
    // Restart the fall now and then so the bodies are moving, not resting, for most of the run.
    if (++steps % 100 == 0) {
      state.PauseTiming();
      for (engine::GameObject* piece : debris) world.Destroy(*piece);
      world.StepFrame(0);
      debris = drop();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_DebrisStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lancer::physics

// Without the level every benchmark here would be skipped and the run would still pass.
int main(int argc, char** argv) {
  if (!std::filesystem::is_regular_file(lancer::physics::aim_scene::FixturePath())) {
    std::fprintf(stderr, "fixture not found: %s\n", lancer::physics::aim_scene::FixturePath().c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
