// Transitions: conditions on bool and float parameters, triggers consumed once, exit times, the
// "any" state, and what the animator says about a machine authored wrong.
#include "AnimFixture.h"

#include "engine/core/Log.h"

namespace animtest {
namespace {

class Transitions : public AnimFixture {};

TEST_F(Transitions, ConditionModes) {
    struct Case {
        ConditionMode mode;
        float threshold;
        float speed;   // the float parameter's value
        bool flag;     // the bool parameter's value
        bool fires;
    };
    // Each mode has one case that fires and one that does not. Equal values sit on the edge: 0.5
    // is neither greater nor less than 0.5. Equals does not take 2.01 for 2. The bool modes get
    // threshold 0, as only the flag matters to them.
    const Case cases[] = {
        {ConditionMode::If, 0, 0, true, true},           {ConditionMode::If, 0, 0, false, false},
        {ConditionMode::IfNot, 0, 0, false, true},       {ConditionMode::IfNot, 0, 0, true, false},
        {ConditionMode::Greater, 0.5f, 0.6f, false, true}, {ConditionMode::Greater, 0.5f, 0.5f, false, false},
        {ConditionMode::Less, 0.5f, 0.4f, false, true},  {ConditionMode::Less, 0.5f, 0.5f, false, false},
        {ConditionMode::Equals, 2, 2, false, true},      {ConditionMode::Equals, 2, 2.01f, false, false},
        {ConditionMode::NotEqual, 2, 3, false, true},    {ConditionMode::NotEqual, 2, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " speed " << c.speed << " flag " << c.flag);
        // If and IfNot need a bool parameter and the other modes a float, so the condition names
        // "Flag" or "Speed" to suit the mode.
        bool boolMode = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot;
        GameObject& figure = engine.createObject("Figure");
        engine.createObject("Hips", &figure.transform());
        auto a = std::make_unique<Animator>();
        a->parameters = {param("Speed", AnimatorParameterType::Float), param("Flag", AnimatorParameterType::Bool)};
        a->states = {state("A", "probe"), state("B", "probe2")};
        a->transitions = {transition("A", "B", {{boolMode ? "Flag" : "Speed", c.mode, c.threshold}})};
        Animator& anim = static_cast<Animator&>(figure.addComponent(std::move(a)));
        // The machine has to be free of authoring faults, so that a wrong state below can only
        // come from the condition itself.
        EXPECT_TRUE(anim.validate().empty());
        anim.setFloat("Speed", c.speed);
        anim.setBool("Flag", c.flag);
        EXPECT_FLOAT_EQ(anim.getFloat("Speed"), c.speed);
        EXPECT_EQ(anim.getBool("Flag"), c.flag);
        play(0.1f);
        EXPECT_EQ(anim.currentState(), c.fires ? "B" : "A");
        // Goes before the next case builds its own figure, so only one animator runs at a time.
        engine.destroyImmediate(figure);
    }
}

TEST_F(Transitions, AllConditionsMustHold) {
    // "Guitar" names both a parameter and a state; the two are looked up separately, so the
    // condition reads the bool and the transition's target is the state.
    Animator& anim = addAnimator({param("Dancer", AnimatorParameterType::Bool), param("Guitar", AnimatorParameterType::Bool)},
                                 {state("Idle", "probe"), state("Guitar", "probe2")},
                                 {transition("Idle", "Guitar", {{"Dancer", ConditionMode::If, 0}, {"Guitar", ConditionMode::If, 0}})});
    anim.setBool("Guitar", true);
    // One of the two conditions holds for 12 frames without effect; the transition fires only once
    // the second joins it.
    play(0.2f);
    EXPECT_EQ(anim.currentState(), "Idle");
    anim.setBool("Dancer", true);
    play(0.05f);
    EXPECT_EQ(anim.currentState(), "Guitar");
}

TEST_F(Transitions, TriggerIsConsumedOnceByTheTransitionThatUsesIt) {
    // The way in uses a trigger, the way back a bool, so a return to Idle does not depend on a
    // trigger being consumed.
    Animator& anim = addAnimator({param("Shoot1", AnimatorParameterType::Trigger), param("Back", AnimatorParameterType::Bool)},
                                 {state("Idle", "probe"), state("Shoot", "probe2")},
                                 {transition("any", "Shoot", {}, "Shoot1"), transition("Shoot", "Idle", {{"Back", ConditionMode::If, 0}})});
    play(0.1f);
    anim.setTrigger("Shoot1");
    EXPECT_TRUE(anim.isTriggerSet("Shoot1"));
    // This is exactly one frame: play rounds seconds * 60 to whole frames. The trigger has to be
    // taken and cleared in that frame.
    play(1.0f / 60.0f);
    EXPECT_EQ(anim.currentState(), "Shoot");
    EXPECT_FALSE(anim.isTriggerSet("Shoot1"));

    anim.setBool("Back", true);
    play(1.0f / 60.0f);
    EXPECT_EQ(anim.currentState(), "Idle");
    // Cleared before the long run, because a Back still held would send a second shot straight
    // back to Idle and hide it.
    anim.setBool("Back", false);
    play(0.5f);
    EXPECT_EQ(anim.currentState(), "Idle");  // the trigger was used up: no second shot

    anim.setTrigger("Shoot1");
    anim.resetTrigger("Shoot1");
    play(0.2f);
    EXPECT_EQ(anim.currentState(), "Idle");  // reset before any transition saw it

    anim.setTrigger("Shoot1");
    anim.setTrigger("Shoot1");  // setting twice is still one shot
    play(1.0f / 60.0f);
    EXPECT_EQ(anim.currentState(), "Shoot");
    anim.setBool("Back", true);
    play(1.0f / 60.0f);
    anim.setBool("Back", false);
    // Twelve frames in Idle with Back off: had the two calls been counted as two shots, the second
    // would show here.
    play(0.2f);
    EXPECT_EQ(anim.currentState(), "Idle");
}

TEST_F(Transitions, UnusedTriggerWaitsForAStateThatUsesIt) {
    Animator& anim = addAnimator({param("Dance3", AnimatorParameterType::Trigger), param("Dancer", AnimatorParameterType::Bool)},
                                 {state("Idle", "probe"), state("Ready", "probe"), state("Dance3", "probe2")},
                                 {transition("Idle", "Ready", {{"Dancer", ConditionMode::If, 0}}),
                                  transition("Ready", "Dance3", {}, "Dance3")});
    // Set while in Idle, whose only transition asks for Dancer and no trigger, so nothing may use
    // it up during the 18 frames that follow.
    anim.setTrigger("Dance3");
    play(0.3f);
    EXPECT_EQ(anim.currentState(), "Idle");
    EXPECT_TRUE(anim.isTriggerSet("Dance3"));
    anim.setBool("Dancer", true);
    play(2.0f / 60.0f);  // one frame to Ready, the next takes the waiting trigger
    EXPECT_EQ(anim.currentState(), "Dance3");
    EXPECT_FALSE(anim.isTriggerSet("Dance3"));
}

TEST_F(Transitions, AnyStateReentersOnlyWithATrigger) {
    // Two ways from "any" into the same state: one on a bool that stays true, one on a trigger.
    // Only the second may enter Run while Run is already playing.
    Animator& anim = addAnimator({param("Move", AnimatorParameterType::Bool), param("Again", AnimatorParameterType::Trigger)},
                                 {state("Idle", "probe2"), state("Run", "probe")},
                                 {transition("any", "Run", {{"Move", ConditionMode::If, 0}}), transition("any", "Run", {}, "Again")});
    anim.setBool("Move", true);
    play(0.5f);
    EXPECT_EQ(anim.currentState(), "Run");
    // If the held bool entered Run again each frame, the time would stay near one frame instead of
    // reaching 0.5 s.
    EXPECT_NEAR(anim.stateTime(), 0.5f, 1e-3f);  // not restarted every frame by the held bool
    anim.setTrigger("Again");
    play(1.0f / 60.0f);
    // The restart and the first step happen in the same frame, so the time is 1/60 s; without the
    // restart it would be about 0.517 s.
    EXPECT_NEAR(anim.stateTime(), 1.0f / 60.0f, 1e-4f);  // the trigger starts it over
}

TEST_F(Transitions, ExitTimeWaitsForTheClip) {
    // No condition and no trigger, so the exit time alone decides. It is set afterwards because
    // the transition() helper leaves it at 0.
    AnimatorTransition back = transition("Shoot", "Idle", {});
    back.exitTime = 0.75f;  // of the 2 s clip: 1.5 s
    Animator& anim = addAnimator({}, {state("Idle", "probe2"), state("Shoot", "probe", false)}, {back});
    anim.play("Shoot");
    // 1.4 s is short of the exit point and the further 0.2 s brings the total to 1.6 s, just past
    // it. The clip does not loop, so its time cannot wrap in between.
    play(1.4f);
    EXPECT_EQ(anim.currentState(), "Shoot");
    play(0.2f);
    EXPECT_EQ(anim.currentState(), "Idle");
}

TEST_F(Transitions, UndeclaredParameterIsReportedOnceAndReadsZero) {
    Animator& anim = addAnimator({param("Move", AnimatorParameterType::Bool)}, {state("A", "probe")});
    LogCapture log;
    // Two calls with different values, and a read after them, may add only one line to the log
    // between them; neither value is stored.
    anim.setFloat("Speed", 3);
    anim.setFloat("Speed", 4);
    EXPECT_EQ(anim.getFloat("Speed"), 0.0f);
    // A parameter of the wrong type counts as missing: the bool keeps its value, and the message
    // is the one for an undeclared float.
    anim.setFloat("Move", 1);  // a bool is not a float
    EXPECT_FALSE(anim.getBool("Move"));
    EXPECT_EQ(log.count("animator on 'Person': no float parameter 'Speed'"), 1u);
    EXPECT_EQ(log.count("animator on 'Person': no float parameter 'Move'"), 1u);
}

TEST_F(Transitions, ValidateNamesEachAuthoringFault) {
    // Each part carries its own fault: A takes its speed from a bool, B names an unregistered
    // clip, and each of the four transitions has one wrong name or type. The second starts from
    // 'any', which is accepted, so only its target D is reported.
    Animator& anim = addAnimator({param("Move", AnimatorParameterType::Bool), param("Direction", AnimatorParameterType::Float)},
                                 {state("A", "probe", true, "Move"), state("B", "no-such-clip")},
                                 {transition("C", "A", {}), transition("any", "D", {}), transition("A", "B", {}, "Move"),
                                  transition("A", "B", {{"Direction", ConditionMode::If, 0}})});
    anim.defaultState = "Z";
    std::vector<std::string> problems = anim.validate();
    // Each line names the field and the fault (the lists of known names that follow are left out here).
    std::vector<std::string> expected = {
        "states[0].speedParameter: 'Move' is a bool parameter, not a float one",
        "states[1].clip: no clip 'no-such-clip' (clips: idle, walk, ",
        "defaultState: no state 'Z' (states: A, B)",
        "transitions[0].from: no state 'C' (states: A, B, or 'any')",
        "transitions[1].to: no state 'D' (states: A, B)",
        "transitions[2].trigger: 'Move' is a bool parameter, not a trigger one",
        "transitions[3].conditions[0].parameter: 'Direction' is a float parameter, not a bool one",
    };
    // Has to stop the test, because the loop indexes `problems` by the length of `expected` and
    // would read past the end if fewer were found. It also rejects extra reports.
    ASSERT_EQ(problems.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(problems[i].starts_with(expected[i])) << problems[i];
}

}  // namespace
}  // namespace animtest
