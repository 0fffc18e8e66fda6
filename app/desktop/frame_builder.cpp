/*
 * Turns a render snapshot into a FramePlan: an ordered list of draw steps plus the vertex arrays
 * they point into. Build resets the plan, adds the world draws with contact shadows between opaque
 * and transparent ones, then the UI; AddOverlay appends to a plan that is already built. Meshes
 * become steps that refer back to the snapshot, while lines, sprites, particles, shadows, UI and
 * overlay shapes are written as triangles into one shared flat vertex array. Each flat step covers
 * a contiguous range of that array, so a step's vertices must all be added before the next step
 * begins. The positions_ and clip_ members are scratch space reused between calls.
 */
#include "frame_builder.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace lancer::desktop {
namespace {

glm::vec4 Lerp(glm::vec4 a, glm::vec4 b, float t) {
  return a + (b - a) * t;
}

/// World-space box around a mesh's bounds after `world`.
render::Bounds WorldBounds(const render::Bounds& local, const glm::mat4& world) {
  render::Bounds out;
  // All eight corners are transformed, since after a rotation any of them can become the lowest or
  // widest. The bits of the counter choose the side per axis: corner 5 (binary 101) takes max x,
  // min y and max z.
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 p{corner & 1 ? local.max.x : local.min.x, corner & 2 ? local.max.y : local.min.y,
                      corner & 4 ? local.max.z : local.min.z};
    out.Encapsulate(glm::vec3(world * glm::vec4(p, 1)));
  }
  return out;
}

}  // namespace

glm::vec4 FrameBuilder::ColourSafe(glm::vec4 color) {
  // Hue by hue: the red-green axis that most colour-blind players cannot read becomes orange-blue.
  const float maxC = std::max({color.r, color.g, color.b}), minC = std::min({color.r, color.g, color.b});
  const float chroma = maxC - minC;
  // Also keeps the divisions by chroma below away from zero.
  if (chroma < 0.15f) return color;  // greys and whites stay
  float hue = 0;                     // degrees
  if (maxC == color.r) {
    // The quotient lies between -1 and 1, so adding 6 keeps fmod's argument positive and hues just
    // under red wrap to just under 360. Magenta (1, 0, 1) gives -1 + 6 = 5, hence 300 degrees.
    hue = 60 * std::fmod((color.g - color.b) / chroma + 6, 6.0f);
  } else if (maxC == color.g) {
    hue = 60 * ((color.b - color.r) / chroma + 2);
  } else {
    hue = 60 * ((color.r - color.g) / chroma + 4);
  }
  glm::vec3 target;
  // Red wraps around 0, which is why its range is joined with "or". Yellow at 60 degrees and blue
  // at 240 fall in neither range and come back unchanged.
  if (hue < 40 || hue >= 320) {
    target = {0.9f, 0.6f, 0.0f};  // orange
  } else if (hue >= 70 && hue < 170) {
    target = {0.34f, 0.71f, 0.91f};  // sky blue
  } else {
    return color;
  }
  // Brightness is kept by scaling the target until its largest channel equals the old largest one.
  // Pure red (1, 0, 0) becomes about (1, 0.67, 0), and a green of (0, 0.5, 0) becomes about (0.19,
  // 0.39, 0.5).
  const float value = maxC;
  return {target * value / std::max({target.r, target.g, target.b}), color.a};
}

// Half the visible height at a given depth is depth times the tangent of half the vertical field
// of view. At depth 10 with 90 degrees that is 10 units, so a 960 pixel high image shows 960 / 20
// = 48 pixels per unit. The lower bound on depth prevents a division by zero at the camera.
float FrameBuilder::PixelsPerUnit(float depth, float fieldOfViewDegrees, int height) {
  const float halfHeight = std::max(depth, 1e-4f) * std::tan(glm::radians(fieldOfViewDegrees) * 0.5f);
  return static_cast<float>(height) / (2.0f * halfHeight);
}

