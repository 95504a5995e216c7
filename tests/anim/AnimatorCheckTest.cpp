// The launch check on animators: the names a machine uses among its own parts (default state,
// transitions' from and to, triggers, condition and speed parameters, clips), the figure its clips
// need and the figure's own file. A wrong one stops the launch with the file, the object, the
// component and the field named, instead of a warning in play.
#include <regex>

#include "PersonFixture.h"

namespace animtest {
namespace {

/// The person's machine as the game ships it, with one text replaced.
std::string shippedMachineWith(const std::string& from, const std::string& to) {
    std::string text;
    std::string error;
    EXPECT_TRUE(readWholeFile(std::string(TT_SOURCE_CONTENT_DIR) + "/assets/PersonAnimator.json", text, error)) << error;
    // `from` is a regular expression, so a text with brackets or dots would need escaping. Only
    // the first match changes: the pattern for clip "idle" touches states[0] and leaves later uses
    // of that clip alone.
    std::string changed = std::regex_replace(text, std::regex(from), to, std::regex_constants::format_first_only);
    // Catches a pattern that no longer fits the shipped asset, which would otherwise leave a case
    // checking an unchanged machine. It is an EXPECT because gtest's ASSERT macros return without
    // a value and cannot stand in a function that returns a string.
    EXPECT_NE(changed, text) << "nothing matched " << from;
    return changed;
}

// Checks one template after writing a single file into the person's content. Each call has its own
// content and engine, so one faulty text cannot affect the next case. The result is returned by
// value and outlives both.
ContentResult checkWith(const std::string& rel, const std::string& text, const std::string& templateName = "Person") {
    PersonContent content;
    content.write(rel, text);
    Engine engine;
    return content.open(engine).checkTemplate(templateName);
}

TEST(AnimatorCheck, TheShippedPersonPasses) {
    // (The game's whole content passes the launch check in the scene tests, which start the program.)
    PersonContent content;
    Engine engine;
    // The unchanged content has to pass, or the failures expected in the other tests could come
    // from something other than the text they replace.
    ContentResult r = content.open(engine).checkTemplate("Person");
    EXPECT_TRUE(r.ok) << r.message;
}

TEST(AnimatorCheck, AWrongNameInTheControllerAssetStopsTheLaunchNamingTheFileAndTheField) {
    struct Case {
        const char* from;   // a text of the shipped asset
        const char* to;     // what it becomes
        const char* field;  // the field the message names
        const char* fault;
    };
    // The indexes in `field` are positions in the shipped asset, so inserting or reordering its
    // states, transitions or parameters means updating them here. Expected lists that end in a
    // comma are cut short on purpose: "(states: Idle, Run, " still matches when more states
    // follow.
    const Case cases[] = {
        {R"("defaultState": "Idle")", R"("defaultState": "Idel")", "defaultState", "no state 'Idel' (states: Idle, Run, "},
        {R"("from": "Idle", "to": "Run")", R"("from": "Idle", "to": "Runn")", "transitions[3].to", "no state 'Runn'"},
        {R"("from": "Run", "to": "Idle")", R"("from": "Running", "to": "Idle")", "transitions[4].from", "no state 'Running'"},
        {R"("parameter": "Move", "mode": "If")", R"("parameter": "Moves", "mode": "If")", "transitions[3].conditions[0].parameter",
         "no bool parameter 'Moves' (bool parameters: Move, GoEat, Sit, Dancer, Guitar)"},
        {R"("parameter": "Move", "mode": "If")", R"("parameter": "Direction", "mode": "If")",
         "transitions[3].conditions[0].parameter", "'Direction' is a float parameter, not a bool one"},
        {R"("trigger": "Dance1")", R"("trigger": "Dance6")", "transitions[6].trigger", "no trigger parameter 'Dance6'"},
        {R"("trigger": "Dance1")", R"("trigger": "Dancer")", "transitions[6].trigger", "'Dancer' is a bool parameter, not a trigger one"},
        {R"("name": "Idle", "clip": "idle", "speedParameter": "Direction")", R"("name": "Idle", "clip": "idle", "speedParameter": "Speed")",
         "states[0].speedParameter", "no float parameter 'Speed' (float parameters: Direction)"},
        {R"("clip": "idle")", R"("clip": "idel")", "states[0].clip", "no clip 'idel' (clips: idle, walk, run, "},
        {R"("name": "Run", "clip": "run")", R"("name": "Idle", "clip": "run")", "states[1].name", "a second state named 'Idle'"},
        {R"("name": "Sit", "type": "Bool")", R"("name": "Move", "type": "Bool")", "parameters[3].name", "a second parameter named 'Move'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        ContentResult r = checkWith("assets/PersonAnimator.json", shippedMachineWith(c.from, c.to));
        // A case that wrongly passes ends the whole test here, so the cases after it are not
        // tried; a wrong message below is only recorded and the loop goes on.
        ASSERT_FALSE(r.ok);
        // File, field and fault are searched for as one unbroken text, for example
        // "/assets/PersonAnimator.json: field 'defaultState': no state 'Idel' (states: Idle, Run,
        // ". The folder in front and whatever follows are left open.
        EXPECT_NE(r.message.find("/assets/PersonAnimator.json: field '" + std::string(c.field) + "': " + c.fault),
                  std::string::npos)
            << r.message;
    }
}

// Here the machine is written in the template itself, on a child object, so the message has to
// lead to the template file and the object's path instead of to a controller asset.
TEST(AnimatorCheck, AMachineWrittenOnTheAnimatorIsCheckedWhereItStands) {
    struct Case {
        const char* animator;
        const char* wanted;
    };
    // Entries about other faults still name the figure 'Person', because a clip that plants the
    // feet without a figure is a fault of its own. The two entries that leave the figure out
    // expect exactly that message, once for a machine from a controller and once for one written
    // in place.
    const Case cases[] = {
        {R"({"type": "Animator", "figure": "Person", "defaultState": "Dance", "states": [{"name": "Dancing", "clip": "dance2"}]})",
         "component 'Animator', field 'defaultState': no state 'Dance' (states: Dancing)"},
        {R"({"type": "Animator", "figure": "Person", "states": [{"name": "A", "clip": "idle"}],
             "transitions": [{"from": "A", "to": "B"}]})",
         "component 'Animator', field 'transitions[0].to': no state 'B' (states: A)"},
        {R"({"type": "Animator", "figure": "Person", "parameters": [{"name": "Go", "type": "Trigger"}],
             "states": [{"name": "A", "clip": "idle"}, {"name": "B", "clip": "walk"}],
             "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]}]})",
         "field 'transitions[0].conditions[0].parameter': 'Go' is a trigger parameter, not a bool one"},
        {R"({"type": "Animator", "figure": "Person", "states": [{"name": "any", "clip": "idle"}]})",
         "field 'states[0].name': 'any' stands for every state"},
        {R"({"type": "Animator", "figure": "Person", "controller": "PersonAnimator", "states": [{"name": "A", "clip": "idle"}]})",
         "field 'controller': controller 'PersonAnimator' would replace the machine written beside it"},
        {R"({"type": "Animator", "controller": "PersonAnimator"})",
         "field 'figure': state 'Idle' plays clip 'idle', which plants the figure's feet: name the figure"},
        {R"({"type": "Animator", "states": [{"name": "Dance", "clip": "dance2"}]})",
         "field 'figure': state 'Dance' plays clip 'dance2'"},
        {R"({"type": "Animator", "figure": "Giant", "controller": "PersonAnimator"})",
         "field 'figure': no asset 'Giant' ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animator);
        // The animator's text is set into the middle of the template: the closing "]}]}" ends the
        // component list, Body, the child list and Dancer, in that order. The first literal is
        // wrapped in std::string so that + joins text instead of adding pointers.
        ContentResult r = checkWith("templates/Dancer.json",
                                    std::string(R"({"name": "Dancer", "template": "PersonFigure", "children": [
                                        {"name": "Body", "components": [)") + c.animator + "]}]}",
                                    "Dancer");
        ASSERT_FALSE(r.ok);
        // The object's path and the fault are looked for separately, since some `wanted` texts
        // start at the component and others only at the field.
        EXPECT_NE(r.message.find("/templates/Dancer.json: object 'Dancer/Body', "), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(c.wanted), std::string::npos) << r.message;
    }
    // A run needs no figure: its hips never rest on its feet.
    ContentResult runner = checkWith("templates/Runner.json", R"({"name": "Runner", "template": "PersonFigure",
        "components": [{"type": "Animator", "states": [{"name": "Run", "clip": "run"}]}]})", "Runner");
    EXPECT_TRUE(runner.ok) << runner.message;
}

