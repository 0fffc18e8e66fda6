/*
 * Builds both scenes in code and registers them on the world. Registration makes one GameRun
 * holding the assets, the mixer and the level library, and both scene functions capture it, so
 * these outlast a scene change while the objects are built afresh. The splash function makes the
 * persistent objects and a loading display. The gameplay function makes the camera, pool, lancer
 * and screens first and the GameController last, because its components take references to what
 * came before. Objects are tied together with Refs, which the button callbacks test before use.
 */
#include "content/game_scenes.h"

#include <algorithm>
#include <memory>

#include "content/ambient_kinds.h"
#include "content/duel_kinds.h"
#include "content/enemy_kind.h"
#include "content/game_assets.h"
#include "content/hazard_kinds.h"
#include "content/lancer_kind.h"
#include "content/level_library.h"
#include "content/meshes/primitives.h"
#include "content/meshes/shared_meshes.h"
#include "content/meshes/spear.h"
#include "content/structure_kinds.h"
#include "game_core/data_manager.h"
#include "game_core/game_manager.h"
#include "lancer/player_arrow_controller.h"
#include "level_objects/crack_controller.h"
#include "level_objects/crack_pooler.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rotation.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/image.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text.h"
#include "platform/store/prefs_store.h"
#include "platform/tween/ease.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/touch_area.h"
#include "presentation/camera_zoom_and_focus.h"
#include "presentation/camera_zoom_and_focus_by_position.h"
#include "presentation/loading_screen_manager.h"
#include "presentation/shake_camera.h"
#include "presentation/slow_mo_effect.h"
#include "presentation/sound_manager.h"
#include "presentation/splash.h"
#include "presentation/ui_animator.h"
#include "presentation/ui_manager.h"

#ifndef LANCER_LEVELS_DIR
// Used when the build defines no folder. The path is relative, so it is resolved against the
// working directory of the process.
#define LANCER_LEVELS_DIR "assets/levels"
#endif

