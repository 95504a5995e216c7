// The passengers on the van's roof: pickups through the van's trigger contacts, the seat tower, the
// ball release, the unloading at the store, and the reaches into the HUD and the time manager that
// work with or without them. The van, its cargo and the seat, passenger and ball templates are the
// game's own content; the van stands still on a flat road (pickups work in every state of the van).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VehicleFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/render/Model.h"
#include "engine/store/Settings.h"
#include "peeps/Peep.h"
#include "vehicle/CargoManager.h"
#include "vehicle/HubReach.h"

namespace {

using engine::Vec3;
using vehicletest::VehicleWorld;

// Counts the living roots of that name. An object already asked to go may still be listed until
// the frame ends, so it is left out.
int countRoots(engine::Engine& engine, const std::string& name) {
    int n = 0;
    for (engine::GameObject* root : engine.rootObjects()) n += root->name() == name && !root->isDestroying() ? 1 : 0;
    return n;
}

float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

engine::Color colourOf(engine::GameObject& obj) {
    engine::Model* model = obj.getComponentInChildren<engine::Model>(true);
    // Without a model the result is a colour no material here has, so a comparison fails with a
    // readable value instead of crashing.
    return model ? model->material().color : engine::Color{-1, -1, -1, -1};
}

class CargoWorld : public VehicleWorld {
public:
    CargoWorld() {
        addRoad();
        van = &addVan();
        // Takes the cargo the van refers to, or else one sitting on the van itself.
        cargo = van->cargoMng.get() ? van->cargoMng.get() : van->getComponent<CargoManager>();
        steps(2);  // first frames: the van finds its body, the cargo the van's
    }

    /// A peep of the game's content standing at `position`, dressed in `colour`.
    Peep& peepAt(const Vec3& position, const engine::Color& colour) {
        engine::GameObject* o = content->instantiate("Peep", engine::Pose{position, engine::identityRotation()});
        EXPECT_NE(o, nullptr);
        o->getComponentInChildren<engine::Model>()->setColor(colour);
        return *o->getComponent<Peep>();
    }

    /// A stand-in rival car: a solid box whose collider carries the tag "RivalCar".
    engine::GameObject& rivalAt(const Vec3& position) {
        engine::GameObject& car = engine.buildObject("Rival");
        car.transform().setPosition(position);
        engine::GameObject& body = engine.buildObject("RivalBody", &car.transform());
        body.setTag("RivalCar");
        body.addComponent<engine::BoxCollider>().setSize(Vec3(1.8f, 1.4f, 4));
        // A trigger, so the van can stand inside the box and be in contact with it without being
        // pushed away.
        body.getComponent<engine::BoxCollider>()->setTrigger(true);
        // Only now is the car complete: the tag, the size and the trigger flag are all set before
        // the object goes live.
        engine.finishBuild(car);
        return car;
    }

    PlayerController* van = nullptr;
    CargoManager* cargo = nullptr;
};

TEST(Cargo, FirstThreePassengersTakeLeftRightThenANewSeatAbove) {
    CargoWorld w;
    ASSERT_NE(w.cargo, nullptr);
    CargoManager& c = *w.cargo;
    ASSERT_EQ(c.lastRB.get(), w.van->rb.get()) << "the first seat hangs on the van's own body";

    engine::Material red;
    red.color = {1, 0, 0, 1};
    c.Collect(red);
    ASSERT_EQ(c.seats.size(), 1u);
    ASSERT_EQ(c.passengers.size(), 1u);
    engine::GameObject& seat1 = *c.seats[0];
    EXPECT_LT(distance(seat1.transform().position(), c.slotOrigin->position()), 1e-4f);
    // currentSeat is the seat that still has a free place. The first passenger sets it, the second
    // clears it, and an empty one makes the next passenger open a new seat.
    EXPECT_EQ(c.currentSeat.get(), &seat1);
    auto* joint = seat1.getComponent<engine::ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody(), w.van->rb.get());
    EXPECT_EQ(seat1.transform().parent(), c.cargo.get());
    engine::GameObject& first = *c.passengers[0];
    EXPECT_EQ(first.transform().parent(), &seat1.transform());
    // Places are measured along the seat's own axes, so they stay right when the seat leans: up by
    // the offset, then out to one side by the spread.
    const Vec3 left = seat1.transform().position() + seat1.transform().up() * c.passangerOffset -
                      seat1.transform().right() * c.passangerSpread;
    EXPECT_LT(distance(first.transform().position(), left), 1e-3f);
    EXPECT_EQ(colourOf(first), red.color);

