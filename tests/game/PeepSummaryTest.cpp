// The people in the run's summary: peeps alive in the spawner's list, and what was placed since the
// scene started (rows, poles, ramp peeps), which stays counted when the eraser or a pickup takes them.
#include <gtest/gtest.h>

#include "game/RunSummary.h"
#include "peeps/Ramp.h"
#include "tests/game/PeepWorld.h"

namespace {

using peeptest::PeepWorld;

TEST(PeepSummary, CountsThePeepsAliveAndWhatWasPlacedSinceTheSceneStarted) {
    PeepWorld w;
    PeepManager& m = w.addSpawner([](PeepManager& p) {
        p.peep = engine::TemplateRef("Peep");
        p.pole = {engine::TemplateRef("PoleA")};
        p.chancePole = 100;
        p.poleTimeInterval = 0.12f;  // a pole every third slot, rows between
        p.peepCountMin = p.peepCountMax = 2;
    });
    engine::GameObject& deck = w.engine.buildObject("Deck");
    deck.transform().setPosition({3, 0.5f, 10});
    deck.addComponent<engine::BoxCollider>().setSize({4, 1, 20});
    w.engine.finishBuild(deck);
    engine::GameObject& rampObject = w.engine.buildObject("Ramp");
    Ramp& ramp = rampObject.addComponent<Ramp>();
    ramp.raypoint = &rampObject.transform();
    ramp.peepNumber = 3;
    ramp.spawnInterval = 2;
    rampObject.transform().setPosition({3, 4, 2});
    w.engine.finishBuild(rampObject);

    w.frame();
    w.vehicle->setPosition({0, 0, 1e5f});
    w.frames(12);
    m.chance = m.chancePole = 0;  // nothing more from here on
    ASSERT_GE(m.peepRows(), 5u);
    ASSERT_GE(m.polesPlaced(), 3u);
    w.engine.destroy(m.peepList.front()->gameObject());  // erased, say
    w.frame();

    engine::Json s = engine::Json::object();
    game::addGameFigures(w.engine, s);
    EXPECT_EQ(s["peepsAlive"], 2 * m.peepRows() - 1);
    EXPECT_EQ(s["peepRows"], m.peepRows());
    EXPECT_EQ(s["polesPlaced"], m.polesPlaced());
    EXPECT_EQ(s["rampPeeps"], 3);
    EXPECT_EQ(s["peepRows"].get<size_t>() + s["polesPlaced"].get<size_t>(), 12u);  // each of the twelve slots had one
}

}  // namespace