// Replaces the figure file and still checks the template "Person", so the fault has to be found
// through the animator that uses the figure.
TEST(AnimatorCheck, ABadFigureFileIsNamedWithItsField) {
    struct Case {
        const char* figure;
        const char* wanted;
    };
    // Each text breaks one rule and keeps the rest valid where it can. A missing 'shin' is
    // expected to give the same "must be above 0" as a value out of range, and heelZ 0.2 with toeZ
    // -0.1 is reported on the toe. For the text "tall" only the field's name is required, not the
    // wording of the fault.
    const Case cases[] = {
        {R"({"hipsHeight": 0.95, "thigh": -0.45, "shin": 0.44})", "field 'thigh': must be above 0"},
        {R"({"hipsHeight": 1e30, "thigh": 0.45, "shin": 0.44})", "field 'hipsHeight': must be above 0 and at most 1000"},
        {R"({"hipsHeight": 0.95, "hipOffset": [0.1, -1e9], "thigh": 0.45, "shin": 0.44})", "field 'hipOffset': must lie within"},
        {R"({"hipsHeight": 0.95, "thigh": 0.45})", "field 'shin': must be above 0"},
        {R"({"hipsHeight": 0, "thigh": 0.45, "shin": 0.44})", "field 'hipsHeight': must be above 0"},
        {R"({"hipsHeight": 0.95, "thigh": 0.45, "shin": 0.44, "heelZ": 0.2, "toeZ": -0.1})", "field 'toeZ': the toe must not be behind the heel"},
        {R"({"hipsHeight": 0.95, "thigh": 0.45, "shin": 0.44, "knee": 1})", "unknown field 'knee'"},
        {R"({"hipsHeight": "tall"})", "field 'hipsHeight'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        ContentResult r = checkWith("assets/figures/Person.json", c.figure);
        ASSERT_FALSE(r.ok);
        // `wanted` has to follow the file name directly, so a fault reported first on another
        // field fails the case.
        EXPECT_NE(r.message.find("/assets/figures/Person.json: " + std::string(c.wanted)), std::string::npos) << r.message;
    }
}

TEST(AnimatorCheck, TheFiguresNumbersAreTheTemplatesLimbs) {
    // The figure file measures templates/PersonFigure.json: hips, hip joints and knees where its limbs are.
    PersonContent content;
    Engine engine;
    ContentLibrary& library = content.open(engine);
    GameObject& person = PersonContent::spawn(library);
    const Animator& anim = *person.getComponent<Animator>();
    // Asserted, not expected, because the next line dereferences the figure; the three limbs below
    // are guarded the same way.
    ASSERT_NE(anim.figure.get(), nullptr);
    const BodyFigure& fig = *anim.figure.get();
    const Transform* hips = person.transform().find("Hips");
    const Transform* leg = person.transform().find("Hips/LegL");
    const Transform* shin = person.transform().find("Hips/LegL/ShinL");
    ASSERT_TRUE(hips && leg && shin);
    EXPECT_FLOAT_EQ(hips->localPosition().y, fig.hipsHeight);
    // The figure keeps the hip joint's sideways distance without a side, so the left leg takes it
    // negated: an x of 0.1 puts LegL at -0.1. This comparison is exact, while the two around it
    // allow float rounding.
    EXPECT_EQ(leg->localPosition(), Vec3(-fig.hipOffset.x, fig.hipOffset.y, 0));
    // The thigh is a positive length, but the knee hangs below the hip joint: 0.45 means a local y
    // of -0.45.
    EXPECT_FLOAT_EQ(shin->localPosition().y, -fig.thigh);
}

}  // namespace
}  // namespace animtest
