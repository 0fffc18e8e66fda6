#pragma once
// The few graphics operations the frame renderer needs, kept to what OpenGL 3.3 core and OpenGL ES 3.0
// share, so another implementation (GLES on a phone, WebGL 2) can stand in for the desktop one.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace lancer::desktop {

/// Opaque names of device objects; 0 is none. Valid until destroyed or the device goes away.
using BufferId = std::uint32_t;
using VertexArrayId = std::uint32_t;
using TextureId = std::uint32_t;
using ProgramId = std::uint32_t;
using FramebufferId = std::uint32_t;

enum class BufferKind { kVertex, kIndex };
enum class TextureFormat { kAlpha8, kRgba8 };
enum class Primitive { kTriangles, kLines };
enum class Cull { kNone, kBack, kFront };

/// One float attribute of an interleaved vertex: `components` floats at `offset` bytes.
struct VertexAttribute {
  int location = 0;
  int components = 0;
  std::size_t offset = 0;
};

/// Fixed-function state for the following draws.
struct PipelineState {
  bool blend = false;  // premultiplied-free "source over": src·α + dst·(1 − α)
  bool depthTest = true;
  bool depthWrite = true;
  Cull cull = Cull::kNone;
};

/// A colour and depth target of `width`×`height` pixels with up to `samples` samples.
struct FramebufferDesc {
  int width = 0;
  int height = 0;
  int samples = 1;
};

/// Used on the thread that owns the current graphics context; not thread-safe.
class GpuDevice {
 public:
  virtual ~GpuDevice() = default;

  /// Builds a program from GLSL bodies written without a `#version` line: the device prepends the
  /// dialect it speaks. An empty string comes back on success, else the compiler's log.
  virtual ProgramId CreateProgram(std::string_view vertexBody, std::string_view fragmentBody,
                                  std::string& error) = 0;
  /// -1 when the program has no such uniform.
  virtual int UniformLocation(ProgramId program, const char* name) = 0;
  virtual void UseProgram(ProgramId program) = 0;
  virtual void SetUniform(int location, const glm::mat4& value) = 0;
  virtual void SetUniform(int location, const glm::vec4& value) = 0;
  virtual void SetUniform(int location, float value) = 0;
  virtual void SetUniform(int location, int value) = 0;

  virtual BufferId CreateBuffer(BufferKind kind) = 0;
  /// Replaces the contents (stream usage: expected to change every frame or so).
  virtual void UploadBuffer(BufferId buffer, BufferKind kind, std::span<const std::byte> bytes) = 0;
  /// Vertices of `stride` bytes in `vertices`, optionally 32-bit indices in `indices` (0: none).
  virtual VertexArrayId CreateVertexArray(BufferId vertices, BufferId indices, std::size_t stride,
                                          std::span<const VertexAttribute> attributes) = 0;

  /// Rows top to bottom; `pixels` may be empty for an uninitialised texture. Linear filtering, clamped.
  virtual TextureId CreateTexture(int width, int height, TextureFormat format,
                                  std::span<const std::uint8_t> pixels, bool repeat) = 0;
  virtual void BindTexture(int unit, TextureId texture) = 0;

  /// Samples are clamped to what the device allows (`MaxSamples()`).
  virtual FramebufferId CreateFramebuffer(const FramebufferDesc& desc) = 0;
  virtual void DestroyFramebuffer(FramebufferId framebuffer) = 0;
  /// 0 binds the window's (or context's) own framebuffer.
  virtual void BindFramebuffer(FramebufferId framebuffer, int width, int height) = 0;
  /// Copies (and resolves samples of) the colour of `from` into `to`, both `width`×`height`.
  virtual void Resolve(FramebufferId from, FramebufferId to, int width, int height) = 0;
  /// RGBA8 rows bottom to top of the bound framebuffer.
  virtual std::vector<std::uint8_t> ReadPixels(int width, int height) = 0;
  virtual int MaxSamples() const = 0;

  virtual void Clear(const glm::vec4& color) = 0;
  virtual void SetState(const PipelineState& state) = 0;
  /// `first` and `count` count vertices, or indices when `indexed`.
  virtual void Draw(VertexArrayId vertexArray, Primitive primitive, int first, int count, bool indexed) = 0;

  virtual void DestroyBuffer(BufferId buffer) = 0;
  virtual void DestroyVertexArray(VertexArrayId vertexArray) = 0;
  virtual void DestroyTexture(TextureId texture) = 0;
  virtual void DestroyProgram(ProgramId program) = 0;
};

}  // namespace lancer::desktop
