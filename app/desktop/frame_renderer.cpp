/*
 * Plays a frame plan into a framebuffer through a graphics device, keeping copies of what it draws
 * there. Create builds two shader programs, the font atlas, a white texel and one shared buffer
 * for unlit vertices. Draw then picks the target, uploads the unlit vertices once and runs the
 * plan's steps in order, through DrawMesh for lit geometry and DrawFlat for the rest. Meshes are
 * cached by address and dropped after a frame that did not draw them; textures are cached by name
 * until destruction. The snapshot passed to Draw must be the one the plan was built from, since
 * steps index into its meshes.
 */
#include "frame_renderer.h"

#include <algorithm>
#include <cstddef>
#include <set>

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/log/log.h"
#include "procedural_textures.h"

namespace lancer::desktop {
namespace {

// One source for GLSL 330 core and 300 es: the device prepends the version line.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uTextureTransform;  // xy: scale, zw: offset
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(uNormalMatrix) * aNormal;
  vColor = aColor;
  vUv = aUv * uTextureTransform.xy + uTextureTransform.zw;
  gl_Position = uViewProjection * world;
}
)";

// Toy look: wrapped diffuse from one key light, a sky/ground ambient, a soft rim and a small highlight.
constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform vec4 uLightDirection;
uniform vec4 uCameraPosition;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 l = normalize(uLightDirection.xyz);
  vec3 v = normalize(uCameraPosition.xyz - vWorld);
  vec4 base = uColor * vColor * texture(uTexture, vUv);
  float wrapped = clamp(dot(n, l) * 0.7 + 0.3, 0.0, 1.0);
  float diffuse = wrapped;
  vec3 ambient = mix(vec3(0.26, 0.25, 0.34), vec3(0.42, 0.44, 0.5), n.y * 0.5 + 0.5);
  vec3 light = ambient + diffuse * vec3(0.78, 0.74, 0.68);
  float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0) * 0.3;
  float highlight = pow(clamp(dot(n, normalize(l + v)), 0.0, 1.0), 40.0) * 0.3;
  vec3 color = base.rgb * light + vec3(rim + highlight) * base.a + uEmission.rgb;
  fragColor = vec4(color, base.a);
}
)";

// The position is a full vec4, so points already in clip space keep their own w and pass through
// an identity matrix unchanged.
constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uMatrix;
out vec4 vColor;
out vec2 vUv;
void main() {
  vColor = aColor;
  vUv = aUv;
  gl_Position = uMatrix * aPosition;
}
)";

constexpr const char* kFlatFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform int uMode;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 color = vColor;
  if (uMode == 1) {
    color.a *= texture(uTexture, vUv).r;
  } else if (uMode == 2) {
    color *= texture(uTexture, vUv);
  } else if (uMode == 3) {
    float d = length(vUv * 2.0 - 1.0);
    color.a *= 1.0 - smoothstep(0.15, 1.0, d);
  } else if (uMode == 4) {
    float d = length(vUv * 2.0 - 1.0);
    color.a *= 1.0 - smoothstep(1.0 - 2.0 * fwidth(d), 1.0, d);
  }
  fragColor = color;
}
)";

// Returns a view, not a copy: the vector must stay alive and unresized until the upload that reads
// it has returned.
template <class T>
std::span<const std::byte> Bytes(const std::vector<T>& v) {
  return std::as_bytes(std::span<const T>(v));
}

// Each entry is shader location, number of floats and byte offset. The locations must match the
// layout numbers in kLitVertex, and the offsets follow LitVertex by themselves.
constexpr VertexAttribute kLitAttributes[] = {{0, 3, offsetof(LitVertex, position)},
                                              {1, 3, offsetof(LitVertex, normal)},
                                              {2, 4, offsetof(LitVertex, color)},
                                              {3, 2, offsetof(LitVertex, uv)}};
// The same contract between FlatVertex and kFlatVertex; here the position has four floats.
constexpr VertexAttribute kFlatAttributes[] = {{0, 4, offsetof(FlatVertex, position)},
                                               {1, 4, offsetof(FlatVertex, color)},
                                               {2, 2, offsetof(FlatVertex, uv)}};

// Interleaves the mesh's separate arrays. A missing array gets a neutral value: white leaves the
// material colour as it is, and uv 0 samples one point of the texture. An array that is not empty
// must hold an entry for every vertex.
void FillLitVertices(const render::Mesh& mesh, std::vector<LitVertex>& out) {
  out.clear();
  for (std::size_t v = 0; v < mesh.VertexCount(); ++v) {
    out.push_back({mesh.positions[v], mesh.normals.empty() ? glm::vec3(0, 0, -1) : mesh.normals[v],
                   mesh.colors.empty() ? glm::vec4(1) : mesh.colors[v],
                   mesh.uvs.empty() ? glm::vec2(0) : mesh.uvs[v]});
  }
}

}  // namespace

