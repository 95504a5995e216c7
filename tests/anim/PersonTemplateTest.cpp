// The person figure of content/templates/Person.json: it loads, its animator has the parameters the
// game sets, the game's settings reach the right clips, the clips keep the feet on the ground, and
// the clothes take the figure's material colour.
#include "PersonFixture.h"

#include "engine/anim/PersonClips.h"
#include "engine/render/Model.h"

namespace animtest {
namespace {

// Spawns the shipped person, drives its animator through parameters or direct play calls, runs
// frames, and checks the state reached and the limbs' transforms. Limbs are found by their path in
// the figure, so renaming or moving one in the template breaks these tests. Two extra templates
// are written to the content folder before it is opened: one with its animator switched off, and
// one whose controller does not exist.
class PersonTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        // People by the road: the same figure and machine, switched on later by the game.
        content.write("templates/WaitingPerson.json", R"({"name": "WaitingPerson", "template": "PersonFigure",
            "components": [{"type": "Animator", "figure": "Person", "controller": "PersonAnimator", "enabled": false}]})");
        // Opening the library must still succeed with this template in the folder, since open
        // throws on failure; the error is expected only when it is instantiated.
        content.write("templates/Broken.json", R"({"name": "Broken", "template": "PersonFigure",
            "components": [{"type": "Animator", "controller": "NoSuchMachine"}]})");
        library = &content.open(engine);
    }
    GameObject& spawn() { return PersonContent::spawn(*library); }
    /// The lowest point of either shoe (world y).
    static float lowestFoot(const GameObject& person) {
        // Starts far above any foot. A missing shin returns the same huge height, which then fails
        // the upper limit in FeetStayOnTheGround instead of passing unnoticed.
        float lowest = 1e9f;
        for (const char* shin : {"Hips/LegL/ShinL", "Hips/LegR/ShinR"}) {
            const Transform* t = person.transform().find(shin);
            if (!t) return 1e9f;
            // Two points under the shin, one behind and one in front, so a tilted shoe is measured
            // at its lower end. Taking the minimum over both legs lets one foot be lifted while
            // the other stands.
            for (float z : {-0.085f, 0.165f}) lowest = std::min(lowest, t->transformPoint(Vec3(0, -0.44f, z)).y);
        }
        return lowest;
    }

    PersonContent content;
    Engine engine;
    ContentLibrary* library = nullptr;
};

TEST_F(PersonTemplate, HasTheLimbsAndTheParametersTheGameUses) {
    GameObject& person = spawn();
    Animator* anim = person.getComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->validate(), std::vector<std::string>{});
    for (int b = 0; b < kBoneCount; ++b) {
        std::string name(boneName(static_cast<Bone>(b)));
        bool found = false;
        // Searches the whole figure, root included, by name alone: a bone may hang anywhere in the
        // tree.
        std::vector<Transform*> stack{&person.transform()};
        while (!stack.empty() && !found) {
            Transform* t = stack.back();
            stack.pop_back();
            found = t->gameObject().name() == name;
            for (Transform* c : t->children()) stack.push_back(c);
        }
        EXPECT_TRUE(found) << name;
    }
    for (const char* p : {"Move", "GoEat", "Dancer", "Guitar", "Sit"}) EXPECT_TRUE(anim->hasParameter(p)) << p;
    EXPECT_FLOAT_EQ(anim->getFloat("Direction"), 1.0f);
    // No frame runs between setting and checking, so no transition can use up the trigger first;
    // the reset leaves none set for the next name.
    for (const char* t : {"Dance1", "Dance2", "Dance3", "Dance4", "Dance5", "Shoot1", "Shoot2"}) {
        anim->setTrigger(t);
        EXPECT_TRUE(anim->isTriggerSet(t)) << t;
        anim->resetTrigger(t);
    }
}

TEST_F(PersonTemplate, SharedMachineCanStartSwitchedOff) {
    GameObject& waiting = PersonContent::spawn(*library, Vec3(0), identityRotation(), "WaitingPerson");
    Animator& anim = *waiting.getComponent<Animator>();
    EXPECT_FALSE(anim.enabled());
    EXPECT_EQ(anim.validate(), std::vector<std::string>{});
    EXPECT_TRUE(anim.hasParameter("Move"));
    const Transform* arm = waiting.transform().find("Hips/Torso/ArmL");
    // A copy, not a reference, so the later checks compare against the pose before any frame ran.
    Quat rest = arm->localRotation();
    engine.runFrames(30, 1.0f / 60.0f);
    EXPECT_EQ(arm->localRotation(), rest);  // held in the rest pose while off
    anim.setEnabled(true);
    engine.runFrames(30, 1.0f / 60.0f);
    EXPECT_EQ(anim.currentState(), "Idle");
    EXPECT_NE(arm->localRotation(), rest);

    ContentResult r;
    // Instantiating gives null and puts the reason in r, which has to name the missing controller
    // so that the content's author can find it.
    EXPECT_EQ(library->instantiate("Broken", Pose{}, nullptr, &r), nullptr);
    EXPECT_NE(r.message.find("NoSuchMachine"), std::string::npos) << r.message;
}

