// Instances of templates and clones of live objects at run time.
#include <algorithm>

#include "ContentFixture.h"
#include "engine/content/Instantiate.h"

namespace contenttest {
namespace {

// Strict distance test with an absolute bound; the default leaves room for float rounding after a
// pose has gone through a parent's turn and scale.
bool near(const Vec3& a, const Vec3& b, float eps = 1e-4f) { return glm::length(a - b) < eps; }
// A quaternion and its negative describe the same rotation, so the sign of the dot product is
// dropped. For unit quaternions 0.99999 accepts a difference of about half a degree.
bool sameRotation(const Quat& a, const Quat& b) { return std::fabs(glm::dot(a, b)) > 0.99999f; }
// Matches a whole line exactly and looks through everything logged since the last clear. It tells
// that a line is present, not how often or in what order it came.
bool happened(const std::string& e) { return std::find(events().begin(), events().end(), e) != events().end(); }

class InstantiateTest : public ContentTest {
protected:
    // A failed ASSERT in SetUp makes googletest skip the test body, so the tests below can use the
    // opened library without checking it again.
    void SetUp() override {
        ContentTest::SetUp();
        ASSERT_TRUE(openTestData());
    }
    /// A parent turned, moved and scaled, so that local and world poses differ in every way.
    Transform& turnedParent() {
        GameObject& p = engine->createObject("Parent");
        p.transform().setPosition({10, 0, 0});
        p.transform().setRotation(fromEuler({0, 90, 0}));
        p.transform().setLocalScale({3, 3, 3});
        return p.transform();
    }
};

TEST_F(InstantiateTest, UnderAParentTheGivenWorldPoseIsKept) {
    Transform& parent = turnedParent();
    const Vec3 position{1, 2, 3};
    const Quat rotation = fromEuler({0, 45, 10});

    // The pose passed here is a world pose, so the parent's offset, turn and scale of 3 have to be
    // undone to get the local one. Taking the numbers as local would fail the position and
    // rotation checks below.
    GameObject* car = instantiate(TemplateRef("Car"), position, rotation, &parent);

    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->transform().parent(), &parent);
    EXPECT_TRUE(near(car->transform().position(), position));
    EXPECT_TRUE(sameRotation(car->transform().rotation(), rotation));
    // Under a parent scaled by 3, a world scale of 2 means a local scale of 2/3 on the root.
    EXPECT_TRUE(near(car->transform().lossyScale(), {2, 2, 2}));  // the template's scale, in world
    // The tree keeps its shape around the root: Body sits 0.5 up in the root's scaled frame.
    EXPECT_TRUE(near(car->transform().find("Body")->position(), position + rotation * Vec3(0, 1, 0)));
    // On create ran inside the call, with the template-relative reference already set.
    EXPECT_TRUE(happened("Probe.OnCreate Car car"));
    // The hook prints the name of the object that dust points at, or "none". A reference resolved
    // only after the hooks ran would therefore fail here.
    EXPECT_TRUE(happened("Wheel.OnCreate FL dust=Dust"));
}

TEST_F(InstantiateTest, WithoutAPoseTheTemplateRootPoseIsLocalToTheParent) {
    // Written after SetUp opened the library but before Post is first asked for.
    files.write("templates/Post.json", R"({"name": "Post", "position": [0, 1, 0], "rotation": [0, 90, 0]})");
    Transform& parent = turnedParent();

    GameObject* post = instantiate(TemplateRef("Post"), &parent);

    ASSERT_NE(post, nullptr);
    EXPECT_TRUE(near(post->transform().localPosition(), {0, 1, 0}));
    // Worked through: (0, 1, 0) is scaled by 3 to (0, 3, 0), the turn about Y leaves it alone, and
    // the parent's offset brings it to (10, 3, 0).
    EXPECT_TRUE(near(post->transform().position(), parent.transformPoint({0, 1, 0})));
    // The parent's 90 degrees and the template's 90 degrees about the same axis add up to a half
    // turn in world space.
    EXPECT_TRUE(sameRotation(post->transform().rotation(), parent.rotation() * fromEuler({0, 90, 0})));

    // Without a parent, local and world space are the same, so the template's own numbers appear
    // as the world position.
    GameObject* free = instantiate(TemplateRef("Post"));
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->transform().parent(), nullptr);
    EXPECT_TRUE(near(free->transform().position(), {0, 1, 0}));
}

TEST_F(InstantiateTest, EachInstanceResolvesItsOwnReferences) {
    GameObject* a = instantiate(TemplateRef("Car"), {0, 0, 0}, identityRotation());
    GameObject* b = instantiate(TemplateRef("Car"), {5, 0, 0}, identityRotation());
    ASSERT_TRUE(a && b);
    // Reads the reference held by the front left wheel. The path has to exist in the Car template,
    // as the result of find is used without a check.
    auto dustOf = [](GameObject* car) { return car->transform().find("Wheels/FL")->gameObject().getComponent<Wheel>()->dust.get(); };
    EXPECT_EQ(dustOf(a), a->transform().find("Wheels/FL/Dust")->gameObject().getComponent<DustEffect>());
    EXPECT_EQ(dustOf(b), b->transform().find("Wheels/FL/Dust")->gameObject().getComponent<DustEffect>());
    // The two checks above would also pass if both sides were null in both cars; this one would
    // not.
    EXPECT_NE(dustOf(a), dustOf(b));
}