void FrameBuilder::Build(const render::RenderSnapshot& snapshot, int width, int height, FramePlan& plan) {
  const std::vector<render::UiDraw>& ui = snapshot.ui;
  plan.width = width;
  plan.height = height;
  // The arrays are emptied rather than replaced, so a plan reused from frame to frame can keep its
  // storage.
  plan.steps.clear();
  plan.flatVertices.clear();
  plan.blendedVertices.clear();
  // Bottom and top are swapped to put the origin at the top left with y running down, as the UI
  // and overlay coordinates expect. It is set without a camera too, because the UI is still drawn
  // then.
  plan.screenProjection =
      glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f);
  plan.lightDirection = glm::normalize(kLightDirection);
  const render::CameraView& camera = snapshot.camera;
  if (camera.valid) {
    plan.clearColor = camera.clearColor;
    plan.viewProjection = camera.projection * camera.view;
    plan.cameraPosition = camera.position;
    // Shadows are added exactly once: before the first transparent draw, or after the loop if
    // there was none. This counts on the snapshot listing opaque draws first; an opaque draw after
    // a transparent one would land on top of the shadows.
    bool shadowsDone = false;
    for (const render::DrawItem& item : snapshot.draws) {
      const bool transparent = item.queue == render::RenderMode::kTransparent;
      // Shadows lie on what opaque draws left and under everything see-through.
      if (transparent && !shadowsDone) {
        AddContactShadows(snapshot, plan);
        shadowsDone = true;
      }
      switch (item.kind) {
        case render::DrawKind::kMesh:
          AddMesh(snapshot, item.index, transparent, plan);
          break;
        case render::DrawKind::kLine:
          AddLine(snapshot, snapshot.lines[item.index], transparent, plan);
          break;
        case render::DrawKind::kSprite:
          AddSprite(snapshot.sprites[item.index], transparent, plan);
          break;
        case render::DrawKind::kParticles:
          AddParticles(snapshot, snapshot.particleSystems[item.index], plan);
          break;
      }
    }
    if (!shadowsDone) AddContactShadows(snapshot, plan);
  } else {
    plan.clearColor = {0, 0, 0, 1};
  }
  // The UI follows the world steps and has its depth test off, so it covers them, and later items
  // cover earlier ones.
  for (const render::UiDraw& item : ui) {
    if (item.kind == render::UiDrawKind::kImage) {
      AddUiImage(item, plan);
    } else {
      const float scaled = item.fontSize * textScale_;
      float size = scaled;
      // A text without a rectangle of its own has nothing to fit.
      if (item.size.x > 0 && item.size.y > 0) {
        // Grown labels keep clear of their buttons' edges, yet none is drawn smaller than at scale 1
        // for the margin's sake.
        const glm::vec2 inner{item.size.x * (1 - 2 * kLabelMargin), item.size.y};
        // With text scale 2 and font size 20, the first call fits 40 into the rectangle less its
        // side margins, the second fits 20 into the full rectangle, and the larger result wins. At
        // scales below 1 both start from the reduced size.
        size = std::max(FitTextSize(font_, item.text, scaled, inner),
                        FitTextSize(font_, item.text, std::min(scaled, item.fontSize), item.size));
      }
      AddUiText(item, size, plan);
    }
  }
}

void FrameBuilder::AddMesh(const render::RenderSnapshot& snapshot, std::uint32_t index, bool transparent,
                           FramePlan& plan) {
  const render::MeshDraw& draw = snapshot.meshes[index];
  if (!draw.mesh || draw.mesh->indices.empty()) return;
  DrawStep step;
  step.kind = StepKind::kMesh;
  step.transparent = transparent;
  // Stored as an index into the snapshot's meshes, so the plan has to be drawn together with the
  // snapshot it was built from.
  step.mesh = index;
  if (draw.material.material) step.texture = draw.material.material->Texture().texture;
  if (draw.blendWeightCount > 0) {
    const render::Mesh& mesh = *draw.mesh;
    std::span<const float> weights(snapshot.blendWeights.data() + draw.firstBlendWeight,
                                   draw.blendWeightCount);
    render::ApplyBlendShapes(mesh, weights, positions_, normals_);
    // The blended copy holds one vertex per mesh vertex in the same order, so the mesh's own
    // indices still fit when counted from blendedFirst. Missing colours become white and missing
    // texture coordinates zero.
    step.blendedFirst = static_cast<std::int32_t>(plan.blendedVertices.size());
    for (std::size_t v = 0; v < mesh.VertexCount(); ++v) {
      plan.blendedVertices.push_back({positions_[v], normals_[v],
                                      mesh.colors.empty() ? glm::vec4(1) : mesh.colors[v],
                                      mesh.uvs.empty() ? glm::vec2(0) : mesh.uvs[v]});
    }
  }
  plan.steps.push_back(std::move(step));
}

