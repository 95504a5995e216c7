// HUD layout: reference pixels of a 540x960 portrait screen scaled to the real window, widgets kept on
// their edges, nested in their parents and scaled with their transforms.
#include "UiFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

TEST(UiScreenScale, FitsTheReferenceScreenInAnyWindow) {
    struct Case {
        Vec2 window;
        float scale;
    };
    const Case cases[] = {
        {{540, 960}, 1.0f},     {{720, 1280}, 4.0f / 3.0f}, {{1080, 1920}, 2.0f},
        {{1080, 2400}, 2.0f},   // a tall phone: the width decides, the extra height goes to the middle
        {{900, 1200}, 1.25f},   // a squat window: the height decides
        {{360, 640}, 2.0f / 3.0f},
    };
    for (const Case& c : cases) {
        UiScreen s = UiScreen::forWindow(c.window);
        EXPECT_FLOAT_EQ(s.scale, c.scale) << c.window.x << "x" << c.window.y;
        EXPECT_EQ(s.size, c.window);
    }
}

TEST(UiLayoutRects, AnchorsPutTheSamePointOfTheWidgetOnTheParent) {
    const UiRect parent{{100, 200}, {500, 1000}};  // 400 x 800
    const Vec2 size(80, 40), off(10, 20);
    struct Case {
        Anchor anchor;
        UiRect expected;
    };
    const Case cases[] = {
        {Anchor::TopLeft, {{110, 220}, {190, 260}}},
        {Anchor::Top, {{270, 220}, {350, 260}}},
        {Anchor::TopRight, {{430, 220}, {510, 260}}},
        {Anchor::Left, {{110, 600}, {190, 640}}},
        {Anchor::Center, {{270, 600}, {350, 640}}},
        {Anchor::Right, {{430, 600}, {510, 640}}},
        {Anchor::BottomLeft, {{110, 980}, {190, 1020}}},
        {Anchor::Bottom, {{270, 980}, {350, 1020}}},
        {Anchor::BottomRight, {{430, 980}, {510, 1020}}},
        // Fill: the parent grown by the size (80 x 40) and moved by the offset.
        {Anchor::Fill, {{70, 200}, {550, 1040}}},
    };
    for (const Case& c : cases) {
        UiRect r = placeRect(parent, c.anchor, off, size, Vec2(1, 1));
        EXPECT_EQ(r, c.expected) << "anchor " << static_cast<int>(c.anchor) << " got " << r.min.x << "," << r.min.y
                                 << " " << r.max.x << "," << r.max.y;
    }
    // Pixels per unit scale the offset and the size, not the parent.
    EXPECT_EQ(placeRect(parent, Anchor::TopLeft, off, size, Vec2(2, 2)), (UiRect{{120, 240}, {280, 320}}));
}

class WidgetLayout : public UiFixture {
protected:
    Text& addText(const std::string& name, Anchor anchor, Vec2 offset, Vec2 size, Transform* parent = nullptr) {
        GameObject& o = engine->createObject(name, parent);
        Text& t = o.addComponent<Text>();
        t.anchor = anchor;
        t.offset = offset;
        t.size = size;
        return t;
    }
};

TEST_F(WidgetLayout, EdgeWidgetsStayOnTheirEdgesAtEveryPortraitSize) {
    // The cash counter in the top-right corner, a button at the bottom, a banner in the middle.
    Text& cash = addText("Cash", Anchor::TopRight, {-20, 30}, {200, 60});
    Text& button = addText("Next", Anchor::Bottom, {0, -100}, {300, 90});
    Text& banner = addText("Victory", Anchor::Center, {0, 0}, {500, 120});
    for (Vec2 window : {Vec2(540, 960), Vec2(720, 1280), Vec2(1080, 2400), Vec2(900, 1200), Vec2(600, 1400)}) {
        SCOPED_TRACE(testing::Message() << window.x << "x" << window.y);
        UiScreen s = UiScreen::forWindow(window);
        float k = s.scale;
        UiRect c = cash.screenRect(s);
        EXPECT_NEAR(c.max.x, window.x - 20 * k, 1e-3f);
        EXPECT_NEAR(c.min.y, 30 * k, 1e-3f);
        EXPECT_NEAR(c.size().x, 200 * k, 1e-3f);
        UiRect b = button.screenRect(s);
        EXPECT_NEAR(b.max.y, window.y - 100 * k, 1e-3f);
        EXPECT_NEAR(b.center().x, window.x / 2, 1e-3f);
        UiRect v = banner.screenRect(s);
        EXPECT_NEAR(v.center().y, window.y / 2, 1e-3f);
        // Authored inside the reference screen, so inside every window.
        for (const UiRect& r : {c, b, v}) {
            EXPECT_GE(r.min.x, -1e-3f);
            EXPECT_GE(r.min.y, -1e-3f);
            EXPECT_LE(r.max.x, window.x + 1e-3f);
            EXPECT_LE(r.max.y, window.y + 1e-3f);
        }
    }
}

TEST_F(WidgetLayout, ChildrenLayOutInTheNearestWidgetAbove) {
    UiScreen s = UiScreen::forWindow({1080, 1920});  // scale 2
    Text& panel = addText("Panel", Anchor::Top, {0, 50}, {400, 200});
    // A plain object in between changes nothing: the child still lays out in the panel.
    GameObject& holder = engine->createObject("Holder", &panel.transform());
    Text& label = addText("Label", Anchor::BottomLeft, {10, -10}, {100, 40}, &holder.transform());
    UiRect p = panel.screenRect(s);
    EXPECT_EQ(p, (UiRect{{140, 100}, {940, 500}}));
    EXPECT_EQ(label.screenRect(s), (UiRect{{160, 400}, {360, 480}}));
}

TEST_F(WidgetLayout, TransformScaleGrowsTheWidgetAndItsChildrenAboutItsCentre) {
    UiScreen s;  // the reference screen, scale 1
    Text& clock = addText("Clock", Anchor::Center, {0, 0}, {100, 100});
    Text& hand = addText("Hand", Anchor::TopLeft, {0, 0}, {20, 10}, &clock.transform());
    clock.transform().setLocalScale(Vec3(1.2f, 1.2f, 1));
    UiRect c = clock.screenRect(s);
    EXPECT_NEAR(c.center().x, 270, 1e-3f);
    EXPECT_NEAR(c.center().y, 480, 1e-3f);
    EXPECT_NEAR(c.size().x, 120, 1e-3f);
    // The child sits in the grown parent's corner and grows with it.
    UiRect h = hand.screenRect(s);
    EXPECT_NEAR(h.min.x, c.min.x, 1e-3f);
    EXPECT_NEAR(h.min.y, c.min.y, 1e-3f);
    EXPECT_NEAR(h.size().x, 24, 1e-3f);
    EXPECT_NEAR(h.size().y, 12, 1e-3f);
    EXPECT_NEAR(clock.pixelsPerUnit(s).y, 1.2f, 1e-5f);  // its text grows too
}

}  // namespace
}  // namespace uitest
