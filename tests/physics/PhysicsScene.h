#pragma once
// A tiny scene for physics tests: an engine with its physics world, helpers that build objects with
// bodies and colliders, and a clock that steps it with fixed frames (one physics step per frame).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

/// Writes every contact hook it gets as "<receiver> <hook> <other collider's object>".
class ContactLog : public Behaviour {
public:
    std::vector<std::string>* lines = nullptr;
    std::vector<Collision> collisions;  // enters, in order

    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        write("enter", c.collider);
    }
    void OnCollisionExit(const Collision& c) override { write("exit", c.collider); }
    void OnTriggerEnter(Collider& other) override { write("trigger", &other); }

private:
    void write(const char* hook, const Collider* other) {
        if (lines) lines->push_back(gameObject().name() + " " + hook + " " + other->gameObject().name());
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;  // the authored physics step; one per frame here

    Engine engine;
    PhysicsWorld& world = PhysicsWorld::install(engine);
    std::vector<std::string> log;

    GameObject& object(const std::string& name, Vec3 position = Vec3(0), Transform* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent);
        o.transform().setLocalPosition(position);
        return o;
    }
    /// A static box: `center` and full `size`, world space.
    GameObject& staticBox(const std::string& name, Vec3 center, Vec3 size) {
        GameObject& o = object(name, center);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    /// A dynamic unit box (or `size`) of `mass` at `position`.
    Rigidbody& box(const std::string& name, Vec3 position, float mass = 1, Vec3 size = Vec3(1)) {
        GameObject& o = object(name, position);
        o.addComponent<BoxCollider>().setSize(size);
        Rigidbody& rb = o.addComponent<Rigidbody>();
        rb.setMass(mass);
        return rb;
    }
    ContactLog& listen(GameObject& o) {
        ContactLog& l = o.addComponent<ContactLog>();
        l.lines = &log;
        return l;
    }
    void stepFor(float seconds) {
        int steps = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < steps; ++i) engine.runFrame(kStep);
    }
    void step() { engine.runFrame(kStep); }
    size_t count(const std::string& line) const { return static_cast<size_t>(std::count(log.begin(), log.end(), line)); }
};

}  // namespace physics_test