    engine::Material blue;
    blue.color = {0, 0, 1, 1};
    c.Collect(blue);
    ASSERT_EQ(c.seats.size(), 1u) << "the second passenger takes the free right place";
    ASSERT_EQ(c.passengers.size(), 2u);
    // New passengers go in at the front of the list. Unloading relies on this order to let the
    // last one off first.
    EXPECT_EQ(c.passengers[1].get(), &first) << "newest first";
    engine::GameObject& second = *c.passengers[0];
    const Vec3 right = seat1.transform().position() + seat1.transform().up() * c.passangerOffset +
                       seat1.transform().right() * c.passangerSpread;
    EXPECT_LT(distance(second.transform().position(), right), 0.05f);
    EXPECT_EQ(colourOf(second), blue.color);
    EXPECT_EQ(c.currentSeat.get(), nullptr);

    c.Collect(red);
    ASSERT_EQ(c.seats.size(), 2u);
    engine::GameObject& seat2 = *c.seats[1];
    // A new seat sits one slotOffset above the one below, along that seat's own up direction.
    const Vec3 above = seat1.transform().position() + seat1.transform().up() * c.slotOffset;
    EXPECT_LT(distance(seat2.transform().position(), above), 1e-3f);
    // The seats form a chain: the second is joined to the first and the first to the van. lastRB
    // moves up to the top seat, ready for the next one.
    EXPECT_EQ(seat2.getComponent<engine::ConfigurableJoint>()->connectedBody(),
              seat1.getComponent<engine::Rigidbody>());
    EXPECT_EQ(c.lastRB.get(), seat2.getComponent<engine::Rigidbody>());
}

TEST(Cargo, PassengerCountFollowsTwiceTheSeatsLessAFreePlace) {
    CargoWorld w;
    CargoManager& c = *w.cargo;
    for (int n = 1; n <= 9; ++n) {
        c.Collect(engine::Material{});
        const size_t seats = c.seats.size();
        // With five passengers there are three seats, the top one half full: 2 * 3 - 1 = 5. The
        // sixth fills it, currentSeat is empty, and 2 * 3 = 6.
        const size_t expected = c.currentSeat ? 2 * seats - 1 : 2 * seats;
        EXPECT_EQ(c.passengers.size(), expected) << n;
        EXPECT_EQ(c.passengers.size(), static_cast<size_t>(n));
        EXPECT_EQ(seats, static_cast<size_t>((n + 1) / 2)) << n;
        // A step in between, so that seats are also added to a tower that physics has already
        // moved.
        w.steps(1);
    }
}

TEST(Cargo, SwellEndsAtUnitScale) {
    CargoWorld w;
    w.cargo->Collect(engine::Material{});
    engine::Transform& t = w.cargo->passengers[0]->transform();
    w.steps(5);  // 0.1 s: on the way out
    EXPECT_GT(t.localScale().x, 1.1f);
    w.steps(20);  // past the 0.3 s of the two runs
    // Compared exactly: a leftover from the swelling would stay with the passenger for good.
    EXPECT_EQ(t.localScale(), Vec3(1, 1, 1));
}

TEST(Cargo, PeepDrivenThroughBecomesAPassengerInItsColour) {
    CargoWorld w;
    const engine::Color green{0.1f, 0.8f, 0.2f, 1};
    Peep& peep = w.peepAt(w.van->transform().position() + Vec3(0, 0, 0.5f), green);
    // Goes empty once the peep is destroyed, while the reference to the peep itself must not be
    // used after that.
    engine::Ref<engine::GameObject> peepObject(&peep.gameObject());
    auto* trigger = peep.getComponent<engine::BoxCollider>();
    // One step has to do it all: the contact, the new passenger and the end of the peep.
    w.steps(1);
    EXPECT_EQ(w.van->peepsCollected, 1);
    ASSERT_EQ(w.cargo->passengers.size(), 1u);
    EXPECT_EQ(colourOf(*w.cargo->passengers[0]), green);
    EXPECT_EQ(peepObject.get(), nullptr) << "destroyed at the end of the frame";
    (void)trigger;
    w.steps(10);
    EXPECT_EQ(w.van->peepsCollected, 1) << "a collected peep never triggers again";
}