// A name that was not looked up gives -1, the same value GL uses for a uniform the program lacks.
int FrameRenderer::Program::operator[](const char* name) const {
  auto found = uniforms.find(name);
  return found == uniforms.end() ? -1 : found->second;
}

// Both programs are asked for the same list of names. Those a program does not have get location
// -1, which GL ignores when set, so one list serves both. A new uniform must be added here, or
// setting it has no effect.
bool FrameRenderer::Compile(const char* vertex, const char* fragment, Program& program, std::string& error) {
  program.id = device_.CreateProgram(vertex, fragment, error);
  if (!program.id) return false;
  for (const char* name :
       {"uModel", "uNormalMatrix", "uViewProjection", "uTextureTransform", "uColor", "uEmission",
        "uLightDirection", "uCameraPosition", "uTexture", "uMatrix", "uMode"}) {
    program.uniforms[name] = device_.UniformLocation(program.id, name);
  }
  return true;
}

// On a shader error the half-built renderer is destroyed on return, with the ids not yet made
// still 0.
Result<std::unique_ptr<FrameRenderer>> FrameRenderer::Create(GpuDevice& device, const content::UiFont& font) {
  std::unique_ptr<FrameRenderer> renderer(new FrameRenderer(device));
  std::string error;
  if (!renderer->Compile(kLitVertex, kLitFragment, renderer->lit_, error) ||
      !renderer->Compile(kFlatVertex, kFlatFragment, renderer->flat_, error)) {
    return Error{"renderer shaders did not build: " + error};
  }
  renderer->atlas_ = device.CreateTexture(font.AtlasWidth(), font.AtlasHeight(), TextureFormat::kAlpha8,
                                          font.AtlasAlpha(), false);
  // One opaque white texel multiplies a colour by 1, so untextured draws use the same shaders as
  // textured ones.
  const std::vector<std::uint8_t> white(4, 255);
  renderer->white_ = device.CreateTexture(1, 1, TextureFormat::kRgba8, white, true);
  // The vertex array is set up while this buffer is still empty. Draw later replaces the contents
  // under the same id, so the array stays valid.
  renderer->flatBuffer_ = device.CreateBuffer(BufferKind::kVertex);
  renderer->flatArray_ =
      device.CreateVertexArray(renderer->flatBuffer_, 0, sizeof(FlatVertex), kFlatAttributes);
  renderer->samples_ = std::min(kSamples, device.MaxSamples());
  return renderer;
}

FrameRenderer::~FrameRenderer() {
  for (auto& [key, entry] : meshes_) DestroyEntry(entry);
  for (MeshEntry& entry : blended_) DestroyEntry(entry);
  // Names without a texture of their own map to white_, possibly several of them; it is skipped
  // here and destroyed once below.
  for (auto& [name, texture] : textures_) {
    if (texture != white_) device_.DestroyTexture(texture);
  }
  device_.DestroyTexture(atlas_);
  device_.DestroyTexture(white_);
  device_.DestroyVertexArray(flatArray_);
  device_.DestroyBuffer(flatBuffer_);
  device_.DestroyFramebuffer(multisampled_);
  device_.DestroyProgram(lit_.id);
  device_.DestroyProgram(flat_.id);
}

// Clearing the entry sets its ids to 0, which MeshFor reads as nothing built yet.
void FrameRenderer::DestroyEntry(MeshEntry& entry) {
  device_.DestroyVertexArray(entry.vertexArray);
  device_.DestroyBuffer(entry.vertices);
  device_.DestroyBuffer(entry.indices);
  entry = {};
}

// Finds or makes the device copy of a mesh. The address is only the key; the weak pointer confirms
// that the entry belongs to this very mesh, without keeping it alive. Vertices are uploaded once,
// so a mesh's data must not change after its first draw.
FrameRenderer::MeshEntry& FrameRenderer::MeshFor(const render::MeshPtr& mesh) {
  MeshEntry& entry = meshes_[mesh.get()];
  entry.used = true;
  // A new mesh at the address of a freed one is a different mesh.
  if (entry.vertexArray && entry.mesh.lock() == mesh) return entry;
  if (entry.vertexArray) DestroyEntry(entry);
  // Set again because DestroyEntry resets the whole entry; without it Draw would drop the new copy
  // at the end of this frame.
  entry.used = true;
  entry.mesh = mesh;
  entry.vertices = device_.CreateBuffer(BufferKind::kVertex);
  entry.indices = device_.CreateBuffer(BufferKind::kIndex);
  std::vector<LitVertex> vertices;
  FillLitVertices(*mesh, vertices);
  device_.UploadBuffer(entry.vertices, BufferKind::kVertex, Bytes(vertices));
  device_.UploadBuffer(entry.indices, BufferKind::kIndex, Bytes(mesh->indices));
  entry.vertexArray =
      device_.CreateVertexArray(entry.vertices, entry.indices, sizeof(LitVertex), kLitAttributes);
  entry.indexCount = static_cast<int>(mesh->indices.size());
  return entry;
}

