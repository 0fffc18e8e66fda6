/*
 * Draws still images offscreen and writes them as PNG files. RunRender chooses between a script, a
 * sheet of all levels, the ad screens and a single named scene. Outside the script, each picture
 * gets a fresh world, which is booted or staged, then rendered with an overlay on top. Game
 * content keeps its preferences in a temporary store, so that store has to outlive the world.
 * Failures put their reason on `err` and return 1.
 */
#include "render_command.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "content/game_boot.h"
#include "content/level_library.h"
#include "platform/engine/world.h"
#include "platform/render/screen.h"
#include "platform/store/prefs_store.h"

#include "ad_screen_stage.h"
#include "ad_screens.h"
#include "offscreen_renderer.h"
#include "physics_view.h"
#include "platform/services/service_hub.h"
#include "png_file.h"
#include "platform/util/text.h"
#include "scripted_render.h"
#include "test_scene.h"

namespace lancer::desktop {

// Splits at the first x of either case, so "540x960" gives 540 and 960. `width` and `height` are
// written only on success and keep their old values otherwise.
bool ParseSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  // Strict numbers: "4294967808" must not wrap round to a small size.
  const std::optional<std::int32_t> w = ParseInt32(std::string_view(text).substr(0, x));
  const std::optional<std::int32_t> h = ParseInt32(std::string_view(text).substr(x + 1));
  // Each side is limited before the product is, and the product is taken in 64 bits because two
  // valid sides could overflow an int.
  if (!w || !h || *w <= 0 || *h <= 0 || *w > kMaxImageSide || *h > kMaxImageSide ||
      std::int64_t(*w) * std::int64_t(*h) > kMaxImagePixels)
    return false;
  width = *w;
  height = *h;
  return true;
}

namespace {

// A store of the render's own, so that drawing the game never touches the player's settings.
class ScratchStore {
 public:
  // On failure nothing is thrown here for a missing temporary folder or a refused mkdtemp: the
  // store stays null, and callers test Get().
  ScratchStore() {
    std::string pattern = (std::filesystem::temp_directory_path(error_) / "lancer-render-XXXXXX").string();
    // mkdtemp replaces the six X characters in the string itself, so `pattern` holds the real
    // folder name afterwards.
    if (!error_ && mkdtemp(pattern.data())) {
      folder_ = pattern;
      store_ = store::PrefsStore::Open(folder_ / "prefs.db");
    }
  }
  ~ScratchStore() {
    // The store is closed before its folder is deleted from under it. An empty `folder_` means
    // none was made, and then nothing may be removed.
    store_.reset();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  store::PrefsStore* Get() { return store_.get(); }

 private:
  std::error_code error_;
  std::filesystem::path folder_;
  std::unique_ptr<store::PrefsStore> store_;
};

/// Draws the gameplay scene with the ad screen `name` up; the screen's own buttons are pressed where a
/// screen has a second page.
FrameImage RenderAdScreen(OffscreenRenderer& renderer, const RenderRequest& request, const std::string& name,
                          const std::string& caption) {
  // Declared before the world and so destroyed after it: the world never outlives the preferences
  // it was given.
  ScratchStore store;
  engine::World world;
  if (store.Get()) world.SetPrefs(*store.Get());
  content::GameBoot boot;
  boot.scenes.levelsFolder = request.levels;
  // Holds what the staging needs kept alive until the frame has been rendered.
  std::vector<std::shared_ptr<void>> keep;
  StageAdScreen(world, boot, name, keep);
  world.GetSystem<render::Screen>().SetSize(renderer.Width(), renderer.Height());
  AdScreens screens;
  screens.SetColourSafe(request.colourSafe);
  Overlay overlay(renderer.Font());
  overlay.SetTextScale(request.textScale);
  const glm::vec2 size(static_cast<float>(renderer.Width()), static_cast<float>(renderer.Height()));
  services::ServiceHub& hub = world.GetSystem<services::ServiceHub>();
  screens.Build(world, &hub, size, overlay);
  if (name == "consent-options") {
    // The order matters, since the purposes are on the page that the first press opens. A label
    // that is not found is skipped.
    for (const char* press : {"manage options", "purpose 1", "purpose 7", "purpose 10"}) {
      if (const OverlayHit* hit = overlay.FindHit(press)) {
        // Presses the centre of the hit area. The overlay is then cleared and rebuilt, so the next
        // search sees the page as the press left it and not the old areas.
        overlay.Press((hit->min + hit->max) * 0.5f);
        overlay.Clear();
        screens.Build(world, &hub, size, overlay);
      }
    }
  }
  if (!caption.empty()) {
    // A tag in the top middle, clear of the banners at the edges.
    const float bar = size.y * 0.04f;
    // On a 540 by 960 image the tag spans x 162 to 378 and y 72 to 110.4.
    const glm::vec2 min{size.x * 0.3f, size.y * 0.075f}, max{size.x * 0.7f, size.y * 0.075f + bar};
    overlay.Box(min, max, {0.85f, 0.1f, 0.45f, 0.9f}, bar * 0.5f);
    overlay.Text(min, max, caption, bar * 0.65f, {1, 1, 1, 1});
  }
  return renderer.Render(world, &overlay);
}

/// Tiles of one size in rows of `columns`, on a dark ground with a gap between them.
FrameImage Sheet(const std::vector<FrameImage>& tiles, int columns) {
  constexpr int kGap = 8;
  // The first tile sets the cell size for the whole sheet, so the tiles must all match it; with no
  // tiles the cells are empty.
  const int tileW = tiles.empty() ? 0 : tiles[0].width, tileH = tiles.empty() ? 0 : tiles[0].height;
  // Rounds up so that a part-filled last row still gets its space: 11 tiles in 5 columns make (11
  // + 4) / 5 = 3 rows. `columns` must not be 0.
  const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
  FrameImage sheet{kGap + columns * (tileW + kGap), kGap + rows * (tileH + kGap), {}};
  // Fills all four channels with 40, a dark grey; the loop after it raises just the alpha bytes to
  // 255.
  sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height) * 4, 40);
  for (std::size_t i = 3; i < sheet.rgba.size(); i += 4) sheet.rgba[i] = 255;
  for (std::size_t t = 0; t < tiles.size(); ++t) {
    // Tile 7 in 5 columns goes to column 2 of row 1, counting from 0. The leading gap gives the
    // sheet a border as wide as the space between tiles.
    const int left = kGap + static_cast<int>(t) % columns * (tileW + kGap);
    const int top = kGap + static_cast<int>(t) / columns * (tileH + kGap);
    for (int y = 0; y < tileH; ++y) {
      // Rows are stored bottom first in both images.
      const std::uint8_t* from = tiles[t].At(0, y);
      // `top + y` counts from the top edge and is turned into a stored row: in a sheet 100 rows
      // high, row 8 from the top is stored row 91.
      std::uint8_t* to = &sheet.rgba[(static_cast<std::size_t>(sheet.height - 1 - (top + y)) *
                                          static_cast<std::size_t>(sheet.width) +
                                      static_cast<std::size_t>(left)) *
                                     4];
      std::copy(from, from + static_cast<std::ptrdiff_t>(tileW) * 4, to);
    }
  }
  return sheet;
}

