// A template in the shape the game's road uses loads once its component types are registered. The
// real collider, detector and model live in other engine folders; stand-ins with the same field
// lists are registered here.
#include "ContentFixture.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Registry.h"

namespace contenttest {
namespace {

// The default size differs from the one checked below, so a size that was not loaded shows up.
struct StandInBoxCollider : Component {
    Vec3 size{1, 1, 1};
    static void describe(Fields<StandInBoxCollider>& f) { f.field("size", &StandInBoxCollider::size); }
};
// An empty field list is enough for a component that the template names by type alone.
struct StandInRoadDetector : Behaviour {
    static void describe(Fields<StandInRoadDetector>&) {}
};
// Not registered by name: it is reached through the parts list of the model, and its own describe
// gives the keys of each entry.
struct StandInModelPart {
    std::string mesh = "box";
    Vec3 size{1, 1, 1};
    Color color;
    static void describe(Fields<StandInModelPart>& f) {
        f.field("mesh", &StandInModelPart::mesh).field("size", &StandInModelPart::size).field("color", &StandInModelPart::color);
    }
};
struct StandInModel : Component {
    std::vector<StandInModelPart> parts;
    static void describe(Fields<StandInModel>& f) { f.field("parts", &StandInModel::parts); }
};

class RoadSegmentTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // The registry is global and outlives each fixture, so the types are added once per
        // process and not once per test.
        static bool added = false;
        if (!added) {
            // The string is the type name that the template's JSON uses; it need not match the C++
            // name.
            Registry::global().add<StandInBoxCollider>("BoxCollider");
            Registry::global().add<StandInRoadDetector>("RoadDetector");
            Registry::global().add<StandInModel>("Model");
            added = true;
        }
    }
};

TEST_F(RoadSegmentTest, LoadsAndBuilds) {
    ASSERT_TRUE(openTestData());
    // Checked on its own first, because instantiate reports a failure only as null, while the
    // result here carries the message.
    ContentResult r = library->checkTemplate("RoadSegment");
    ASSERT_TRUE(r) << r.message;

    GameObject* segment = instantiate(TemplateRef("RoadSegment"), {0, 0, 20}, identityRotation());
    ASSERT_NE(segment, nullptr);
    Transform* surface = segment->transform().find("Surface");
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->gameObject().tag(), "Road");
    ASSERT_NE(surface->gameObject().getComponent<StandInBoxCollider>(), nullptr);
    EXPECT_EQ(surface->gameObject().getComponent<StandInBoxCollider>()->size, Vec3(9, 0.4f, 20));
    EXPECT_NE(surface->gameObject().getComponent<StandInRoadDetector>(), nullptr);
    const auto& parts = surface->gameObject().getComponent<StandInModel>()->parts;
    ASSERT_EQ(parts.size(), 1u);
    // Colour bytes map to the range 0 to 1 by dividing by 255: 0x3b is 59, or about 0.231, and
    // 0x46 is 70, or about 0.275. Checking red and blue, which differ, also catches swapped
    // channels.
    EXPECT_NEAR(parts[0].color.r, 0x3b / 255.0f, 1e-6f);
    EXPECT_NEAR(parts[0].color.b, 0x46 / 255.0f, 1e-6f);
}

}  // namespace
}  // namespace contenttest