// Slots are made on demand and kept for later frames, so their number settles at the most blended
// meshes any frame has had. The reference is good only until a later call grows the vector.
FrameRenderer::MeshEntry& FrameRenderer::BlendedSlot(std::size_t slot) {
  while (blended_.size() <= slot) {
    MeshEntry& entry = blended_.emplace_back();
    entry.vertices = device_.CreateBuffer(BufferKind::kVertex);
    entry.indices = device_.CreateBuffer(BufferKind::kIndex);
    entry.vertexArray =
        device_.CreateVertexArray(entry.vertices, entry.indices, sizeof(LitVertex), kLitAttributes);
  }
  return blended_[slot];
}

// Failures are cached too, as white_, so an unknown name is logged and added to missing_ once
// rather than at each draw.
TextureId FrameRenderer::TextureFor(const std::string& name) {
  if (name.empty()) return white_;
  auto found = textures_.find(name);
  if (found != textures_.end()) return found->second;
  TextureId texture = white_;
  if (std::optional<TextureImage> image = MakeProceduralTexture(name)) {
    // Repeat is on so that a texture scale above 1 tiles: with scale 4, uv 0..1 becomes 0..4 and
    // the image shows four times.
    texture = device_.CreateTexture(image->width, image->height, TextureFormat::kRgba8, image->rgba, true);
  } else {
    log::Warning("renderer: no texture named \"" + name + "\"; drawing it plain");
    missing_.push_back(name);
  }
  textures_.emplace(name, texture);
  return texture;
}

// Requests are brought into range: 8 on a device with 4 gives 4, and 0 gives 1.
void FrameRenderer::SetSamples(int samples) {
  samples_ = std::clamp(samples, 1, std::max(1, device_.MaxSamples()));
  targetWidth_ = 0;  // the multisampled target is made again at the next frame
}

// Rebuilds the multisampled target when the size changed or when one is wanted and absent. If the
// device refuses it, samples_ drops to 1, so later frames draw straight into the target without
// trying again until SetSamples is called.
void FrameRenderer::EnsureTarget(int width, int height) {
  if (width == targetWidth_ && height == targetHeight_ && (multisampled_ || samples_ <= 1)) return;
  device_.DestroyFramebuffer(multisampled_);
  multisampled_ = 0;
  targetWidth_ = width;
  targetHeight_ = height;
  if (samples_ > 1) {
    multisampled_ = device_.CreateFramebuffer({width, height, samples_});
    if (!multisampled_) {
      log::Warning("renderer: no multisampled framebuffer; drawing without anti-aliasing");
      samples_ = 1;
    }
  }
}

