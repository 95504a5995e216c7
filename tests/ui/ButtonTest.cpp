// Buttons: the press action bound in content runs the behaviour's command; presses routed from the
// pointer go to the top-most button that can take them.
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace uitest {
namespace {

const char* kHud = R"([
  {"name": "Canvas", "components": [{"type": "PressCounter"}],
   "children": [
     {"name": "Restart", "components": [{"type": "Button", "anchor": "Bottom", "offset": [0, -100], "size": [300, 90],
                                         "label": "RESTART", "onPress": "Canvas:PressCounter.Add"}]},
     {"name": "Group", "components": [{"type": "CanvasGroup"}],
      "children": [
        {"name": "Next", "components": [{"type": "Button", "anchor": "Center", "size": [200, 80],
                                         "label": "NEXT", "onPress": "Canvas:PressCounter.Add"}]},
        {"name": "Over", "components": [{"type": "Button", "anchor": "Center", "size": [100, 40],
                                         "label": "", "onPress": "Canvas/Group/Over:PressCounter.Add"},
                                        {"type": "PressCounter"}]}]}]}
])";

class Buttons : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ContentResult r = loadHud(kHud);
        ASSERT_TRUE(r.ok) << r.message;
    }
    int canvasPresses() { return component<PressCounter>("Canvas").presses; }
    int overPresses() { return component<PressCounter>("Canvas/Group/Over").presses; }
    void tap(Vec2 down, Vec2 up) {
        canvas->pointerDown(down);
        canvas->pointerUp(up);
        engine->runFrame(1.0f / 60.0f);
    }
    /// The restart button's centre on the reference screen: bottom edge 960 - 100, 90 high.
    const Vec2 restart{270, 815};
};

TEST_F(Buttons, PressRunsTheBoundCommand) {
    Button& b = component<Button>("Canvas/Restart");
    EXPECT_TRUE(b.onPress.bound());
    EXPECT_EQ(b.onPress.text(), "Canvas:PressCounter.Add");
    EXPECT_TRUE(b.press());
    EXPECT_TRUE(b.press());
    EXPECT_EQ(canvasPresses(), 2);
}

TEST_F(Buttons, NoPressWhenHiddenOrLockedOrTheTargetIsGone) {
    Button& b = component<Button>("Canvas/Restart");
    object("Canvas/Restart").setActive(false);
    EXPECT_FALSE(b.press());
    object("Canvas/Restart").setActive(true);
    b.interactable = false;
    EXPECT_FALSE(b.press());
    b.interactable = true;

    Button& next = component<Button>("Canvas/Group/Next");
    component<CanvasGroup>("Canvas/Group").interactable = false;
    EXPECT_FALSE(next.press());
    EXPECT_EQ(canvasPresses(), 0);

    // A bound command whose object was destroyed does nothing (and does not crash).
    Button& over = component<Button>("Canvas/Group/Over");
    component<CanvasGroup>("Canvas/Group").interactable = true;
    engine->destroy(*object("Canvas/Group/Over").getComponent<PressCounter>());
    engine->runFrame(1.0f / 60.0f);
    EXPECT_TRUE(over.press());
}

TEST_F(Buttons, PointerPressesOnlyCountDownAndUpOnTheSameButton) {
    struct Case {
        const char* label;
        Vec2 down, up;
        int presses;
    };
    const Case cases[] = {
        {"tap on it", restart, restart, 1},
        {"slide off before letting go", restart, {270, 500}, 0},
        {"slide on from outside", {270, 500}, restart, 0},
        {"tap next to it", {30, 815}, {30, 815}, 0},
        {"just inside the edge", {121, 771}, {419, 859}, 1},
    };
    for (const Case& c : cases) {
        int before = canvasPresses();
        tap(c.down, c.up);
        EXPECT_EQ(canvasPresses() - before, c.presses) << c.label;
    }
}

TEST_F(Buttons, TheButtonDrawnOnTopTakesThePress) {
    Vec2 centre(270, 480);
    EXPECT_EQ(canvas->buttonAt(centre), &component<Button>("Canvas/Group/Over"));
    tap(centre, centre);
    EXPECT_EQ(overPresses(), 1);
    EXPECT_EQ(canvasPresses(), 0);
    // Hidden, the one below it takes the press.
    object("Canvas/Group/Over").setActive(false);
    tap(centre, centre);
    EXPECT_EQ(canvasPresses(), 1);
    // Faded out all the way, nothing there can be pressed.
    component<CanvasGroup>("Canvas/Group").alpha = 0;
    tap(centre, centre);
    EXPECT_EQ(canvasPresses(), 1);
}

TEST_F(Buttons, ButtonIsHeldWhileThePointerIsDownOnIt) {
    Button& b = component<Button>("Canvas/Restart");
    canvas->pointerDown(restart);
    engine->runFrame(1.0f / 60.0f);
    EXPECT_TRUE(b.isHeld());
    EXPECT_EQ(canvasPresses(), 0);  // not yet: a press ends when the pointer comes up
    canvas->pointerUp(restart);
    engine->runFrame(1.0f / 60.0f);
    EXPECT_FALSE(b.isHeld());
    EXPECT_EQ(canvasPresses(), 1);
}

TEST_F(Buttons, PressesFollowTheScreenSize) {
    canvas->setScreen(UiScreen::forWindow({1080, 2400}));  // scale 2, bottom edge at 2400
    Vec2 atBottom(540, 2400 - 200 - 90);
    tap(atBottom, atBottom);
    EXPECT_EQ(canvasPresses(), 1);
    tap(restart, restart);  // where it was on the reference screen: nothing there now
    EXPECT_EQ(canvasPresses(), 1);
}

TEST_F(Buttons, BadBindingIsALoadError) {
    ContentResult r = loadHud(R"([{"name": "Canvas", "components": [{"type": "Button", "onPress": "Canvas:PressCounter.Nope"}]}])");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("'PressCounter' has no command 'Nope'"), std::string::npos) << r.message;
}

}  // namespace
}  // namespace uitest
