// The hub as behaviours reach it: each of the eight managers writes itself into its own field with
// one call in its on-create step (the one created last wins, a destroyed one reads empty), and a
// level that plays without a hub stops with a message instead of undefined behaviour.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/AnalyticsOutbox.h"
#include "engine/store/Settings.h"
#include "game/GameManager.h"
#include "game/Hub.h"
#include "hud/UI_Manager.h"
#include "peeps/NavigatioManager.h"
#include "peeps/PeepManager.h"
#include "peeps/PopUpManager.h"
#include "rewind/TimeManager.h"
#include "road/RoadGeneratorDynamic.h"
#include "traffic/TrafficManager.h"
#include "vehicle/PlayerController.h"

namespace {

struct Manager {
    const char* field;
    std::function<engine::Component&(engine::GameObject&)> add;       // adds the manager (its on create runs)
    std::function<engine::Component*(const GameManager&)> registered;  // what the hub's field holds
};
void PrintTo(const Manager& m, std::ostream* os) { *os << m.field; }

template <class M> Manager manager(const char* field, engine::Ref<M> GameManager::*slot) {
    return {field, [](engine::GameObject& o) -> engine::Component& { return o.addComponent<M>(); },
            [slot](const GameManager& hub) -> engine::Component* { return (hub.*slot).get(); }};
}

class HubRegistration : public ::testing::TestWithParam<Manager> {
protected:
    void SetUp() override {
        engine::setTerminalLogLevel(spdlog::level::err);
        e.addSubsystem<engine::Settings>();
        e.addSubsystem<engine::AnalyticsOutbox>();
        hubObject = &e.createObject("GameManager");
        hubObject->addComponent<GameManager>();
    }
    engine::Engine e;
    engine::GameObject* hubObject = nullptr;
};

TEST_P(HubRegistration, TheManagerCreatedLastOwnsItsField) {
    const Manager& m = GetParam();
    GameManager& h = hub();
    EXPECT_EQ(m.registered(h), nullptr);

    engine::GameObject& first = e.buildObject("First");
    engine::Component& one = m.add(first);
    EXPECT_EQ(m.registered(h), nullptr) << "registration is the on-create step's, not the constructor's";
    e.finishBuild(first);
    EXPECT_EQ(m.registered(h), &one);

    engine::Component& two = m.add(e.createObject("Second"));
    EXPECT_EQ(m.registered(h), &two);

    e.destroyImmediate(two.gameObject());  // no frame runs: the managers here are bare
    EXPECT_EQ(m.registered(h), nullptr) << "a destroyed manager reads empty, never dangles";
}

INSTANTIATE_TEST_SUITE_P(
    EightManagers, HubRegistration,
    ::testing::Values(manager("playerController", &GameManager::playerController),
                      manager("roadGenerator", &GameManager::roadGenerator),
                      manager("trafficManager", &GameManager::trafficManager),
                      manager("timeManager", &GameManager::timeManager),
                      manager("peepManager", &GameManager::peepManager),
                      manager("uiManager", &GameManager::uiManager),
                      manager("navManager", &GameManager::navManager),
                      manager("popUpManager", &GameManager::popUpManager)),
    [](const ::testing::TestParamInfo<Manager>& info) { return std::string(info.param.field); });

TEST(Hub, AManagerWithoutAHubRegistersNowhere) {
    engine::Engine e;
    TrafficManager& traffic = e.createObject("Traffic").addComponent<TrafficManager>();
    EXPECT_TRUE(traffic.isCreated());
    EXPECT_EQ(GameManager::Instance(), nullptr);
}

TEST(HubDeathTest, ALevelThatPlaysWithoutAHubStopsWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            engine::Engine e;
            hub();
        },
        "no live GameManager");
}

}  // namespace