TEST_F(InstantiateTest, AnInstanceUnderAnInactiveParentWaitsForIt) {
    GameObject& parent = engine->createObject("Off");
    // Switched off before the instance is made, so the crate is inactive in the tree from its
    // first moment.
    parent.setActive(false);
    GameObject* crate = instantiate(TemplateRef("Crate"), {0, 0, 0}, identityRotation(), &parent.transform());
    ASSERT_NE(crate, nullptr);
    EXPECT_FALSE(happened("Probe.OnCreate Crate crate"));
    // No frame runs between this call and the next check, so the waiting OnCreate has to run
    // inside setActive itself.
    parent.setActive(true);
    EXPECT_TRUE(happened("Probe.OnCreate Crate crate"));
}

TEST_F(InstantiateTest, AMissingOrBadTemplateGivesNullAndALogLine) {
    // The template is valid JSON with a known component type; only the path in dust leads nowhere,
    // so the failure comes from resolving references.
    files.write("templates/Broken.json", R"({"name": "Broken", "components": [{"type": "Wheel", "dust": "Nowhere"}]})");
    // Taken before the failing calls: a half-built tree left behind by one of them would show as a
    // higher count.
    const size_t before = engine->objectCount();
    LogCapture log;
    EXPECT_EQ(instantiate(TemplateRef("Nope")), nullptr);
    EXPECT_EQ(instantiate(TemplateRef("Broken"), {0, 0, 0}, identityRotation()), nullptr);
    EXPECT_EQ(instantiate(TemplateRef()), nullptr);
    EXPECT_EQ(engine->objectCount(), before);
    // Broken fails before a hook of its Wheel runs, so game code does not see an object that is
    // about to be thrown away.
    EXPECT_TRUE(events().empty());
    std::vector<std::string> lines = log.lines();
    // One line for each of the three failed calls. The empty reference is only counted; its
    // wording is left open.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("no template 'Nope'"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Broken.json: object 'Broken', component 'Wheel', field 'dust': no object at path 'Nowhere'"),
              std::string::npos)
        << lines[1];
}

class CloneTest : public InstantiateTest {
protected:
    void SetUp() override {
        InstantiateTest::SetUp();
        ASSERT_TRUE(library->buildScene("Level1"));
        van = root("Van");
        marker = root("Marker");
        ASSERT_TRUE(van && marker);
        // Building Level1 logs the same Linker line for the original Van that the clone test looks
        // for. Without this clear that test would pass even if the copy got no hook.
        events().clear();
    }
    GameObject* van = nullptr;
    GameObject* marker = nullptr;
};

TEST_F(CloneTest, CopiesFieldsAndPointsInnerReferencesAtTheCopy) {
    van->getComponent<Probe>()->count = 42;  // changed at run time: the clone copies the live value
    van->getComponent<Probe>()->numbers = {3, 1, 2};

    GameObject* copy = instantiate(*van, {7, 0, 0}, fromEuler({0, 180, 0}));

    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, van);
    EXPECT_EQ(copy->name(), "Van");
    EXPECT_EQ(copy->tag(), "Vehicle");
    EXPECT_EQ(copy->layer(), 8);
    EXPECT_TRUE(near(copy->transform().position(), {7, 0, 0}));
    EXPECT_EQ(copy->getComponent<Probe>()->count, 42);
    EXPECT_EQ(copy->getComponent<Probe>()->numbers, (std::vector<int>{3, 1, 2}));
    // Assets are shared, not cloned: both probes point at the same Variant object.
    EXPECT_EQ(copy->getComponent<Probe>()->variant.get(), van->getComponent<Probe>()->variant.get());

    const Linker* l = copy->getComponent<Linker>();
    GameObject& copyBody = copy->transform().find("Body")->gameObject();
    EXPECT_EQ(l->probe.get(), copyBody.getComponent<Probe>());  // inside: the copy's own
    EXPECT_EQ(l->anchor.get(), copy->transform().find("Wheels/FL"));
    EXPECT_EQ(l->target.get(), marker);  // outside: the same object as the original's
    ASSERT_EQ(l->probes.size(), 2u);
    EXPECT_EQ(l->probes[0].get(), copyBody.getComponent<Probe>());
    EXPECT_EQ(l->probes[1].get(), marker->getComponent<Probe>());
    l->onPress.invoke();
    // The command's target lies outside Van, so the copy's command still acts on the original
    // Marker. Bump adds one, so Marker's count stood at 3 before this invoke.
    EXPECT_EQ(marker->getComponent<Probe>()->count, 4);
    EXPECT_EQ(copy->transform().find("Wheels/FL")->gameObject().getComponent<Wheel>()->dust.get(),
              copy->transform().find("Wheels/FL/Dust")->gameObject().getComponent<DustEffect>());
    EXPECT_TRUE(happened("Linker.OnCreate Van target=set probe=set probes=2 all set anchor=set onPress=bound"));
}

TEST_F(CloneTest, WithoutAPoseARootCloneKeepsTheWorldPoseAndAChildCloneTheLocalOne) {
    Transform& body = *van->transform().find("Body");

    // Body has a parent and the clone has none. Copying its local numbers would put it somewhere
    // else, so the world pose is carried over.
    GameObject* loose = instantiate(body.gameObject());
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->transform().parent(), nullptr);
    EXPECT_TRUE(near(loose->transform().position(), body.position()));
    EXPECT_TRUE(sameRotation(loose->transform().rotation(), body.rotation()));

    GameObject* under = instantiate(body.gameObject(), &marker->transform());
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->transform().parent(), &marker->transform());
    // With a new parent given, the local numbers are kept instead, so the clone sits relative to
    // Marker as Body sits relative to Van.
    EXPECT_TRUE(near(under->transform().localPosition(), body.localPosition()));
}

}  // namespace
}  // namespace contenttest