int WriteImage(const RenderRequest& request, const FrameImage& image, const std::string& what,
               OffscreenRenderer& renderer, std::ostream& out, std::ostream& err) {
  // The success line is printed only once the file is written, so it never reports an image that
  // was not saved.
  if (Status written = WritePng(request.out, image.width, image.height, image.rgba); !written) {
    err << "render: " << written.GetError().message << "\n";
    return 1;
  }
  out << "render: wrote " << request.out.string() << " (" << image.width << "x" << image.height << ", "
      << what << ", " << renderer.DeviceName() << ", " << renderer.Samples() << "x MSAA)\n";
  return 0;
}

}  // namespace

/// Columns of a sheet of `count` tiles: about as wide as it is tall for portrait tiles.
int SheetColumns(int count) {
  // Finds the smallest number whose square is at least twice `count`: 10 tiles need 20, so 5
  // columns (25) and 2 rows. The final min avoids empty columns, as one tile would otherwise get
  // 2, and a count of 0 still gives 1, which keeps Sheet's division valid.
  int columns = 1;
  while (columns * columns < count * 2) ++columns;
  return std::min(columns, std::max(count, 1));
}

int RenderContactSheet(const RenderRequest& request, std::ostream& out, std::ostream& err) {
  const std::filesystem::path folder =
      request.levels.empty() ? content::DefaultLevelsFolder() : request.levels;
  const int count = content::LevelLibrary(folder, nullptr).Count();
  if (count == 0) {
    err << "render: no level files in " << folder.string() << "\n";
    return 1;
  }
  // Each tile has a third of the requested size, so 540 by 960 becomes 180 by 320. The floor of 1
  // keeps tiny requests from rounding down to 0. The finished sheet's size follows from the tiles
  // and can exceed the request.
  auto renderer = OffscreenRenderer::Create(std::max(1, request.width / 3), std::max(1, request.height / 3));
  if (!renderer) {
    err << "render: " << renderer.GetError().message << "\n";
    return 1;
  }
  OffscreenRenderer& target = *renderer.Value();
  target.Builder().SetColourSafeLines(request.colourSafe);
  target.Builder().SetTextScale(request.textScale);
  target.SetSamples(request.msaa);
  const glm::vec2 size(static_cast<float>(target.Width()), static_cast<float>(target.Height()));
  std::vector<FrameImage> tiles;
  for (int level = 0; level < count; ++level) {
    // Store and world are new for each level, so progress or settings from one level cannot show
    // up in the next tile. The renderer is shared by all of them.
    ScratchStore store;
    if (!store.Get()) {
      err << "render: cannot make a scratch folder for the game's store\n";
      return 1;
    }
    engine::World world;
    world.SetPrefs(*store.Get());
    content::GameBoot boot;
    boot.scenes.levelsFolder = folder;
    content::BootIntoLevel(world, boot, level, request.frames);
    // The number as a designer names the level (the files count from 0).
    Overlay overlay(target.Font());
    // The label strip covers the bottom 9% of the tile, about 29 of 320 pixels.
    const float bar = size.y * 0.09f;
    overlay.Box({0, size.y - bar}, size, {0.08f, 0.08f, 0.1f, 0.85f});
    overlay.Text({0, size.y - bar}, size, "Level " + std::to_string(level + 1), bar * 0.7f, {1, 1, 1, 1});
    tiles.push_back(target.Render(world, &overlay));
  }
  return WriteImage(request, Sheet(tiles, SheetColumns(count)), std::to_string(count) + " levels", target,
                    out, err);
}