namespace lancer::content {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::World;
using render::Color;

// The camera looks down +z at the play plane from 20 units in front of it.
constexpr glm::vec3 kCameraPosition{0, 0.5f, -24.17f};
// Further from the camera than z = 0: the camera is at z = -24.17 and looks toward +z, so the
// backdrop lies 27.17 units away and objects near z = 0 are drawn in front of it.
constexpr float kBackdropZ = 3;
// Sets both the number of cracks built and the pooler's poolSize, so the two cannot drift apart.
constexpr int kCrackPoolSize = 20;

// What every scene of one world shares.
struct GameRun {
  // Shared pointers, because the registered scene functions keep using them long after
  // RegisterGameScenes has returned.
  std::shared_ptr<const GameAssets> assets;
  std::shared_ptr<audio::AudioMixer> mixer;
  // The game manager's level source is made from this same pointer, so one library serves every
  // gameplay scene.
  std::shared_ptr<LevelLibrary> levels;
};

// ---- A little UI vocabulary ----

struct Box {
  // Anchors are fractions of the parent, from (0, 0) at the bottom left to (1, 1) at the top
  // right. With equal anchors `size` is the box's own size; with anchors apart it is added to the
  // stretched span, so 0 fills that span exactly.
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 position{0, 0};
  glm::vec2 size{100, 100};
};

// Panel and Label both build on this, so the layer and the placement of every interface child are
// set in one place.
GameObject& UiObject(World& world, const std::string& name, GameObject& parent, const Box& box) {
  GameObject& object = world.CreateObject(name, &parent.GetTransform());
  object.SetLayer(GameLayer(layers::kUi));
  auto& rect = object.AddComponent<ui::RectTransform>();
  rect.anchorMin = box.anchorMin;
  rect.anchorMax = box.anchorMax;
  rect.anchoredPosition = box.position;
  rect.sizeDelta = box.size;
  return object;
}

// Returns the image rather than its object; callers that add children or further components reach
// the object through GetGameObject().
render::Image& Panel(World& world, const std::string& name, GameObject& parent, const Box& box,
                     Color colour) {
  GameObject& object = UiObject(world, name, parent, box);
  auto& image = object.AddComponent<render::Image>();
  image.color = colour;
  return image;
}

render::Text& Label(World& world, const std::string& name, GameObject& parent, const Box& box,
                    const std::string& text, float size, Color colour = {1, 1, 1, 1}) {
  GameObject& object = UiObject(world, name, parent, box);
  auto& label = object.AddComponent<render::Text>();
  label.text = text;
  label.fontSize = size;
  label.color = colour;
  return label;
}

// A full-screen panel that fades from clear to `colour` each time it is shown, on real time.
void DimIn(GameObject& panel, Color colour) {
  auto& dim = panel.AddComponent<presentation::UIAnimator>();
  dim.DoColorTween = true;
  // Same red, green and blue as the end colour with alpha 0, so only the opacity changes during
  // the fade and no other tint passes through.
  dim.StartColor = {colour.r, colour.g, colour.b, 0};
  dim.EndColor = colour;
  dim.DoColorTime = 0.3f;
  dim.ColorEase = tween::Ease::kOutQuad;
}

// The button sits on the same object as its picture, and the caption is a child of it, so moving
// or hiding the face takes the caption along.
ui::Button& RoundButton(World& world, const std::string& name, GameObject& parent, const Box& box,
                        const std::string& caption, Color colour, std::function<void()> onClick) {
  render::Image& face = Panel(world, name, parent, box, colour);
  auto& button = face.GetGameObject().AddComponent<ui::Button>();
  // The font size is the smaller of a height limit and a width limit. "BACK" on 420 × 140 gives
  // min(58.8, 168) = 58.8, while ten characters on 200 × 140 would give min(58.8, 32) = 32. The
  // length is counted in bytes, and at least 1 is used so that an empty caption does not divide by
  // zero.
  Label(world, name + " Label", face.GetGameObject(), {{0, 0}, {1, 1}, {0, 0}, {0, 0}}, caption,
        std::min(box.size.y * 0.42f,
                 box.size.x * 1.6f / static_cast<float>(std::max<std::size_t>(caption.size(), 1))));
  button.onClick.Subscribe(std::move(onClick));
  return button;
}

// Opposite corners as anchors with no offset and no extra size: the child covers its parent
// whatever the parent's size, be it a canvas or a button.
constexpr Box kFullScreen{{0, 0}, {1, 1}, {0, 0}, {0, 0}};
constexpr Color kPanelBlue{0.16f, 0.42f, 0.86f, 1};
constexpr Color kDim{0.05f, 0.07f, 0.12f, 0.72f};

// An on/off switch kept in the store under `key` (absent is off): "<name> Button" with its label
// "<name> Label", which reads "<caption>: ON" or "<caption>: OFF".
void StoreSwitch(World& world, const std::string& name, GameObject& parent, const Box& box, const char* key,
                 const std::string& caption) {
  // The object names are derived from `name`, so two switches under one parent need different
  // names to be told apart.
  render::Image& face = Panel(world, name + " Button", parent, box, kPanelBlue);
  render::Text& label = Label(world, name + " Label", face.GetGameObject(), kFullScreen, "", 44);
  // Captures the label as a Ref and the caption by value, but the world by reference and `key` as
  // a bare pointer. The key's characters must therefore outlive the button, as a string constant
  // does.
  auto show = [label = Ref<render::Text>(label), &world, key, caption] {
    // Reads the store each time instead of remembering a state, so the text follows what is
    // stored. A label that is gone is skipped.
    if (label.Get()) label->text = caption + (world.Prefs().GetInt(key, 0) != 0 ? ": ON" : ": OFF");
  };
  // The label was created with empty text; without this call it would stay blank until the first
  // press.
  show();
  face.GetGameObject().AddComponent<ui::Button>().onClick.Subscribe([&world, key, show] {
    // Any non-zero value counts as on, but only 0 or 1 is written: a stored 5 becomes 0, and the
    // next press makes it 1. The write comes before show(), which reads the value back.
    world.Prefs().SetInt(key, world.Prefs().GetInt(key, 0) != 0 ? 0 : 1);
    show();
  });
}

GameObject& MakeCanvas(World& world, const std::string& name, int order) {
  GameObject& root = world.CreateObject(name);
  root.SetLayer(GameLayer(layers::kUi));
  root.AddComponent<ui::Canvas>().sortingOrder = order;
  return root;
}

// Each scene function calls this for a camera of its own, so none has to be carried from one scene
// to the next. The position and the field of view are the same in both; only the clear colour is
// passed in.
render::Camera& MakeCamera(World& world, Color clear) {
  GameObject& object = world.CreateObject("Main Camera");
  object.SetTag(render::Camera::kMainCameraTag);
  object.GetTransform().SetPosition(kCameraPosition);
  auto& camera = object.AddComponent<render::Camera>();
  camera.SetFieldOfView(60);
  camera.SetClearColor(clear);
  return camera;
}

// ---- The splash ----

void BuildSplash(World& world, const GameRun& run, const ads::MonetizationOptions& monetization) {
  GameObject& data = world.CreateObject("DataManager");
  data.AddComponent<game_core::DataManager>();
  // BuildGameplay makes no DataManager, so this object has to survive the change of scene. Without
  // this line it would go with the splash.
  world.DontDestroyOnLoad(data);
  ads::BuildMonetizationObjects(world, monetization);

  // Takes entry 0 of the backgrounds without a check, so the assets must hold at least one. The
  // gameplay camera does the same.
  MakeCamera(world, run.assets->background[0]->GetColor());
  GameObject& canvas = MakeCanvas(world, "Splash Canvas", 0);
  Panel(world, "Backdrop", canvas, kFullScreen, {0.93f, 0.94f, 0.96f, 1});
  Label(world, "Title", canvas, {{0.5f, 0.62f}, {0.5f, 0.62f}, {0, 0}, {900, 220}}, "LANCER", 170,
        {0.16f, 0.42f, 0.86f, 1});
  Label(world, "Tagline", canvas, {{0.5f, 0.55f}, {0.5f, 0.55f}, {0, 0}, {900, 80}}, "aim · bounce · skewer",
        54, {0.35f, 0.4f, 0.5f, 1});
  Panel(world, "Bar Track", canvas, {{0.5f, 0.2f}, {0.5f, 0.2f}, {0, 0}, {760, 36}}, {0.8f, 0.83f, 0.88f, 1});
  // Placed on exactly the same box as the track and added after it, so the blue covers the grey as
  // it fills.
  render::Image& bar =
      Panel(world, "Loading Bar", canvas, {{0.5f, 0.2f}, {0.5f, 0.2f}, {0, 0}, {760, 36}}, kPanelBlue);
  // The bar keeps its full width of 760 and shows progress by the part that is filled: an amount
  // of 0.5 would show 380. It starts at 0 to match the "0%" text.
  bar.fillMethod = render::FillMethod::kHorizontal;
  bar.fillAmount(0);
  render::Text& percent =
      Label(world, "Loading Text", canvas, {{0.5f, 0.16f}, {0.5f, 0.16f}, {0, 0}, {400, 60}}, "0%", 44,
            {0.35f, 0.4f, 0.5f, 1});

  // The component is added inside a template so that its references are set before it wakes.
  // Capturing by reference works because Instantiate runs the build before it returns.
  world.Instantiate(engine::Template{"Splash", [&](GameObject& object) {
                                       auto& splash = object.AddComponent<presentation::Splash>();
                                       splash.loadingBar = Ref<render::Image>(bar);
                                       splash.loadingText = Ref<render::Text>(percent);
                                     }});
}

// ---- The gameplay scene ----

std::vector<Ref<GameObject>> MakeBackdrops(World& world, const GameAssets& assets) {
  std::vector<Ref<GameObject>> backdrops;
  // One plane for each theme, in the order of the assets, so a place in the returned list is also
  // the theme's number.
  for (std::size_t theme = 0; theme < assets.background.size(); ++theme) {
    GameObject& backdrop = world.CreateObject("Bg " + std::to_string(theme));
    backdrop.GetTransform().SetPosition({0, 0, kBackdropZ});
    // The plane faces +y; turned to face the camera.
    backdrop.GetTransform().SetRotation(engine::Euler(-90, 0, 0));
    // The plane is flat in its own y, so that scale stays 1. After the turn x is the width, 40,
    // and z stands upright as the height, 60.
    backdrop.GetTransform().SetLocalScale({40, 1, 60});
    backdrop.AddComponent<render::MeshRenderer>(assets.backdrop, assets.background[theme]);
    // All backdrops share one position, so only one should show at a time; theme 0 does at first,
    // matching the envBg given to the game manager.
    backdrop.SetActive(theme == 0);
    backdrops.emplace_back(backdrop);
  }
  return backdrops;
}

// Creates every crack up front as a switched-off child of one root, so showing one later needs no
// new object.
Ref<level_objects::CrackPooler> MakeCrackPool(World& world, const GameAssets& assets) {
  GameObject& root = world.CreateObject("CrackPooler");
  std::vector<Ref<GameObject>> pool;
  for (int i = 0; i < kCrackPoolSize; ++i) {
    GameObject& crack = world.CreateObject("Crack " + std::to_string(i), &root.GetTransform());
    auto& sprite = crack.AddComponent<render::SpriteRenderer>();
    sprite.SetSprite("crack");
    sprite.SetSize({0.9f, 0.9f});
    // Takes the colour from the crack material of the assets instead of a constant, so a change
    // there reaches the sprites too.
    sprite.SetColor(assets.crack->GetColor());
    crack.AddComponent<level_objects::CrackController>();
    crack.SetActive(false);
    pool.emplace_back(crack);
  }
  auto& pooler = root.AddComponent<level_objects::CrackPooler>();
  pooler.poolSize = kCrackPoolSize;
  // Moves only the list of Refs; the cracks themselves belong to the world as children of the
  // root.
  pooler.pool = std::move(pool);
  return Ref<level_objects::CrackPooler>(pooler);
}

GameObject& MakeCelebration(World& world) {
  GameObject& object = world.CreateObject("CompleteParticle");
  // Nearer to the camera than the play plane, at about 18 units from it, so the burst is drawn in
  // front of the level.
  object.GetTransform().SetPosition({0, 2, -6});
  auto& particles = object.AddComponent<render::ParticleSystem>();
  render::ParticleSettings& settings = particles.Settings();
  settings.looping = false;
  settings.duration = 1.5f;
  // No steady stream: a run consists of the two bursts below, 90 particles at once and 60 more
  // after a quarter of a second, 150 in all.
  settings.rateOverTime = 0;
  settings.bursts = {{0, 90, 1, 0.01f}, {0.25f, 60, 1, 0.01f}};
  // Particles can outlive the 1.5 s duration: one from the second burst with the longest life is
  // gone only at 0.25 + 2.2 = 2.45 s. Hiding the object earlier would cut the show short.
  settings.startLifetime = render::MinMaxFloat::Between(1.2f, 2.2f);
  settings.startSpeed = render::MinMaxFloat::Between(6, 11);
  settings.startSize = render::MinMaxFloat::Between(0.18f, 0.34f);
  settings.startColor = render::MinMaxColor::Between({1, 0.78f, 0.2f, 1}, {0.3f, 0.7f, 1, 1});
  settings.gravityModifier = 0.9f;
  settings.shape = render::ParticleShape::kSphere;
  settings.shapeRadius = 0.4f;
  settings.simulationSpace = render::SimulationSpace::kWorld;
  // Fully opaque for the first three quarters of a life, then fading out: a particle that lives 2
  // s starts to fade at 1.5 s.
  settings.colorOverLifetime.keys = {{0, {1, 1, 1, 1}}, {0.75f, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
  // Switched off so that nothing is emitted while the level is being built; the UI manager
  // receives it as CompleteParticle.
  object.SetActive(false);
  return object;
}

void BuildGameplay(World& world, const GameRun& run) {
  const GameAssets& assets = *run.assets;
  render::Camera& camera = MakeCamera(world, assets.background[0]->GetColor());
  std::vector<Ref<GameObject>> backdrops = MakeBackdrops(world, assets);
  MakeCrackPool(world, assets);
  GameObject& celebration = MakeCelebration(world);

  // One object for the effects that work on the camera through a Ref and need not sit on it,
  // unlike the shake below.
  GameObject& effects = world.CreateObject("Camera Effects");
  auto& slowMo = effects.AddComponent<presentation::SlowMoEffect>();
  auto& zoom = effects.AddComponent<presentation::CameraZoomAndFocus>();
  zoom.mainCamera = Ref<render::Camera>(camera);
  // On the camera itself: computer lancers take the shake from the camera they are given.
  auto& shake = camera.GetGameObject().AddComponent<presentation::ShakeCamera>();
  shake.MainCam = Ref<engine::Transform>(camera.GetTransform());
  effects.AddComponent<presentation::CameraZoomAndFocusByPosition>().mainCamera = Ref<render::Camera>(camera);

  // The player's lancer: placed and activated by the game manager on the level's spawn point.
  // Built inactive, so that its set-up runs on the spawn point when the game manager activates it.
  const engine::Template lancerTemplate = LancerTemplate(run.assets);
  // Wraps the ordinary template so that the root is switched off within the build. Calling
  // SetActive(false) after Instantiate would come too late, once the set-up had already run.
  GameObject& lancer =
      world.Instantiate(engine::Template{lancerTemplate.name, [lancerTemplate](GameObject& root) {
                                           lancerTemplate.build(root);
                                           root.SetActive(false);
                                         }});
  lancer.SetName("PlayerArrow");
  // The component is used on the next line without a test, so LancerTemplate must put a
  // PlayerArrowController on the root.
  Ref<lancers::PlayerArrowController> lancerRef(lancer.GetComponent<lancers::PlayerArrowController>());
  // Set here because the shake belongs to this scene's camera, which the lancer template is not
  // given.
  lancerRef->_shakeCamera = Ref<presentation::ShakeCamera>(shake);

  // ---- The user interface ----
  GameObject& canvas = MakeCanvas(world, "Game Canvas", 0);
  // Alpha 0 makes it invisible; it is there to take touches over the whole screen. The other
  // interface objects are added to the canvas after it.
  render::Image& touchSurface = Panel(world, "TapControllerButton", canvas, kFullScreen, {0, 0, 0, 0});
  auto& touchArea = touchSurface.GetGameObject().AddComponent<ui::TouchArea>();
  render::Text& levelText = Label(world, "LevelText", canvas, {{0.5f, 1}, {0.5f, 1}, {0, -120}, {600, 110}},
                                  "LVL", 84, {0.2f, 0.24f, 0.32f, 1});
  // The level number drops in from above the screen at every start.
  auto& levelIn = levelText.GetGameObject().AddComponent<presentation::UIAnimator>();
  // This object carries a Text and no Image, so the animator has to be told; the other animators
  // on texts are set the same way.
  levelIn.isImage = false;
  levelIn.MoveInY = true;
  // Measured from the top edge of the screen, where the label is anchored: 160 is above the edge
  // and -120 below it. EndY repeats the y of the label's own box, so change both together.
  levelIn.StartY = 160;
  levelIn.EndY = -120;
  levelIn.YEasy = tween::Ease::kOutBack;
  levelIn.time = 0.6f;
  // With the 0.6 s of travel the number is in place 0.7 s after the start.
  levelIn.delay = 0.1f;

  // A band over the full width, from 30 % to 45 % of the screen height. It has no picture of its
  // own and serves to switch the hint text on and off as one.
  GameObject& tutorial = UiObject(world, "Tutorail", canvas, {{0, 0.3f}, {1, 0.45f}, {0, 0}, {0, 0}});
  Label(world, "Tutorial Text", tutorial, {{0.5f, 0.6f}, {0.5f, 0.6f}, {0, 0}, {1000, 200}},
        "Drag to aim  ·  release to launch", 56, {0.2f, 0.24f, 0.32f, 1});
  tutorial.SetActive(false);
  // The hint: two see-through lancers swinging away from the player's, wherever it is placed.
  GameObject& lancerHint = world.CreateObject("Lancer_Tutorial", &lancer.GetTransform());
  for (int ghost = 0; ghost < 2; ++ghost) {
    GameObject& shadow = world.CreateObject("Hint " + std::to_string(ghost), &lancerHint.GetTransform());
    // Both turn the same way from the lancer's own angle, by 28 and 52 degrees, so the second
    // appears 24 degrees further along the swing.
    shadow.GetTransform().SetLocalRotation(engine::Euler(0, 0, ghost == 0 ? -28.0f : -52.0f));
    // Each ghost has a material of its own, so the two can be tinted apart. The same two go to the
    // game manager as TutorialLancerMaterials.
    shadow.AddComponent<render::MeshRenderer>(SharedSpear(),
                                              assets.tutorialLancer[static_cast<std::size_t>(ghost)]);
  }
  lancerHint.SetActive(false);

  GameObject& failScreen = Panel(world, "GameFailScreen", canvas, kFullScreen, kDim).GetGameObject();
  render::Text& failText =
      Label(world, "Fail Text", failScreen, {{0.5f, 0.55f}, {0.5f, 0.55f}, {0, 0}, {1000, 200}},
            "LEVEL FAILED", 120, {1, 0.42f, 0.38f, 1});
  // The screen dims in and the words pop, on real time: the fail screen comes during the slow motion.
  DimIn(failScreen, kDim);
  auto& failPop = failText.GetGameObject().AddComponent<presentation::UIAnimator>();
  failPop.isImage = false;
  failPop.ScaleXY = true;
  failPop.ScaleEase = tween::Ease::kOutBack;
  failPop.ScaleTime = 0.45f;
  // Hidden once its text and animators are in place; the UI manager receives it as GameFailScreen.
  failScreen.SetActive(false);

  GameObject& loadingScreen =
      Panel(world, "LoadingScreen", canvas, kFullScreen, {0.93f, 0.94f, 0.96f, 1}).GetGameObject();
  Label(world, "Loading Title", loadingScreen, {{0.5f, 0.6f}, {0.5f, 0.6f}, {0, 0}, {900, 160}}, "LOADING",
        110, {0.16f, 0.42f, 0.86f, 1});
  Panel(world, "Loading Track", loadingScreen, {{0.5f, 0.2f}, {0.5f, 0.2f}, {0, 0}, {760, 36}},
        {0.8f, 0.83f, 0.88f, 1});
  render::Image& loadingBar =
      Panel(world, "Loading Bar", loadingScreen, {{0.5f, 0.2f}, {0.5f, 0.2f}, {0, 0}, {760, 36}}, kPanelBlue);
  render::Text& loadingText =
      Label(world, "Loading Text", loadingScreen, {{0.5f, 0.16f}, {0.5f, 0.16f}, {0, 0}, {400, 60}}, "0%", 44,
            {0.35f, 0.4f, 0.5f, 1});
  loadingScreen.SetActive(false);

  GameObject& settingPanel = Panel(world, "SettingPanel", canvas, kFullScreen, kDim).GetGameObject();
  render::Text& settingsTitle = Label(world, "Settings Title", settingPanel,
                                      {{0.5f, 0.72f}, {0.5f, 0.72f}, {0, 0}, {900, 140}}, "SETTINGS", 100);
  // Dims in and the title slides down, on real time so a paused game still animates its panel.
  DimIn(settingPanel, kDim);
  auto& titleIn = settingsTitle.GetGameObject().AddComponent<presentation::UIAnimator>();
  titleIn.isImage = false;
  titleIn.MoveInY = true;
  titleIn.StartY = 260;
  // Ends at the y of the title's own box, 0, so the slide leaves the title where the layout puts
  // it.
  titleIn.EndY = 0;
  titleIn.YEasy = tween::Ease::kOutCubic;
  titleIn.time = 0.35f;
  // The panel is hidden before it has any buttons. They are added inside the GameController build
  // below, because their callbacks need the SoundManager made there.
  settingPanel.SetActive(false);

  // ---- The scene's controllers, wired before they wake ----
  world.Instantiate(engine::Template{
      "GameController", [&](GameObject& object) {
        // Comes first because the buttons built below capture a Ref to it. The order goes on with
        // the loading screen, the game manager and then the UI manager, which refers to both.
        auto& sound = object.AddComponent<presentation::SoundManager>();
        // Found by name: "Sounds" and "Music" must be spelled as in MakeMixer.
        sound.sounds = run.mixer->FindGroup("Sounds");
        sound.music = run.mixer->FindGroup("Music");
        const GameSounds& clips = assets.sounds;
        sound.ClickSound = clips.ClickSound;
        sound.KillSound = clips.KillSound;
        sound.KillFireSound = clips.KillFireSound;
        sound.KillByFireSound = clips.KillByFireSound;
        sound.KillLightiningSound = clips.KillLightiningSound;
        sound.KillByLightiningSound = clips.KillByLightiningSound;
        sound.MattleSound = clips.MattleSound;
        sound.WallHitSound = clips.WallHitSound;
        sound.MirrorSound = clips.MirrorSound;
        sound.ElasticSound = clips.ElasticSound;
        sound.MirrorBreakSound = clips.MirrorBreakSound;
        sound.MultiPickSound = clips.MultiPickSound;
        sound.EnemyScareSound = clips.EnemyScareSound;
        sound.PlayerDeadSound = clips.PlayerDeadSound;
        sound.AIDeadSound = clips.AIDeadSound;
        sound.FailedSound = clips.FailedSound;
        sound.SuccessSound = clips.SuccessSound;
        sound.MenuMusic = clips.MenuMusic;
        sound.SettingPanel = Ref<GameObject>(settingPanel);
        render::Image& soundButton = Panel(world, "Sound Button", settingPanel,
                                           {{0.5f, 0.55f}, {0.5f, 0.55f}, {-170, 0}, {240, 240}}, kPanelBlue);
        Label(world, "Sound Label", soundButton.GetGameObject(), kFullScreen, "SOUND", 46);
        // A dark cover over the button. While it is active the sound counts as off, so it is both
        // the picture and the state that the button reads.
        GameObject& soundOff =
            Panel(world, "SoundOffHover", soundButton.GetGameObject(), kFullScreen, {0, 0, 0, 0.55f})
                .GetGameObject();
        soundOff.SetActive(false);
        sound.SoundOffHover = Ref<GameObject>(soundOff);
        render::Image& vibrateButton =
            Panel(world, "Vibrate Button", settingPanel, {{0.5f, 0.55f}, {0.5f, 0.55f}, {170, 0}, {240, 240}},
                  kPanelBlue);
        Label(world, "Vibrate Label", vibrateButton.GetGameObject(), kFullScreen, "VIBRATE", 42);
        GameObject& vibrateOff =
            Panel(world, "VibrateOffHover", vibrateButton.GetGameObject(), kFullScreen, {0, 0, 0, 0.55f})
                .GetGameObject();
        vibrateOff.SetActive(false);
        sound.VibrateOffHover = Ref<GameObject>(vibrateOff);
        // The callbacks keep this Ref instead of a reference, so a press that arrives after the
        // manager has gone does nothing.
        Ref<presentation::SoundManager> soundRef(sound);
        auto& soundToggle = soundButton.GetGameObject().AddComponent<ui::Button>();
        soundToggle.onClick.Subscribe([soundRef, soundOff = Ref<GameObject>(soundOff)] {
          if (!soundRef.Get() || !soundOff.Get()) return;
          // A visible cover means the sound is off, so the press turns it on, and the other way
          // round. The callback does not switch the cover itself; the next press relies on the
          // sound manager, which holds the same cover, having done so.
          soundOff->ActiveSelf() ? soundRef->SoundON() : soundRef->SoundOFF();
        });
        auto& vibrateToggle = vibrateButton.GetGameObject().AddComponent<ui::Button>();
        vibrateToggle.onClick.Subscribe([soundRef, vibrateOff = Ref<GameObject>(vibrateOff)] {
          if (!soundRef.Get() || !vibrateOff.Get()) return;
          // Works as the sound button does, with the vibration cover as the state.
          vibrateOff->ActiveSelf() ? soundRef->VibrateOn() : soundRef->VibrateOff();
        });
        // Accessibility: the colour-blind-safe palette, read by the front ends from the store.
        StoreSwitch(world, "Palette", settingPanel, {{0.5f, 0.445f}, {0.5f, 0.445f}, {0, 0}, {580, 110}},
                    kColourSafeKey, "COLOUR-SAFE");
        // The lancer reads it when a swing starts.
        StoreSwitch(world, "Direct Aim", settingPanel, {{0.5f, 0.37f}, {0.5f, 0.37f}, {0, 0}, {580, 110}},
                    lancers::kDirectAimKey, "DIRECT AIM");
        RoundButton(world, "Settings Back", settingPanel, {{0.5f, 0.28f}, {0.5f, 0.28f}, {0, 0}, {420, 140}},
                    "BACK", kPanelBlue, [soundRef] {
                      if (soundRef.Get()) soundRef->SettingsBack();
                    });
        // Sits on the canvas and not on the panel, because it has to be reachable while the panel
        // is hidden.
        RoundButton(world, "SettingsBtn", canvas, {{1, 1}, {1, 1}, {-110, -120}, {140, 140}}, "II",
                    kPanelBlue, [soundRef] {
                      if (soundRef.Get()) soundRef->SettingsBtn();
                    });

        auto& loading = object.AddComponent<presentation::LoadingScreenManager>();
        loading.loadingScreen = Ref<GameObject>(loadingScreen);
        loading.loadingBar = Ref<render::Image>(loadingBar);
        loading.loadingText = Ref<render::Text>(loadingText);

        auto& game = object.AddComponent<game_core::GameManager>();
        // Taken from the library, so the number of levels follows the files it found rather than a
        // constant.
        game.totalLevels = run.levels->Count();
        game.levelSource = LevelLibrary::SourceOf(run.levels);
        game.playerArrow = Ref<engine::Transform>(lancer.GetTransform());
        // A separate template marked as a clone; the lancer placed in this scene was built without
        // that mark.
        game.playerTemplate = LancerTemplate(run.assets, {.isCloneObj = true});
        // Goes through a Ref, so calling it once the lancer has gone changes nothing.
        game.markLancerTutorial = [lancerRef] {
          if (lancerRef) lancerRef->isLevelTutorail = true;
        };
        game.cam = Ref<engine::Transform>(camera.GetTransform());
        game.tapControlerButton = Ref<GameObject>(touchSurface.GetGameObject());
        // Copied and not moved, since the next line still reads the first backdrop from the local
        // list.
        game.AllBg = backdrops;
        game.envBg = Ref<engine::Transform>(backdrops[0]->GetTransform());
        game.SlabMaterial = assets.slab;
        game.PowersCubeMaterial = assets.powersCube;
        game.TutorialLancerMaterials = {assets.tutorialLancer[0], assets.tutorialLancer[1]};
        Ref<game_core::GameManager> gameRef(game);
        // Only the fact of the press is passed on; the event with its position is dropped. Press
        // and release are separate calls, so the game manager sees both ends of a touch.
        touchArea.onPointerDown.Subscribe([gameRef](const input::PointerEvent&) {
          if (gameRef.Get()) gameRef->OnPointerDownEvent();
        });
        touchArea.onPointerUp.Subscribe([gameRef](const input::PointerEvent&) {
          if (gameRef.Get()) gameRef->OnPointerUpEvent();
        });

        auto& ui = object.AddComponent<presentation::UIManager>();
        // The two managers refer to each other, so this link can be made only once the second
        // exists. Both directions are set within this build, before either wakes.
        game._UiManager = Ref<presentation::UIManager>(ui);
        ui.GameMangerScript = gameRef;
        ui.GameFailScreen = Ref<GameObject>(failScreen);
        ui._LoadingScreenManager = Ref<presentation::LoadingScreenManager>(loading);
        ui.LevelText = Ref<render::Text>(levelText);
        ui.Tutorail = Ref<GameObject>(tutorial);
        ui.Lancer_Tutorial = Ref<GameObject>(lancerHint);
        ui.CompleteParticle = Ref<GameObject>(celebration);
        ui._SlowMoEffect = Ref<presentation::SlowMoEffect>(slowMo);
        ui._CameraZoomAndFocus = Ref<presentation::CameraZoomAndFocus>(zoom);
        Ref<presentation::UIManager> uiRef(ui);
        ui::Button& restart =
            RoundButton(world, "RestartBtn", canvas, {{0, 1}, {0, 1}, {130, -120}, {200, 140}}, "RETRY",
                        kPanelBlue, [uiRef] {
                          if (uiRef.Get()) uiRef->Restart();
                        });
        // Shown from the start but not pressable. Nothing in this function enables it; the UI
        // manager gets the Ref on the next line.
        restart.interactable = false;
        ui.RestartBtn = Ref<ui::Button>(restart);
      }});
}

// Called once for each registration and not for each scene, so volumes changed in one level still
// hold in the next.
std::shared_ptr<audio::AudioMixer> MakeMixer() {
  auto mixer = audio::AudioMixer::Create("Game Mixer");
  auto sounds = mixer->CreateGroup("Sounds");
  auto music = mixer->CreateGroup("Music");
  // Exposes each group's volume under a name with the sound manager's "on" level in decibels, so a
  // new mixer starts with sounds and music both audible.
  mixer->ExposeVolume(*sounds, "SoundVol", presentation::SoundManager::kSoundOnDb);
  mixer->ExposeVolume(*music, "MusicVol", presentation::SoundManager::kMusicOnDb);
  return mixer;
}

}  // namespace

std::filesystem::path DefaultLevelsFolder() {
  return LANCER_LEVELS_DIR;
}

// The five groups register on the same builder and do not depend on each other's order. They must
// all be in before a level that uses their kinds is built.
void RegisterGameKinds(LevelBuilder& builder, const std::shared_ptr<const GameAssets>& assets) {
  RegisterStructureKinds(builder, assets);
  RegisterEnemyKind(builder);
  RegisterAmbientKinds(builder, assets);
  RegisterHazardKinds(builder, assets);
  RegisterDuelKinds(builder, assets);
}

void RegisterGameScenes(World& world, const GameSceneOptions& options) {
  // Comes first, so the layers have their names before any scene or level kind asks GameLayer for
  // one.
  NameGameLayers();
  auto run = std::make_shared<GameRun>();
  run->assets = GameAssets::Create();
  run->mixer = MakeMixer();
  auto builder = std::make_shared<LevelBuilder>();
  RegisterGameKinds(*builder, run->assets);
  // An empty folder in the options means the default one. The library takes the builder with every
  // kind already registered on it.
  run->levels = std::make_shared<LevelLibrary>(
      options.levelsFolder.empty() ? DefaultLevelsFolder() : options.levelsFolder, builder);

  // A copy, because the splash is built later, when the caller's options may no longer exist.
  const ads::MonetizationOptions monetization = options.monetization;
  world.RegisterScene(kSplashScene,
                      [run, monetization](World& target) { BuildSplash(target, *run, monetization); });
  // The function holds its own share of `run` and builds into the world it is handed, so it can
  // run again for each level and each restart.
  world.RegisterScene(kGameplayScene, [run](World& target) { BuildGameplay(target, *run); });
}

}  // namespace lancer::content
