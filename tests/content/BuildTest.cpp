// Building scenes and template instances into the engine: references of every kind, template
// overrides, defaults, and hooks that run only once every field and reference is set.
#include <algorithm>

#include "ContentFixture.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Save.h"

namespace contenttest {
namespace {

bool near(const Vec3& a, const Vec3& b, float eps = 1e-4f) { return glm::length(a - b) < eps; }

class BuildTest : public ContentTest {};

TEST_F(BuildTest, SceneWithTemplateInstanceResolvesEveryReference) {
    ASSERT_TRUE(openTestData());
    ContentResult r = library->buildScene("Level1");
    ASSERT_TRUE(r) << r.message;

    GameObject* van = root("Van");
    GameObject* marker = root("Marker");
    ASSERT_NE(van, nullptr);
    ASSERT_NE(marker, nullptr);
    Transform* body = van->transform().find("Body");
    Transform* fl = van->transform().find("Wheels/FL");
    Transform* dust = van->transform().find("Wheels/FL/Dust");
    ASSERT_TRUE(body && fl && dust);

    // The instance's own keys override the template root's; what it leaves out is the template's.
    EXPECT_EQ(van->tag(), "Vehicle");
    EXPECT_EQ(van->layer(), 8);
    EXPECT_TRUE(near(van->transform().localPosition(), {0, 0, 5}));
    EXPECT_TRUE(near(van->transform().localScale(), {2, 2, 2}));
    EXPECT_TRUE(near(van->transform().forward(), {1, 0, 0}));
    EXPECT_EQ(marker->tag(), "Finish");

    // The instance's components come after the template root's.
    auto* linker = van->getComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    EXPECT_EQ(van->components().size(), 3u);  // transform, the template's Probe, the instance's Linker
    EXPECT_EQ(linker->target.get(), marker);
    EXPECT_EQ(linker->probe.get(), body->gameObject().getComponent<Probe>());
    ASSERT_EQ(linker->probes.size(), 2u);
    EXPECT_EQ(linker->probes[0].get(), body->gameObject().getComponent<Probe>());
    EXPECT_EQ(linker->probes[1].get(), marker->getComponent<Probe>());
    EXPECT_EQ(linker->anchor.get(), fl);

    // The template's own reference is relative to this instance's root.
    EXPECT_EQ(fl->gameObject().getComponent<Wheel>()->dust.get(), dust->gameObject().getComponent<DustEffect>());

    // A command bound by path runs on the component it names.
    ASSERT_TRUE(linker->onPress.bound());
    linker->onPress.invoke();
    EXPECT_EQ(marker->getComponent<Probe>()->count, 4);
}

TEST_F(BuildTest, FieldsTheFileLeavesOutKeepTheirDefaults) {
    ASSERT_TRUE(openTestData());
    ASSERT_TRUE(library->buildScene("Level1"));
    const Probe* p = root("Marker")->getComponent<Probe>();
    EXPECT_EQ(p->count, 3);
    EXPECT_EQ(p->label, "marker");
    EXPECT_TRUE(p->flag);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->offset, Vec2(1, 2));
    EXPECT_EQ(p->tint, (Color{1, 1, 1, 1}));
    EXPECT_EQ(p->mood, Mood::Calm);
    EXPECT_TRUE(p->prefab.empty());
    EXPECT_TRUE(p->variant.empty());

    const Probe* car = root("Van")->getComponent<Probe>();
    EXPECT_EQ(car->mask.bits, (1u << 8) | (1u << 9));
    EXPECT_EQ(car->prefab.name(), "Crate");
    const Probe* body = root("Van")->transform().find("Body")->gameObject().getComponent<Probe>();
    ASSERT_EQ(body->parts.size(), 1u);
    EXPECT_EQ(body->parts[0].mesh, "box");
    EXPECT_EQ(body->parts[0].size, Vec3(2, 1, 4));
    EXPECT_NEAR(body->parts[0].color.g, 0xcc / 255.0f, 1e-6f);
}

TEST_F(BuildTest, HooksRunOnlyAfterEveryReferenceIsSet) {
    ASSERT_TRUE(openTestData());
    ASSERT_TRUE(library->buildScene("Level1"));
    // Linker sits on the first root and points at the second one: still, all was set before its on create.
    auto& ev = events();
    auto linker = std::find_if(ev.begin(), ev.end(), [](const std::string& e) { return e.starts_with("Linker.OnCreate"); });
    ASSERT_NE(linker, ev.end());
    EXPECT_EQ(*linker, "Linker.OnCreate Van target=set probe=set probes=2 all set anchor=set onPress=bound");
    EXPECT_NE(std::find(ev.begin(), ev.end(), "Wheel.OnCreate FL dust=Dust"), ev.end());
    // Depth first, parents first, each object's components in order; on enable right after on create.
    std::vector<std::string> probes;
    for (const auto& e : ev)
        if (e.starts_with("Probe.")) probes.push_back(e);
    EXPECT_EQ(probes, (std::vector<std::string>{"Probe.OnCreate Van car", "Probe.OnEnable Van", "Probe.OnCreate Body body",
                                                "Probe.OnEnable Body", "Probe.OnCreate Marker marker",
                                                "Probe.OnEnable Marker"}));
}

TEST_F(BuildTest, AFailedBuildLeavesNoObjectAndRunsNoHook) {
    files.copyTestData();
    files.write("scenes/Level1.json", R"({"objects": [
        {"name": "Good", "components": [{"type": "Probe"}]},
        {"name": "Van", "template": "Car"},
        {"name": "Bad", "components": [{"type": "Wheel", "dust": "Van/Wheels/FL/Dusty"}]}]})");
    ASSERT_TRUE(library->open(files.dir()));
    ContentResult r = library->buildScene("Level1");
    EXPECT_FALSE(r);
    EXPECT_EQ(files.shown(r.message),
              "content/scenes/Level1.json: object 'Bad', component 'Wheel', field 'dust': no object at path "
              "'Van/Wheels/FL/Dusty'");
    EXPECT_EQ(engine->objectCount(), 0u);
    EXPECT_TRUE(events().empty());
}

