#include "engine/nav/detail/NavGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine::nav_detail {

VolumeShape readVolume(const NavVolume& v) {
    VolumeShape s;
    s.kind = v.kind();
    s.corners = v.worldCorners();
    Vec3 scale = v.transform().lossyScale();
    s.mirrored = scale.x * scale.y * scale.z < 0;
    s.bounds.min = s.bounds.max = s.corners[0];
    for (const Vec3& c : s.corners) {
        s.bounds.min = glm::min(s.bounds.min, c);
        s.bounds.max = glm::max(s.bounds.max, c);
    }
    return s;
}

bool finite(const VolumeShape& s) {
    for (const Vec3& c : s.corners)
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) return false;
    return true;
}

void appendBoxTriangles(const VolumeShape& s, std::vector<float>& verts, std::vector<int>& tris) {
    const int base = static_cast<int>(verts.size() / 3);
    for (const Vec3& c : s.corners) verts.insert(verts.end(), {c.x, c.y, c.z});
    // Corner index: bit 0 +x, bit 1 +y, bit 2 +z. Each face as two triangles whose (b - a) x (c - a)
    // points out of the box in a space that does not mirror.
    static constexpr int kFaces[12][3] = {
        {2, 6, 7}, {2, 7, 3},  // +y (top)
        {0, 1, 5}, {0, 5, 4},  // -y
        {1, 3, 7}, {1, 7, 5},  // +x
        {0, 4, 6}, {0, 6, 2},  // -x
        {4, 5, 7}, {4, 7, 6},  // +z
        {0, 2, 3}, {0, 3, 1},  // -z
    };
    for (const auto& f : kFaces) {
        if (s.mirrored)
            tris.insert(tris.end(), {base + f[0], base + f[2], base + f[1]});
        else
            tris.insert(tris.end(), {base + f[0], base + f[1], base + f[2]});
    }
}

std::vector<float> footprint(const VolumeShape& s) {
    std::vector<Vec2> p;
    for (const Vec3& c : s.corners) p.emplace_back(c.x, c.z);
    std::sort(p.begin(), p.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return {};
    auto cross = [](const Vec2& o, const Vec2& a, const Vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // Monotone chain: the lower hull, then the upper one.
    std::vector<Vec2> hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    for (size_t i = p.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0) --k;
        hull[k++] = p[i - 1];
    }
    hull.resize(k - 1);
    std::vector<float> out;
    for (const Vec2& h : hull) out.insert(out.end(), {h.x, 0.0f, h.y});
    return hull.size() >= 3 ? out : std::vector<float>{};
}

TileRange tilesUnder(const Bounds& b, float tileSize, float margin) {
    auto tile = [tileSize](float v) {
        // Bounds are within the volumes' size limits, far inside an int's range of tiles.
        return static_cast<int>(std::floor(v / tileSize));
    };
    return {tile(b.min.x - margin), tile(b.min.z - margin), tile(b.max.x + margin), tile(b.max.z + margin)};
}

}  // namespace engine::nav_detail
