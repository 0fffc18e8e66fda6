#include "content/game_assets.h"

#include "content/meshes/primitives.h"
#include "platform/physics/layers.h"

namespace lancer::content {
namespace {

struct LayerRow {
  int index;
  const char* name;
};
// Indices from 8 up, clear of the engine's own.
constexpr LayerRow kLayers[] = {
    {8, layers::kWall},       {9, layers::kMirror},      {10, layers::kMetal},   {11, layers::kEnemy},
    {12, layers::kPlayer},    {13, layers::kMultiplier}, {14, layers::kPowerUp}, {15, layers::kLight},
    {16, layers::kTreeTrunk}, {5, layers::kUi},
};

std::shared_ptr<render::Material> Make(const char* name, render::Color colour,
                                       render::RenderMode mode = render::RenderMode::kOpaque) {
  auto material = render::Material::Create(name, colour);
  material->SetMode(mode);
  return material;
}

}  // namespace

void NameGameLayers() {
  for (const LayerRow& row : kLayers) {
    if (physics::Layers::IndexOf(row.name) < 0) physics::Layers::SetName(row.index, row.name);
  }
}

int GameLayer(const char* name) {
  NameGameLayers();
  return physics::Layers::IndexOf(name);
}

std::shared_ptr<const GameAssets> GameAssets::Create() {
  auto assets = std::make_shared<GameAssets>();
  // The level flow sets the slab, power-block and tutorial-hint colours when a scene starts.
  assets->slab = Make("Slab", {0.7372549f, 0.78039217f, 0.8392157f, 1});
  assets->mirror = Make("Mirror", {0.62f, 0.9f, 1.0f, 0.85f}, render::RenderMode::kTransparent);
  assets->mirror->EnableKeyword(render::Material::kEmissionKeyword);
  assets->mirror->SetEmissionColor({0.12f, 0.28f, 0.36f, 1});
  assets->metal = Make("Metal", {0.55f, 0.58f, 0.64f, 1});
  assets->powersCube = Make("PowersCube", {0.44313726f, 0.6862745f, 0.9843137f, 0.78431374f},
                            render::RenderMode::kTransparent);
  assets->tutorialLancer = {
      Make("TutorialLancer0", {0, 0.47843137f, 0.8f, 0.5019608f}, render::RenderMode::kTransparent),
      Make("TutorialLancer1", {0, 0.47843137f, 0.8f, 0.23529412f}, render::RenderMode::kTransparent)};
  // Soft, light backdrops per theme, so that the slabs and characters stand out.
  assets->background = {Make("Bg White", {0.93f, 0.94f, 0.96f, 1}), Make("Bg Blue", {0.62f, 0.83f, 0.98f, 1}),
                        Make("Bg Green", {0.66f, 0.88f, 0.8f, 1}),
                        Make("Bg Purple", {0.76f, 0.74f, 0.98f, 1}),
                        Make("Bg Yellow", {0.99f, 0.9f, 0.72f, 1})};
  // Backdrops glow a little, so the light gives them a soft fall-off rather than a shiny spot.
  for (const auto& backdrop : assets->background) {
    backdrop->EnableKeyword(render::Material::kEmissionKeyword);
    backdrop->SetEmissionColor(backdrop->GetColor() * 0.35f);
  }
  assets->crack = Make("Crack", {0.2f, 0.22f, 0.26f, 1}, render::RenderMode::kTransparent);
  assets->spawnMarker = Make("Spawn", {1, 1, 1, 0.4f}, render::RenderMode::kTransparent);

  assets->box = MakeBox({1, 1, 1});
  assets->roundedBox = MakeRoundedBox({1, 1, 1}, 0.08f);
  assets->backdrop = MakePlane(1, 1);
  // The clips are immutable and the same in every world, so a process makes them once (a suite starts
  // hundreds of games).
  static const GameSounds sounds = GameSounds::Synthesize();
  assets->sounds = sounds;
  return assets;
}

}  // namespace lancer::content
