/*
 * Carries out the device interface with OpenGL, on desktop 3.3 core or ES 3.0 shaders, chosen once
 * at construction. Buffers, textures, vertex arrays and programs are handed out as raw GL names,
 * while framebuffers get ids of their own that index a table of GL objects. The calls work on the
 * context's current state: a program must be in use before its uniforms are set, and state,
 * texture and framebuffer stay as last set until changed. A GL context must be current from
 * construction through destruction.
 */
#include "gl_device.h"

#include <algorithm>
#include <cassert>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace lancer::desktop {
namespace {

GLenum Target(BufferKind kind) {
  return kind == BufferKind::kVertex ? GL_ARRAY_BUFFER : GL_ELEMENT_ARRAY_BUFFER;
}

// Returns 0 on failure with the stage and the driver's log in error, cut to what the buffer holds;
// the failed shader is already deleted then.
GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlDevice::GlDevice() {
  es_ = !epoxy_is_desktop_gl();
  GLint samples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &samples);
  maxSamples_ = std::max(1, static_cast<int>(samples));
}

// Only framebuffers are released here; whoever created the other objects destroys them through the
// methods below. Ids are the table index plus 1, and slots already emptied are skipped.
GlDevice::~GlDevice() {
  for (std::size_t i = 0; i < framebuffers_.size(); ++i)
    DestroyFramebuffer(static_cast<FramebufferId>(i + 1));
}

// GL gives null when the query fails, which becomes an empty name here.
std::string GlDevice::RendererName() const {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}

// Compiles both stages and links them, returning 0 with the reason in error if a step fails. Each
// failure path deletes what was made before it, so the caller has nothing to free.
ProgramId GlDevice::CreateProgram(std::string_view vertexBody, std::string_view fragmentBody,
                                  std::string& error) {
  error.clear();
  // GLSL wants the version before anything else, so the bodies must not carry one. ES has no
  // default float precision in fragment shaders, hence the extra line.
  const std::string header = es_ ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  GLuint vertex = Compile(GL_VERTEX_SHADER, header + std::string(vertexBody), error);
  if (!vertex) return 0;
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, header + std::string(fragmentBody), error);
  if (!fragment) {
    glDeleteShader(vertex);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion and go away with the program, so deleting them
  // here covers both success and a failed link.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// Gives -1 for a name the linked program does not use; the SetUniform calls below ignore that
// location.
int GlDevice::UniformLocation(ProgramId program, const char* name) {
  return glGetUniformLocation(program, name);
}
void GlDevice::UseProgram(ProgramId program) {
  glUseProgram(program);
}
void GlDevice::SetUniform(int location, const glm::mat4& value) {
  // No transpose: glm stores matrices by column, as GL expects.
  glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}
void GlDevice::SetUniform(int location, const glm::vec4& value) {
  glUniform4fv(location, 1, glm::value_ptr(value));
}
void GlDevice::SetUniform(int location, float value) {
  glUniform1f(location, value);
}
void GlDevice::SetUniform(int location, int value) {
  glUniform1i(location, value);
}

BufferId GlDevice::CreateBuffer(BufferKind /*kind*/) {
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  return buffer;
}

void GlDevice::UploadBuffer(BufferId buffer, BufferKind kind, std::span<const std::byte> bytes) {
  // Index buffers are bound through their vertex array; binding one here must not disturb it.
  glBindVertexArray(0);
  // Replaces the whole contents and size of the buffer. Its name stays the same, so vertex arrays
  // that refer to it see the new data.
  glBindBuffer(Target(kind), buffer);
  glBufferData(Target(kind), static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STREAM_DRAW);
  glBindBuffer(Target(kind), 0);
}

VertexArrayId GlDevice::CreateVertexArray(BufferId vertices, BufferId indices, std::size_t stride,
                                          std::span<const VertexAttribute> attributes) {
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vertices);
  for (const VertexAttribute& a : attributes) {
    glEnableVertexAttribArray(static_cast<GLuint>(a.location));
    // The attribute remembers the buffer bound to GL_ARRAY_BUFFER at this moment, so the vertex
    // buffer has to be bound before the loop. The last argument is a byte offset into that buffer,
    // passed as a pointer.
    glVertexAttribPointer(static_cast<GLuint>(a.location), a.components, GL_FLOAT, GL_FALSE,
                          static_cast<GLsizei>(stride), reinterpret_cast<const void*>(a.offset));
  }
  // The index buffer binding is part of the vertex array, so it is made while the array is bound.
  // With 0 the array serves only draws without indices.
  if (indices) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
  // The array is unbound first so that later buffer bindings cannot alter it.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return vao;
}

TextureId GlDevice::CreateTexture(int width, int height, TextureFormat format,
                                  std::span<const std::uint8_t> pixels, bool repeat) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows arrive tightly packed. With GL's default alignment of 4, a one-byte-per-pixel image 5
  // wide would be read as 8 bytes a row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool alpha = format == TextureFormat::kAlpha8;
  // R8 exists in both GL 3.3 and ES 3.0 (unlike GL_ALPHA in core profiles).
  glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, width, height, 0, alpha ? GL_RED : GL_RGBA,
               GL_UNSIGNED_BYTE, pixels.empty() ? nullptr : pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // The minifying filter reads mipmaps; without these levels the texture would be incomplete and
  // sample as black.
  glGenerateMipmap(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

void GlDevice::BindTexture(int unit, TextureId texture) {
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, texture);
}