// The modes are tested in a fixed order: a script wins over the contact sheet, which wins over an
// ad screen, and `scene` counts only when none of them is set.
int RunRender(const RenderRequest& request, std::ostream& out, std::ostream& err) {
  if (!request.script.empty()) return RunScriptedRender(request, out, err);
  if (request.contactSheet) return RenderContactSheet(request, out, err);
  if (!request.adScreen.empty()) {
    const std::vector<std::string>& names = AdScreenNames();
    const bool all = request.adScreen == "all";
    // The name is checked before a renderer is created, so a typing error gets the list of known
    // names even where no graphics device is available.
    if (!all && std::find(names.begin(), names.end(), request.adScreen) == names.end()) {
      err << "render: no ad screen named \"" << request.adScreen << "\" (known: all";
      for (const std::string& name : names) err << ", " << name;
      err << ")\n";
      return 1;
    }
    auto renderer = OffscreenRenderer::Create(request.width, request.height);
    if (!renderer) {
      err << "render: " << renderer.GetError().message << "\n";
      return 1;
    }
    renderer.Value()->Builder().SetColourSafeLines(request.colourSafe);
    renderer.Value()->Builder().SetTextScale(request.textScale);
    renderer.Value()->SetSamples(request.msaa);
    if (!all) {
      // A single screen is drawn without a caption; in the sheet below, each tile carries its
      // name.
      return WriteImage(request, RenderAdScreen(*renderer.Value(), request, request.adScreen, ""),
                        "ad screen " + request.adScreen, *renderer.Value(), out, err);
    }
    std::vector<FrameImage> tiles;
    for (const std::string& name : names)
      tiles.push_back(RenderAdScreen(*renderer.Value(), request, name, name));
    return WriteImage(request, Sheet(tiles, 5), std::to_string(tiles.size()) + " ad screens",
                      *renderer.Value(), out, err);
  }
  const bool game = request.scene == "splash" || request.scene == "gameplay";
  if (!game && request.scene != "test" && request.scene != "enemies") {
    err << "render: no scene named \"" << request.scene << "\" (known: test, enemies, splash, gameplay)\n";
    return 1;
  }
  ScratchStore store;
  // Only the game's own scenes insist on a store. The test and enemies scenes are drawn without
  // one if it could not be made.
  if (game && !store.Get()) {
    err << "render: cannot make a scratch folder for the game's store\n";
    return 1;
  }
  engine::World world;
  if (store.Get()) world.SetPrefs(*store.Get());
  auto renderer = OffscreenRenderer::Create(request.width, request.height);
  if (!renderer) {
    err << "render: " << renderer.GetError().message << "\n";
    return 1;
  }
  renderer.Value()->Builder().SetColourSafeLines(request.colourSafe);
  renderer.Value()->Builder().SetTextScale(request.textScale);
  renderer.Value()->SetSamples(request.msaa);
  constexpr double kFrameSeconds = 1.0 / 60.0;
  content::GameBoot boot;
  boot.scenes.levelsFolder = request.levels;
  if (request.scene == "gameplay") {
    // `frames` is handed to the boot here, so the stepping loop below belongs to the other scenes
    // alone and gameplay is not stepped by it as well.
    content::BootIntoLevel(world, boot, request.level, request.frames);
  } else {
    if (request.scene == "splash") {
      content::BootGame(world, boot);
    } else {
      BuildNamedScene(world, request.scene);
    }
    // Steps are a fixed sixtieth of a second rather than measured time, so 120 frames are 2
    // seconds of world time however long drawing takes. With 0 frames the scene is drawn as built.
    for (int frame = 0; frame < request.frames; ++frame) world.StepFrame(kFrameSeconds);
  }
  world.GetSystem<render::Screen>().SetSize(request.width, request.height);
  Overlay overlay(renderer.Value()->Font());
  // Drawn after the last step, so the debug shapes match the state of the world in the image.
  if (request.physicsView) {
    DrawPhysicsView(world, {static_cast<float>(request.width), static_cast<float>(request.height)}, overlay);
  }
  const FrameImage image = renderer.Value()->Render(world, &overlay);
  if (Status written = WritePng(request.out, image.width, image.height, image.rgba); !written) {
    err << "render: " << written.GetError().message << "\n";
    return 1;
  }
  out << "render: wrote " << request.out.string() << " (" << image.width << "x" << image.height << ", scene "
      << request.scene << ", " << request.frames << " frames, " << renderer.Value()->DeviceName() << ", "
      << renderer.Value()->Samples() << "x MSAA)\n";
  return 0;
}

}  // namespace lancer::desktop
