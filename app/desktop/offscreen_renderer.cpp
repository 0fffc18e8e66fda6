/*
 * Turns a world into pixels without a window. PlanFrame does the CPU half, filling a snapshot and
 * then a plan; Draw hands both to the renderer, and Render also reads the result back. The
 * snapshot and plan are members reused from frame to frame, so PlanFrame clears the snapshot
 * before filling it.
 */
#include "offscreen_renderer.h"

#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"

namespace lancer::desktop {

void PlanFrame(engine::World& world, int width, int height, FrameBuilder& builder,
               render::RenderSnapshot& snapshot, FramePlan& plan, const Overlay* overlay) {
  // Set before anything is collected, so code that asks for the screen size sees this target's.
  world.GetSystem<render::Screen>().SetSize(width, height);
  snapshot.Clear();
  // With no main camera this default stays, and the interface is still collected.
  snapshot.camera = {};
  if (const render::Camera* camera = render::Camera::Main(world)) {
    render::BuildRenderSnapshot(world, *camera, snapshot);
  }
  // After the world's own texts, which the snapshot already holds.
  for (render::UiDraw& draw : ui::CollectUiDraws(world, {width, height}))
    snapshot.ui.push_back(std::move(draw));
  builder.Build(snapshot, width, height, plan);
  // Added after Build, which fills the plan the overlay goes on top of.
  if (overlay) builder.AddOverlay(*overlay, plan);
}

Result<std::unique_ptr<OffscreenRenderer>> OffscreenRenderer::Create(int width, int height, bool es) {
  std::unique_ptr<OffscreenRenderer> made(new OffscreenRenderer());
  made->width_ = width;
  made->height_ = height;
  auto context = OffscreenContext::Create(es);
  if (!context) return context.GetError();
  made->context_ = std::move(context).Value();
  // Needs the context made current just above.
  made->device_ = std::make_unique<GlDevice>();
  made->deviceName_ = made->device_->RendererName();
  auto font = content::UiFont::Load();
  if (!font) return font.GetError();
  made->font_ = std::make_unique<content::UiFont>(std::move(font).Value());
  made->builder_ = std::make_unique<FrameBuilder>(*made->font_);
  auto renderer = FrameRenderer::Create(*made->device_, *made->font_);
  if (!renderer) return renderer.GetError();
  made->renderer_ = std::move(renderer).Value();
  // One sample per pixel, so the result can be read back directly.
  made->target_ = made->device_->CreateFramebuffer({width, height, 1});
  if (!made->target_)
    return Error{"cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " framebuffer"};
  return made;
}

OffscreenRenderer::~OffscreenRenderer() {
  // Device objects go before the context that holds them.
  renderer_.reset();
  device_.reset();
}

void OffscreenRenderer::Draw(engine::World& world, const Overlay* overlay) {
  PlanFrame(world, width_, height_, *builder_, snapshot_, plan_, overlay);
  renderer_->Draw(snapshot_, plan_, target_);
}

FrameImage OffscreenRenderer::Render(engine::World& world, const Overlay* overlay) {
  Draw(world, overlay);
  // ReadPixels takes the bound framebuffer, so it must directly follow Draw.
  return {width_, height_, device_->ReadPixels(width_, height_)};
}

}  // namespace lancer::desktop