void FrameRenderer::Draw(const render::RenderSnapshot& snapshot, const FramePlan& plan,
                         FramebufferId target) {
  // Must come before the bind below, because making a framebuffer can change which one is bound.
  EnsureTarget(plan.width, plan.height);
  const FramebufferId drawInto = multisampled_ ? multisampled_ : target;
  device_.BindFramebuffer(drawInto, plan.width, plan.height);
  device_.Clear(plan.clearColor);
  device_.UploadBuffer(flatBuffer_, BufferKind::kVertex, Bytes(plan.flatVertices));

  // Starts at 0 each frame and rises per blended mesh, so no two blended meshes of a frame share
  // buffers.
  std::size_t blendedSlot = 0;
  for (const DrawStep& step : plan.steps) {
    if (step.kind == StepKind::kMesh) {
      DrawMesh(snapshot, plan, step, blendedSlot);
    } else {
      DrawFlat(plan, step);
    }
  }
  if (multisampled_) device_.Resolve(multisampled_, target, plan.width, plan.height);

  // Drop device copies of meshes no longer drawn.
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // An entry survives only if this frame drew it and its mesh still lives. A mesh left out for
    // one frame is therefore uploaded again when it returns.
    if (!it->second.used || it->second.mesh.expired()) {
      DestroyEntry(it->second);
      it = meshes_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

void FrameRenderer::DrawMesh(const render::RenderSnapshot& snapshot, const FramePlan& plan,
                             const DrawStep& step, std::size_t& blendedSlot) {
  const render::MeshDraw& draw = snapshot.meshes[step.mesh];
  const MeshEntry* entry = nullptr;
  if (step.blendedFirst >= 0) {
    MeshEntry& slot = BlendedSlot(blendedSlot++);
    // Copies this mesh's run out of the shared array: with blendedFirst 100 and 24 vertices,
    // elements 100 to 123. In the slot they start at 0, so the mesh's own indices fit without an
    // offset.
    const auto first = plan.blendedVertices.begin() + step.blendedFirst;
    const std::vector<LitVertex> vertices(first,
                                          first + static_cast<std::ptrdiff_t>(draw.mesh->VertexCount()));
    device_.UploadBuffer(slot.vertices, BufferKind::kVertex, Bytes(vertices));
    device_.UploadBuffer(slot.indices, BufferKind::kIndex, Bytes(draw.mesh->indices));
    slot.indexCount = static_cast<int>(draw.mesh->indices.size());
    entry = &slot;
  } else {
    entry = &MeshFor(draw.mesh);
  }
  const render::MaterialValues& m = draw.material;
  device_.UseProgram(lit_.id);
  device_.SetUniform(lit_["uModel"], draw.world);
  // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2 halves
  // a normal's x, and the fragment shader restores unit length.
  device_.SetUniform(lit_["uNormalMatrix"], glm::inverseTranspose(draw.world));
  device_.SetUniform(lit_["uViewProjection"], plan.viewProjection);
  device_.SetUniform(lit_["uTextureTransform"], glm::vec4(m.mainTextureScale, m.mainTextureOffset));
  device_.SetUniform(lit_["uColor"], m.color);
  device_.SetUniform(lit_["uEmission"], m.emission ? glm::vec4(glm::vec3(m.emissionColor), 0) : glm::vec4(0));
  device_.SetUniform(lit_["uLightDirection"], glm::vec4(plan.lightDirection, 0));
  device_.SetUniform(lit_["uCameraPosition"], glm::vec4(plan.cameraPosition, 1));
  device_.SetUniform(lit_["uTexture"], 0);
  device_.BindTexture(0, TextureFor(step.texture));
  // Depth writes stay off in both passes so that this mesh does not hide transparent steps drawn
  // after it. The second pass is the draw call shared with opaque meshes below.
  if (step.transparent) {
    // Inner faces first, so a see-through solid shows its far side behind its near side.
    device_.SetState({.blend = true, .depthTest = true, .depthWrite = false, .cull = Cull::kFront});
    device_.Draw(entry->vertexArray, Primitive::kTriangles, 0, entry->indexCount, true);
    device_.SetState({.blend = true, .depthTest = true, .depthWrite = false, .cull = Cull::kBack});
  } else {
    // Nothing is culled, so open surfaces show from behind; the fragment shader flips the normal
    // there to light them.
    device_.SetState({.blend = false, .depthTest = true, .depthWrite = true, .cull = Cull::kNone});
  }
  device_.Draw(entry->vertexArray, Primitive::kTriangles, 0, entry->indexCount, true);
}

void FrameRenderer::DrawFlat(const FramePlan& plan, const DrawStep& step) {
  if (step.count == 0) return;
  device_.UseProgram(flat_.id);
  // Clip-space vertices were already projected when the plan was built, so they get the identity;
  // a second projection would misplace them.
  const glm::mat4 matrix = step.space == FlatSpace::kClip    ? glm::mat4(1)
                           : step.space == FlatSpace::kWorld ? plan.viewProjection
                                                             : plan.screenProjection;
  device_.SetUniform(flat_["uMatrix"], matrix);
  device_.SetUniform(flat_["uMode"], static_cast<int>(step.mode));
  device_.SetUniform(flat_["uTexture"], 0);
  device_.BindTexture(0, step.mode == FlatMode::kAtlas ? atlas_ : TextureFor(step.texture));
  // Blending is on even for opaque steps, where an alpha of 1 simply replaces what is below. Depth
  // is written only by opaque steps that also test it, so blended quads and untested ones leave
  // the depth buffer alone.
  device_.SetState({.blend = true,
                    .depthTest = step.depthTest,
                    .depthWrite = !step.transparent && step.depthTest,
                    .cull = Cull::kNone});
  device_.Draw(flatArray_, Primitive::kTriangles, static_cast<int>(step.first), static_cast<int>(step.count),
               false);
}

}  // namespace lancer::desktop
