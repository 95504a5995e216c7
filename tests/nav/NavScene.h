#pragma once
// A tiny scene for navigation tests: an engine with its navigation, helpers that lay floors and walls
// and put agents on them, and a clock of fixed frames (one physics step of 0.02 s each).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"

namespace nav_test {

using namespace engine;

class NavScene : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    Engine engine;
    NavMeshSystem& nav = NavMeshSystem::install(engine);
    LogCapture log;

    GameObject& object(const std::string& name, Vec3 position = Vec3(0), Transform* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent);
        o.transform().setLocalPosition(position);
        return o;
    }
    /// A flat floor whose top is at y = `top`, `width` along x and `depth` along z, centred at (x, z).
    NavSurface& floor(const std::string& name, float x, float z, float width, float depth, float top = 0) {
        GameObject& o = object(name, Vec3(x, top, z));
        NavSurface& s = o.addComponent<NavSurface>();
        s.setSize(Vec3(width, 0.2f, depth));
        s.setCenter(Vec3(0, -0.1f, 0));
        return s;
    }
    /// A wall standing on y = 0: its footprint from (x0, z0) to (x1, z1), 2 high.
    NavObstacle& wall(const std::string& name, float x0, float z0, float x1, float z1) {
        GameObject& o = object(name, Vec3((x0 + x1) / 2, 1, (z0 + z1) / 2));
        NavObstacle& w = o.addComponent<NavObstacle>();
        w.setSize(Vec3(x1 - x0, 2, z1 - z0));
        return w;
    }
    NavMeshAgent& agent(const std::string& name, Vec3 at, float radius = 0.3f, float speed = 3.5f) {
        GameObject& o = object(name, at);
        NavMeshAgent& a = o.addComponent<NavMeshAgent>();
        a.setRadius(radius);
        a.setSpeed(speed);
        return a;
    }
    static Vec3 at(const NavMeshAgent& a) { return a.transform().position(); }

    void step() { engine.runFrame(kStep); }
    void stepFor(float seconds) {
        const int steps = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < steps; ++i) step();
    }
    /// Steps until every agent given has arrived, at most `seconds`; false when one has not.
    template <class... A> bool walkUntilArrived(float seconds, const A&... agents) {
        const int steps = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < steps; ++i) {
            if ((agents.hasArrived() && ...)) return true;
            step();
        }
        return (agents.hasArrived() && ...);
    }
};

}  // namespace nav_test
