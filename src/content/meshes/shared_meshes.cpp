#include "content/meshes/shared_meshes.h"

#include <array>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "content/meshes/primitives.h"

namespace lancer::content {
namespace {

// Meshes by the bytes of the arguments they were built from.
class MeshCache {
 public:
  template <class... Args>
  render::MeshPtr Get(char kind, const std::function<std::shared_ptr<render::Mesh>()>& make,
                      const Args&... args) {
    std::string key(1, kind);
    (key.append(reinterpret_cast<const char*>(&args), sizeof args), ...);
    {
      std::lock_guard lock(mutex_);
      if (auto found = entries_.find(key); found != entries_.end()) return found->second;
    }
    render::MeshPtr made = make();
    std::lock_guard lock(mutex_);
    // Levels of ever new sizes must not grow it without bound; meshes in use live on in their users.
    if (entries_.size() >= kMaxEntries) entries_.clear();
    // Another thread may have built the same mesh meanwhile: everyone shares the first one.
    return entries_.emplace(std::move(key), std::move(made)).first->second;
  }

 private:
  static constexpr std::size_t kMaxEntries = 1024;
  std::mutex mutex_;
  std::unordered_map<std::string, render::MeshPtr> entries_;
};

MeshCache& Cache() {
  static MeshCache cache;
  return cache;
}

}  // namespace

render::MeshPtr SharedEnemyPart(EnemyPart part) {
  return Cache().Get('e', [part] { return MakeEnemyPart(part); }, part);
}

render::MeshPtr SharedSpear(const SpearDef& def) {
  // Field by field: the struct's padding bytes are not part of the key.
  return Cache().Get('s', [&def] { return MakeSpear(def); }, def.length, def.shaftRadius, def.tipLength,
                     def.tipRadius, def.bendDegrees, def.slices, def.shaftRings);
}

render::MeshPtr SharedRoundedBox(glm::vec3 size, float radius, int segments) {
  return Cache().Get('b', [&] { return MakeRoundedBox(size, radius, segments); }, size.x, size.y, size.z,
                     radius, segments);
}

render::MeshPtr SharedSphere(float radius, int slices, int stacks) {
  return Cache().Get('o', [&] { return MakeSphere(radius, slices, stacks); }, radius, slices, stacks);
}

}  // namespace lancer::content
