#include "render_command.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "content/game_boot.h"
#include "platform/engine/world.h"
#include "platform/store/prefs_store.h"

#include "offscreen_renderer.h"
#include "png_file.h"
#include "test_scene.h"

namespace lancer::desktop {

bool ParseSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w <= 0 ||
      h <= 0 || w > 16384 || h > 16384) {
    return false;
  }
  width = w;
  height = h;
  return true;
}

namespace {

// A store of the render's own, so that drawing the game never touches the player's settings.
class ScratchStore {
 public:
  ScratchStore() {
    std::string pattern = (std::filesystem::temp_directory_path(error_) / "lancer-render-XXXXXX").string();
    if (!error_ && mkdtemp(pattern.data())) {
      folder_ = pattern;
      store_ = store::PrefsStore::Open(folder_ / "prefs.db");
    }
  }
  ~ScratchStore() {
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

}  // namespace

int RunRender(const RenderRequest& request, std::ostream& out, std::ostream& err) {
  const bool game = request.scene == "splash" || request.scene == "gameplay";
  if (!game && request.scene != "test" && request.scene != "enemies") {
    err << "render: no scene named \"" << request.scene << "\" (known: test, enemies, splash, gameplay)\n";
    return 1;
  }
  ScratchStore store;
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
  constexpr double kFrameSeconds = 1.0 / 60.0;
  content::GameBoot boot;
  boot.scenes.levelsFolder = request.levels;
  if (request.scene == "gameplay") {
    content::BootIntoLevel(world, boot, request.level, request.frames);
  } else {
    if (request.scene == "splash") {
      content::BootGame(world, boot);
    } else {
      BuildNamedScene(world, request.scene);
    }
    for (int frame = 0; frame < request.frames; ++frame) world.StepFrame(kFrameSeconds);
  }
  const FrameImage image = renderer.Value()->Render(world);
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
