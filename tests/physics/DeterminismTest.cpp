// The same scene stepped twice from the same start gives bit-identical body states.
#include <cstring>

#include "engine/physics/ConfigurableJoint.h"
#include "PhysicsScene.h"

namespace physics_test {
namespace {

/// Every body's pose and velocities after each of `steps` steps, as raw bits.
std::vector<uint32_t> runScene(int steps) {
    // Each call builds its own engine, so the second run starts from step zero instead of
    // continuing the first.
    Engine engine;
    PhysicsWorld::install(engine);
    auto make = [&](const std::string& name, Vec3 p, Vec3 size, bool body) -> GameObject& {
        GameObject& o = engine.createObject(name);
        o.transform().setPosition(p);
        o.addComponent<BoxCollider>().setSize(size);
        if (body) o.addComponent<Rigidbody>();
        return o;
    };
    make("Ground", Vec3(0, -0.5f, 0), Vec3(30, 1, 30), false);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        GameObject& o = make("Box" + std::to_string(i), Vec3(0.3f * (i % 3), 1 + 1.1f * i, 0.2f * (i % 2)), Vec3(1), true);
        o.transform().setEulerAngles(Vec3(7.0f * i, 13.0f * i, 0));
        bodies.push_back(o.getComponent<Rigidbody>());
        bodies.back()->setAngularVelocity(Vec3(0.1f * i, 0, -0.05f * i));
    }
    GameObject& top = make("Top", Vec3(5, 3, 0), Vec3(1, 0.2f, 1), true);
    auto& joint = top.addComponent<ConfigurableJoint>();
    joint.setMotion(JointMotion::Locked, JointMotion::Locked, JointMotion::Locked);
    joint.setAngularDrive({20, 1}, {20, 1});
    joint.setConnectedBody(bodies[0]);
    // The list holds 13 bodies in a fixed order, Box0 to Box11 and then Top, and the bits are
    // written in that order. The sweeper is left out.
    bodies.push_back(top.getComponent<Rigidbody>());
    GameObject& sweeper = make("Sweeper", Vec3(-6, 0.5f, 0), Vec3(1, 1, 6), true);
    sweeper.getComponent<Rigidbody>()->setKinematic(true);
    GameObject& zone = make("Zone", Vec3(2, 1, 0), Vec3(2, 2, 2), false);
    zone.getComponent<BoxCollider>()->setTrigger(true);

    std::vector<uint32_t> bits;
    // Keeps bits rather than floats, since == would take 0 and -0 as equal and a NaN as different
    // from itself.
    auto put = [&](const Vec3& v) {
        for (int k = 0; k < 3; ++k) {
            uint32_t u;
            std::memcpy(&u, &v[k], sizeof u);
            bits.push_back(u);
        }
    };
    for (int s = 0; s < steps; ++s) {
        // The position comes from the step number, not from adding to the last one: step 100 puts
        // it at x = -1.
        sweeper.transform().setPosition(Vec3(-6 + 0.05f * s, 0.5f, 0));
        if (s == 40) bodies[3]->addForce(Vec3(50, 0, 0), ForceMode::Impulse);
        engine.runFrame(0.02f);
        for (Rigidbody* rb : bodies) {
            put(rb->position());
            // Only x, y and z of the rotation are kept, so each body gives 12 values a step and
            // each step 13 * 12 = 156.
            Quat q = rb->rotation();
            put(Vec3(q.x, q.y, q.z));
            put(rb->velocity());
            put(rb->angularVelocity());
        }
    }
    return bits;
}

TEST(PhysicsDeterminism, SameSceneSteppedTwiceGivesBitIdenticalStates) {
    std::vector<uint32_t> first = runScene(240);
    std::vector<uint32_t> second = runScene(240);
    ASSERT_EQ(first.size(), second.size());
    size_t firstDifference = first.size();
    for (size_t i = 0; i < first.size(); ++i)
        if (first[i] != second[i]) {
            // The index leads back to its source: 1000 is step 6 (1000 / 156), remainder 64, so
            // body 5 (64 / 12), value 4, the y of Box5's rotation.
            firstDifference = i;
            break;
        }
    EXPECT_EQ(firstDifference, first.size()) << "first differing value at index " << firstDifference;
    // And the scene did move: the boxes toppled and the sweeper pushed them.
    std::vector<uint32_t> early(first.begin(), first.begin() + 12 * 13), late(first.end() - 12 * 13, first.end());
    // Sets the 156 values of the first step against those of the last. A scene that never moved
    // would pass the check above without proving much.
    EXPECT_NE(early, late);
}

}  // namespace
}  // namespace physics_test
