// The car variants as content: the launch check refuses a variant that breaks the rules of its kind,
// naming the asset and the field; the game's own variants and car models pass and are built as the
// traffic needs them.
#include <string>

#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/content/FileSystem.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/Collider.h"
#include "tests/game/TrafficWorld.h"
#include "vehicle/PlayerController.h"

namespace {

/// Checks a build whose one scene holds a traffic manager naming the variant asset "V" (assets/cars/V.json).
engine::ContentResult checkVariant(const std::string& variantJson) {
    traffictest::TrafficWorld w;  // the registry and an engine to check in
    auto files = std::make_shared<engine::MemoryFiles>();
    files->set("c/build.json", R"({"scenes": ["Level"], "layers": {"Car": 8}})");
    files->set("c/templates/Sedan.json", traffictest::carModel("Sedan"));
    files->set("c/templates/Hatch.json", traffictest::carModel("Hatch"));
    files->set("c/assets/cars/V.json", variantJson);
    files->set("c/scenes/Level.json", R"({"name": "Level", "objects": [
        {"name": "Traffic", "components": [{"type": "TrafficManager", "carVariants": ["V"],
                                            "trafficPrefab": "Sedan", "intervalDist": 40}]}]})");
    engine::ContentLibrary library(w.engine);
    if (engine::ContentResult opened = library.open("c", files); !opened) return opened;
    return library.checkAll();
}

TEST(TrafficContent, TheLaunchCheckRefusesAVariantThatBreaksItsRules) {
    struct Case {
        const char* json;
        const char* field;  // named in the message
    } cases[] = {
        {R"({"prefab": ["Sedan"], "dual": true, "chance": 10, "minSpeed": 1, "maxSpeed": 2})", "field 'prefab'"},
        {R"({"prefab": [], "chance": 10, "minSpeed": 1, "maxSpeed": 2})", "field 'prefab'"},
        {R"({"chance": 10, "minSpeed": 1, "maxSpeed": 2})", "field 'prefab'"},
        {R"({"prefab": ["Sedan", ""], "chance": 10, "minSpeed": 1, "maxSpeed": 2})", "field 'prefab[1]'"},
        {R"({"prefab": ["Sedan"], "chance": 100.5, "minSpeed": 1, "maxSpeed": 2})", "field 'chance'"},
        {R"({"prefab": ["Sedan"], "chance": -3, "minSpeed": 1, "maxSpeed": 2})", "field 'chance'"},
        {R"({"prefab": ["Sedan"], "chance": 10, "minSpeed": 20, "maxSpeed": 12})", "field 'minSpeed'"},
        {R"({"prefab": ["Sedan"], "chance": 10, "minSpeed": 1, "maxSpeed": 2, "colour": "red"})", "field 'colour'"},
        {R"({"prefab": ["Sedan", "Lorry"], "chance": 10, "minSpeed": 1, "maxSpeed": 2})", "Lorry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        engine::ContentResult r = checkVariant(c.json);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find("assets/cars/V.json"), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(c.field), std::string::npos) << r.message;
    }
}

TEST(TrafficContent, TheLaunchCheckTakesVariantsThatKeepTheRules) {
    const char* good[] = {
        R"({"prefab": ["Sedan"], "chance": 0, "minSpeed": 12, "maxSpeed": 12})",
        R"({"prefab": ["Sedan", "Hatch"], "dual": true, "chance": 100, "minSpeed": 1, "maxSpeed": 2})",
        R"({"prefab": ["Hatch"], "destroyable": true, "special": true, "chance": 55.5, "minSpeed": 3, "maxSpeed": 9})",
    };
    for (const char* json : good) {
        SCOPED_TRACE(json);
        engine::ContentResult r = checkVariant(json);
        EXPECT_TRUE(r.ok) << r.message;
    }
}

TEST(TrafficContent, TheGamesCarsAreBuiltAsTheTrafficNeedsThem) {
    // Each model: a root tagged "Car" whose colliders lie directly under it on the car layer; the
    // empty car carries Traffic and nothing on the car layer; every rival model carries a live
    // "RivalCar" collider.
    app::registerAllTypes();
    engine::Engine e;
    engine::ContentLibrary& real = e.addSubsystem<engine::ContentLibrary>(e);
    ASSERT_TRUE(real.open(TT_SOURCE_CONTENT_DIR));
    ASSERT_TRUE(real.checkAll());
    const int carLayer = real.layerByName("Car");
    ASSERT_GE(carLayer, 0);

    auto colliders = [](engine::GameObject& root) {
        std::vector<engine::Collider*> out;
        root.getComponentsInChildren(out, true);
        return out;
    };
    engine::GameObject* empty = real.instantiate("TrafficCar", std::nullopt);
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(empty->getComponent<Traffic>(), nullptr);
    EXPECT_TRUE(colliders(*empty).empty());

    int models = 0, rivals = 0;
    for (const char* name : {"CarSedan", "CarHatchback", "CarPickup", "CarDeliveryVan", "CarBus", "CarTruck",
                             "CarPolice", "CarRival"}) {
        SCOPED_TRACE(name);
        engine::GameObject* model = real.instantiate(name, std::nullopt);
        ASSERT_NE(model, nullptr);
        ++models;
        EXPECT_TRUE(model->compareTag("Car"));
        bool rival = false;
        ASSERT_FALSE(colliders(*model).empty());
        for (engine::Collider* c : colliders(*model)) {
            EXPECT_EQ(c->transform().parent(), &model->transform()) << c->gameObject().name();
            EXPECT_EQ(c->layer(), carLayer) << c->gameObject().name();
            if (c->compareTag("RivalCar")) rival = c->isTrigger();
            else EXPECT_FALSE(c->isTrigger()) << c->gameObject().name();
        }
        rivals += rival;
        EXPECT_EQ(rival, std::string(name) == "CarRival");
    }
    EXPECT_GE(models - rivals, 5);
}

}  // namespace