TEST_F(BuildTest, InactiveObjectsAreBuiltButNotCreated) {
    files.copyTestData();
    files.write("scenes/Level1.json", R"({"objects": [
        {"name": "Off", "active": false, "components": [{"type": "Probe"}],
         "children": [{"name": "Child", "components": [{"type": "Probe"}]}]}]})");
    ASSERT_TRUE(library->open(files.dir()));
    ASSERT_TRUE(library->buildScene("Level1"));
    GameObject* off = root("Off");
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->activeSelf());
    EXPECT_TRUE(events().empty());
    off->setActive(true);
    EXPECT_EQ(events().size(), 4u);  // on create and on enable of both probes
}

TEST_F(BuildTest, AComponentAuthoredOffIsCreatedButNeverEnabled) {
    files.copyTestData();
    files.write("scenes/Level1.json", R"({"objects": [
        {"name": "Quiet", "components": [{"type": "Probe", "enabled": false, "count": 3}]}]})");
    ASSERT_TRUE(library->open(files.dir()));
    ASSERT_TRUE(library->buildScene("Level1"));
    auto* probe = root("Quiet")->getComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->enabled());
    EXPECT_EQ(probe->count, 3);
    EXPECT_EQ(events(), (std::vector<std::string>{"Probe.OnCreate Quiet none"}));
    // Saved as authored, so a clone stays off too.
    EXPECT_EQ(saveObject(*root("Quiet"))["components"][0]["enabled"], false);
}

TEST_F(BuildTest, AnEnabledFlagThatIsNotTrueOrFalseIsNamed) {
    files.copyTestData();
    files.write("scenes/Level1.json", R"({"objects": [{"name": "Quiet", "components": [{"type": "Probe", "enabled": 0}]}]})");
    ASSERT_TRUE(library->open(files.dir()));
    ContentResult r = library->buildScene("Level1");
    EXPECT_FALSE(r);
    EXPECT_NE(r.message.find("object 'Quiet'"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("expected true or false"), std::string::npos) << r.message;
}

TEST_F(BuildTest, TheEngineLoadsScenesThroughTheBuildList) {
    ASSERT_TRUE(openTestData());
    EXPECT_EQ(engine->sceneCountInBuild(), 2);
    engine->loadSceneNow("Level1");
    EXPECT_EQ(engine->activeSceneIndex(), 0);
    EXPECT_NE(root("Van"), nullptr);

    engine->loadScene(1);
    engine->runFrame(1 / 60.f);
    EXPECT_EQ(engine->activeSceneName(), "Garage");
    EXPECT_EQ(root("Van"), nullptr);
    ASSERT_NE(root("Lift"), nullptr);
    EXPECT_EQ(root("Lift")->getComponent<Probe>()->prefab.name(), "Car");
}

TEST_F(BuildTest, AssetsAreReadOnceAndShared) {
    ASSERT_TRUE(openTestData());
    ASSERT_TRUE(library->buildScene("Level1"));
    const Probe* car = root("Van")->getComponent<Probe>();
    const Variant* taxi = car->variant.get();
    ASSERT_NE(taxi, nullptr);
    EXPECT_FLOAT_EQ(taxi->topSpeed, 31.5f);
    EXPECT_EQ(taxi->seats, 3);
    EXPECT_EQ(taxi->body.name(), "Crate");
    ASSERT_EQ(taxi->parts.size(), 1u);
    EXPECT_EQ(taxi->parts[0].mesh, "cylinder");
    EXPECT_EQ(taxi->parts[0].size, Vec3(1, 1, 1));  // default kept

    // Another instance, and a reference made in code, see the same cached data.
    GameObject* other = instantiate(TemplateRef("Car"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getComponent<Probe>()->variant.get(), taxi);
    EXPECT_EQ(AssetRef<Variant>("Taxi").get(), taxi);
    EXPECT_EQ(AssetRef<Variant>("Nowhere").get(), nullptr);

    // Opening the folder again reads assets afresh, and what live objects hold stays readable.
    ASSERT_TRUE(library->open(files.dir()));
    EXPECT_FLOAT_EQ(car->variant.get()->topSpeed, 31.5f);
    EXPECT_NE(AssetRef<Variant>("Taxi").get(), taxi);
}

}  // namespace
}  // namespace contenttest
