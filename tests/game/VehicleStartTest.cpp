// The start on the first press, with the calls it makes through the hub, and the first frame.
#include <gtest/gtest.h>

#include <spdlog/fmt/fmt.h>

#include "game/LevelManager.h"
#include "hud/UI_Manager.h"
#include "tests/game/VehicleFixture.h"
#include "traffic/TrafficManager.h"
#include "vehicle/CargoManager.h"

namespace {

using engine::Vec3;
using vehicletest::VehicleWorld;

/// Traffic that counts how often it was started.
class CountingTraffic : public TrafficManager {
public:
    int starts = 0;
    void InitializeTraffic() override {
        ++starts;
        TrafficManager::InitializeTraffic();
    }
};

/// The managers of a level that the start reaches through the hub, made in code.
struct LevelManagers {
    LevelManagers(VehicleWorld& w, int levelsPlayed) {
        traffic = &w.engine.createObject("TrafficManager").addComponent<CountingTraffic>();
        tutorial = &w.engine.createObject("Tutorial");
        ui = &w.engine.createObject("UI").addComponent<UI_Manager>();
        ui->tutorialCanvas = tutorial;
        // Registered, but its own frames (which need the whole canvas) do not run: only the tutorial counts.
        ui->setEnabled(false);
        // Created (it registers) but switched off: its first frame would load a scene.
        engine::GameObject& obj = w.engine.buildObject("LevelManager");
        levels = &obj.addComponent<LevelManager>();
        levels->setEnabled(false);
        w.engine.finishBuild(obj);
        levels->levelsPlayed = levelsPlayed;
    }
    CountingTraffic* traffic = nullptr;
    engine::GameObject* tutorial = nullptr;
    UI_Manager* ui = nullptr;
    LevelManager* levels = nullptr;
};

TEST(VehicleStart, TheFirstPressStartsTheVanAndTheTrafficOnce) {
    VehicleWorld w;
    LevelManagers managers(w, 3);
    w.addRoad();
    PlayerController& van = w.addVan();
    w.steps(10);
    EXPECT_FALSE(van.move);
    EXPECT_NEAR(van.rb->velocity().z, 0, 0.01f);  // waiting: no drive

    w.start();
    EXPECT_TRUE(van.move);
    EXPECT_EQ(managers.traffic->starts, 1);
    EXPECT_TRUE(managers.traffic->gameStarted);
    w.steps(20);
    EXPECT_GT(van.rb->velocity().z, 1);

    // A second press while driving does nothing.
    w.finger->release();
    w.steps(1);
    w.finger->press(100);
    w.steps(1);
    EXPECT_EQ(managers.traffic->starts, 1);
}

TEST(VehicleStart, OnlyTheVeryFirstLevelHidesTheTutorial) {
    for (int levelsPlayed : {1, 2}) {
        SCOPED_TRACE(levelsPlayed);
        VehicleWorld w;
        LevelManagers managers(w, levelsPlayed);
        w.addRoad();
        w.addVan();
        w.steps(2);
        w.start();
        EXPECT_EQ(managers.tutorial->activeSelf(), levelsPlayed != 1);
    }
}

TEST(VehicleStart, APressWhileTheStoreIsPlacedDoesNotStartTheVan) {
    VehicleWorld w;
    LevelManagers managers(w, 1);
    w.hub->storeSpawned = true;
    w.addRoad();
    PlayerController& van = w.addVan();
    w.steps(2);
    w.start();
    EXPECT_FALSE(van.move);
    EXPECT_EQ(managers.traffic->starts, 0);
    EXPECT_TRUE(managers.tutorial->activeSelf());
}

TEST(VehicleStart, WithoutTrafficHudOrLevelManagerThePressStillStartsTheVan) {
    VehicleWorld w;
    w.addRoad();
    PlayerController& van = w.addVan();
    w.steps(2);
    w.start();
    EXPECT_TRUE(van.move);
    w.steps(20);
    EXPECT_GT(van.rb->velocity().z, 1);
}

TEST(VehicleStart, AHeldPointerThatWasPressedBeforeTheVanCameDoesNotStartIt) {
    VehicleWorld w;
    w.addRoad();
    w.finger->press(270);
    w.steps(1);
    PlayerController& van = w.addVan();
    w.steps(5);
    EXPECT_FALSE(van.move);
}

/// Reads the van's body at its own first frame, as the cargo and the time bodies do.
class BodyReader : public engine::Behaviour {
public:
    engine::Ref<PlayerController> van;
    bool sawBody = false;
    static void describe(engine::Fields<BodyReader>&) {}
    void OnFirstFrame() override { sawBody = van && van->rb; }
};

TEST(VehicleFirstFrame, TheVanFindsItsPartsAndLogsTheComputedCentreOfMass) {
    VehicleWorld w;
    w.addRoad();
    // The reader goes live before the van: only the van's lower first-frame order puts it first.
    auto& reader = w.engine.createObject("Reader").addComponent<BodyReader>();
    PlayerController& van = w.addVan(Vec3(1, 0, 0));
    reader.van = &van;
    auto* body = van.getComponent<engine::Rigidbody>();
    body->setVelocity(Vec3(1.5f, 0, 0));
    const Vec3 computed = body->centerOfMass();
    ASSERT_NE(computed, van.centerOfMass);

    w.steps(1);
    EXPECT_TRUE(reader.sawBody);
    EXPECT_EQ(van.rb.get(), body);
    EXPECT_EQ(van.cargoMng.get(), van.getComponent<CargoManager>());
    EXPECT_NE(van.cargoMng.get(), nullptr);
    EXPECT_EQ(body->centerOfMass(), van.centerOfMass);
    EXPECT_EQ(van.newPos, Vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(van.lastHorizontalVelocity, 1.5f);
    EXPECT_TRUE(w.log.contains(fmt::format("({:.2f}, {:.2f}, {:.2f})", computed.x, computed.y, computed.z)));
}

}  // namespace
