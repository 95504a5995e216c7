// Agents in the crowd: they keep apart, stop and walk on, go at their own speed, leave when switched
// off, and walk the same way every run.
#include <cmath>
#include <vector>

#include "NavScene.h"

using namespace nav_test;

namespace {

float across(const Vec3& a, const Vec3& b) { return glm::distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z)); }

struct MeetCase {
    const char* name;
    Vec3 startA, goalA, startB, goalB;
};

class TwoAgents : public NavScene, public ::testing::WithParamInterface<MeetCase> {};

}  // namespace

// Two agents meeting head on in a corridor, or sent to the same point, never stand inside each other.
TEST_P(TwoAgents, NeverOverlap) {
    const MeetCase& c = GetParam();
    floor("Corridor", 0, 0, 3, 24);
    NavMeshAgent& a = agent("A", c.startA, 0.4f);
    NavMeshAgent& b = agent("B", c.startB, 0.4f);
    a.setDestination(c.goalA);
    b.setDestination(c.goalB);
    float closest = 1e9f;
    for (int i = 0; i < 600; ++i) {
        step();
        closest = std::min(closest, across(at(a), at(b)));
    }
    // Detour pushes overlapping agents apart over a few steps; a footprint shared by more than a
    // tenth of the two radii would be a crowd that does not see both agents.
    EXPECT_GT(closest, 0.9f * (a.radius() + b.radius()));
    EXPECT_TRUE(a.hasArrived() || b.hasArrived());
    EXPECT_LT(std::min(across(at(a), c.goalA), across(at(b), c.goalB)), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Nav, TwoAgents,
                         ::testing::Values(MeetCase{"HeadOn", {0, 0, -8}, {0, 0, 8}, {0, 0, 8}, {0, 0, -8}},
                                           MeetCase{"SameGoal", {-0.5f, 0, -8}, {0, 0, 6}, {0.5f, 0, -6}, {0, 0, 6}}),
                         [](const ::testing::TestParamInfo<MeetCase>& info) { return std::string(info.param.name); });

TEST_F(NavScene, AStoppedAgentStandsAndWalksOnWhenLetGo) {
    floor("Floor", 0, 0, 20, 20);
    NavMeshAgent& a = agent("Walker", Vec3(0, 0, -8));
    a.setDestination(Vec3(0, 0, 8));
    stepFor(1);
    a.setStopped(true);
    step();
    const Vec3 stoppedAt = at(a);
    stepFor(2);
    EXPECT_LT(across(at(a), stoppedAt), 0.01f);
    EXPECT_FALSE(a.hasArrived());
    EXPECT_EQ(a.destination(), Vec3(0, 0, 8));
    a.setStopped(false);
    EXPECT_TRUE(walkUntilArrived(10, a));
}

TEST_F(NavScene, AnAgentNeverWalksFasterThanItsSpeed) {
    floor("Floor", 0, 0, 40, 40);
    NavMeshAgent& a = agent("Walker", Vec3(-15, 0, 0), 0.3f, 2);
    a.setDestination(Vec3(15, 0, 0));
    step();
    Vec3 before = at(a);
    stepFor(2);
    const float slow = across(at(a), before);
    EXPECT_LE(slow, 2 * 2 + 0.01f);
    EXPECT_GT(slow, 2 * 2 * 0.7f);  // it does walk at about that speed once it has set off
    a.setSpeed(6);
    step();
    before = at(a);
    stepFor(1);
    EXPECT_LE(across(at(a), before), 6 + 0.01f);
    EXPECT_GT(across(at(a), before), 2 + 0.5f);  // the new speed took
}

TEST_F(NavScene, SwitchedOffAnAgentLeavesTheCrowdAndForgetsItsWalk) {
    floor("Floor", 0, 0, 20, 20);
    NavMeshAgent& a = agent("Walker", Vec3(0, 0, -8));
    a.setDestination(Vec3(0, 0, 8));
    stepFor(0.5f);
    ASSERT_EQ(nav.agentsInCrowd(), 1);
    a.setEnabled(false);
    EXPECT_EQ(nav.agentsInCrowd(), 0);
    EXPECT_FALSE(a.hasDestination());
    const Vec3 offAt = at(a);
    stepFor(1);
    EXPECT_EQ(at(a), offAt);
    a.setEnabled(true);
    stepFor(1);
    EXPECT_EQ(nav.agentsInCrowd(), 1);
    EXPECT_LT(across(at(a), offAt), 0.05f);  // on again, it stands where it was
    // Destroyed, it leaves as well.
    engine.destroy(a.gameObject());
    step();
    EXPECT_EQ(nav.agentsInCrowd(), 0);
}

TEST_F(NavScene, AnAgentMovedByHandWalksOnFromWhereItWasPut) {
    floor("Floor", 0, 0, 20, 20);
    NavMeshAgent& a = agent("Walker", Vec3(0, 0, -8));
    a.setDestination(Vec3(0, 0, 8));
    stepFor(0.5f);
    a.transform().setPosition(Vec3(5, 0, 5));
    step();
    EXPECT_LT(across(at(a), Vec3(5, 0, 5)), 0.2f);
    EXPECT_TRUE(walkUntilArrived(10, a));
}

TEST_F(NavScene, TheDestinationIsTakenWhenAskedAndNotFollowedAfter) {
    floor("Floor", 0, 0, 20, 20);
    GameObject& point = object("Point", Vec3(6, 0, 6));
    NavMeshAgent& a = agent("Walker", Vec3(-6, 0, -6));
    a.setDestination(point.transform().position());
    step();
    point.transform().setPosition(Vec3(-6, 0, 6));
    EXPECT_TRUE(walkUntilArrived(10, a));
    EXPECT_LT(across(at(a), Vec3(6, 0, 6)), 0.3f);
}

TEST(NavRuns, TheSameSceneWalksTheSameWayTwice) {
    auto run = [] {
        Engine e;
        NavMeshSystem::install(e);
        GameObject& f = e.createObject("Floor");
        f.addComponent<NavSurface>().setSize(Vec3(12, 0.2f, 12));
        GameObject& w = e.createObject("Wall");
        w.transform().setPosition(Vec3(-1, 1, 0));
        w.addComponent<NavObstacle>().setSize(Vec3(8, 2, 0.4f));
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 6; ++i) {
            GameObject& o = e.createObject("Agent");
            o.transform().setPosition(Vec3(-4.0f + 1.5f * i, 0, -4));
            NavMeshAgent& a = o.addComponent<NavMeshAgent>();
            a.setDestination(Vec3(4.0f - 1.5f * i, 0, 4));
            agents.push_back(&a);
        }
        std::vector<Vec3> trace;
        for (int s = 0; s < 300; ++s) {
            e.runFrame(0.02f);
            for (NavMeshAgent* a : agents) trace.push_back(a->transform().position());
        }
        return trace;
    };
    const std::vector<Vec3> first = run();
    EXPECT_EQ(first, run());
}
