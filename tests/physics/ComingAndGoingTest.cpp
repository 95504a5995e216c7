// Colliders and bodies coming and going in any order: what stays keeps working, what left is gone,
// and a body added above colliders (or removed from them) takes them in (or lets them go).
#include <algorithm>
#include <string>

#include "engine/physics/Queries.h"
#include "PhysicsScene.h"

namespace physics_test {
namespace {

class ComingAndGoing : public PhysicsScene {
protected:
    /// The object a ray straight down at x meets, or "" (the posts stand in a row along x).
    std::string below(float x) {
        RaycastHit hit;
        if (!world.raycast(Vec3(x, 10, 0), Vec3(0, -1, 0), 20, hit, LayerMask::all(), false)) return "";
        return hit.collider->gameObject().name();
    }
};

TEST_F(ComingAndGoing, PostsDestroyedInAScrambledOrderLeaveTheOthersStanding) {
    constexpr int kPosts = 24;
    std::vector<GameObject*> posts;
    for (int i = 0; i < kPosts; ++i) posts.push_back(&staticBox("Post" + std::to_string(i), Vec3(2.0f * i, 0.5f, 0), Vec3(1)));
    step();
    // Every third post goes, first, last and middle ones among them, in an order unlike their making.
    std::vector<int> gone;
    for (int i = 0; i < kPosts; i += 3) gone.push_back(i);
    gone.push_back(kPosts - 1);
    std::reverse(gone.begin() + 2, gone.end());
    for (int i : gone) engine.destroyImmediate(*posts[i]);
    // And new ones come in between.
    staticBox("New", Vec3(2.0f * kPosts, 0.5f, 0), Vec3(1));
    step();
    for (int i = 0; i < kPosts; ++i) {
        bool left = std::find(gone.begin(), gone.end(), i) != gone.end();
        EXPECT_EQ(below(2.0f * i), left ? "" : "Post" + std::to_string(i)) << "at post " << i;
    }
    EXPECT_EQ(below(2.0f * kPosts), "New");
    // The debug view outlines each collider in the world once: 12 edges a box.
    size_t edges = 0;
    world.forEachColliderOutline([&](const Vec3&, const Vec3&) { ++edges; });
    EXPECT_EQ(edges, 12u * (kPosts - gone.size() + 1));

    // The ones left still move with their transforms and still stop a falling crate.
    posts[1]->transform().setPosition(Vec3(2, 0.5f, 30));
    Rigidbody& crate = box("Crate", Vec3(4, 3, 0));
    stepFor(2);
    EXPECT_EQ(below(2), "");
    EXPECT_NEAR(crate.position().y, 1.5f, 0.05f) << "rests on post 2";
}

TEST_F(ComingAndGoing, ABodyTakesInTheCollidersBelowItAndLetsThemGoWhenItLeaves) {
    world.setGravity(Vec3(0));
    GameObject& cart = object("Cart", Vec3(0, 0.5f, 0));
    GameObject& bed = object("Bed", Vec3(0), &cart.transform());
    bed.addComponent<BoxCollider>().setSize(Vec3(2, 0.2f, 2));
    GameObject& wheel = object("Wheel", Vec3(0, -0.3f, 0), &bed.transform());
    wheel.addComponent<SphereCollider>().setRadius(0.2f);
    staticBox("Elsewhere", Vec3(20, 0.5f, 0), Vec3(1));
    step();
    EXPECT_EQ(bed.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);

    Rigidbody& rb = cart.addComponent<Rigidbody>();
    rb.setVelocity(Vec3(0, 0, 5));
    stepFor(1);
    EXPECT_EQ(bed.getComponent<BoxCollider>()->attachedRigidbody(), &rb);
    EXPECT_EQ(wheel.getComponent<SphereCollider>()->attachedRigidbody(), &rb) << "a grandchild joins too";
    EXPECT_NEAR(wheel.transform().position().z, 5, 0.05f) << "carried along with the body";

    engine.destroy(rb);
    step();
    EXPECT_EQ(bed.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    float z = wheel.transform().position().z;
    stepFor(0.5f);
    EXPECT_EQ(wheel.transform().position().z, z) << "static again: nothing moves it";
    RaycastHit hit;
    ASSERT_TRUE(world.raycast(Vec3(0, 5, z), Vec3(0, -1, 0), 10, hit, LayerMask::all(), false));
    EXPECT_EQ(&hit.collider->gameObject(), &bed) << "still in the world where it was left";
}

}  // namespace
}  // namespace physics_test
