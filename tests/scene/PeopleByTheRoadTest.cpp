// The real levels' people: every level authors its rows, poles and bystanders, levels 2 and 3 their
// ramps; the eraser behind the van takes the peeps, poles and ramp peeps it passes while the spawner's
// list keeps in step; the van rides over a ramp and drives on; the summary counts them.
#include <algorithm>
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "peeps/AmbientPeople.h"
#include "peeps/Peep.h"
#include "peeps/PeepManager.h"
#include "peeps/Ramp.h"
#include "road/RoadEraser.h"
#include "tests/scene/HeadlessGame.h"
#include "traffic/Traffic.h"
#include "traffic/TrafficManager.h"

namespace {

using scenetest::HeadlessGame;

constexpr int kLevelFrameCap = 60 * 120;

template <class T> std::vector<T*> everywhere(engine::Engine& e) {
    std::vector<T*> out;
    for (engine::GameObject* root : e.rootObjects())
        if (!root->isDestroying()) root->getComponentsInChildren<T>(out);
    return out;
}

/// Holds the van in one lane, as a steady finger would (the autopilot's steering, without its lane changes).
class LaneFinger : public engine::InputSource {
public:
    explicit LaneFinger(float laneX) : laneX_(laneX) {}
    engine::PointerSample sample() override {
        engine::PointerSample s;
        GameManager* hub = GameManager::Instance();
        PlayerController* van = hub ? hub->playerController.get() : nullptr;
        if (!van || !van->rb || ++frames_ < 30) return s;
        s.pressed = !held_;
        s.held = held_ = true;
        const engine::Vec3 p = van->transform().position(), v = van->rb->velocity();
        const float wanted = std::clamp(3.5f * (laneX_ - p.x), -11.0f, 11.0f);
        const float gain = van->sideForce * engine::inverseLerp(0, van->maxSpeed, v.z);
        const float steering = gain > 1e-4f ? std::clamp((wanted - van->sideDamping * v.x) / gain, -0.5f, 0.5f) : 0;
        s.x = (steering + 1) * static_cast<float>(kWidth / 2);
        return s;
    }
    int screenWidth() const override { return kWidth; }

private:
    static constexpr int kWidth = 540;
    float laneX_;
    int frames_ = 0;
    bool held_ = false;
};

TEST(PeopleByTheRoad, EveryLevelAuthorsRowsPolesAndBystandersAndTheLaterOnesRamps) {
    HeadlessGame game("people-levels");
    ASSERT_TRUE(game.ok());
    std::set<std::vector<float>> tunings;
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        game.engine().loadSceneNow(game.engine().buildList()[level]);
        PeepManager* peeps = game.hub()->peepManager.get();
        ASSERT_NE(peeps, nullptr);
        EXPECT_EQ(peeps->peep.name(), "Peep");
        EXPECT_GT(peeps->chance, 0);
        EXPECT_GT(peeps->chancePole, 0);
        std::set<std::string> poles;
        for (const auto& p : peeps->pole) poles.insert(p.name());
        EXPECT_GE(poles.size(), 2u);
        tunings.insert({peeps->intervalDistance, peeps->chance, peeps->chancePole, peeps->poleTimeInterval,
                        float(peeps->peepIntervalsCount), float(peeps->peepCountMin), float(peeps->peepCountMax)});

        const float length = game.road()->storeSpawnDistance;
        int nearStore = 0, alongRoad = 0;
        for (AmbientPeople* b : everywhere<AmbientPeople>(game.engine())) {
            EXPECT_TRUE(b->dancer || b->shooter) << b->gameObject().name();
            (b->transform().position().z > length ? nearStore : alongRoad) += 1;
        }
        EXPECT_GE(nearStore, 2);
        EXPECT_GE(alongRoad, 2);

        std::vector<Ramp*> ramps = everywhere<Ramp>(game.engine());
        EXPECT_EQ(ramps.empty(), level == 1);
        for (Ramp* ramp : ramps) {
            EXPECT_GT(ramp->peepNumber, 0);
            std::vector<engine::Collider*> surfaces;
            ramp->gameObject().getComponentsInChildren<engine::Collider>(surfaces);
            EXPECT_GE(surfaces.size(), 3u);
            for (engine::Collider* c : surfaces) EXPECT_EQ(c->gameObject().tag(), "RoadCollider");
        }
    }
    EXPECT_EQ(tunings.size(), 3u);  // each level its own rows
}

TEST(PeopleByTheRoad, MostRunsShowRowsOnBothSidesWithinTheFirstTwoHundredMetres) {
    // Each row's side is a coin toss, so a run now and then has its first rows all on one side; the
    // levels are tuned so that most runs show both sides before the van has gone 100.
    constexpr int kSeeds = 30;
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        int bothSides = 0;
        for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
            HeadlessGame game("people-first-stretch", level, seed);
            ASSERT_TRUE(game.ok());
            game.useAutopilot();
            // By the time the van is 100 in, the slots up to 200 have been processed.
            ASSERT_TRUE(game.runUntil([&] { return game.van() && game.van()->transform().position().z >= 100; },
                                      kLevelFrameCap));
            bool left = false, right = false;
            for (const auto& ref : game.hub()->peepManager->peepList) {
                const engine::Vec3 p = ref->transform().position();
                if (p.z < 200) (p.x < 0 ? left : right) = true;
            }
            bothSides += left && right;
        }
        EXPECT_GE(bothSides, kSeeds * 7 / 10);
    }
}

