// The procedural meshes: the renderer culls faces by their winding, so every triangle must wind
// with its outward normal, and the closed meshes must be closed.
#include <gtest/gtest.h>

#include "engine/render/detail/MeshBuilder.h"

namespace {

using namespace engine;

class UnitMeshes : public ::testing::TestWithParam<UnitMesh> {};

std::string meshName(const ::testing::TestParamInfo<UnitMesh>& info) {
    static const char* const names[] = {"box", "cylinder", "cone", "sphere", "plane", "wedge"};
    return names[static_cast<int>(info.param)];
}

TEST_P(UnitMeshes, TrianglesWindWithTheirOutwardNormals) {
    std::vector<MeshVertex> v = buildUnitMesh(GetParam());
    ASSERT_FALSE(v.empty());
    ASSERT_EQ(v.size() % 3, 0u);
    Vec3 areaWeighted(0);
    Vec3 lo(1e9f), hi(-1e9f);
    for (size_t i = 0; i < v.size(); i += 3) {
        Vec3 cross = glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
        ASSERT_GT(glm::length(cross), 1e-8f) << "triangle " << i / 3 << " has no area";
        Vec3 n = glm::normalize(cross);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(glm::distance(v[i + k].normal, n), 0, 1e-4) << "flat shading: one normal per face";
            lo = glm::min(lo, v[i + k].position);
            hi = glm::max(hi, v[i + k].position);
        }
        areaWeighted += cross;
    }
    // Unit sized and centred.
    EXPECT_NEAR(lo.x, -0.5f, 1e-4);
    EXPECT_NEAR(hi.x, 0.5f, 1e-4);
    EXPECT_NEAR(lo.z, -0.5f, 1e-4);
    EXPECT_NEAR(hi.z, 0.5f, 1e-4);
    if (GetParam() == UnitMesh::plane) {
        EXPECT_GT(areaWeighted.y, 0) << "the plane faces up";
        return;
    }
    EXPECT_NEAR(lo.y, -0.5f, 1e-4);
    EXPECT_NEAR(hi.y, 0.5f, 1e-4);
    // A closed surface's area-weighted normals cancel out; an inward face would not.
    EXPECT_NEAR(glm::length(areaWeighted), 0, 1e-4);
    // And outward: the sum of (normal . centroid) times area is three times the volume, positive.
    float signedVolume = 0;
    for (size_t i = 0; i < v.size(); i += 3)
        signedVolume += glm::dot(v[i].position, glm::cross(v[i + 1].position, v[i + 2].position)) / 6;
    EXPECT_GT(signedVolume, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(All, UnitMeshes,
                         ::testing::Values(UnitMesh::box, UnitMesh::cylinder, UnitMesh::cone, UnitMesh::sphere,
                                           UnitMesh::plane, UnitMesh::wedge),
                         meshName);

}  // namespace
