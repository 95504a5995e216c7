// The shop walk: passengers sent off by PeepGo walk on the navigation mesh through the shop's door,
// and the door lets in hungry peeps only (PeepEnter): the money blast where each goes in, the peep
// switched off. The destination is where the point was when the walk started. The real store: many
// passengers set down at the park zone all walk in, through the door only.
#include <cmath>
#include <functional>

#include "ShopWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "peeps/DoorToShop.h"
#include "peeps/GoToPoint.h"

using namespace shoptest;
using engine::Vec3;

namespace {

Vec3 at(const PeepHungry& p) { return p.transform().position(); }

bool inside(const PeepHungry& p) { return !p.gameObject().activeSelf(); }

}  // namespace

TEST(ShopWalk, APassengerWalksThroughTheDoorAndGoesIn) {
    ShopWorld w;
    w.place("TestShop", Vec3(0));
    w.step();  // the point registers at its first frame
    engine::Transform* point = w.navManager->goToEatPoint.get();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->gameObject().name(), "Point");

    PeepHungry& peep = w.passenger(Vec3(5, 0, -6));
    peep.PeepGo();  // before its first frame: it finds its parts itself
    EXPECT_EQ(peep.destinationPoint.get(), point);
    ASSERT_TRUE(peep.agent);
    EXPECT_TRUE(peep.agent->enabled());
    EXPECT_FALSE(peep.agent->isStopped());
    EXPECT_EQ(peep.agent->destination(), Vec3(0, 0, 9));
    EXPECT_TRUE(peep.col->enabled());
    EXPECT_TRUE(peep.anim->getBool("GoEat"));
    ASSERT_EQ(w.peepManager->hungryPeepList.size(), 1u);
    EXPECT_EQ(w.peepManager->hungryPeepList[0].get(), &peep);

    Vec3 last = at(peep);
    ASSERT_TRUE(w.stepUntil(15, [&] {
        if (!inside(peep)) last = at(peep);
        return inside(peep);
    }));
    // In through the door (x within its 3 units), never through the wall on either side.
    EXPECT_LT(std::abs(last.x), 1.5f);
    EXPECT_NEAR(last.z, 5, 0.8f);
    EXPECT_FALSE(peep.isDestroying());  // switched off, not destroyed
    EXPECT_EQ(w.hub->tally.passengersDelivered, 1);
    EXPECT_TRUE(w.peepManager->hungryPeepList.empty());
    EXPECT_EQ(w.hud->currentBalance, 5);
    const auto blasts = w.roots("MoneyBlast");
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_LT(glm::distance(blasts[0]->transform().position(), last), 0.2f);
    EXPECT_EQ(blasts[0]->transform().rotation(), engine::identityRotation());
    EXPECT_EQ(blasts[0]->transform().parent(), nullptr);
}

TEST(ShopWalk, MovingThePointAfterTheWalkStartedChangesNothing) {
    ShopWorld w;
    engine::GameObject& shop = w.place("TestShop", Vec3(0));
    PeepHungry& peep = w.passenger(Vec3(-5, 0, -6));
    w.step();
    peep.PeepGo();
    w.stepFor(0.5f);
    // The point moves out of the shop, behind the passenger: the walk goes on to where it was.
    shop.transform().find("Point")->setPosition(Vec3(-6, 0, -12));
    EXPECT_TRUE(w.stepUntil(15, [&] { return inside(peep); }));
    EXPECT_EQ(peep.agent->destination(), Vec3(0, 0, 9));
}

struct NotHungryCase {
    const char* name;
    const char* tag;
    bool hungry;  // carries a PeepHungry
};

class DoorIgnores : public ::testing::TestWithParam<NotHungryCase> {};

// A road peep (tagged "Peep", no PeepHungry) or a hungry peep without the tag, pushed through the door,
// changes nothing: it stays out and no money is blasted.
TEST_P(DoorIgnores, WhatIsNotAHungryPeep) {
    ShopWorld w;
    w.place("TestShop", Vec3(0));
    engine::GameObject& o = w.engine.buildObject("Walker");
    o.setTag(GetParam().tag);
    o.transform().setPosition(Vec3(0, 0, 2));
    o.addComponent<engine::CapsuleCollider>().setCenter(Vec3(0, 0.9f, 0));
    if (GetParam().hungry) o.addComponent<PeepHungry>().moneyBlast = engine::TemplateRef("MoneyBlast");
    w.engine.finishBuild(o);
    for (float z = 2; z < 8; z += 0.1f) {
        o.transform().setPosition(Vec3(0, 0, z));
        w.step();
    }
    EXPECT_TRUE(o.activeSelf());
    EXPECT_TRUE(w.roots("MoneyBlast").empty());
    EXPECT_EQ(w.hub->tally.passengersDelivered, 0);
    EXPECT_EQ(w.hud->currentBalance, 0);
}

INSTANTIATE_TEST_SUITE_P(ShopWalk, DoorIgnores,
                         ::testing::Values(NotHungryCase{"RoadPeep", "Peep", false},
                                           NotHungryCase{"HungryWithoutTheTag", "Untagged", true}),
                         [](const ::testing::TestParamInfo<NotHungryCase>& info) { return std::string(info.param.name); });