// Makes a colour and a depth-stencil renderbuffer of equal size and sample count, and returns 0 if
// the driver finds the pair incomplete. Framebuffer 0 is bound afterwards, so callers bind their
// target again.
FramebufferId GlDevice::CreateFramebuffer(const FramebufferDesc& desc) {
  Framebuffer fb;
  const int samples = std::clamp(desc.samples, 1, maxSamples_);
  glGenFramebuffers(1, &fb.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
  glGenRenderbuffers(1, &fb.color);
  glBindRenderbuffer(GL_RENDERBUFFER, fb.color);
  // A count of 0 asks for plain single-sample storage, so a request for 1 is passed on as 0.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, desc.width,
                                   desc.height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fb.color);
  glGenRenderbuffers(1, &fb.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, fb.depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH24_STENCIL8,
                                   desc.width, desc.height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, fb.depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    glDeleteRenderbuffers(1, &fb.color);
    glDeleteRenderbuffers(1, &fb.depth);
    glDeleteFramebuffers(1, &fb.fbo);
    return 0;
  }
  // The id is the table's new size: the first framebuffer gets 1, which leaves 0 for the context's
  // own.
  framebuffers_.push_back(fb);
  return static_cast<FramebufferId>(framebuffers_.size());
}

// Takes 0, unknown ids and ids already destroyed without effect. The slot is emptied but stays in
// the table, since removing it would shift the ids of later framebuffers.
void GlDevice::DestroyFramebuffer(FramebufferId framebuffer) {
  if (framebuffer == 0 || framebuffer > framebuffers_.size()) return;
  Framebuffer& fb = framebuffers_[framebuffer - 1];
  if (fb.fbo == 0) return;
  glDeleteRenderbuffers(1, &fb.color);
  glDeleteRenderbuffers(1, &fb.depth);
  glDeleteFramebuffers(1, &fb.fbo);
  fb = {};
}

void GlDevice::BindFramebuffer(FramebufferId framebuffer, int width, int height) {
  // An id beyond the table throws std::out_of_range.
  const GLuint fbo = framebuffer == 0 ? 0 : framebuffers_.at(framebuffer - 1).fbo;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, width, height);
}

// Blitting from a multisampled framebuffer averages each pixel's samples into the destination.
// Only colour is copied, and both rectangles have the same size because GL does not scale a
// multisampled source.
void GlDevice::Resolve(FramebufferId from, FramebufferId to, int width, int height) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from == 0 ? 0 : framebuffers_.at(from - 1).fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to == 0 ? 0 : framebuffers_.at(to - 1).fbo);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Leaves the destination bound for reading as well as drawing, so a following ReadPixels sees
  // the resolved image.
  glBindFramebuffer(GL_FRAMEBUFFER, to == 0 ? 0 : framebuffers_.at(to - 1).fbo);
}

// Reads four bytes per pixel from the bound framebuffer, bottom row first as GL orders them.
std::vector<std::uint8_t> GlDevice::ReadPixels(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

void GlDevice::Clear(const glm::vec4& color) {
  // glClear obeys the depth mask, and the last draw of a frame may have turned it off; without
  // this the old depths would remain.
  glDepthMask(GL_TRUE);
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Sets every field on each call, so no draw inherits state from the one before.
void GlDevice::SetState(const PipelineState& state) {
  if (state.blend) {
    glEnable(GL_BLEND);
    // Colour blends over; alpha accumulates coverage so a read-back shows the composite as opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  if (state.depthTest) {
    glEnable(GL_DEPTH_TEST);
    // Equal depths pass, so of two surfaces at the same depth the later one shows.
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
  // Meshes wind counter-clockwise about their outward normals in the world's left-handed axes; the view
  // into right-handed eye space mirrors that, so front faces show clockwise on screen.
  glFrontFace(GL_CW);
  if (state.cull == Cull::kNone) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(state.cull == Cull::kBack ? GL_BACK : GL_FRONT);
  }
}

void GlDevice::Draw(VertexArrayId vertexArray, Primitive primitive, int first, int count, bool indexed) {
  if (count <= 0) return;
  const GLenum mode = primitive == Primitive::kTriangles ? GL_TRIANGLES : GL_LINES;
  glBindVertexArray(vertexArray);
  if (indexed) {
    // With an index buffer bound, the pointer argument is a byte offset: starting at index 6 means
    // 24 bytes in. Indices must be 32-bit.
    glDrawElements(mode, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(first) * sizeof(std::uint32_t)));
  } else {
    glDrawArrays(mode, first, count);
  }
  glBindVertexArray(0);
}

// GL ignores the name 0 in this and the deletes below, so objects that were never made can be
// passed too.
void GlDevice::DestroyBuffer(BufferId buffer) {
  glDeleteBuffers(1, &buffer);
}
void GlDevice::DestroyVertexArray(VertexArrayId vertexArray) {
  glDeleteVertexArrays(1, &vertexArray);
}
void GlDevice::DestroyTexture(TextureId texture) {
  glDeleteTextures(1, &texture);
}
void GlDevice::DestroyProgram(ProgramId program) {
  glDeleteProgram(program);
}

}  // namespace lancer::desktop
