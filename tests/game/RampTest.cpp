// A ramp stands peeps on the surface under its ray point: one per ray that hits, spaced along z, each
// a ramp peep with the ramp's own colour; a miss stops the line where it is.
#include <gtest/gtest.h>

#include "engine/render/Model.h"
#include "peeps/Ramp.h"
#include "tests/game/PeepWorld.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using peeptest::PeepWorld;

constexpr uint64_t kSeed = 9;

/// A solid deck 4 wide and 1.2 high, from z = 0 to `length`, centred on x = 3.
GameObject& addDeck(PeepWorld& w, float length, bool trigger = false, float top = 1.2f) {
    GameObject& deck = w.engine.buildObject("Deck");
    deck.transform().setPosition({3, top / 2, length / 2});
    auto& box = deck.addComponent<engine::BoxCollider>();
    box.setSize({4, top, length});
    box.setTrigger(trigger);
    w.engine.finishBuild(deck);
    return deck;
}

Ramp& addRamp(PeepWorld& w, const Vec3& rayPoint, int peepNumber = 5, float spawnInterval = 2) {
    GameObject& root = w.engine.buildObject("Ramp");
    GameObject& point = w.engine.buildObject("RayPoint", &root.transform());
    point.transform().setPosition(rayPoint);
    Ramp& ramp = root.addComponent<Ramp>();
    ramp.raypoint = &point.transform();
    ramp.peepNumber = peepNumber;
    ramp.spawnInterval = spawnInterval;
    w.engine.finishBuild(root);
    return ramp;
}

PeepManager& addSpawnerOfPeeps(PeepWorld& w) {
    return w.addSpawner([](PeepManager& p) {
        p.peep = engine::TemplateRef("Peep");
        p.chance = 0;
    });
}

std::vector<Peep*> rampPeeps(PeepWorld& w) {
    std::vector<Peep*> out;
    for (GameObject* o : w.engine.rootObjects())
        if (Peep* p = o->getComponent<Peep>(); p && p->rampPeep) out.push_back(p);
    return out;
}

TEST(Ramp, StandsALineOfRampPeepsOnTheSurfaceUnderItsRayPoint) {
    PeepWorld w(kSeed);
    PeepManager& m = addSpawnerOfPeeps(w);
    addDeck(w, 20);
    const engine::Color before = m.currentColor;
    Ramp& ramp = addRamp(w, {3, 5, 4});
    w.carAt({3, 0, -8});  // behind the line: the first peeps' rays (at height 1) would meet it
    w.frame();

    std::vector<Peep*> peeps = rampPeeps(w);
    ASSERT_EQ(peeps.size(), 5u);
    for (size_t i = 0; i < peeps.size(); ++i) {
        SCOPED_TRACE(i);
        const Vec3 at = peeps[i]->transform().position();
        EXPECT_NEAR(at.x, 3, 1e-4f);
        EXPECT_NEAR(at.y, 1.2f, 1e-4f);
        EXPECT_NEAR(at.z, 4 + 2.0f * i, 1e-4f);
        EXPECT_EQ(peeps[i]->transform().parent(), nullptr);
    }
    EXPECT_EQ(ramp.spawnOffset, Vec3(3, 5, 14));
    EXPECT_NE(m.currentColor, before);  // the ramp's own colour
    EXPECT_TRUE(m.peepList.empty());    // the rewind does not reach them
    EXPECT_EQ(m.rampPeeps(), 5u);

    w.frames(20);
    for (Peep* p : peeps) {
        EXPECT_EQ(p->mat->material().color, m.currentColor);
        EXPECT_FALSE(p->carDetected);  // ramp peeps from their first frame on: the car does not count
        EXPECT_NEAR(p->transform().position().x, 3, 1e-4f);
    }
}

struct FirstRayCase {
    const char* what;
    float rayHeight;  // above the deck's top at 1.2
    size_t peeps;
};

TEST(Ramp, AFirstRayThatMissesPlacesNobodyWhateverThePeepNumber) {
    const FirstRayCase cases[] = {
        {"9.9 above the surface: in reach", 9.9f, 5},
        {"10.1 above the surface: out of reach", 10.1f, 0},
    };
    for (const FirstRayCase& c : cases) {
        SCOPED_TRACE(c.what);
        PeepWorld w(kSeed);
        PeepManager& m = addSpawnerOfPeeps(w);
        addDeck(w, 20);
        Ramp& ramp = addRamp(w, {3, 1.2f + c.rayHeight, 4}, 5);
        w.frame();
        EXPECT_EQ(rampPeeps(w).size(), c.peeps);
        EXPECT_EQ(m.rampPeeps(), c.peeps);
        if (c.peeps == 0) {
            EXPECT_EQ(ramp.spawnOffset.z, 4);  // the origin never moved on
        }
    }
}

TEST(Ramp, TheLineEndsWhereTheSurfaceEnds) {
    PeepWorld w(kSeed);
    addSpawnerOfPeeps(w);
    addDeck(w, 9);  // rays at z 4, 6 and 8 meet it; the one at 10 finds only empty space
    Ramp& ramp = addRamp(w, {3, 5, 4}, 6);
    w.frame();
    EXPECT_EQ(rampPeeps(w).size(), 3u);
    EXPECT_EQ(ramp.spawnOffset.z, 10);
}

TEST(Ramp, TriggerVolumesDoNotHoldTheRayUp) {
    PeepWorld w(kSeed);
    addSpawnerOfPeeps(w);
    addDeck(w, 20);
    addDeck(w, 20, /*trigger=*/true, /*top=*/3);  // a pickup volume over the deck, say
    addRamp(w, {3, 5, 4}, 2);
    w.frame();
    auto peeps = rampPeeps(w);
    ASSERT_EQ(peeps.size(), 2u);
    EXPECT_NEAR(peeps[0]->transform().position().y, 1.2f, 1e-4f);
}

TEST(Ramp, WithoutAPeepSpawnerInTheLevelItStandsNobodyAndSaysSo) {
    PeepWorld w(kSeed);
    addDeck(w, 20);
    addRamp(w, {3, 5, 4});
    w.frame();
    EXPECT_TRUE(rampPeeps(w).empty());
    EXPECT_TRUE(w.log.contains("Ramp: Ramp found no PeepManager in the hub; it stands no peeps"));
}

}  // namespace
