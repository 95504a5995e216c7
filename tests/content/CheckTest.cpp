// The launch check: every scene of the build list and all they reach, without making an object.
#include "ContentFixture.h"

namespace contenttest {
namespace {

class CheckTest : public ContentTest {};

TEST_F(CheckTest, TheTinyGamePassesWithoutMakingObjectsOrRunningHooks) {
    ASSERT_TRUE(openTestData());
    ContentResult r = library->checkAll();
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(engine->objectCount(), 0u);
    EXPECT_TRUE(events().empty());
    // Crate's prefab names Crate itself: a TemplateRef leading back is fine (nothing is built until
    // instantiate is called); only "template" keys that lead back are a cycle.
}

TEST_F(CheckTest, FindsAMissingTemplateReachedOnlyThroughTemplateRefFields) {
    files.write("build.json", R"({"scenes": ["Start"]})");
    files.write("scenes/Start.json", R"({"objects": [{"name": "Spawner", "components": [{"type": "Probe", "prefab": "Bus"}]}]})");
    files.write("templates/Bus.json", R"({"name": "Bus", "components": [{"type": "Probe", "prefab": "Depot"}]})");
    files.write("templates/Depot.json", R"({"name": "Depot", "children": [{"name": "Gate", "components": [
                                              {"type": "Probe", "prefab": "Ghost"}]}]})");
    ASSERT_TRUE(library->open(files.dir()));

    // Building the start scene alone does not go that deep: it only needs Bus to exist.
    ASSERT_TRUE(library->buildScene("Start"));
    engine->loadSceneNow("Start");

    ContentResult r = library->checkAll();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(files.shown(r.message),
              "content/templates/Depot.json: object 'Depot/Gate', component 'Probe', field 'prefab': no template 'Ghost' "
              "(content/templates/Ghost.json cannot be opened)");
}

TEST_F(CheckTest, FollowsAssetsToTheTemplatesTheyName) {
    files.copyTestData();
    files.write("assets/Taxi.json", R"({"body": "Hearse"})");
    ASSERT_TRUE(library->open(files.dir()));
    ContentResult r = library->checkAll();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(files.shown(r.message),
              "content/assets/Taxi.json: no template 'Hearse' (content/templates/Hearse.json cannot be opened)");

    files.write("templates/Hearse.json", R"({"name": "Hearse", "components": [{"type": "Probe", "speed": []}]})");
    ASSERT_TRUE(library->open(files.dir()));
    EXPECT_EQ(files.shown(library->checkAll().message),
              "content/templates/Hearse.json: object 'Hearse', component 'Probe', field 'speed': expected a number");
}

TEST_F(CheckTest, ChecksTheComponentTypeAtAPathWithoutBuildingIt) {
    // A reference into a template instance's children, typed: the check expands the template.
    files.copyTestData();
    files.write("scenes/Garage.json", R"({"objects": [
        {"name": "Van", "template": "Car"},
        {"name": "Hub", "components": [{"type": "Wheel", "dust": "Van/Wheels/FL/Dust"},
                                       {"type": "Linker", "probe": "Van/Wheels/FL"}]}]})");
    ASSERT_TRUE(library->open(files.dir()));
    EXPECT_EQ(files.shown(library->checkAll().message),
              "content/scenes/Garage.json: object 'Hub', component 'Linker', field 'probe': the object at "
              "'Van/Wheels/FL' has no component 'Probe'");
    EXPECT_EQ(engine->objectCount(), 0u);
}

}  // namespace
}  // namespace contenttest