TEST(ShopWalk, TwoPassengersAtTheDoorInOneStepBothGoIn) {
    ShopWorld w;
    w.place("TestShop", Vec3(0));
    PeepHungry& a = w.passenger(Vec3(-0.6f, 0, 3), "A");
    PeepHungry& b = w.passenger(Vec3(0.6f, 0, 3), "B");
    w.step();
    a.PeepGo();
    b.PeepGo();
    // Both stepped into the doorway by hand at once: the same step's contacts let both in.
    a.transform().setPosition(Vec3(-0.6f, 0, 5));
    b.transform().setPosition(Vec3(0.6f, 0, 5));
    w.step();
    w.step();
    EXPECT_TRUE(inside(a));
    EXPECT_TRUE(inside(b));
    EXPECT_EQ(w.roots("MoneyBlast").size(), 2u);
    EXPECT_EQ(w.hub->tally.passengersDelivered, 2);
    EXPECT_TRUE(w.peepManager->hungryPeepList.empty());
    EXPECT_EQ(w.hud->currentBalance, 10);
}

TEST(ShopWalk, TheStoresPointReplacesOneSetBeforehand) {
    ShopWorld w;
    engine::GameObject& elsewhere = w.engine.createObject("Elsewhere");
    w.navManager->goToEatPoint = &elsewhere.transform();
    engine::GameObject& shop = w.place("TestShop", Vec3(0, 0, 40));
    w.step();
    EXPECT_EQ(w.navManager->goToEatPoint.get(), shop.transform().find("Point"));
}

TEST(ShopWalk, WithoutAShopPointThePassengerStandsAndTheLogSaysWhy) {
    ShopWorld w;
    w.place("TestShop", Vec3(0));
    w.engine.destroy(*w.engine.find("TestShop")->transform().find("Point")->gameObject().getComponent<GoToPoint>());
    PeepHungry& peep = w.passenger(Vec3(0, 0, -6));
    w.step();
    peep.PeepGo();
    w.stepFor(2);
    EXPECT_LT(std::hypot(at(peep).x, at(peep).z + 6), 0.01f);  // it stands on the mesh where it was set down
    EXPECT_TRUE(peep.agent->enabled());
    EXPECT_FALSE(peep.agent->hasDestination());
    EXPECT_EQ(w.peepManager->hungryPeepList.size(), 1u);  // the level's victory waits for it
    EXPECT_EQ(w.log.count("PeepGo on 'Passenger': the shop has no destination point (no GoToPoint registered): it "
                          "stands where it was set down"),
              1u);
}

TEST(ShopWalk, TheDoorNeedsABodyToNoticeTheWalkers) {
    ShopWorld w;
    auto files = std::make_shared<engine::MemoryFiles>();
    files->set("mem/build.json", R"({"scenes": ["Empty"]})");
    files->set("mem/templates/Door.json",
               R"({"name": "Door", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "DoorToShop"}]})");
    engine::ContentLibrary& bad = w.engine.addSubsystem<engine::ContentLibrary>(w.engine);
    ASSERT_TRUE(bad.open("mem", files).ok);
    const engine::ContentResult checked = bad.checkTemplate("Door");
    EXPECT_FALSE(checked.ok);
    EXPECT_EQ(checked.message,
              "mem/templates/Door.json: object 'Door', component 'DoorToShop': needs a 'Rigidbody' on its own object");
}

// The real store: twenty passengers set down in front of the parked van, 0.05 s apart, all walk in
// through the door, one after another; none is ever inside the shop's walls while it walks.
TEST(ShopWalk, PassengersSetDownAtTheRealStoreAllWalkIn) {
    ShopWorld w;
    const Vec3 store(0, 0, 600);
    w.place("Store", store);
    w.step();
    ASSERT_GT(w.nav->polygonCount(), 0);
    std::vector<PeepHungry*> peeps;
    for (int i = 0; i < 20; ++i) {
        PeepHungry& p = w.passenger(store + Vec3(-3 + 0.3f * (i % 4), 0, 25 + 0.3f * (i / 4)), "Passenger");
        p.PeepGo();
        peeps.push_back(&p);
        w.stepFor(0.06f);
    }
    const float shopFront = store.z + 41;
    auto allIn = [&] {
        for (PeepHungry* p : peeps) {
            if (inside(*p)) continue;
            const Vec3 q = at(*p);
            // Out of the shop, or in its doorway (the trigger reaches 0.4 in).
            EXPECT_TRUE(q.z < shopFront + 0.4f + 0.3f || std::abs(q.x) < 1.6f) << q.x << ", " << q.z;
            EXPECT_LT(q.z, shopFront + 1.0f);
            return false;
        }
        return true;
    };
    EXPECT_EQ(w.peepManager->hungryPeepList.size(), 20u);
    EXPECT_TRUE(w.stepUntil(60, allIn));
    EXPECT_TRUE(w.peepManager->hungryPeepList.empty());
    EXPECT_EQ(w.hud->currentBalance, 100);
    // Each money blast removes itself once its burst is over.
    w.stepFor(3);
    EXPECT_TRUE(w.roots("MoneyBlast").empty());
}
