/*
 * Builds closed shapes and a flat grid as indexed triangles. Round shapes are first outlined as a
 * Profile, which Lathe then sweeps about the y axis; boxes come from the six faces in kBoxFaces,
 * and the plane lays out its own grid. Consecutive pieces of a profile each add their own end
 * point, so a joint can hold two points in one place. Lathe puts no faces between those two, and
 * the joint looks smooth if their normals agree and sharp if they differ.
 */
#include "content/meshes/primitives.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "content/meshes/mesh_builder.h"

namespace lancer::content {
namespace {

// Cosine and sine of slice j of n, exact at the seam so that the first and last columns coincide.
glm::vec2 SliceDirection(int j, int n) {
  // Two pi is rounded in float, so the sine for j = n would come out slightly off 0.
  if (j % n == 0) return {1, 0};
  const float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(n);
  return {std::cos(phi), std::sin(phi)};
}

// A box's faces: outward normal and two in-face axes with cross(u, w) = normal.
constexpr std::array<std::array<glm::vec3, 3>, 6> kBoxFaces{{{{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
                                                             {{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
                                                             {{{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}}},
                                                             {{{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}}},
                                                             {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
                                                             {{{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}}}};

}  // namespace

// Adds steps + 1 points, each with the normal pointing away from `center`. A unit arc about the
// origin from 90 to -90 degrees in 2 steps gives (0, 1), (1, 0) and (0, -1).
Profile& Profile::Arc(glm::vec2 center, float radius, float fromDegrees, float toDegrees, int steps) {
  steps = std::max(1, steps);
  for (int k = 0; k <= steps; ++k) {
    const float a = glm::radians(fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(k) /
                                                   static_cast<float>(steps));
    const glm::vec2 n{std::cos(a), std::sin(a)};
    // Snap to the axis so poles are exact points.
    const float r = std::abs(n.x) < 1e-6f ? center.x : center.x + radius * n.x;
    // Lathe tests for a radius of exactly 0 to find poles, and a negative radius would cross the
    // axis.
    points_.push_back({std::max(0.0f, r), center.y + radius * n.y, n});
  }
  return *this;
}

Profile& Profile::Segment(glm::vec2 from, glm::vec2 to, int pieces) {
  pieces = std::max(1, pieces);
  // The two ends must differ, since a zero vector has no direction. Travelling down, d = (0, -1)
  // gives the normal (1, 0), outwards; travelling out along a top cap, d = (1, 0) gives (0, 1),
  // upwards.
  const glm::vec2 d = glm::normalize(to - from);
  const glm::vec2 n{-d.y, d.x};
  for (int k = 0; k <= pieces; ++k) {
    const glm::vec2 p = glm::mix(from, to, static_cast<float>(k) / static_cast<float>(pieces));
    points_.push_back({p.x, p.y, n});
  }
  return *this;
}

Profile& Profile::Point(glm::vec2 at, glm::vec2 normal) {
  points_.push_back({at.x, at.y, glm::normalize(normal)});
  return *this;
}

std::shared_ptr<render::Mesh> Lathe(const Profile& profile, int slices) {
  slices = std::max(3, slices);
  const std::vector<ProfilePoint>& points = profile.Points();
  MeshBuilder builder;
  // Running length down the profile gives v.
  std::vector<float> v(points.size(), 0);
  for (std::size_t i = 1; i < points.size(); ++i) {
    v[i] = v[i - 1] +
           glm::length(glm::vec2(points[i].radius - points[i - 1].radius, points[i].y - points[i - 1].y));
  }
  // The lower limit avoids dividing by zero for a profile of one point or of no length.
  const float total = std::max(v.empty() ? 0.0f : v.back(), 1e-6f);

  std::vector<std::uint32_t> rows;  // first vertex of each profile point's ring
  for (std::size_t i = 0; i < points.size(); ++i) {
    rows.push_back(static_cast<std::uint32_t>(builder.VertexCount()));
    const ProfilePoint& p = points[i];
    // One vertex more than there are slices: the seam column is stored twice, because it needs u =
    // 0 on one side and u = 1 on the other.
    for (int j = 0; j <= slices; ++j) {
      const glm::vec2 dir = SliceDirection(j, slices);
      builder.AddVertex({p.radius * dir.x, p.y, p.radius * dir.y},
                        glm::normalize(glm::vec3(p.normal.x * dir.x, p.normal.y, p.normal.x * dir.y)),
                        {static_cast<float>(j) / static_cast<float>(slices), 1 - v[i] / total});
    }
  }
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const ProfilePoint& top = points[i];
    const ProfilePoint& bottom = points[i + 1];
    if (top.radius == bottom.radius && top.y == bottom.y) continue;  // a sharp corner's two normals
    // Both ends lie on the axis, so the band would have no area.
    if (top.radius == 0 && bottom.radius == 0) continue;
    for (int j = 0; j < slices; ++j) {
      const auto su = static_cast<std::uint32_t>(j);
      const std::uint32_t a = rows[i] + su, b = rows[i] + su + 1;
      const std::uint32_t c = rows[i + 1] + su + 1, d = rows[i + 1] + su;
      // At a pole the whole ring falls on one point, so one half of each quad is empty. With the
      // top on the axis a and b coincide and only a-c-d remains; with the bottom there, c and d
      // coincide and only a-b-c remains.
      if (top.radius == 0) {
        builder.AddTriangle(a, c, d);
      } else if (bottom.radius == 0) {
        builder.AddTriangle(a, b, c);
      } else {
        builder.AddQuad(a, b, c, d);
      }
    }
  }
  return builder.Build("lathe");
}

std::shared_ptr<render::Mesh> MakeBox(glm::vec3 size) {
  const glm::vec3 h = size * 0.5f;
  MeshBuilder builder;
  // Corners are not shared between faces, as each face needs its own normal: 24 vertices in all.
  // For size (2, 4, 6) the +x face has its centre at (1, 0, 0) and its first corner at (1, -2, 3).
  for (const auto& [n, u, w] : kBoxFaces) {
    const glm::vec3 c = n * h;
    const glm::vec3 du = u * h, dw = w * h;
    const std::uint32_t a = builder.AddVertex(c - du - dw, n, {0, 0});
    const std::uint32_t b = builder.AddVertex(c + du - dw, n, {1, 0});
    const std::uint32_t cc = builder.AddVertex(c + du + dw, n, {1, 1});
    const std::uint32_t d = builder.AddVertex(c - du + dw, n, {0, 1});
    builder.AddQuad(a, b, cc, d);
  }
  return builder.Build("box");
}

std::shared_ptr<render::Mesh> MakeRoundedBox(glm::vec3 size, float radius, int segments) {
  const glm::vec3 h = size * 0.5f;
  radius = std::min(radius, std::min({h.x, h.y, h.z}));
  // With no radius the normal below would be a zero vector normalized, so this case takes the
  // sharp box.
  if (radius <= 0) return MakeBox(size);
  segments = std::max(1, segments);
  const glm::vec3 innerHalf = h - radius;

  // Samples along one axis: the rounded band at each end, the flat middle as one span. The positive half
  // is the exact negation of the negative one, so faces meeting at an edge compute identical points.
  const auto samples = [&](float half) {
    std::vector<float> values;
    // For half = 1, radius = 0.2 and 2 segments the samples are -1, -0.9, -0.8, 0.8, 0.9, 1.
    for (int k = 0; k <= segments; ++k) {
      values.push_back(-half + radius * static_cast<float>(k) / static_cast<float>(segments));
    }
    const std::size_t n = values.size();
    for (std::size_t k = n; k-- > 0;) values.push_back(-values[k]);
    return values;
  };

  MeshBuilder builder;
  // The half size along whichever axis the unit vector names, regardless of its sign: (0, 0, -1)
  // gives h.z.
  const auto extent = [&](glm::vec3 axis) { return std::abs(glm::dot(glm::abs(axis), h)); };
  for (const auto& [n, u, w] : kBoxFaces) {
    const std::vector<float> us = samples(extent(u));
    const std::vector<float> ws = samples(extent(w));
    const auto base = static_cast<std::uint32_t>(builder.VertexCount());
    const auto columns = static_cast<std::uint32_t>(us.size());
    for (std::size_t j = 0; j < ws.size(); ++j) {
      for (std::size_t i = 0; i < us.size(); ++i) {
        const glm::vec3 onCube = n * extent(n) + u * us[i] + w * ws[j];
        // The clamp finds the nearest point of a box smaller by `radius` on every side, and the
        // vertex is pushed out from there by `radius`. In the flat middle only the face's own axis
        // is clamped, so the normal stays n. With h = (1, 1, 1) and radius 0.2, the corner (1, 1,
        // 1) clamps to 0.8 on each axis and ends near 0.915.
        const glm::vec3 inner = glm::clamp(onCube, -innerHalf, innerHalf);
        const glm::vec3 normal = glm::normalize(onCube - inner);
        builder.AddVertex(inner + normal * radius, normal,
                          {static_cast<float>(i) / static_cast<float>(us.size() - 1),
                           static_cast<float>(j) / static_cast<float>(ws.size() - 1)});
      }
    }
    for (std::uint32_t j = 0; j + 1 < ws.size(); ++j) {
      for (std::uint32_t i = 0; i + 1 < columns; ++i) {
        const std::uint32_t a = base + j * columns + i;
        builder.AddQuad(a, a + 1, a + 1 + columns, a + columns);
      }
    }
  }
  return builder.Build("rounded box");
}

std::shared_ptr<render::Mesh> MakeSphere(float radius, int slices, int stacks) {
  // At least 2 stacks: with one, both profile points would be poles and Lathe would make no faces.
  auto mesh = Lathe(Profile().Arc({0, 0}, radius, 90, -90, std::max(2, stacks)), slices);
  mesh->name = "sphere";
  return mesh;
}

std::shared_ptr<render::Mesh> MakeCapsule(float radius, float height, int slices, int stacks) {
  const float half = std::max(height * 0.5f - radius, 0.0f);
  const int quarter = std::max(1, stacks / 2);
  Profile profile;
  // The side wall needs no segment of its own: Lathe joins the end of the upper arc to the start
  // of the lower one, whose normals both point straight out. Radius 0.5 and height 2 put the arc
  // centres at y = 0.5 and -0.5. If `half` is 0 the two points coincide and the result is a
  // sphere.
  profile.Arc({0, half}, radius, 90, 0, quarter).Arc({0, -half}, radius, 0, -90, quarter);
  auto mesh = Lathe(profile, slices);
  mesh->name = "capsule";
  return mesh;
}

std::shared_ptr<render::Mesh> MakeCylinder(float radius, float height, int slices, int rings) {
  const float h = height * 0.5f;
  Profile profile;
  // Separate segments give each rim two rings with different normals, which keeps the edge sharp.
  profile.Segment({0, h}, {radius, h})
      .Segment({radius, h}, {radius, -h}, rings)
      .Segment({radius, -h}, {0, -h});
  auto mesh = Lathe(profile, slices);
  mesh->name = "cylinder";
  return mesh;
}

std::shared_ptr<render::Mesh> MakeFrustum(float bottomRadius, float topRadius, float height, int slices) {
  const float h = height * 0.5f;
  Profile profile;
  // A cone has no top cap; a segment from the axis to radius 0 would have no direction. The bottom
  // cap is added in every case, so `bottomRadius` must be above 0.
  if (topRadius > 0) profile.Segment({0, h}, {topRadius, h});
  profile.Segment({topRadius, h}, {bottomRadius, -h}).Segment({bottomRadius, -h}, {0, -h});
  auto mesh = Lathe(profile, slices);
  mesh->name = topRadius > 0 ? "frustum" : "cone";
  return mesh;
}

std::shared_ptr<render::Mesh> MakePlane(float width, float depth, int divisionsX, int divisionsZ) {
  divisionsX = std::max(1, divisionsX);
  divisionsZ = std::max(1, divisionsZ);
  MeshBuilder builder;
  const auto rows = static_cast<std::uint32_t>(divisionsZ + 1);
  for (int i = 0; i <= divisionsX; ++i) {
    for (int k = 0; k <= divisionsZ; ++k) {
      const float u = static_cast<float>(i) / static_cast<float>(divisionsX);
      const float w = static_cast<float>(k) / static_cast<float>(divisionsZ);
      builder.AddVertex({(u - 0.5f) * width, 0, (w - 0.5f) * depth}, {0, 1, 0}, {u, w});
    }
  }
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(divisionsX); ++i) {
    for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(divisionsZ); ++k) {
      // Vertices are stored with z running fastest, `rows` of them for each x step. With 3
      // divisions in z, rows is 4, and the cell i = 1, k = 2 has the corners 6, 7, 11, 10.
      const std::uint32_t a = i * rows + k;
      builder.AddQuad(a, a + 1, a + 1 + rows, a + rows);  // +z, then +x: counter-clockwise from above
    }
  }
  return builder.Build("plane");
}

}  // namespace lancer::content
