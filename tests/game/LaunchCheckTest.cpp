// The game's launch check: a build that could only idle on its start scene, or whose level manager
// would find no hub, is refused with a message naming the file; templates count like the scene's own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "game/LaunchCheck.h"

namespace {

// Two objects joined by a comma, without brackets around them, so the same text fits into a
// scene's "objects" list and into a template's "children" list.
const std::string kManagers = R"({"name": "GameManager", "components": [{"type": "GameManager"}]},
                                 {"name": "LevelManager", "components": [{"type": "LevelManager"}]})";

// Rows fill the members in order. One that stops after the error gets the default template below;
// a fifth value replaces it.
struct Case {
    const char* what;
    std::string build, start;     // build.json and scenes/Start.json
    std::string error;            // "" when the content is playable
    // The default has an active root with no components of its own and both managers as its
    // children, so an instance of it is live unless the scene switches it off.
    std::string managersTemplate = R"({"name": "Managers", "children": [)" + kManagers + "]}";
};

std::string startWith(const std::string& objects) { return R"({"name": "Start", "objects": [)" + objects + "]}"; }

TEST(LaunchCheck, TheStartSceneMakesTheHubAndTheLevelManagerAndALevelFollows) {
    app::registerAllTypes();
    const std::string twoScenes = R"({"scenes": ["Start", "Level1"]})";
    // Also the expected answer when both managers are missing, as with the template instance
    // switched off: the hub is reported first and the level manager is not mentioned.
    const std::string noHub = "mem/scenes/Start.json: the start scene has no live GameManager (an active object with the "
                              "component enabled): the levels find each other through it";
    const std::string noLevels = "mem/scenes/Start.json: the start scene has no live LevelManager (an active object with "
                                 "the component enabled): nothing would load a level";
    // The template rows pin down how "active" combines: an instance that says nothing takes the
    // value of the template's root, and one that sets it overrides the root in either direction.
    // An inactive parent also takes its children out, even when they are active themselves.
    const std::vector<Case> cases = {
        {"the real layout", twoScenes, startWith(kManagers), ""},
        {"no level after the start scene", R"({"scenes": ["Start"]})", startWith(kManagers),
         "mem/build.json: the build list names no level scene after the start scene 'Start' (a run would wait there "
         "for ever)"},
        {"no hub", twoScenes, startWith(R"({"name": "LevelManager", "components": [{"type": "LevelManager"}]})"), noHub},
        {"no level manager", twoScenes, startWith(R"({"name": "GameManager", "components": [{"type": "GameManager"}]})"),
         noLevels},
        {"the hub on an inactive object", twoScenes,
         startWith(R"({"name": "GameManager", "active": false, "components": [{"type": "GameManager"}]},
                      {"name": "LevelManager", "components": [{"type": "LevelManager"}]})"),
         noHub},
        {"the hub switched off", twoScenes,
         startWith(R"({"name": "GameManager", "components": [{"type": "GameManager", "enabled": false}]},
                      {"name": "LevelManager", "components": [{"type": "LevelManager"}]})"),
         noHub},
        {"the level manager under an inactive parent", twoScenes,
         startWith(R"({"name": "GameManager", "components": [{"type": "GameManager"}]},
                      {"name": "Holder", "active": false, "children": [
                          {"name": "LevelManager", "components": [{"type": "LevelManager"}]}]})"),
         noLevels},
        {"both deep in the tree", twoScenes,
         startWith(R"({"name": "A", "children": [{"name": "B", "children": [)" + kManagers + "]}]}"), ""},
        {"both from a template", twoScenes, startWith(R"({"name": "Game", "template": "Managers"})"), ""},
        {"a template instance switched off", twoScenes,
         startWith(R"({"name": "Game", "template": "Managers", "active": false})"), noHub},
        {"a template whose root is inactive", twoScenes, startWith(R"({"name": "Game", "template": "Managers"})"), noHub,
         R"({"name": "Managers", "active": false, "children": [)" + kManagers + "]}"},
        {"an instance that switches an inactive template on", twoScenes,
         startWith(R"({"name": "Game", "template": "Managers", "active": true})"), "",
         R"({"name": "Managers", "active": false, "children": [)" + kManagers + "]}"},
        {"the hub from a template, the level manager the instance's own", twoScenes,
         startWith(R"({"name": "Game", "template": "Hub", "components": [{"type": "LevelManager"}]})"), ""},
    };
    for (const Case& c : cases) {
        // Adds the row's name to any failure below, since all rows share the same assertions.
        SCOPED_TRACE(c.what);
        // A new engine and new files for each row, so no content carries over from the row before.
        engine::Engine e;
        auto files = std::make_shared<engine::MemoryFiles>();
        files->set("mem/build.json", c.build);
        files->set("mem/scenes/Start.json", c.start);
        // An empty level is enough: twoScenes names it, and the rows are about what the start
        // scene holds.
        files->set("mem/scenes/Level1.json", R"({"name": "Level1", "objects": []})");
        files->set("mem/templates/Managers.json", c.managersTemplate);
        // Both templates are present in every row, used or not, so they must pass the general
        // check as well.
        files->set("mem/templates/Hub.json", R"({"name": "Hub", "components": [{"type": "GameManager"}]})");
        auto& content = e.addSubsystem<engine::ContentLibrary>(e);
        ASSERT_TRUE(content.open("mem", files));
        // The content has to be valid in general first, so that a refusal below can only come from
        // checkGameContent(). The second checkAll() runs only on failure, to fetch the message.
        // ASSERT ends the whole test here, while the EXPECTs below let the remaining rows run.
        ASSERT_TRUE(content.checkAll()) << content.checkAll().message;
        engine::ContentResult r = game::checkGameContent(content);
        EXPECT_EQ(r.ok, c.error.empty());
        // Compared for playable rows too: a result that is ok must carry an empty message.
        EXPECT_EQ(r.message, c.error);
    }
}

}  // namespace
