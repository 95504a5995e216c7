// The people of the real content: the peep template as the pickup, the eraser and the rewind need it,
// the poles, a ramp standing its whole line, and bystanders reaching their animations.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/render/Model.h"
#include "peeps/AmbientPeople.h"
#include "peeps/Ramp.h"
#include "tests/game/PeepWorld.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using peeptest::PeepWorld;

// Runs the tests against the project's real content instead of templates made in code, so an edit
// to a content file can fail them. GoogleTest makes a new fixture for each test, and with it a new
// world.
class RealPeople : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so content that does not open is
    // reported once with its own message.
    void SetUp() override {
        engine::ContentResult opened = w.content->open(TT_SOURCE_CONTENT_DIR);
        ASSERT_TRUE(opened.ok) << opened.message;
    }
    GameObject& spawn(const char* name, const Vec3& at) {
        GameObject* o = w.content->instantiate(name, engine::Pose{at, engine::identityRotation()});
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // Places no rows of its own because its chance is 0, yet it has to exist: peeps take their
    // colour from it in their first frame, and a ramp takes the peep template it places from it.
    PeepManager& spawner() {
        return w.addSpawner([](PeepManager& p) {
            p.peep = engine::TemplateRef("Peep");
            p.chance = 0;
        });
    }
    PeepWorld w;
};

// Each peep takes the spawner's colour once, in its first frame. The order of colour, spawn and
// frame therefore makes the first peep red and leaves it red when the spawner turns blue for the
// second.
TEST_F(RealPeople, ThePeepTemplateCarriesWhatThePickupTheEraserAndTheRewindUse) {
    PeepManager& m = spawner();
    m.currentColor = {1, 0, 0, 1};
    GameObject& first = spawn("Peep", {8, 0, 40});
    w.frame();
    m.currentColor = {0, 0, 1, 1};
    GameObject& second = spawn("Peep", {8, 0, 42});
    w.frame();

    for (GameObject* o : {&first, &second}) {
        EXPECT_EQ(o->tag(), "Peep");
        const engine::Collider* c = o->getComponent<engine::Collider>();
        ASSERT_NE(c, nullptr);
        // A trigger, so the van drives through people instead of hitting them; the poles in the
        // next test must be the opposite.
        EXPECT_TRUE(c->isTrigger());
        const Peep* p = o->getComponent<Peep>();
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->anim.get(), nullptr);
        EXPECT_EQ(&p->anim->gameObject(), o);
        EXPECT_TRUE(p->anim->hasParameter("Move"));
        EXPECT_TRUE(p->anim->hasParameter("Direction"));
        EXPECT_TRUE(p->carLayer.contains(w.content->layerByName("Car")));
        EXPECT_GT(p->carDetectionRange, 0);
        EXPECT_GT(p->runSpeed, 0);
        EXPECT_FALSE(p->fakePeep);
    }
    // Authored off: the second peep's animator waits for its own delay still.
    GameObject& third = spawn("Peep", {8, 0, 44});
    // Checked with no frame since the spawn, so no delay can have run out and the state seen is
    // the template's own.
    EXPECT_FALSE(third.getComponent<Peep>()->anim->enabled());

    // Each peep's clothes take its own material: recolouring one leaves the other as it was.
    auto torsoColour = [](GameObject& peep) {
        // Reads the colour as drawn on a limb, not on the root where the peep sets it, so this
        // also proves that the clothes follow the root's material.
        const engine::Model* torso = peep.transform().find("Hips/Torso")->gameObject().getComponent<engine::Model>();
        return torso->effectiveMaterial().color;
    };
    EXPECT_EQ(torsoColour(first), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(torsoColour(second), engine::Color(0, 0, 1, 1));
}

TEST_F(RealPeople, PolesAreSolidSceneryTheEraserTakes) {
    for (const char* name : {"BusStop", "Billboard", "NewsStand"}) {
        SCOPED_TRACE(name);
        GameObject& pole = spawn(name, {8.4f, 0.12f, 50});
        EXPECT_EQ(pole.tag(), "Enviro");
        const engine::Collider* c = pole.getComponent<engine::Collider>();
        ASSERT_NE(c, nullptr);  // on the root: the eraser destroys the object of the collider it meets
        EXPECT_FALSE(c->isTrigger());
    }
}