TEST(PeopleByTheRoad, TheEraserTakesThePeepsPolesRampPeepsAndBystandersItPassesAndTheListKeepsInStep) {
    HeadlessGame game("people-erased", 2);
    ASSERT_TRUE(game.ok());
    game.useAutopilot();
    ASSERT_TRUE(game.runUntil([&] { return game.van() && game.van()->transform().position().z >= 700; },
                              kLevelFrameCap));
    PeepManager& peeps = *game.hub()->peepManager;
    const float eraserZ = game.engine().find("RoadEraser")->transform().position().z;
    ASSERT_GT(eraserZ, 500);

    // Everything the spawner placed that is still there stands ahead of the eraser's far side.
    std::vector<Peep*> rowPeeps;
    size_t poles = 0;
    for (engine::Transform* t : peeps.peepHolder->children()) {
        engine::GameObject& o = t->gameObject();
        if (o.isDestroying()) continue;
        EXPECT_GT(o.transform().position().z, eraserZ - 3) << o.name();
        if (Peep* p = o.getComponent<Peep>())
            rowPeeps.push_back(p);
        else
            ++poles;
    }
    EXPECT_GT(poles, 0u);
    ASSERT_EQ(peeps.peepList.size(), rowPeeps.size());
    for (size_t i = 0; i < rowPeeps.size(); ++i) EXPECT_EQ(peeps.peepList[i].get(), rowPeeps[i]) << i;
    // Each row has its own sideways shift: the rows still standing are far fewer than those placed.
    std::set<float> rowsStanding;
    for (Peep* p : rowPeeps) rowsStanding.insert(p->transform().position().x);
    EXPECT_GE(peeps.peepRows(), rowsStanding.size() + 5);

    // The ramp at 160 and its peeps are behind; the one at 520 too: only ramp peeps ahead are left.
    for (Peep* p : everywhere<Peep>(game.engine()))
        if (p->rampPeep) {
            EXPECT_GT(p->transform().position().z, eraserZ - 3);
        }
    EXPECT_EQ(peeps.rampPeeps(), 12u);
    // The bystanders by the road at 60, 240 and 430 went the same way; those further on still stand.
    std::vector<AmbientPeople*> bystanders = everywhere<AmbientPeople>(game.engine());
    for (AmbientPeople* b : bystanders) EXPECT_GT(b->transform().position().z, eraserZ - 3) << b->gameObject().name();
    EXPECT_GE(bystanders.size(), 5u);

    engine::Json f = game.figures();
    EXPECT_EQ(f["peepsAlive"], peeps.peepList.size());
    EXPECT_EQ(f["peepRows"], peeps.peepRows());
    EXPECT_EQ(f["polesPlaced"], peeps.polesPlaced());
    EXPECT_EQ(f["rampPeeps"], 12);
}

TEST(PeopleByTheRoad, TheVanRidesOverARampAndDrivesOn) {
    HeadlessGame game("people-ramp", 2);
    ASSERT_TRUE(game.ok());
    // The finger holds its lane and dodges nothing, so the level's traffic is taken off the road:
    // this is about the ramp carrying the van (the autopilot's runs drive through the traffic).
    game.frames(2);
    ASSERT_NE(game.hub()->trafficManager.get(), nullptr);
    TrafficManager& traffic = *game.hub()->trafficManager;
    traffic.carVariants.clear();  // every later row's cars are cloned and go again
    for (const auto& car : std::vector(traffic.traffic.begin(), traffic.traffic.end()))
        game.engine().destroy(car->gameObject());
    game.frame();
    ASSERT_EQ(traffic.carsAlive(), 0);
    game.engine().input().setSource(std::make_unique<LaneFinger>(3.0f));  // the ramp at 160 is in this lane
    float highest = 0;
    bool reached = game.runUntil(
        [&] {
            PlayerController* van = game.van();
            if (!van) return false;
            const engine::Vec3 p = van->transform().position();
            if (p.z > 150 && p.z < 210) highest = std::max(highest, p.y);
            return p.z > 320;
        },
        kLevelFrameCap);
    ASSERT_TRUE(reached) << game.figures().dump();
    EXPECT_GT(highest, 0.9f);  // it went up onto the deck
    const engine::Transform& van = game.van()->transform();
    EXPECT_LT(std::abs(van.position().y), 0.3f);  // and came down onto the road again
    EXPECT_NEAR(van.position().x, 3, 1.5f);
    EXPECT_GT(van.up().y, 0.95f);
    EXPECT_GT(game.van()->rb->velocity().z, 25);
    EXPECT_EQ(traffic.carsAlive(), 0);  // nothing else stood in its way
}

}  // namespace
