// Canvas groups: opacity multiplies down the tree; tweenFade animates a group in scaled time.
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/WorldLabel.h"

namespace uitest {
namespace {

// Checks two things through the shared UI fixture: the opacity a text or world label reports from
// the groups on it and above it, and the way a fade moves one group's alpha over a counted number
// of frames. The opacity case loads a small tree from JSON, while the fade cases build bare
// objects in code. Time passes only through the frames a test runs, so each expected alpha follows
// from the frame count.
class CanvasGroups : public UiFixture {};

TEST_F(CanvasGroups, OpacityIsTheProductOfTheGroupsAbove) {
    ContentResult r = loadHud(R"([
      {"name": "Canvas", "components": [{"type": "CanvasGroup", "alpha": 0.5}],
       "children": [
         {"name": "Bar", "components": [{"type": "CanvasGroup", "alpha": 0.5}, {"type": "Text", "text": "bar"}],
          "children": [{"name": "Fill", "components": [{"type": "Text", "text": "fill"}]}]},
         {"name": "Cash", "components": [{"type": "Text", "text": "0"}]},
         {"name": "Twice", "components": [{"type": "CanvasGroup", "alpha": 0.5}, {"type": "CanvasGroup", "alpha": 0.4},
                                          {"type": "WorldLabel", "text": "+2"}]}]},
      {"name": "Other", "components": [{"type": "Text", "text": "free"}]},
      {"name": "Overbright", "components": [{"type": "CanvasGroup", "alpha": 3}, {"type": "Text"}]}
    ])");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_FLOAT_EQ(component<Text>("Canvas/Bar").opacity(), 0.25f);       // its own group counts
    EXPECT_FLOAT_EQ(component<Text>("Canvas/Bar/Fill").opacity(), 0.25f);
    EXPECT_FLOAT_EQ(component<Text>("Canvas/Cash").opacity(), 0.5f);       // a sibling's group does not
    // Two groups on one object both count, as does the canvas above them: 0.5 * 0.5 * 0.4 = 0.1.
    EXPECT_FLOAT_EQ(component<WorldLabel>("Canvas/Twice").opacity(), 0.1f);
    EXPECT_FLOAT_EQ(component<Text>("Other").opacity(), 1.0f);
    EXPECT_FLOAT_EQ(component<Text>("Overbright").opacity(), 1.0f);        // clamped to 0..1
    component<CanvasGroup>("Canvas").alpha = 0;
    // No frame runs between the write and this read, so the new alpha must reach a text two levels
    // down at once.
    EXPECT_FLOAT_EQ(component<Text>("Canvas/Bar/Fill").opacity(), 0.0f);
}

TEST_F(CanvasGroups, FadeTweensTheAlphaInScaledTime) {
    GameObject& o = engine->createObject("Flux");
    CanvasGroup& g = o.addComponent<CanvasGroup>();
    bool done = false;
    tweenFade(g, 0, 0.5f).onComplete([&] { done = true; });
    engine->runFrames(15, 1.0f / 60.0f);  // halfway: the default ease (OutQuad) has gone 3/4 of the way
    EXPECT_NEAR(g.alpha, 0.25f, 1e-3f);
    engine->time().setTimeScale(0);
    // These 30 frames last as long as the whole fade, so a tween that ignored the time scale would
    // finish here.
    engine->runFrames(30, 1.0f / 60.0f);
    EXPECT_NEAR(g.alpha, 0.25f, 1e-3f);
    engine->time().setTimeScale(1);
    // With the first 15 frames this makes 30, the full 0.5 seconds.
    engine->runFrames(15, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(g.alpha, 0.0f);
    EXPECT_TRUE(done);
}

TEST_F(CanvasGroups, FadeReadsTheStartWhenMadeAndDiesWithItsGroup) {
    GameObject& o = engine->createObject("Popup");
    CanvasGroup& g = o.addComponent<CanvasGroup>();
    g.alpha = 0.2f;
    TweenHandle in = tweenFade(g, 1, 1.0f).ease(Ease::Linear);
    engine->runFrames(30, 1.0f / 60.0f);
    // Half of a linear fade from 0.2 to 1: 0.2 + 0.8 * 0.5 = 0.6.
    EXPECT_NEAR(g.alpha, 0.6f, 1e-3f);
    // Killing every tween on the group stops it where it is.
    EXPECT_EQ(engine->tweens().killAll(g.lifeId()), 1);
    EXPECT_FALSE(in.active());
    // A tween still running would add about 0.13 in these ten frames.
    engine->runFrames(10, 1.0f / 60.0f);
    EXPECT_NEAR(g.alpha, 0.6f, 1e-3f);

    TweenHandle out = tweenFade(g, 0, 1.0f);
    engine->destroy(o);
    engine->runFrames(2, 1.0f / 60.0f);
    EXPECT_FALSE(out.active());
    // Being inactive is not enough: the tween must also have left the engine's list.
    EXPECT_EQ(engine->tweens().count(), 0u);
}

}  // namespace
}  // namespace uitest