TEST(Cargo, TwoPeepsInOneStepAreBothCollected) {
    CargoWorld w;
    const Vec3 at = w.van->transform().position();
    w.peepAt(at + Vec3(-0.4f, 0, 1), {1, 0, 0, 1});
    w.peepAt(at + Vec3(0.4f, 0, -1), {0, 0, 1, 1});
    w.steps(1);
    EXPECT_EQ(w.van->peepsCollected, 2);
    EXPECT_EQ(w.cargo->passengers.size(), 2u);
    // Two passengers share one seat, so both pickups must have seen the same free place, one after
    // the other.
    EXPECT_EQ(w.cargo->seats.size(), 1u);
}

TEST(Cargo, RivalCarDeliversTwoBonusPassengersOnceWhateverTheTouches) {
    CargoWorld w;
    engine::GameObject& rival = w.rivalAt(w.van->transform().position());
    // The collider sits on the child that carries the tag, not on the car's root.
    auto* collider = rival.transform().child(0)->gameObject().getComponent<engine::BoxCollider>();
    w.steps(1);
    EXPECT_FALSE(collider->enabled()) << "switched off at the first contact";
    EXPECT_EQ(w.cargo->passengers.size(), 0u) << "the bonus comes 0.2 s later";
    // The van keeps standing in the rival: with its collider off no second contact comes.
    w.steps(11);  // 0.22 s after the contact: 0.2 s and a physics step
    EXPECT_EQ(w.cargo->passengers.size(), 1u);
    // The second bonus follows 0.2 s after the first, not together with it.
    w.steps(12);  // 0.46 s
    EXPECT_EQ(w.cargo->passengers.size(), 2u);
    // Another full second, to show that the bonus stops at two.
    w.steps(50);
    EXPECT_EQ(w.cargo->passengers.size(), 2u);
    // Bonus passengers count as collected peeps too, though no peep was touched.
    EXPECT_EQ(w.van->peepsCollected, 2);
    const engine::Color fake = w.van->fakePeep->mat->material().color;
    EXPECT_EQ(colourOf(*w.cargo->passengers[0]), fake) << "dressed as the van's fake peep";
}

TEST(Cargo, TwoRivalsATenthApartDeliverFourPassengers) {
    CargoWorld w;
    w.rivalAt(w.van->transform().position());
    // The first rival delivers about 0.2 and 0.4 s after its contact, the second 0.1 s later each
    // time. The four arrivals therefore alternate between the two rivals.
    w.steps(5);  // 0.1 s
    w.rivalAt(w.van->transform().position());
    std::vector<size_t> counts;
    for (int i = 0; i < 30; ++i) {
        w.steps(1);
        // Notes the count only when it changes. Two arrivals in one step would leave a gap in the
        // list, such as 1 followed by 3.
        if (counts.empty() || counts.back() != w.cargo->passengers.size()) counts.push_back(w.cargo->passengers.size());
    }
    EXPECT_EQ(w.cargo->passengers.size(), 4u);
    EXPECT_EQ(counts, (std::vector<size_t>{0, 1, 2, 3, 4})) << "one at a time, interleaved";
}

TEST(Cargo, ReleaseThrowsABallPerPassengerInItsColour) {
    CargoWorld w;
    w.cargo->ReleasePassangers();  // nothing on board: nothing happens
    w.steps(1);
    EXPECT_EQ(countRoots(w.engine, "PassengerBall"), 0);

    engine::Material red;
    red.color = {1, 0, 0, 1};
    for (int i = 0; i < 3; ++i) w.cargo->Collect(red);
    w.steps(1);
    w.cargo->ReleasePassangers();
    // Checked without a step in between: the balls are there as soon as the call returns.
    EXPECT_EQ(countRoots(w.engine, "PassengerBall"), 3);
    for (engine::GameObject* root : w.engine.rootObjects())
        if (root->name() == "PassengerBall") {
            EXPECT_EQ(colourOf(*root), red.color);
        }
    EXPECT_EQ(w.cargo->passengers.size(), 3u) << "the lists are kept";
    EXPECT_EQ(w.cargo->seats.size(), 2u);
    // The passengers are switched off rather than removed, so the lists keep their length while
    // nobody is seen on the roof.
    for (auto& p : w.cargo->passengers) EXPECT_FALSE(p->activeSelf());
}

