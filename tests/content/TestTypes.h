#pragma once
// Component types the content tests (and the fuzz target) register: between them every kind of
// field, references to objects, components and lists of components, a command, templates and assets.
// Hooks write lines into events() so tests can see when they ran and what the fields held then.
#include <string>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/CommandRef.h"
#include "engine/content/FieldTable.h"
#include "engine/core/Behaviour.h"

namespace contenttest {

using namespace engine;

enum class Mood { Calm, Busy, Lost };
const std::vector<std::pair<Mood, const char*>>& enumNames(Mood);

/// A part of a model: a plain struct with its own field list.
struct Part {
    std::string mesh = "box";
    Vec3 size{1, 1, 1};
    Color color;
    static void describe(Fields<Part>& f);
};

/// A data asset: a car variant.
struct Variant {
    float topSpeed = 20;
    int seats = 4;
    TemplateRef body;
    std::vector<Part> parts;
    AssetRef<Variant> next;  // the variant unlocked after this one
    static void describe(Fields<Variant>& f);
};

/// Every kind of value field, with defaults that differ from zero so a lost default shows.
class Probe : public Behaviour {
public:
    bool flag = true;
    int count = 7;
    float speed = 2.5f;
    std::string label = "none";
    Vec2 offset{1, 2};
    Vec3 size{1, 1, 1};
    Quat turn = identityRotation();
    Color tint{1, 1, 1, 1};
    LayerMask mask;
    TemplateRef prefab;
    Mood mood = Mood::Calm;
    std::vector<Part> parts;
    std::vector<int> numbers;
    AssetRef<Variant> variant;

    static void describe(Fields<Probe>& f);

    void OnCreate() override;
    void OnEnable() override;

    void Bump() { ++count; }
};

class DustEffect : public Behaviour {
public:
    float rate = 10;
    static void describe(Fields<DustEffect>& f);
};

/// The example of the engine notes: a wheel with a dust effect found by path.
class Wheel : public Behaviour {
public:
    bool isTouchingRoad = false;
    float dustStayTimer = 1;
    Ref<DustEffect> dust;
    static void describe(Fields<Wheel>& f);
    void OnCreate() override;
};

/// References of every kind; its on create tells whether they were all set by then.
class Linker : public Behaviour {
public:
    Ref<GameObject> target;
    Ref<Probe> probe;
    std::vector<Ref<Probe>> probes;
    Ref<Transform> anchor;
    CommandRef onPress;

    static void describe(Fields<Linker>& f);
    void OnCreate() override;
};

/// Registers the types above once (the registry is global).
void registerTestTypes();

/// What the hooks saw, in order.
std::vector<std::string>& events();

}  // namespace contenttest