// Opens a flat step at the current end of the vertex array. The caller appends its vertices and
// then sets the count. The returned reference points into plan.steps, so it is good only until
// another step is added.
DrawStep& FrameBuilder::BeginFlat(FramePlan& plan, FlatMode mode, FlatSpace space, bool transparent) {
  DrawStep& step = plan.steps.emplace_back();
  step.kind = StepKind::kFlat;
  step.mode = mode;
  step.space = space;
  step.transparent = transparent;
  step.first = static_cast<std::uint32_t>(plan.flatVertices.size());
  return step;
}

// Adds six vertices as the triangles a b c and a c d. Corner a takes uvMin and c takes uvMax, so
// callers pass the corners in order around the quad, starting at the top left of the texture.
void FrameBuilder::Quad(FramePlan& plan, glm::vec4 a, glm::vec4 b, glm::vec4 c, glm::vec4 d, glm::vec4 color,
                        glm::vec2 uvMin, glm::vec2 uvMax) {
  // a b / d c, clockwise or not: both faces are drawn.
  const FlatVertex va{a, color, {uvMin.x, uvMin.y}}, vb{b, color, {uvMax.x, uvMin.y}};
  const FlatVertex vc{c, color, {uvMax.x, uvMax.y}}, vd{d, color, {uvMin.x, uvMax.y}};
  plan.flatVertices.insert(plan.flatVertices.end(), {va, vb, vc, va, vc, vd});
}