TEST(Cargo, UnloadingTakesTheNewestFirstThenSavesTheCash) {
    CargoWorld w;
    for (int i = 0; i < 3; ++i) w.cargo->Collect(engine::Material{});
    // Copied before the unloading, because the cargo's own list shrinks as people leave. Its order
    // is newest first, which is the order expected for getting off.
    std::vector<engine::GameObject*> onBoard;
    for (auto& p : w.cargo->passengers) onBoard.push_back(p.get());
    // Any amount other than 0 will do, as 0 is also what a setting that was never saved reads as.
    w.hub->cash = 17;
    w.steps(1);
    w.cargo->UnloadPassangers();
    // A step is 0.02 s, so 49 of them end just before the first passenger leaves, about one second
    // in.
    w.steps(49);  // 0.98 s: nobody off yet
    EXPECT_EQ(w.cargo->passengers.size(), 3u);
    std::vector<engine::GameObject*> off;
    for (int i = 0; i < 20 && off.size() < 3; ++i) {
        w.steps(1);
        // A passenger counts as off once it has no parent. Each is noted a single time, in the
        // step where that is first seen.
        for (engine::GameObject* p : onBoard)
            if (p->transform().parent() == nullptr && std::find(off.begin(), off.end(), p) == off.end()) off.push_back(p);
    }
    EXPECT_EQ(off, onBoard) << "the last collected leaves first";
    EXPECT_TRUE(w.cargo->passengers.empty());
    w.steps(10);
    EXPECT_EQ(w.engine.subsystem<engine::Settings>()->getInt("cash"), 17) << "the level is won: cash saved";
}

TEST(Cargo, UnloadingWithNobodyAboardStillWinsTheLevel) {
    CargoWorld w;
    w.hub->cash = 5;
    w.cargo->UnloadPassangers();
    // 0.9 s: the cash is not saved yet, so an empty van has to wait as well. The 10 steps after
    // the check bring the time to 1.1 s, past the save.
    w.steps(45);
    EXPECT_EQ(w.engine.subsystem<engine::Settings>()->getInt("cash"), 0);
    w.steps(10);
    EXPECT_EQ(w.engine.subsystem<engine::Settings>()->getInt("cash"), 5);
}

// The reaches into the HUD and the time manager, against stand-ins with and without what they ask.
class ChargeKeeper : public engine::Behaviour {
public:
    // The reaches find these two fields by name in whatever class they are given. Bare has
    // neither, so the same calls must still compile with it and change nothing.
    float fluxCharge = 0;
    int currentBalance = 0;
    static void describe(engine::Fields<ChargeKeeper>&) {}
};
class Bare : public engine::Behaviour {
public:
    static void describe(engine::Fields<Bare>&) {}
};

TEST(CargoReach, FluxChargeGrowsByATenthUnlessExactlyFull) {
    struct Case {
        float before, after;
    };
    // Only a charge of exactly 1 is left alone. 0.95 goes to 1.05, so the sum is not capped at
    // full.
    for (const Case& k : {Case{1.0f, 1.0f}, Case{0.95f, 1.05f}, Case{0.0f, 0.1f}, Case{0.5f, 0.6f}}) {
        engine::Engine engine;
        auto& keeper = engine.createObject("Time").addComponent<ChargeKeeper>();
        keeper.fluxCharge = k.before;
        hubreach::addFluxCharge(engine::Ref<ChargeKeeper>(&keeper), 0.1f);
        EXPECT_NEAR(keeper.fluxCharge, k.after, 1e-6f) << k.before;
    }
    engine::Engine engine;
    auto& bare = engine.createObject("Bare").addComponent<Bare>();
    hubreach::addFluxCharge(engine::Ref<Bare>(&bare), 0.1f);  // compiles and does nothing
    // An empty reference must be accepted as well, as in a level with no time manager.
    hubreach::addFluxCharge(engine::Ref<ChargeKeeper>(), 0.1f);
}

TEST(CargoReach, BalanceIsTheHudsOrTheFallback) {
    engine::Engine engine;
    auto& keeper = engine.createObject("Hud").addComponent<ChargeKeeper>();
    keeper.currentBalance = 10;
    hubreach::addBalance(engine::Ref<ChargeKeeper>(&keeper), 2);
    EXPECT_EQ(keeper.currentBalance, 12);
    // The fallback of 99 is ignored while there is a HUD with a balance. It is used when the
    // reference is empty or the class has no such field, as the checks below show.
    EXPECT_EQ(hubreach::balance(engine::Ref<ChargeKeeper>(&keeper), 99), 12);
    EXPECT_EQ(hubreach::balance(engine::Ref<ChargeKeeper>(), 99), 99);
    auto& bare = engine.createObject("Bare").addComponent<Bare>();
    hubreach::addBalance(engine::Ref<Bare>(&bare), 2);
    EXPECT_EQ(hubreach::balance(engine::Ref<Bare>(&bare), 7), 7);
}

}  // namespace
