// What content and the debug view see of the physics components: field tables and collider outlines.
#include <algorithm>

#include "engine/content/Registry.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsTypes.h"
#include "PhysicsScene.h"

namespace physics_test {
namespace {

/// A loader stand-in: collects errors, knows no references, templates or layer names.
class Reader : public ReadContext {
public:
    // Filled by error() alone, so its size tells how many complaints the field readers have made
    // so far.
    std::vector<std::string> errors;
    void error(const std::string& m) override { errors.push_back(m); }
    // Both callbacks are dropped, so a field that refers to another object would stay unset
    // without an error; the fields read here hold plain values.
    void deferReference(const std::string&, std::function<bool(const Component&)>, std::function<void(Object*)>) override {}
    void requireTemplate(const std::string&) override {}
    int layerByName(const std::string&) override { return -1; }
};

// Adds nothing to the fixture; it gives these tests their own suite name.
class Setup : public PhysicsScene {};

TEST_F(Setup, ContentSetsEveryPhysicsComponentThroughItsFieldTable) {
    Registry registry;
    registerPhysicsTypes(registry);
    GameObject& o = object("Seat", Vec3(0, 5, 0));
    Reader reader;
    // Builds a component the way content does: the type name finds the field table, and each JSON
    // key finds the reader that writes its value into the component.
    auto build = [&](const char* type, const Json& fields) -> Component& {
        const TypeInfo* info = registry.find(type);
        EXPECT_NE(info, nullptr) << type;
        std::unique_ptr<Component> c = registry.create(type);
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const FieldInfo* f = info->findField(it.key());
            EXPECT_NE(f, nullptr) << type << "." << it.key();
            // EXPECT_NE records a failure and carries on, so this check keeps an unknown key from
            // being read through a null pointer.
            if (f) f->read(*c, it.value(), reader);
        }
        // The component joins the object only after its fields are written, and the object takes
        // ownership; the returned reference is what the checks below use.
        return o.addComponent(std::move(c));
    };
    auto& box = static_cast<BoxCollider&>(build("BoxCollider", {{"size", {2, 0.5, 1}}, {"center", {0, 1, 0}}, {"isTrigger", false}}));
    // A null centerOfMass leaves the centre to be computed from the colliders, unlike the explicit
    // value read further down.
    auto& rb = static_cast<Rigidbody&>(build("Rigidbody", {{"mass", 3}, {"drag", 0.5}, {"angularDrag", 2}, {"useGravity", false},
                                                             {"isKinematic", false}, {"centerOfMass", nullptr}}));
    auto& joint = static_cast<ConfigurableJoint&>(build("ConfigurableJoint", {{"anchor", {0, -0.5, 0}}, {"angularXMotion", "Limited"},
                                                                               {"angularXDrive", {{"positionSpring", 50}, {"positionDamper", 2}}}}));
    // Placed far below the solid shapes on purpose: if the trigger counted, it would pull the
    // computed centre of mass below 1.
    auto& sphere = static_cast<SphereCollider&>(build("SphereCollider", {{"radius", 0.25}, {"isTrigger", true}, {"center", {0, -5, 0}}}));
    // Centred at y = 1 like the box, so the computed centre is 1 however the mass is shared
    // between the two.
    auto& capsule = static_cast<CapsuleCollider&>(build("CapsuleCollider", {{"radius", 0.3}, {"height", 3}, {"direction", 2}, {"center", {0, 1, 0}}}));
    EXPECT_TRUE(reader.errors.empty()) << reader.errors.front();

    EXPECT_EQ(box.size(), Vec3(2, 0.5f, 1));
    EXPECT_EQ(box.center(), Vec3(0, 1, 0));
    EXPECT_EQ(rb.mass(), 3);
    EXPECT_EQ(rb.drag(), 0.5f);
    EXPECT_EQ(rb.angularDrag(), 2);
    EXPECT_FALSE(rb.useGravity());
    EXPECT_NEAR(rb.centerOfMass().y, 1, 1e-5f) << "unset: computed from the solid colliders (not the trigger)";
    EXPECT_EQ(joint.anchor(), Vec3(0, -0.5f, 0));
    EXPECT_TRUE(sphere.isTrigger());
    EXPECT_EQ(capsule.direction(), 2);
    EXPECT_EQ(capsule.height(), 3);