void FrameBuilder::AddLine(const render::RenderSnapshot& snapshot, const render::LineDraw& line,
                           bool transparent, FramePlan& plan) {
  // The code below needs at least one segment: it divides by n - 1 and reads segment n - 2.
  if (line.pointCount < 2) return;
  const glm::vec2 size{static_cast<float>(plan.width), static_cast<float>(plan.height)};
  const glm::vec3* points = snapshot.linePoints.data() + line.firstPoint;
  const std::size_t n = line.pointCount;
  clip_.resize(n);
  positions_.resize(n);  // x, y: pixels; z: share of the length so far
  float length = 0;
  for (std::size_t i = 0; i < n; ++i) {
    glm::vec4 clip = plan.viewProjection * glm::vec4(points[i], 1);
    // A point at or behind the camera would have a zero or negative w, which breaks the division
    // or mirrors the point; the clamp keeps w positive.
    clip.w = std::max(clip.w, 1e-4f);
    clip_[i] = clip;
    const glm::vec2 pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * size;
    if (i > 0) length += glm::length(points[i] - points[i - 1]);
    positions_[i] = {pixel, length};
  }
  DrawStep& step = BeginFlat(plan, FlatMode::kColor, FlatSpace::kClip, transparent);
  auto segmentNormal = [&](std::size_t i) {  // of the segment from i to i + 1, in pixels
    const glm::vec2 d = glm::vec2(positions_[i + 1]) - glm::vec2(positions_[i]);
    const float len = glm::length(d);
    // Two points on the same pixel have no direction, so a fixed normal stands in and avoids
    // dividing by zero.
    return len > 1e-6f ? glm::vec2(-d.y, d.x) / len : glm::vec2(0, 1);
  };
  std::vector<glm::vec4> left(n), right(n), color(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Width and colour follow the distance travelled along the line in world units, not the point
    // number. If all points coincide, the number is used instead: three points give 0, 0.5 and 1.
    const float t = length > 0 ? positions_[i].z / length : static_cast<float>(i) / static_cast<float>(n - 1);
    const float width = line.startWidth + (line.endWidth - line.startWidth) * t;
    // The world width is converted at this point's own depth, so the ribbon narrows with distance.
    // A width of 0.1 at 48 pixels per unit is 4.8 pixels, or 2.4 to each side.
    const float halfPixels =
        0.5f * width * PixelsPerUnit(clip_[i].w, snapshot.camera.fieldOfView, plan.height);
    glm::vec2 normal;
    float miter = 1;
    if (i == 0) {
      normal = segmentNormal(0);
    } else if (i == n - 1) {
      normal = segmentNormal(n - 2);
    } else {
      const glm::vec2 before = segmentNormal(i - 1), after = segmentNormal(i);
      normal = before + after;
      normal = glm::length(normal) > 1e-6f ? glm::normalize(normal) : after;
      // Keeps the ribbon's width across a bend; sharp bends are capped rather than spiking out.
      miter = 1.0f / std::max(glm::dot(normal, after), 0.5f);
    }
    // From pixels to normalised device units, which span 2 across the image: 2.7 pixels of 540
    // become 0.01.
    const glm::vec2 offset = normal * halfPixels * miter / size * 2.0f;
    const glm::vec4& c = clip_[i];
    // The offset is added after dividing by w and the sum multiplied by w again, because the GPU
    // repeats that division. Keeping z and w unchanged leaves the ribbon at the line's own depth.
    left[i] = {(c.x / c.w + offset.x) * c.w, (c.y / c.w + offset.y) * c.w, c.z, c.w};
    right[i] = {(c.x / c.w - offset.x) * c.w, (c.y / c.w - offset.y) * c.w, c.z, c.w};
    color[i] = Lerp(line.startColor, line.endColor, t);
    if (colourSafeLines_) color[i] = ColourSafe(color[i]);
  }
  // Neighbouring segments share the left and right points at their joint, so no gap opens at a
  // bend.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    plan.flatVertices.insert(
        plan.flatVertices.end(),
        {FlatVertex{left[i], color[i], {0, 0}}, FlatVertex{right[i], color[i], {0, 1}},
         FlatVertex{right[i + 1], color[i + 1], {1, 1}}, FlatVertex{left[i], color[i], {0, 0}},
         FlatVertex{right[i + 1], color[i + 1], {1, 1}}, FlatVertex{left[i + 1], color[i + 1], {1, 0}}});
  }
  step.count = static_cast<std::uint32_t>(plan.flatVertices.size()) - step.first;
}

void FrameBuilder::AddSprite(const render::SpriteDraw& sprite, bool transparent, FramePlan& plan) {
  // A sprite without a texture handle is drawn as a plain quad in its colour.
  DrawStep& step = BeginFlat(plan, sprite.sprite.empty() ? FlatMode::kColor : FlatMode::kTexture,
                             FlatSpace::kWorld, transparent);
  step.texture = sprite.sprite;
  const glm::vec2 h = sprite.size * 0.5f;
  auto corner = [&](float x, float y) { return sprite.world * glm::vec4(x, y, 0, 1); };
  // Texture rows run top to bottom, so the quad's top edge takes v = 0.
  Quad(plan, corner(-h.x, h.y), corner(h.x, h.y), corner(h.x, -h.y), corner(-h.x, -h.y), sprite.color);
  step.count = 6;
}

