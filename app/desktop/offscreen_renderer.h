#pragma once
// Draws worlds into an image with no window: the surfaceless context, the device and the renderer in one.

#include <cstdint>
#include <memory>
#include <vector>

#include "content/font/ui_font.h"
#include "frame_builder.h"
#include "frame_renderer.h"
#include "gl_device.h"
#include "offscreen_context.h"
#include "platform/engine/world.h"
#include "platform/util/result.h"

namespace lancer::desktop {

/// A frame read back: RGBA8, bottom row first.
struct FrameImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  /// Pixel at `x` from the left and `y` from the top.
  const std::uint8_t* At(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)) *
                 4];
  }
};

/// Owns a current graphics context on the creating thread; use it there only.
class OffscreenRenderer {
 public:
  /// `width`×`height` pixels, on OpenGL 3.3 core or, with `es`, OpenGL ES 3.0. The error says what
  /// failed (no EGL, no font, shaders).
  static Result<std::unique_ptr<OffscreenRenderer>> Create(int width, int height, bool es = false);
  ~OffscreenRenderer();

  /// Draws what `world`'s main camera sees plus its user interface and reads it back. The world's
  /// Screen is set to this size first.
  /// `overlay`, when given, is drawn over everything (laid out for this size).
  FrameImage Render(engine::World& world, const Overlay* overlay = nullptr);
  /// Same, without the read-back: what a frame costs to draw.
  void Draw(engine::World& world, const Overlay* overlay = nullptr);
  /// The font the frames are drawn with (for laying out overlays).
  const content::UiFont& Font() const { return *font_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  /// The CPU half alone, for measurements.
  FrameBuilder& Builder() { return *builder_; }
  const std::string& DeviceName() const { return deviceName_; }
  int Samples() const { return renderer_->Samples(); }
  /// Samples per pixel of the next frames (software rasterisers pay for each one).
  void SetSamples(int samples) { renderer_->SetSamples(samples); }
  const std::vector<std::string>& MissingTextures() const { return renderer_->MissingTextures(); }

 private:
  OffscreenRenderer() = default;

  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<OffscreenContext> context_;
  std::unique_ptr<GlDevice> device_;
  std::unique_ptr<content::UiFont> font_;
  std::unique_ptr<FrameBuilder> builder_;
  std::unique_ptr<FrameRenderer> renderer_;
  FramebufferId target_ = 0;
  render::RenderSnapshot snapshot_;
  FramePlan plan_;
  std::string deviceName_;
};

/// Builds this frame's snapshot and UI list of `world` for a `width`×`height` target into `snapshot`
/// and `plan`, with `overlay` (if any) over it. Main thread only.
void PlanFrame(engine::World& world, int width, int height, FrameBuilder& builder,
               render::RenderSnapshot& snapshot, FramePlan& plan, const Overlay* overlay = nullptr);

}  // namespace lancer::desktop