TEST_F(RealPeople, ARampStandsItsWholeLineOnItsOwnSurface) {
    PeepManager& m = spawner();
    GameObject& rampObject = spawn("Ramp", {3, 0, 100});
    w.frame();
    const Ramp* ramp = rampObject.getComponent<Ramp>();
    ASSERT_NE(ramp, nullptr);
    // Guards the comparison below, which would also hold for a ramp that asks for nobody and
    // places nobody.
    ASSERT_GT(ramp->peepNumber, 0);
    // Equal numbers mean that no place in the line was skipped. The loop below needs this too,
    // since it would pass without checking anything if there were no peeps.
    EXPECT_EQ(m.rampPeeps(), static_cast<size_t>(ramp->peepNumber));
    // Ramp peeps stand as root objects of their own, not as children of the ramp. The spawner
    // places nobody, so each Peep found here must belong to the ramp.
    for (GameObject* o : w.engine.rootObjects()) {
        const Peep* p = o->getComponent<Peep>();
        if (!p) continue;
        EXPECT_TRUE(p->rampPeep);
        const Vec3 at = o->transform().position();
        EXPECT_GT(at.y, 0.05f);  // on the ramp, above the road
        EXPECT_LE(at.y, 1.2f + 1e-3f);
        EXPECT_NEAR(at.x, 3, 1e-3f);
    }
}

// With both flags false the template is used as it comes, and id is not read.
struct BystanderCase {
    const char* what;
    const char* templateName;
    bool dancer, shooter;
    int id;
    const char* state;
};

TEST_F(RealPeople, BystandersReachTheirAnimations) {
    const BystanderCase cases[] = {
        {"the guitarist", "Guitarist", false, false, 0, "Guitar"},
        {"a dancer", "Bystander", true, false, 4, "Dance4"},
        {"a shooter", "Bystander", false, true, 2, "Shoot2"},
    };
    for (const BystanderCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& o = spawn(c.templateName, {-11.5f, 0, 40});
        // The guitarist brings its behaviour with its template. The plain bystander is given one
        // here, and its flags are set before the first frame so that they count when it starts.
        if (c.dancer || c.shooter) {
            AmbientPeople& b = o.addComponent<AmbientPeople>();
            b.dancer = c.dancer;
            b.shooter = c.shooter;
            // Both fields get the same number, so the flag alone decides which is used: 4 with
            // dancer set must end in Dance4.
            b.danceID = b.shootID = c.id;
        }
        EXPECT_EQ(o.tag(), "Enviro");  // the eraser takes the bystanders the van has left behind
        w.frames(3);
        EXPECT_EQ(o.getComponent<engine::Animator>()->currentState(), c.state);
    }
}

}  // namespace

namespace {

struct HostileCase {
    const char* component;  // one component of a scene object, as content writes it
    const char* message;    // what the launch check says about it
};

// The content opens without complaint and is refused only by checkAll, which must name the field,
// the value found and the accepted range, or say that a required field is not set.
TEST(PeopleContentChecks, ValuesThatWouldFloodOrStallTheRoadAreRefusedAtLaunch) {
    const HostileCase cases[] = {
        {R"({"type": "PeepManager", "peep": "Peep", "peepCountMax": 1000000})",
         "field 'peepCountMax': 1000000 is out of range (-20 to 20)"},
        {R"({"type": "PeepManager", "peep": "Peep", "intervalDistance": 0})",
         "field 'intervalDistance': 0 is out of range (2 to 1000)"},
        {R"({"type": "PeepManager", "peep": "Peep", "chance": 250})", "field 'chance': 250 is out of range (0 to 100)"},
        {R"({"type": "PeepManager"})", "field 'peep': must be set (a template name)"},
        {R"({"type": "Ramp", "raypoint": "", "peepNumber": 100000})",
         "field 'peepNumber': 100000 is out of range (0 to 100)"},
        {R"({"type": "AmbientPeople", "dancer": true, "danceID": 9})", "field 'danceID': 9 is out of range (1 to 5)"},
        {R"({"type": "AmbientPeople", "shooter": true, "shootID": 0})", "field 'shootID': 0 is out of range (1 to 2)"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.component);
        PeepWorld w;
        w.files->set("mem/build.json", R"({"scenes": ["Bad"]})");
        // Wraps the component in the smallest scene that can hold it. The closing text ends, in
        // order, the component list, the object, the object list and the file.
        w.files->set("mem/scenes/Bad.json",
                     std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.component + "]}]}");
        ASSERT_TRUE(w.content->open("mem", w.files));
        engine::ContentResult r = w.content->checkAll();
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    }
}

}  // namespace