void FrameBuilder::AddParticles(const render::RenderSnapshot& snapshot, const render::ParticleDraw& draw,
                                FramePlan& plan) {
  if (draw.particleCount == 0) return;
  const glm::mat4& view = snapshot.camera.view;
  // The first two rows of the view matrix's rotation are the camera's right and up axes in world
  // space. Spanning the quads with them turns every particle towards the camera. GLM indexes by
  // column first, hence the changing first index.
  const glm::vec3 right{view[0][0], view[1][0], view[2][0]};
  const glm::vec3 up{view[0][1], view[1][1], view[2][1]};
  // One step holds the whole system, and it is marked transparent whatever the queue of its draw
  // item.
  DrawStep& step = BeginFlat(plan, FlatMode::kRoundDot, FlatSpace::kWorld, true);
  for (std::uint32_t i = 0; i < draw.particleCount; ++i) {
    const render::ParticleVertex& p = snapshot.particles[draw.firstParticle + i];
    const glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
    Quad(plan, glm::vec4(p.position - r + u, 1), glm::vec4(p.position + r + u, 1),
         glm::vec4(p.position + r - u, 1), glm::vec4(p.position - r - u, 1), p.color);
  }
  step.count = static_cast<std::uint32_t>(plan.flatVertices.size()) - step.first;
}

void FrameBuilder::AddContactShadows(const render::RenderSnapshot& snapshot, FramePlan& plan) {
  const glm::mat4& view = snapshot.camera.view;
  const glm::vec3 right{view[0][0], view[1][0], view[2][0]};
  const glm::vec3 up{view[0][1], view[1][1], view[2][1]};
  // The step is opened at the first mesh that casts a shadow, so a scene without any adds no empty
  // step. The pointer stays valid through the loop because Quad touches only the vertices, not the
  // steps.
  DrawStep* step = nullptr;
  for (const render::MeshDraw& draw : snapshot.meshes) {
    const auto& material = draw.material.material;
    if (!draw.mesh || !material || draw.material.mode != render::RenderMode::kOpaque) continue;
    const float strength = std::clamp(material->GetFloat(kContactShadow), 0.0f, 1.0f);
    if (strength <= 0) continue;
    if (!step) {
      step = &BeginFlat(plan, FlatMode::kSoftBlob, FlatSpace::kWorld, true);
      // The shadow shows on whatever stands below the feet, even a block face nearer the camera.
      step->depthTest = false;
    }
    const render::Bounds box = WorldBounds(draw.mesh->bounds, draw.world);
    const glm::vec3 size = box.Size();
    // Sized from the wider horizontal side of the world box: a box 1 by 0.8 gives a half width of
    // 0.62 and a height of 0.124.
    const float halfWidth = 0.62f * std::max(size.x, size.z);
    const float halfHeight = 0.2f * halfWidth;
    const glm::vec3 feet{box.Center().x, box.min.y, box.Center().z};
    // Only the half of the ellipse below the feet: the upper half would darken the character itself.
    const glm::vec3 r = right * halfWidth, u = up * halfHeight;
    // The v coordinate runs from 0.5 at the feet to 1 at the lower edge, so the quad shows just
    // the lower half of the blob. The material's strength scales the opacity, up to 0.55.
    Quad(plan, glm::vec4(feet - r, 1), glm::vec4(feet + r, 1), glm::vec4(feet + r - u, 1),
         glm::vec4(feet - r - u, 1), {0.05f, 0.06f, 0.12f, 0.55f * strength}, {0, 0.5f}, {1, 1});
  }
  if (step) step->count = static_cast<std::uint32_t>(plan.flatVertices.size()) - step->first;
}

