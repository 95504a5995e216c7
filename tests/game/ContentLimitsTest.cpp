// The game's own content under the launch check: it passes as shipped, and each hostile change a
// content file could make (a van without its body, counts, intervals, distances and capacities that
// would hang the launch or exhaust memory) is refused with a message naming the file, the object, the
// component and the field, by the launch check and by the build alike.
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/FileSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

using Json = nlohmann::json;

/// The source tree's content with some files replaced in memory.
class PatchedFiles : public engine::FileSource {
public:
    // Looks up the exact path string it is given, so a replaced file hides the one on disk and
    // does not even have to exist there. Any other path goes to the disk with its error text
    // passed through.
    bool read(const std::string& path, std::string& contents, std::string& error) override {
        if (auto it = patched.find(path); it != patched.end()) {
            contents = it->second;
            return true;
        }
        return disk.read(path, contents, error);
    }
    // Keyed by full path, the content folder included, as patch() builds it. A key spelled
    // differently from the path asked for is not found, and the file on disk is read instead.
    std::map<std::string, std::string> patched;
    engine::PackagedFiles disk;
};

// The folder comes from the build as a string macro. It is the root handed to open(), the prefix
// of each patched key and the text that shown() takes out of messages.
const std::string kContent = TT_SOURCE_CONTENT_DIR;

// Reads straight from the disk, past any patches, so a test starts from the file as shipped.
// EXPECT only records a failed read and goes on; text that is not JSON then makes parse throw,
// which fails the test.
Json readJson(const std::string& relative) {
    engine::PackagedFiles disk;
    std::string text, error;
    EXPECT_TRUE(disk.read(kContent + "/" + relative, text, error)) << error;
    return Json::parse(text);
}

/// The component of `type` on the root object `object` of a scene (or the root of a template: "").
Json& componentOf(Json& file, const std::string& object, const std::string& type) {
    // Starts at the file itself, which is already the right object for a template. With a scene, a
    // name that matches nothing leaves it there, and the search below ends in the recorded failure
    // unless the file's top level has such a component.
    Json* obj = &file;
    if (!object.empty())
        for (Json& o : file["objects"])
            if (o["name"] == object) obj = &o;
    for (Json& c : (*obj)["components"])
        if (c["type"] == type) return c;
    ADD_FAILURE() << "no " << type << " on " << object;
    // ADD_FAILURE does not leave the function, so a reference still has to be returned; being
    // static, the object outlives the call.
    static Json none;
    return none;
}

class ContentLimits : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setTerminalLogLevel(spdlog::level::off);
        app::registerAllTypes();
        files = std::make_shared<PatchedFiles>();
        library = &e.addSubsystem<engine::ContentLibrary>(e);
    }
    void TearDown() override { engine::setTerminalLogLevel(spdlog::level::info); }
    // Replaces the whole file, so a second patch of the same file drops the first. Tests call it
    // before check(), which hands the files to the library.
    void patch(const std::string& relative, const Json& j) { files->patched[kContent + "/" + relative] = j.dump(2); }
    // Opening has to succeed even with a hostile value in place, so that the refusal under test is
    // the one checkAll() returns. The library stays open afterwards, and the build calls in the
    // tests rely on that.
    engine::ContentResult check() {
        engine::ContentResult opened = library->open(kContent, files);
        EXPECT_TRUE(opened) << opened.message;
        return library->checkAll();
    }
    /// A message with the source folder shown as "content".
    std::string shown(std::string message) const {
        // Searches again after each replacement until no path is left, so the expected texts hold
        // wherever the source tree lies.
        for (size_t at; (at = message.find(kContent)) != std::string::npos;) message.replace(at, kContent.size(), "content");
        return message;
    }

    engine::Engine e;
    std::shared_ptr<PatchedFiles> files;
    // Points at the subsystem added to the engine in SetUp; the fixture does not own it.
    engine::ContentLibrary* library = nullptr;
};

TEST_F(ContentLimits, TheShippedContentPasses) {
    engine::ContentResult r = check();
    EXPECT_TRUE(r) << r.message;
}

TEST_F(ContentLimits, AVanWithoutItsBodyIsRefusedBeforeAnythingIsBuilt) {
    Json van = readJson("templates/Van.json");
    Json& components = van["components"];
    for (auto it = components.begin(); it != components.end(); ++it)
        if ((*it)["type"] == "Rigidbody") {
            // Erasing from a JSON array invalidates the iterator, so the loop has to end right
            // here.
            components.erase(it);
            break;
        }
    patch("templates/Van.json", van);

    const std::string expected =
        "content/templates/Van.json: object 'Van', component 'PlayerController': needs a 'Rigidbody' on its own object";
    EXPECT_EQ(shown(check().message), expected);
    // The builders refuse it too: neither a level nor a lone van is made.
    EXPECT_EQ(shown(library->buildScene("Level1").message), expected);
    // instantiate() reports a refusal as a null pointer without a message, so only the pointer can
    // be compared.
    EXPECT_EQ(library->instantiate("Van", engine::Pose{}), nullptr);
    // Zero objects shows that the refused builds left nothing half made in the engine.
    EXPECT_EQ(e.objectCount(), 0u);
}

