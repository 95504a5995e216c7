// Static colliders the scene moves between steps: bodies meet them where they are now, and a body
// resting asleep notices one moved onto it.
#include "PhysicsScene.h"

namespace physics_test {
namespace {

class StaticMoves : public PhysicsScene {};

TEST_F(StaticMoves, ABodyLandsOnAStaticColliderMovedUnderItWithNoQueryBetween) {
    // How the scene moves the ground: the collider's own object, or a plain parent above it (a road
    // segment taken from the pool and laid further on).
    struct Case {
        const char* name;
        bool throughParent;
    };
    for (const Case c : {Case{"own object", false}, Case{"parent", true}}) {
        SCOPED_TRACE(c.name);
        GameObject& holder = object("Segment", Vec3(0));
        GameObject& ground = object("Ground", Vec3(0, -0.5f, 0), &holder.transform());
        ground.addComponent<BoxCollider>().setSize(Vec3(6, 1, 6));
        Rigidbody& crate = box("Crate", Vec3(30, 2, 0));
        step();
        (c.throughParent ? holder : ground).transform().setPosition(Vec3(30, c.throughParent ? 0 : -0.5f, 0));
        stepFor(2);
        EXPECT_NEAR(crate.position().y, 0.5f, 0.05f) << "rests on the ground in its new place";

        // And gone from the old place: a crate dropped there falls through.
        Rigidbody& other = box("Other", Vec3(0, 2, 0));
        stepFor(1);
        EXPECT_LT(other.position().y, -1);
        engine.destroyImmediate(holder);
        engine.destroyImmediate(crate.gameObject());
        engine.destroyImmediate(other.gameObject());
    }
}

TEST_F(StaticMoves, ASleepingBodyHearsAStaticTriggerOrColliderMovedOntoIt) {
    staticBox("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    Rigidbody& crate = box("Crate", Vec3(0, 0.5f, 0));
    listen(crate.gameObject());
    stepFor(4);
    ASSERT_TRUE(crate.isSleeping()) << "at rest long enough to sleep";

    GameObject& zone = staticBox("Zone", Vec3(0, 0.5f, 40), Vec3(2, 2, 2));
    zone.getComponent<BoxCollider>()->setTrigger(true);
    GameObject& post = staticBox("Post", Vec3(5, 0.5f, 40), Vec3(1, 1, 1));
    stepFor(0.2f);
    log.clear();
    zone.transform().setPosition(Vec3(0, 0.5f, 0));
    post.transform().setPosition(Vec3(0.9f, 0.5f, 0));  // into the crate's side
    step();
    EXPECT_EQ(count("Crate trigger Zone"), 1u);
    EXPECT_EQ(count("Crate enter Post"), 1u);
    stepFor(1);
    EXPECT_EQ(count("Crate trigger Zone"), 1u) << "once per touch";
}

}  // namespace
}  // namespace physics_test
