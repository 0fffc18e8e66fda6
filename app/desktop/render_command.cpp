#include "render_command.h"

#include <cstdio>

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

int RunRender(const RenderRequest& request, std::ostream& out, std::ostream& err) {
  engine::World world;
  auto renderer = OffscreenRenderer::Create(request.width, request.height);
  if (!renderer) {
    err << "render: " << renderer.GetError().message << "\n";
    return 1;
  }
  if (!BuildNamedScene(world, request.scene)) {
    err << "render: no scene named \"" << request.scene << "\" (known: test)\n";
    return 1;
  }
  constexpr double kFrameSeconds = 1.0 / 60.0;
  for (int frame = 0; frame < request.frames; ++frame) world.StepFrame(kFrameSeconds);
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
