// The store at the level's end, as the real template builds it: the ground it brings is unbroken
// from the end of the road to the shop, so the camera never looks through a gap at the sky below,
// and no two surfaces of it lie in one plane over the same ground, where they would flicker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/render/Model.h"
#include "tests/scene/HeadlessGame.h"

namespace {

using scenetest::HeadlessGame;

struct GroundRect {
    float minX, maxX, minZ, maxZ;
    float top;  // height of the top face above the store's root
    engine::Color color;
    std::string part;
};

/// The xz rectangles of every model part that reaches down to the ground (y = 0 at the store's root):
/// the forecourt, pavements, kerbs and verges, and the walls that stand on them.
std::vector<GroundRect> groundParts(engine::GameObject& store) {
    std::vector<GroundRect> out;
    std::vector<engine::Model*> models;
    store.getComponentsInChildren<engine::Model>(models);
    const float rootY = store.transform().position().y;
    for (const engine::Model* m : models) {
        const engine::Mat4& toWorld = m->transform().localToWorld();
        for (const engine::ModelPart& p : m->parts) {
            glm::mat3 turn = glm::mat3(toWorld) * glm::mat3_cast(p.rotation);
            engine::Vec3 half = glm::abs(p.size) * 0.5f;
            engine::Vec3 extent = glm::abs(turn[0]) * half.x + glm::abs(turn[1]) * half.y + glm::abs(turn[2]) * half.z;
            engine::Vec3 c(toWorld * engine::Vec4(p.position, 1));
            if (c.y - extent.y > rootY + 0.05f) continue;  // above the ground: a sign, a window, a crown
            out.push_back({c.x - extent.x, c.x + extent.x, c.z - extent.z, c.z + extent.z, c.y + extent.y - rootY,
                           p.color, m->gameObject().name()});
        }
    }
    return out;
}

TEST(StoreGround, TheGroundRunsUnbrokenFromTheRoadsEndUnderTheShopFront) {
    HeadlessGame game("store-ground");
    ASSERT_TRUE(game.ok());
    game.frames(2);  // the first level is built and lives
    const engine::Vec3 at(0, 0, 5000);
    engine::GameObject* store = engine::instantiate(engine::TemplateRef("Store"), at, engine::identityRotation());
    ASSERT_NE(store, nullptr);
    engine::Transform* shop = store->transform().find("Shop");
    ASSERT_NE(shop, nullptr);
    std::vector<GroundRect> ground = groundParts(*store);

    // From where the store's road begins (10 behind its root, where the last segment ends) to the
    // middle of the shop, across the forecourt, the pavements and the verges either side.
    const float shopMiddle = shop->position().z - at.z;
    int holes = 0;
    engine::Vec2 first(0);
    for (float z = -9.9f; z <= shopMiddle; z += 0.1f)
        for (float x = -59.9f; x <= 59.9f; x += 0.2f) {
            bool covered = false;
            for (const GroundRect& r : ground)
                if (x >= r.minX && x <= r.maxX && z + at.z >= r.minZ && z + at.z <= r.maxZ) {
                    covered = true;
                    break;
                }
            if (!covered && holes++ == 0) first = engine::Vec2(x, z);
        }
    EXPECT_EQ(holes, 0) << "the ground has holes, the first at x " << first.x << ", z " << first.y
                        << " from the store's root";
}

TEST(StoreGround, NoTwoOfItsSurfacesShareOnePlaneOverTheSameGround) {
    HeadlessGame game("store-planes");
    ASSERT_TRUE(game.ok());
    game.frames(2);
    engine::GameObject* store =
        engine::instantiate(engine::TemplateRef("Store"), engine::Vec3(0, 0, 5000), engine::identityRotation());
    ASSERT_NE(store, nullptr);
    std::vector<GroundRect> ground = groundParts(*store);
    ASSERT_GT(ground.size(), 10u);
    for (size_t i = 0; i < ground.size(); ++i)
        for (size_t j = i + 1; j < ground.size(); ++j) {
            const GroundRect &a = ground[i], &b = ground[j];
            float across = std::min(a.maxX, b.maxX) - std::max(a.minX, b.minX);
            float along = std::min(a.maxZ, b.maxZ) - std::max(a.minZ, b.minZ);
            // Where the two are alike (lane marks that cross, hedges meeting at a corner) nothing shows.
            bool alike = std::abs(a.color.r - b.color.r) < 0.01f && std::abs(a.color.g - b.color.g) < 0.01f &&
                         std::abs(a.color.b - b.color.b) < 0.01f;
            bool samePlane = std::abs(a.top - b.top) < 1e-3f;
            EXPECT_FALSE(samePlane && !alike && across > 1e-3f && along > 1e-3f)
                << a.part << " and " << b.part << " share the plane y = " << a.top << " over " << across << " x " << along;
        }
}

}  // namespace