    // Reading the same field again with a value replaces the computed centre, and the result is
    // exact because nothing is calculated.
    registry.find("Rigidbody")->findField("centerOfMass")->read(rb, Json::array({0, -1, 0}), reader);
    EXPECT_EQ(rb.centerOfMass(), Vec3(0, -1, 0));
    registry.find("ConfigurableJoint")->findField("xMotion")->read(joint, "Sideways", reader);
    // Stops the test here on a wrong count, since the next line indexes the first error.
    ASSERT_EQ(reader.errors.size(), 1u) << "an unknown motion name is a content error";
    EXPECT_NE(reader.errors[0].find("Locked, Limited, Free"), std::string::npos) << reader.errors[0];
    stepFor(1);
    // The position is the object's origin, still 5, and not the centre of mass, which now lies one
    // lower at 4.
    EXPECT_NEAR(rb.position().y, 5, 1e-4f) << "no gravity, as the content said";
}

TEST_F(Setup, OutlinesFollowEachColliderInTheWorld) {
    GameObject& boxObject = staticBox("Box", Vec3(1, 2, 3), Vec3(2, 4, 6));
    boxObject.transform().setLocalScale(Vec3(2, 1, 1));
    boxObject.transform().setEulerAngles(Vec3(0, 90, 0));
    std::vector<std::pair<Vec3, Vec3>> lines;
    // Clears first, so each call holds only the outlines of that moment.
    auto collect = [&] {
        lines.clear();
        world.forEachColliderOutline([&](const Vec3& a, const Vec3& b) { lines.emplace_back(a, b); });
    };
    collect();
    // A box has twelve edges, each reported as one line.
    ASSERT_EQ(lines.size(), 12u);
    // Scaled to 4 x 4 x 6 and turned a quarter about y: it spans 6 along x, 4 along y and z.
    Vec3 lo(1e9f), hi(-1e9f);
    for (auto& [a, b] : lines) {
        for (const Vec3& p : {a, b}) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // Only true edges pass: a face diagonal would be about 5.66 or 7.21 long.
        EXPECT_TRUE(std::abs(glm::length(a - b) - 4) < 1e-3f || std::abs(glm::length(a - b) - 6) < 1e-3f);
    }
    // The centre (1, 2, 3) less the half extents (3, 2, 2) gives (-2, 0, 1); adding them gives the
    // upper corner (4, 4, 5).
    EXPECT_NEAR(glm::length(lo - Vec3(-2, 0, 1)), 0, 1e-3f);
    EXPECT_NEAR(glm::length(hi - Vec3(4, 4, 5)), 0, 1e-3f);

    GameObject& ball = object("Ball", Vec3(10, 0, 0));
    auto& sphere = ball.addComponent<SphereCollider>();
    sphere.setRadius(0.5f);
    sphere.setCenter(Vec3(0, 1, 0));
    boxObject.getComponent<BoxCollider>()->setEnabled(false);
    collect();
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(lines.empty()) << "the switched-off box is gone, the sphere drawn";
    for (auto& [a, b] : lines) {
        // The centre is the object's position plus the offset, (10, 1, 0). Line ends lie on the
        // surface, and a leftover box edge would fail here.
        EXPECT_NEAR(glm::length(a - Vec3(10, 1, 0)), 0.5f, 1e-4f);
        EXPECT_NEAR(glm::length(b - Vec3(10, 1, 0)), 0.5f, 1e-4f);
    }
}

TEST_F(Setup, WorldBoundsHoldEachShapeAtItsObjectsPoseAndScaleInOrOutOfTheWorld) {
    struct Case {
        const char* what;
        Collider* collider;
        Vec3 lo, hi;
    };
    // The box of the outline test: 4 x 4 x 6 once scaled, turned a quarter about y.
    GameObject& boxObject = staticBox("Box", Vec3(1, 2, 3), Vec3(2, 4, 6));
    boxObject.transform().setLocalScale(Vec3(2, 1, 1));
    boxObject.transform().setEulerAngles(Vec3(0, 90, 0));
    // A sphere takes its object's largest scale; its centre offset is scaled too.
    GameObject& ball = object("Ball", Vec3(10, 0, 0));
    // The largest scale, 3, makes the radius 1.5, and the offset of 1 becomes 3 along y. The
    // bounds therefore run from 1.5 to 4.5 in y and from 8.5 to 11.5 in x.
    ball.transform().setLocalScale(Vec3(1, 3, 1));
    auto& sphere = ball.addComponent<SphereCollider>();
    sphere.setRadius(0.5f);
    sphere.setCenter(Vec3(0, 1, 0));
    // A capsule 4 long along x with caps of radius 0.5, switched off: its bounds are still known.
    GameObject& pill = object("Pill", Vec3(0, 5, 0));
    auto& capsule = pill.addComponent<CapsuleCollider>();
    capsule.setRadius(0.5f);
    // The height includes both caps, so the capsule reaches from -2 to 2 along x, not from -2.5 to
    // 2.5.
    capsule.setHeight(4);
    capsule.setDirection(0);
    capsule.setEnabled(false);
    const Case cases[] = {
        {"a scaled and turned box", boxObject.getComponent<BoxCollider>(), Vec3(-2, 0, 1), Vec3(4, 4, 5)},
        {"a sphere on a stretched object", &sphere, Vec3(8.5f, 1.5f, -1.5f), Vec3(11.5f, 4.5f, 1.5f)},
        {"a capsule out of the world", &capsule, Vec3(-2, 4.5f, -0.5f), Vec3(2, 5.5f, 0.5f)},
    };
    for (const Case& c : cases) {
        Vec3 lo, hi;
        // No step has run since the objects were posed, so the bounds must come from the current
        // transforms.
        c.collider->worldBounds(lo, hi);
        // The length of the difference checks all three coordinates at once; the message prints
        // the actual corner.
        EXPECT_NEAR(glm::length(lo - c.lo), 0, 1e-4f) << c.what << ": " << lo.x << " " << lo.y << " " << lo.z;
        EXPECT_NEAR(glm::length(hi - c.hi), 0, 1e-4f) << c.what << ": " << hi.x << " " << hi.y << " " << hi.z;
    }
}

}  // namespace
}  // namespace physics_test