struct Hostile {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* what;
    const char* file;    // relative to the content folder
    const char* object;  // a root object of a scene, "" for a template's root
    const char* type;
    const char* field;
    Json value;          // null: the key is taken out
    const char* fault;   // the message after "field '...': "
};
void PrintTo(const Hostile& h, std::ostream* os) { *os << h.what; }

// ContentLimits already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second copy of that base.
class HostileValue : public ContentLimits, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileValue, IsRefusedByTheCheckAndTheBuild) {
    const Hostile& h = GetParam();
    Json file = readJson(h.file);
    Json& component = componentOf(file, h.object, h.type);
    if (h.value.is_null())
        component.erase(h.field);
    else
        component[h.field] = h.value;
    patch(h.file, file);

    // A template row leaves its object empty, and the message then names the root, 'Van'. A row
    // for a template with another root name would need that name here. For roadOffsetZero the text
    // starts "content/scenes/Level2.json: object 'RoadGenerator'" and ends "field 'roadOffset': 0
    // is out of range (1 to 1000)".
    std::string where = std::string("content/") + h.file + ": object '" + (h.object[0] ? h.object : "Van") +
                        "', component '" + h.type + "', field '" + h.field + "': ";
    EXPECT_EQ(shown(check().message), where + h.fault);
    if (std::string(h.file).starts_with("scenes/")) {
        // Cuts the file down to the scene's name: "scenes/Level1.json" without its first 7
        // characters is "Level1.json", and without the last 5 it is "Level1". Template rows skip
        // this part and test the launch check alone.
        std::string scene = std::string(h.file).substr(7);
        scene.resize(scene.size() - 5);
        EXPECT_EQ(shown(library->buildScene(scene).message), where + h.fault);
        EXPECT_EQ(e.objectCount(), 0u);
    }
}

// Each fault holds the value as the check prints it, not as the row writes it: 1e9 comes back as
// "1e+09". The limits are part of the text too, so changing a field's range means changing its
// rows here.
INSTANTIATE_TEST_SUITE_P(
    Level, HostileValue,
    ::testing::Values(
        Hostile{"initialSpawnCount4000", "scenes/Level1.json", "RoadGenerator", "RoadGeneratorDynamic",
                "initialSpawnCount", 4000, "4000 is out of range (0 to 500)"},
        Hostile{"initialSpawnCountNegative", "scenes/Level1.json", "RoadGenerator", "RoadGeneratorDynamic",
                "initialSpawnCount", -1, "-1 is out of range (0 to 500)"},
        Hostile{"poolCapacityIntMax", "scenes/Level1.json", "RoadGenerator", "RoadGeneratorDynamic", "poolCapacity",
                2147483647, "2147483647 is out of range (0 to 200)"},
        Hostile{"roadOffsetZero", "scenes/Level2.json", "RoadGenerator", "RoadGeneratorDynamic", "roadOffset", 0,
                "0 is out of range (1 to 1000)"},
        Hostile{"roadOffsetLeftOut", "scenes/Level3.json", "RoadGenerator", "RoadGeneratorDynamic", "roadOffset",
                nullptr, "must be set (a number)"},
        Hostile{"roadPrefabLeftOut", "scenes/Level1.json", "RoadGenerator", "RoadGeneratorDynamic", "roadPrefab",
                nullptr, "must be set (a template name)"},
        Hostile{"spawnDistanceHuge", "scenes/Level1.json", "RoadGenerator", "RoadGeneratorDynamic", "spawnDistance",
                1e9, "1e+09 is out of range (0 to 2000)"},
        Hostile{"spawnInterval0001", "scenes/Level1.json", "Scenery", "EnvironmentManager", "spawnInterval", 0.001,
                "0.001 is out of range (1 to 1000)"},
        Hostile{"spawnInterval1em30", "scenes/Level1.json", "Scenery", "EnvironmentManager", "spawnInterval", 1e-30,
                "1e-30 is out of range (1 to 1000)"},
        Hostile{"spawnIntervalNegative", "scenes/Level1.json", "LampPosts", "EnvironmentManager", "spawnInterval", -5,
                "-5 is out of range (1 to 1000)"},
        Hostile{"spawnPointFarAhead", "scenes/Level1.json", "Scenery", "EnvironmentManager", "spawnPoint",
                Json::array({0, 0, 1e7}), "z: 1e+07 is out of range (-10000 to 10000)"},
        Hostile{"spawnPointFarBehind", "scenes/Level1.json", "Scenery", "EnvironmentManager", "spawnPoint",
                Json::array({0, 0, -1e7}), "z: -1e+07 is out of range (-10000 to 10000)"},
        Hostile{"chanceAbove100", "scenes/Level1.json", "Scenery", "EnvironmentManager", "chance", 250,
                "250 is out of range (0 to 100)"},
        Hostile{"vanWithoutWheels", "templates/Van.json", "", "PlayerController", "wheels", Json::array(),
                "a list of 0 is out of range (1 to 16 entries)"},
        Hostile{"vanSideDampingAboveOne", "templates/Van.json", "", "PlayerController", "sideDamping", 1.5,
                "1.5 is out of range (0 to 1)"}),
    [](const ::testing::TestParamInfo<Hostile>& info) { return std::string(info.param.what); });

}  // namespace
