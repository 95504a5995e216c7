// Saving live objects through the field lists, and loading what was saved.
#include "ContentFixture.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Registry.h"
#include "engine/content/Save.h"

namespace contenttest {
namespace {

// Equal JSON, numbers within `eps` (rotations pass through Euler angles and back).
::testing::AssertionResult sameJson(const Json& a, const Json& b, const std::string& at = "", double eps = 1e-3) {
    // Comes before the type comparison because JSON integers and floats are different types: 2 and
    // 2.0 have to count as equal.
    if (a.is_number() && b.is_number()) {
        if (std::fabs(a.get<double>() - b.get<double>()) <= eps) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << at << ": " << a << " vs " << b;
    }
    if (a.type() != b.type()) return ::testing::AssertionFailure() << at << ": " << a << " vs " << b;
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": sizes " << a.size() << " vs " << b.size();
        // The path grows with each level, as in ".children[1].name", so a failure names the exact
        // place. The first difference ends the walk.
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = sameJson(a[i], b[i], at + "[" + std::to_string(i) + "]", eps); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a.is_object()) {
        // Equal sizes plus each key of a being found in b make the key sets equal. Without the
        // size check, extra keys in b would go unnoticed.
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": keys " << a << " vs " << b;
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key())) return ::testing::AssertionFailure() << at << ": no key " << it.key();
            if (auto r = sameJson(it.value(), b[it.key()], at + "." + it.key(), eps); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    // Only strings, booleans and nulls are left here, and they have to match exactly.
    if (a == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << at << ": " << a << " vs " << b;
}

class SaveTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        ASSERT_TRUE(openTestData());
        ASSERT_TRUE(library->buildScene("Level1"));
        van = root("Van");
        ASSERT_NE(van, nullptr);
    }
    GameObject* van = nullptr;
};

TEST_F(SaveTest, WritesEveryFieldWithPathsRelativeToTheObject) {
    Json j = saveObject(*van);

    EXPECT_EQ(j["name"], "Van");
    EXPECT_EQ(j["tag"], "Vehicle");
    EXPECT_EQ(j["layer"], "Car");  // by the name the build list gives it
    EXPECT_EQ(j["active"], true);
    EXPECT_TRUE(sameJson(j["position"], Json::array({0, 0, 5})));
    EXPECT_TRUE(sameJson(j["rotation"], Json::array({0, 90, 0})));
    EXPECT_TRUE(sameJson(j["scale"], Json::array({2, 2, 2})));

    ASSERT_EQ(j["components"].size(), 2u);  // the transform is the pose keys
    const Json& probe = j["components"][0];
    EXPECT_EQ(probe["type"], "Probe");
    EXPECT_EQ(probe.size(), Registry::global().find("Probe")->fields.size() + 1);  // every field, and "type"
    EXPECT_EQ(probe["count"], 7);  // a default is written too
    EXPECT_EQ(probe["variant"], "Taxi");
    // A mask is written as a list of layer numbers, unlike the object's own layer above, which is
    // written by name.
    EXPECT_EQ(probe["mask"], Json::array({8, 9}));

    const Json& linker = j["components"][1];
    EXPECT_EQ(linker["probe"], "Body");
    EXPECT_EQ(linker["anchor"], "Wheels/FL");
    EXPECT_EQ(linker["probes"], Json::array({"Body", nullptr}));  // Marker is not inside Van
    // Marker lies outside the saved tree, so no relative path can reach it. The target, and the
    // command that acts on Marker, are written as null.
    EXPECT_EQ(linker["target"], nullptr);
    EXPECT_EQ(linker["onPress"], nullptr);

    ASSERT_EQ(j["children"].size(), 2u);
    // The path starts at Van, the object being saved, not at the wheel that holds the reference;
    // from FL itself it would be just "Dust".
    EXPECT_EQ(j["children"][1]["children"][0]["components"][0]["dust"], "Wheels/FL/Dust");
}

TEST_F(SaveTest, WhatIsSavedLoadsBackAsATemplateAndSavesTheSame) {
    Probe& p = *van->getComponent<Probe>();
    p.count = -12;
    p.flag = false;
    p.label = "saved";
    p.offset = {0.25f, -4};
    p.turn = fromEuler({10, 20, 30});
    p.tint = {0.5f, 0.25f, 1, 0.75f};
    p.mood = Mood::Lost;
    p.parts = {Part{"cone", {1, 2, 3}, {1, 0, 0, 1}}, Part{}};
    p.numbers = {5, 6};
    // Linker's probe points at Body, so this also shows that a path to an inactive object still
    // resolves on load.
    van->transform().find("Body")->gameObject().setActive(false);
    van->setLayer(3);  // no name in the build list: written as a number
    // Taken after all the changes above, since it is both the template's text and the expected
    // result.
    const Json first = saveObject(*van);

    files.write("templates/Saved.json", first.dump(2));
    ASSERT_TRUE(library->checkTemplate("Saved")) << library->checkTemplate("Saved").message;
    GameObject* copy = instantiate(TemplateRef("Saved"));
    ASSERT_NE(copy, nullptr);
    const Json second = saveObject(*copy);

    // References that led outside Van are already null in the first save, so they stay null in the
    // copy and do not count as a difference.
    EXPECT_TRUE(sameJson(first, second));
    // The checks from here on read the live copy. A value that saving dropped would be missing
    // from both JSON trees, and comparing those would not show it.
    EXPECT_EQ(copy->layer(), 3);
    EXPECT_FALSE(copy->transform().find("Body")->gameObject().activeSelf());
    EXPECT_EQ(copy->getComponent<Linker>()->probe.get(),
              copy->transform().find("Body")->gameObject().getComponent<Probe>());
    EXPECT_EQ(copy->getComponent<Probe>()->mood, Mood::Lost);
    EXPECT_EQ(copy->getComponent<Probe>()->parts[0].mesh, "cone");
}

}  // namespace
}  // namespace contenttest
