#pragma once
// GpuDevice over OpenGL 3.3 core or OpenGL ES 3.0, with entry points loaded through libepoxy.

#include "gpu_device.h"

namespace lancer::desktop {

/// Needs a current context of either kind on the calling thread for its whole life; it frees what it
/// made when destroyed. The shader dialect ("330 core" or "300 es") follows the context.
class GlDevice final : public GpuDevice {
 public:
  GlDevice();
  ~GlDevice() override;
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  /// True on an OpenGL ES context.
  bool IsEs() const { return es_; }
  /// The driver's renderer string ("llvmpipe (LLVM 15.0.6, 256 bits)").
  std::string RendererName() const;

  ProgramId CreateProgram(std::string_view vertexBody, std::string_view fragmentBody,
                          std::string& error) override;
  int UniformLocation(ProgramId program, const char* name) override;
  void UseProgram(ProgramId program) override;
  void SetUniform(int location, const glm::mat4& value) override;
  void SetUniform(int location, const glm::vec4& value) override;
  void SetUniform(int location, float value) override;
  void SetUniform(int location, int value) override;

  BufferId CreateBuffer(BufferKind kind) override;
  void UploadBuffer(BufferId buffer, BufferKind kind, std::span<const std::byte> bytes) override;
  VertexArrayId CreateVertexArray(BufferId vertices, BufferId indices, std::size_t stride,
                                  std::span<const VertexAttribute> attributes) override;

  TextureId CreateTexture(int width, int height, TextureFormat format, std::span<const std::uint8_t> pixels,
                          bool repeat) override;
  void BindTexture(int unit, TextureId texture) override;

  FramebufferId CreateFramebuffer(const FramebufferDesc& desc) override;
  void DestroyFramebuffer(FramebufferId framebuffer) override;
  void BindFramebuffer(FramebufferId framebuffer, int width, int height) override;
  void Resolve(FramebufferId from, FramebufferId to, int width, int height) override;
  std::vector<std::uint8_t> ReadPixels(int width, int height) override;
  int MaxSamples() const override { return maxSamples_; }

  void Clear(const glm::vec4& color) override;
  void SetState(const PipelineState& state) override;
  void Draw(VertexArrayId vertexArray, Primitive primitive, int first, int count, bool indexed) override;

  void DestroyBuffer(BufferId buffer) override;
  void DestroyVertexArray(VertexArrayId vertexArray) override;
  void DestroyTexture(TextureId texture) override;
  void DestroyProgram(ProgramId program) override;

 private:
  struct Framebuffer {
    unsigned fbo = 0;
    unsigned color = 0;
    unsigned depth = 0;
  };

  bool es_ = false;
  int maxSamples_ = 1;
  std::vector<Framebuffer> framebuffers_;  // index + 1 is the FramebufferId
};

}  // namespace lancer::desktop