void FrameBuilder::AddUiImage(const render::UiDraw& item, FramePlan& plan) {
  const float fill = std::clamp(item.fill, 0.0f, 1.0f);
  // Nothing to show, and the positive size also protects the radial case, which divides by half
  // the width and height.
  if (fill <= 0 || item.size.x <= 0 || item.size.y <= 0) return;
  DrawStep& step = BeginFlat(plan, FlatMode::kColor, FlatSpace::kScreen, true);
  step.depthTest = false;
  glm::vec2 min = item.position, max = item.position + item.size;
  auto v = [](glm::vec2 p) { return glm::vec4(p, 0, 1); };
  switch (item.fillMethod) {
    case render::FillMethod::kHorizontal:
      // Origin 1 anchors the bar at its right edge: 200 pixels wide at a fill of 0.25, it covers
      // the last 50.
      if (item.fillOrigin == 1) {
        min.x = max.x - item.size.x * fill;
      } else {
        max.x = min.x + item.size.x * fill;
      }
      Quad(plan, v(min), v({max.x, min.y}), v(max), v({min.x, max.y}), item.color);
      break;
    case render::FillMethod::kVertical:
      if (item.fillOrigin == 1) {  // from the top (y down on screen)
        max.y = min.y + item.size.y * fill;
      } else {
        min.y = max.y - item.size.y * fill;
      }
      Quad(plan, v(min), v({max.x, min.y}), v(max), v({min.x, max.y}), item.color);
      break;
    case render::FillMethod::kRadial360: {
      const glm::vec2 centre = (min + max) * 0.5f, half = item.size * 0.5f;
      static constexpr float kStartDegrees[4] = {180, 90, 0, 270};  // bottom, right, top, left
      const float start = glm::radians(kStartDegrees[std::clamp(item.fillOrigin, 0, 3)]);
      const float sweep = glm::radians(360.0f * fill) * (item.fillClockwise ? 1.0f : -1.0f);
      auto edge = [&](float angle) {  // where the ray at `angle` (0 up, clockwise on screen) leaves the rect
        const glm::vec2 d{std::sin(angle), -std::cos(angle)};
        // The ray leaves through whichever side it meets first, so the larger ratio decides. With
        // half sizes 100 by 50 and an angle of 90 degrees, the ratios are 0.01 and 0, k is 100,
        // and the point lies on the right side.
        const float k = 1.0f / std::max(std::abs(d.x) / half.x, std::abs(d.y) / half.y);
        return centre + d * k;
      };
      // The step count grows with the fill to keep slices at about 5.6 degrees: a quarter fill
      // takes 16 slices over 90 degrees.
      const int segments = std::max(1, static_cast<int>(std::ceil(64 * fill)));
      for (int s = 0; s < segments; ++s) {
        const glm::vec2 a = edge(start + sweep * static_cast<float>(s) / static_cast<float>(segments));
        const glm::vec2 b = edge(start + sweep * static_cast<float>(s + 1) / static_cast<float>(segments));
        plan.flatVertices.insert(plan.flatVertices.end(), {FlatVertex{v(centre), item.color, {0.5f, 0.5f}},
                                                           FlatVertex{v(a), item.color, {0, 0}},
                                                           FlatVertex{v(b), item.color, {1, 1}}});
      }
      break;
    }
  }
  step.count = static_cast<std::uint32_t>(plan.flatVertices.size()) - step.first;
}