TEST_F(PersonTemplate, GameSettingsReachTheirClips) {
    struct Case {
        const char* label;
        std::vector<const char*> bools;
        const char* trigger;
        const char* state;
    };
    // The combinations pin down which setting wins: GoEat beats Sit, Guitar and the dance triggers
    // need Dancer as well, and the shooting trigger works without any bool.
    const Case cases[] = {
        {"standing", {}, nullptr, "Idle"},
        {"fleeing a car", {"Move"}, nullptr, "Run"},
        {"walking to the shop", {"GoEat"}, nullptr, "Walk"},
        {"seated passenger", {"Sit"}, nullptr, "Sit"},
        {"passenger let off to the shop", {"Sit", "GoEat"}, nullptr, "Walk"},
        {"guitar player", {"Dancer", "Guitar"}, nullptr, "Guitar"},
        {"guitar without dancing", {"Guitar"}, nullptr, "Idle"},
        {"dancer 3", {"Dancer"}, "Dance3", "Dance3"},
        {"dancer 5", {"Dancer"}, "Dance5", "Dance5"},
        {"dance trigger without dancer", {}, "Dance2", "Idle"},
        {"shooter 2", {}, "Shoot2", "Shoot2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new person for each case, so no bool, trigger or state carries over from the one
        // before.
        GameObject& person = spawn();
        Animator& anim = *person.getComponent<Animator>();
        for (const char* b : c.bools) anim.setBool(b, true);
        if (c.trigger) anim.setTrigger(c.trigger);
        // Half a second, in which the machine must have made its whole way to the expected state,
        // even when that takes more than one transition.
        engine.runFrames(30, 1.0f / 60.0f);
        EXPECT_EQ(anim.currentState(), c.state);
        engine.destroyImmediate(person);
    }
}

TEST_F(PersonTemplate, FeetStayOnTheGround) {
    // Every clip but the run keeps the lower shoe on the ground through its whole cycle: the clips'
    // idea of the figure (PersonClips.h) matches the template's limbs.
    struct Case {
        const char* state;
        const char* flag;  // the bool that holds the state, if any
    };
    const Case cases[] = {{"Idle", nullptr},   {"Walk", "GoEat"},   {"Dance1", nullptr}, {"Dance2", nullptr},
                          {"Dance3", nullptr}, {"Dance4", nullptr}, {"Dance5", nullptr}, {"Guitar", nullptr},
                          {"Shoot1", nullptr}, {"Shoot2", nullptr}, {"Sit", "Sit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        GameObject& person = spawn();
        Animator& anim = *person.getComponent<Animator>();
        if (c.flag) anim.setBool(c.flag, true);
        // Jumps straight to the state, so the dances and shooting clips need no trigger here.
        anim.play(c.state);
        // The range, over all frames, of the lower shoe's height; it starts inside out so that the
        // first frame sets both ends.
        float lowest = 1e9f, highest = -1e9f;
        for (int i = 0; i < 120; ++i) {
            engine.runFrame(1.0f / 60.0f);
            float foot = lowestFoot(person);
            lowest = std::min(lowest, foot);
            highest = std::max(highest, foot);
        }
        // Had the machine moved on, the heights would belong partly to another clip.
        EXPECT_EQ(anim.currentState(), c.state);
        // The two limits work together: in each of the 120 frames the lower shoe may neither sink
        // more than 0.005 below the ground nor hover more than that above it.
        EXPECT_GT(lowest, -0.005f);
        EXPECT_LT(highest, 0.005f);
        engine.destroyImmediate(person);
    }
}

TEST_F(PersonTemplate, BackwardsPlayRetracesTheSamePoses) {
    GameObject& person = spawn();
    Animator& anim = *person.getComponent<Animator>();
    anim.play("Run");
    engine.runFrames(20, 1.0f / 60.0f);
    const Transform* leg = person.transform().find("Hips/LegL");
    Quat before = leg->localRotation();
    // Ten frames on and ten back: the clip goes from frame 20 to 30 and returns to 20, where the
    // leg was recorded.
    engine.runFrames(10, 1.0f / 60.0f);
    anim.setFloat("Direction", -1);
    engine.runFrames(10, 1.0f / 60.0f);
    // Compared number by number with a small tolerance for rounding in the summed time. The signs
    // count too: q and -q are the same rotation but would fail here.
    EXPECT_LT(glm::length(Vec4(leg->localRotation().x, leg->localRotation().y, leg->localRotation().z, leg->localRotation().w) -
                          Vec4(before.x, before.y, before.z, before.w)),
              1e-3f);
}

TEST_F(PersonTemplate, ClothesTakeTheFiguresMaterial) {
    GameObject& person = spawn();
    // The first model found in the figure holds the material the game recolours.
    Model* first = person.getComponentInChildren<Model>();
    ASSERT_NE(first, nullptr);
    first->setColor(Color{0.1f, 0.9f, 0.2f, 1});
    // The colour was set on one model only; these limbs have models of their own and must show it
    // through their effective material.
    for (const char* part : {"Hips/Torso", "Hips/Torso/ArmL", "Hips/Torso/ArmR"}) {
        const Model* m = person.transform().find(part)->gameObject().getComponent<Model>();
        ASSERT_NE(m, nullptr) << part;
        // One tinted part on each limb is enough; the others need not follow the figure's colour.
        bool tinted = false;
        for (const ModelPart& p : m->parts) tinted = tinted || p.tinted;
        EXPECT_TRUE(tinted) << part;
        EXPECT_EQ(m->effectiveMaterial().color, (Color{0.1f, 0.9f, 0.2f, 1})) << part;
    }
    // Another person keeps its own colour.
    GameObject& other = spawn();
    // Spawned after the recolouring, so a colour that had leaked into the shared template or
    // material would show up here.
    EXPECT_NE(other.getComponentInChildren<Model>()->material().color, (Color{0.1f, 0.9f, 0.2f, 1}));
}

}  // namespace
}  // namespace animtest
