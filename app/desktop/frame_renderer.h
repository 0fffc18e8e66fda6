#pragma once
// The GPU half of drawing a frame: keeps meshes, textures and shaders on the device and plays a
// FramePlan into a framebuffer, with 4× multisampling where the device allows.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/font/ui_font.h"
#include "frame_builder.h"
#include "gpu_device.h"
#include "platform/util/result.h"

namespace lancer::desktop {

/// Lives inside one graphics context, on its thread; destroy it before the device. The font must outlive
/// the renderer only until Create returns (its atlas is copied to the device).
class FrameRenderer {
 public:
  static constexpr int kSamples = 4;

  /// Compiles the shaders and uploads the font atlas; an error carries the shader compiler's log.
  static Result<std::unique_ptr<FrameRenderer>> Create(GpuDevice& device, const content::UiFont& font);
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  /// Draws `plan` (built from `snapshot`) into `target` (0: the context's own framebuffer), which must
  /// be plan.width × plan.height pixels. The device's framebuffer `target` is bound afterwards.
  void Draw(const render::RenderSnapshot& snapshot, const FramePlan& plan, FramebufferId target);

  /// Samples per pixel of the frames drawn (1 when the device has no multisampling).
  int Samples() const { return samples_; }
  /// Samples per pixel from the next frame on (1 = no anti-aliasing), at most what the device has.
  void SetSamples(int samples);

  /// Texture names asked for that no texture is made for, drawn plain so far.
  const std::vector<std::string>& MissingTextures() const { return missing_; }

 private:
  struct MeshEntry {
    std::weak_ptr<const render::Mesh> mesh;
    BufferId vertices = 0;
    BufferId indices = 0;
    VertexArrayId vertexArray = 0;
    int indexCount = 0;
    bool used = false;
  };
  struct Program {
    ProgramId id = 0;
    std::map<std::string, int, std::less<>> uniforms;
    int operator[](const char* name) const;
  };

  explicit FrameRenderer(GpuDevice& device) : device_(device) {}
  bool Compile(const char* vertex, const char* fragment, Program& program, std::string& error);
  MeshEntry& MeshFor(const render::MeshPtr& mesh);
  MeshEntry& BlendedSlot(std::size_t slot);
  TextureId TextureFor(const std::string& name);
  void EnsureTarget(int width, int height);
  void DrawMesh(const render::RenderSnapshot& snapshot, const FramePlan& plan, const DrawStep& step,
                std::size_t& blendedSlot);
  void DrawFlat(const FramePlan& plan, const DrawStep& step);
  void DestroyEntry(MeshEntry& entry);

  GpuDevice& device_;
  Program lit_;
  Program flat_;
  TextureId atlas_ = 0;
  TextureId white_ = 0;
  std::map<std::string, TextureId, std::less<>> textures_;
  std::vector<std::string> missing_;
  std::map<const render::Mesh*, MeshEntry> meshes_;
  std::vector<MeshEntry> blended_;
  BufferId flatBuffer_ = 0;
  VertexArrayId flatArray_ = 0;
  FramebufferId multisampled_ = 0;
  int targetWidth_ = 0;
  int targetHeight_ = 0;
  int samples_ = 1;
};

}  // namespace lancer::desktop