void FrameBuilder::AddUiText(const render::UiDraw& item, float size, FramePlan& plan) {
  if (item.text.empty() || size <= 0) return;
  DrawStep& step = BeginFlat(plan, FlatMode::kAtlas, FlatSpace::kScreen, true);
  step.depthTest = false;
  const std::vector<char32_t> codepoints = content::DecodeUtf8(item.text);
  std::vector<std::pair<std::size_t, std::size_t>> lines;  // [begin, end) into codepoints
  std::size_t begin = 0;
  // Runs one past the end so the last line is stored without needing a newline after it. "a\nb"
  // gives [0, 1) and [2, 3), and there is always at least one line, so lines.size() - 1 below
  // cannot wrap.
  for (std::size_t i = 0; i <= codepoints.size(); ++i) {
    if (i == codepoints.size() || codepoints[i] == U'\n') {
      lines.emplace_back(begin, i);
      begin = i + 1;
    }
  }
  const float lineHeight = font_.LineHeight(size);
  // The last line counts with its font size rather than a full line height: three lines at size 20
  // and line height 24 take 20 + 48 = 68 pixels.
  const float blockHeight = size + lineHeight * static_cast<float>(lines.size() - 1);
  const int align = static_cast<int>(item.alignment);  // upper, middle, lower rows of left, centre, right
  // The alignment's number splits into a row and a column: 5 is row 1, column 2, that is middle
  // right.
  const int row = align / 3, column = align % 3;
  float top = item.position.y;
  if (row == 1) top += (item.size.y - blockHeight) * 0.5f;
  if (row == 2) top += item.size.y - blockHeight;
  const float scale = size / font_.AtlasPixelHeight();
  const glm::vec2 atlas{static_cast<float>(font_.AtlasWidth()), static_cast<float>(font_.AtlasHeight())};
  float baseline = top + font_.Ascent(size);
  for (const auto& [from, to] : lines) {
    // Measured with the same advances and kerning as the drawing loop below; if the two differed,
    // centred and right-aligned lines would shift.
    float width = 0;
    for (std::size_t i = from; i < to; ++i) {
      width += font_.Advance(codepoints[i], size);
      if (i + 1 < to) width += font_.Kerning(codepoints[i], codepoints[i + 1], size);
    }
    float pen = item.position.x;
    // With a zero-width rectangle this centres the line on the position itself.
    if (column == 1) pen += (item.size.x - width) * 0.5f;
    if (column == 2) pen += item.size.x - width;
    for (std::size_t i = from; i < to; ++i) {
      // A missing glyph or one without area, such as a space, draws nothing, but the pen still
      // moves on by its advance.
      if (const content::AtlasGlyph* g = font_.Glyph(codepoints[i]); g && g->x1 > g->x0) {
        const glm::vec2 topLeft{pen + g->xOffset * scale, baseline + g->yOffset * scale};
        const glm::vec2 extent = glm::vec2(g->x1 - g->x0, g->y1 - g->y0) * scale;
        Quad(plan, glm::vec4(topLeft, 0, 1), glm::vec4(topLeft.x + extent.x, topLeft.y, 0, 1),
             glm::vec4(topLeft + extent, 0, 1), glm::vec4(topLeft.x, topLeft.y + extent.y, 0, 1), item.color,
             glm::vec2(g->x0, g->y0) / atlas, glm::vec2(g->x1, g->y1) / atlas);
      }
      pen += font_.Advance(codepoints[i], size);
      if (i + 1 < to) pen += font_.Kerning(codepoints[i], codepoints[i + 1], size);
    }
    baseline += lineHeight;
  }
  step.count = static_cast<std::uint32_t>(plan.flatVertices.size()) - step.first;
}

// Call it after Build, which empties the plan. Text items are wrapped as UI draws to share the
// layout code, but their font size is used as given, without the text scale or the fitting done in
// Build.
void FrameBuilder::AddOverlay(const Overlay& overlay, FramePlan& plan) {
  for (const OverlayItem& item : overlay.Items()) {
    if (item.shape != OverlayShape::kText) {
      AddOverlayShape(item, plan);
      continue;
    }
    render::UiDraw text;
    text.kind = render::UiDrawKind::kText;
    text.position = item.min;
    text.size = item.max - item.min;
    text.color = item.color;
    text.text = item.text;
    text.alignment = item.alignment;
    AddUiText(text, item.fontSize, plan);
  }
}

