#include "engine/render/detail/MeshBuilder.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr int kRoundSides = 16;   // facets around cylinders and cones (a multiple of 4: they reach +-0.5 on x and z)
constexpr float kTau = 6.2831853f;

class Builder {
public:
    /// Adds a triangle; its order is fixed so that the normal points away from `centre`, a point
    /// inside the mesh (every mesh here is convex).
    void tri(Vec3 a, Vec3 b, Vec3 c) {
        Vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        if (len < 1e-9f) return;
        n /= len;
        if (glm::dot(n, (a + b + c) / 3.0f - centre) < 0) {
            std::swap(b, c);
            n = -n;
        }
        out.push_back({a, n});
        out.push_back({b, n});
        out.push_back({c, n});
    }
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    std::vector<MeshVertex> out;
    Vec3 centre{0, 0, 0};
};

Vec3 ring(int i, float y) {
    float a = kTau * static_cast<float>(i) / kRoundSides;
    return Vec3(0.5f * std::sin(a), y, 0.5f * std::cos(a));
}

void box(Builder& b) {
    Vec3 c[8];
    for (int i = 0; i < 8; ++i) c[i] = Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    b.quad(c[0], c[1], c[3], c[2]);  // -z
    b.quad(c[4], c[5], c[7], c[6]);  // +z
    b.quad(c[0], c[2], c[6], c[4]);  // -x
    b.quad(c[1], c[3], c[7], c[5]);  // +x
    b.quad(c[0], c[1], c[5], c[4]);  // -y
    b.quad(c[2], c[3], c[7], c[6]);  // +y
}

void cylinder(Builder& b) {
    Vec3 top(0, 0.5f, 0), bottom(0, -0.5f, 0);
    for (int i = 0; i < kRoundSides; ++i) {
        Vec3 a0 = ring(i, -0.5f), a1 = ring(i + 1, -0.5f), b0 = ring(i, 0.5f), b1 = ring(i + 1, 0.5f);
        b.quad(a0, a1, b1, b0);
        b.tri(top, b0, b1);
        b.tri(bottom, a0, a1);
    }
}

void cone(Builder& b) {
    Vec3 tip(0, 0.5f, 0), bottom(0, -0.5f, 0);
    for (int i = 0; i < kRoundSides; ++i) {
        Vec3 a0 = ring(i, -0.5f), a1 = ring(i + 1, -0.5f);
        b.tri(tip, a0, a1);
        b.tri(bottom, a0, a1);
    }
}

void sphere(Builder& b) {
    // An icosahedron split once: 80 even facets, the low-poly ball.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Vec3> v{{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                        {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                              {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                              {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (Vec3& p : v) p = glm::normalize(p) * 0.5f;
    auto mid = [](const Vec3& a, const Vec3& c) { return glm::normalize(a + c) * 0.5f; };
    for (const auto& f : faces) {
        Vec3 a = v[f[0]], c = v[f[1]], d = v[f[2]];
        Vec3 ac = mid(a, c), cd = mid(c, d), da = mid(d, a);
        b.tri(a, ac, da);
        b.tri(c, cd, ac);
        b.tri(d, da, cd);
        b.tri(ac, cd, da);
    }
}

void plane(Builder& b) {
    // One-sided, facing up. The builder orients by the centre, which lies in the plane: fixed by hand.
    Vec3 a(-0.5f, 0, -0.5f), c(0.5f, 0, -0.5f), d(0.5f, 0, 0.5f), e(-0.5f, 0, 0.5f);
    Vec3 n(0, 1, 0);
    // cross(b - a, c - a) must be +y: a, e, d then a, d, c.
    for (const Vec3& p : {a, e, d, a, d, c}) b.out.push_back({p, n});
}

void wedge(Builder& b) {
    // A ramp: the bottom face, a vertical back at +z, the slope from the front bottom edge up to the
    // back top edge, and two triangular sides.
    Vec3 fl(-0.5f, -0.5f, -0.5f), fr(0.5f, -0.5f, -0.5f);   // front bottom edge
    Vec3 bl(-0.5f, -0.5f, 0.5f), br(0.5f, -0.5f, 0.5f);     // back bottom edge
    Vec3 tl(-0.5f, 0.5f, 0.5f), tr(0.5f, 0.5f, 0.5f);       // back top edge
    b.centre = Vec3(0, -1.0f / 6, 1.0f / 6);                 // the prism's centroid (the origin is on the slope)
    b.quad(fl, fr, br, bl);
    b.quad(bl, br, tr, tl);
    b.quad(fl, fr, tr, tl);
    b.tri(fl, bl, tl);
    b.tri(fr, br, tr);
}

}  // namespace

std::vector<MeshVertex> buildUnitMesh(UnitMesh mesh) {
    Builder b;
    switch (mesh) {
        case UnitMesh::box: box(b); break;
        case UnitMesh::cylinder: cylinder(b); break;
        case UnitMesh::cone: cone(b); break;
        case UnitMesh::sphere: sphere(b); break;
        case UnitMesh::plane: plane(b); break;
        case UnitMesh::wedge: wedge(b); break;
    }
    return std::move(b.out);
}

}  // namespace engine
