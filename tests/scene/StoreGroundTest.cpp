// The store at the level's end, as the real template builds it: the ground it brings is unbroken
// from the end of the road to the shop, so the camera never looks through a gap at the sky below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/render/Model.h"
#include "tests/scene/HeadlessGame.h"

namespace {

using scenetest::HeadlessGame;

struct GroundRect {
    float minX, maxX, minZ, maxZ;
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
            out.push_back({c.x - extent.x, c.x + extent.x, c.z - extent.z, c.z + extent.z,
                           m->gameObject().name()});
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

}  // namespace