void FrameBuilder::AddOverlayShape(const OverlayItem& item, FramePlan& plan) {
  if (item.color.a <= 0) return;
  // A line is exempt because its min and max are end points in any order, and a level or upright
  // line has no area.
  if (item.shape != OverlayShape::kLine && (item.max.x <= item.min.x || item.max.y <= item.min.y)) return;
  // Consecutive shapes share one step: the overlay is drawn in order with no depth.
  if (plan.steps.empty() || plan.steps.back().mode != FlatMode::kColor ||
      plan.steps.back().space != FlatSpace::kScreen || plan.steps.back().depthTest ||
      plan.steps.back().first + plan.steps.back().count != plan.flatVertices.size()) {
    DrawStep& step = BeginFlat(plan, FlatMode::kColor, FlatSpace::kScreen, true);
    step.depthTest = false;
  }
  const std::size_t before = plan.flatVertices.size();
  auto v = [&](glm::vec2 p) { return FlatVertex{glm::vec4(p, 0, 1), item.color, {0.5f, 0.5f}}; };
  auto fan = [&](glm::vec2 centre, const std::vector<glm::vec2>& rim, bool closed) {
    // A closed rim gets one more triangle from its last point back to the first: four points make
    // four triangles closed and three open.
    for (std::size_t i = 0; i + 1 < rim.size() + (closed ? 1 : 0); ++i) {
      plan.flatVertices.insert(plan.flatVertices.end(), {v(centre), v(rim[i]), v(rim[(i + 1) % rim.size()])});
    }
  };
  const glm::vec2 centre = (item.min + item.max) * 0.5f;
  const glm::vec2 half = (item.max - item.min) * 0.5f;
  std::vector<glm::vec2> rim;
  switch (item.shape) {
    case OverlayShape::kBox: {
      const float r = item.radius;
      // A radius of half a pixel or less is drawn as a plain rectangle with four rim points.
      if (r <= 0.5f) {
        rim = {item.min, {item.max.x, item.min.y}, item.max, {item.min.x, item.max.y}};
        break;
      }
      constexpr int kCornerSegments = 8;
      const glm::vec2 corners[4] = {{item.max.x - r, item.min.y + r},
                                    {item.max.x - r, item.max.y - r},
                                    {item.min.x + r, item.max.y - r},
                                    {item.min.x + r, item.min.y + r}};
      // Goes clockwise from the top right corner, nine points to each quarter circle. The straight
      // sides need no points of their own, since the fan joins the end of one arc to the start of
      // the next.
      for (int c = 0; c < 4; ++c) {
        for (int s = 0; s <= kCornerSegments; ++s) {
          const float angle =
              glm::radians(90.0f * static_cast<float>(c) + 90.0f * static_cast<float>(s) / kCornerSegments);
          rim.push_back(corners[c] + r * glm::vec2(std::sin(angle), -std::cos(angle)));
        }
      }
      break;
    }
    case OverlayShape::kPie: {
      const float sweep = std::clamp(item.sweepDegrees, -360.0f, 360.0f);
      // Slices of at most 6 degrees, and no fewer than two: a 90 degree sweep uses 15 slices and
      // 16 rim points. A negative sweep runs anticlockwise.
      const int segments = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / 6)));
      for (int s = 0; s <= segments; ++s) {
        const float angle =
            glm::radians(item.startDegrees + sweep * static_cast<float>(s) / static_cast<float>(segments));
        rim.push_back(centre + half * glm::vec2(std::sin(angle), -std::cos(angle)));
      }
      fan(centre, rim, false);
      // Emptied so that the closed fan after the switch does not draw the pie again with its open
      // side filled.
      rim.clear();
      break;
    }
    case OverlayShape::kStar:
      // Ten points 36 degrees apart alternate between the full radius and 0.45 of it, starting
      // with a tip pointing up.
      for (int p = 0; p < 10; ++p) {
        const float angle = glm::radians(36.0f * static_cast<float>(p));
        const float k = p % 2 == 0 ? 1.0f : 0.45f;
        rim.push_back(centre + half * k * glm::vec2(std::sin(angle), -std::cos(angle)));
      }
      break;
    case OverlayShape::kLine: {
      const glm::vec2 along = item.max - item.min;
      const float length = glm::length(along);
      if (length < 1e-4f) break;
      // For a line, radius is the whole thickness: 4 puts 2 pixels on each side.
      const glm::vec2 side = glm::vec2(-along.y, along.x) / length * (item.radius * 0.5f);
      plan.flatVertices.insert(plan.flatVertices.end(),
                               {v(item.min + side), v(item.max + side), v(item.max - side),
                                v(item.min + side), v(item.max - side), v(item.min - side)});
      break;
    }
    case OverlayShape::kText:
      break;
  }
  if (!rim.empty()) fan(centre, rim, true);
  // Added to the count, not assigned, because the step may already hold earlier shapes.
  plan.steps.back().count += static_cast<std::uint32_t>(plan.flatVertices.size() - before);
}

}  // namespace lancer::desktop
