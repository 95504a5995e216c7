// What the widgets hold and draw: text, images with fill amounts, sliders, world labels, and the
// order the canvas draws them in.
#include "RecordingPainter.h"
#include "UiFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldLabel.h"

namespace uitest {
namespace {

class Widgets : public UiFixture {};

TEST_F(Widgets, ContentSetsEveryKindOfWidget) {
    // One scene covers four widget types and the forms a value can take in content: enum names,
    // arrays, a hex colour and a command bound by path.
    ContentResult r = loadHud(R"([
      {"name": "Canvas", "components": [{"type": "PressCounter"}], "children": [
        {"name": "Cash", "components": [{"type": "Text", "anchor": "TopRight", "offset": [-20, 30], "size": [200, 60],
                                         "text": "125", "fontSize": 52, "color": "#ffd23f", "align": "Right"}]},
        {"name": "Clock", "components": [{"type": "Image", "icon": "Clock", "size": [90, 90], "fillMethod": "Radial",
                                          "fillAmount": 0.25, "outlineWidth": 4}]},
        {"name": "Flux", "components": [{"type": "Slider", "value": 0.5, "maxValue": 2, "fillColor": [0, 1, 0, 1],
                                         "onValueChanged": "Canvas:PressCounter.Add"}]},
        {"name": "Popup", "position": [0, 6, 10], "components": [{"type": "WorldLabel", "text": "+2", "screenOffset": [0, -10]}]}]}
    ])");
    ASSERT_TRUE(r.ok) << r.message;
    Text& cash = component<Text>("Canvas/Cash");
    EXPECT_EQ(cash.text(), "125");
    EXPECT_EQ(cash.anchor, Anchor::TopRight);
    EXPECT_EQ(cash.align, TextAlign::Right);
    EXPECT_FLOAT_EQ(cash.fontSize, 52);
    // The hex pairs ff, d2 and 3f are 255, 210 and 63; with no alpha given the colour is opaque.
    EXPECT_EQ(cash.color, (Color{1, 210 / 255.0f, 63 / 255.0f, 1}));
    Image& clock = component<Image>("Canvas/Clock");
    EXPECT_EQ(clock.icon, Icon::Clock);
    EXPECT_EQ(clock.fillMethod, FillMethod::Radial);
    EXPECT_FLOAT_EQ(clock.fillAmount, 0.25f);
    Slider& flux = component<Slider>("Canvas/Flux");
    EXPECT_FLOAT_EQ(flux.value(), 0.5f);
    // The value 0.5 is a quarter of the range from 0 to 2.
    EXPECT_FLOAT_EQ(flux.normalizedValue(), 0.25f);
    EXPECT_EQ(component<WorldLabel>("Canvas/Popup").text(), "+2");

    // An unknown enum name must fail the load, and the message must give both the bad name and its
    // field so that an author can find it.
    ContentResult bad = loadHud(R"([{"name": "X", "components": [{"type": "Text", "anchor": "Middle"}]}])");
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.message.find("unknown name 'Middle'"), std::string::npos) << bad.message;
    EXPECT_NE(bad.message.find("field 'anchor'"), std::string::npos) << bad.message;
}

TEST_F(Widgets, SliderClampsAndReportsChanges) {
    ASSERT_TRUE(loadHud(R"([{"name": "Canvas", "components": [{"type": "PressCounter"}, {"type": "Slider", "size": [200, 20],
                           "onValueChanged": "Canvas:PressCounter.Add"}]}])").ok);
    Slider& s = component<Slider>("Canvas");
    // A reference, so the later checks read the live count without another lookup.
    int& changes = component<PressCounter>("Canvas").presses;
    s.setValue(0.3f);
    s.setValue(0.3f);  // no change, no call
    EXPECT_EQ(changes, 1);
    // Both values are out of range and get clamped, to 1 and then to 0. Each still changes the
    // stored value, so the count goes from 1 to 3.
    s.setValue(7);
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
    s.setValue(-2);
    EXPECT_FLOAT_EQ(s.value(), 0.0f);
    EXPECT_EQ(changes, 3);
    // The fill covers the value's share of the bar, from the left.
    s.setValue(0.25f);
    // A default screen is the reference one at scale 1, so the 200 pixel bar has a 50 pixel fill
    // at 0.25.
    UiScreen screen;
    UiRect bar = s.screenRect(screen), fill = s.fillRect(screen);
    EXPECT_FLOAT_EQ(fill.min.x, bar.min.x);
    EXPECT_FLOAT_EQ(fill.size().x, bar.size().x * 0.25f);
    RecordingPainter p;
    s.draw(p, screen, 1);
    ASSERT_FALSE(p.of("rect").empty());
    Drawn f = p.of("rect").back();  // the fill: the bar's shape cut at the value
    EXPECT_EQ(f.color, s.fillColor);
    // The cut shows in the clip, not in the bounds, because the fill is drawn with the bar's own
    // shape.
    EXPECT_FLOAT_EQ(f.clip.max.x, fill.max.x);
}

TEST_F(Widgets, TextIsDrawnInItsRectangleWithItsOpacity) {
    GameObject& o = engine->createObject("Level");
    Text& t = o.addComponent<Text>();
    t.setText("Level 3");
    t.size = {300, 60};
    t.fontSize = 40;
    // Twice the reference size in both directions, so the scale is 2 and the middle is at 540,
    // 960.
    UiScreen screen = UiScreen::forWindow({1080, 1920});
    RecordingPainter p;
    t.draw(p, screen, 0.5f);
    std::vector<Drawn> texts = p.of("text");
    ASSERT_FALSE(texts.empty());
    const Drawn& letters = texts.back();  // outline and shadow first, the letters on top
    EXPECT_EQ(letters.text, "Level 3");
    EXPECT_FLOAT_EQ(letters.pixels, 80);  // 40 reference pixels at scale 2
    // The opacity handed to draw() reaches the alpha of the letters.
    EXPECT_FLOAT_EQ(letters.color.a, 0.5f);
    EXPECT_NEAR(letters.bounds.center().x, 540, 1e-3f);
    EXPECT_NEAR(letters.bounds.center().y, 960, 1e-3f);
    EXPECT_EQ(texts.size(), 10u);  // shadow, eight outline copies, the letters
    // With outline and shadow off only the letters remain, which shows that the nine other copies
    // came from those two settings.
    t.outlineWidth = 0;
    t.shadow = false;
    RecordingPainter plain;
    t.draw(plain, screen, 1);
    EXPECT_EQ(plain.of("text").size(), 1u);
}

TEST_F(Widgets, ImageFillAmountCutsTheImage) {
    GameObject& o = engine->createObject("Fill");
    Image& img = o.addComponent<Image>();
    img.size = {200, 50};
    UiScreen screen;
    UiRect r = img.screenRect(screen);
    struct Case {
        FillMethod method;
        float amount;
    };
    // The two zero amounts are a pair: with a fill method zero hides the image, without one it is
    // ignored.
    for (Case c : {Case{FillMethod::Horizontal, 0.3f}, Case{FillMethod::Vertical, 0.6f}, Case{FillMethod::Radial, 0.75f},
                   Case{FillMethod::Horizontal, 0.0f}, Case{FillMethod::None, 0.0f}}) {
        img.fillMethod = c.method;
        img.fillAmount = c.amount;
        RecordingPainter p;
        img.draw(p, screen, 1);
        SCOPED_TRACE(static_cast<int>(c.method));
        switch (c.method) {
            case FillMethod::Horizontal:
                if (c.amount == 0) {
                    // An empty fill makes no draw call at all, not one with an empty clip.
                    EXPECT_TRUE(p.drawn.empty());
                } else {
                    ASSERT_EQ(p.of("rect").size(), 1u);
                    // 0.3 of the 200 pixel width is 60, counted from the left edge.
                    EXPECT_FLOAT_EQ(p.of("rect")[0].clip.max.x, r.min.x + 60);
                }
                break;
            case FillMethod::Vertical:
                ASSERT_EQ(p.of("rect").size(), 1u);
                // 0.6 of the 50 pixel height is 30. Screen y grows downwards, so filling from the
                // bottom raises the top of the clip.
                EXPECT_FLOAT_EQ(p.of("rect")[0].clip.min.y, r.max.y - 30);  // fills from the bottom
                break;
            case FillMethod::Radial:
                // A radial fill arrives as a pie with the amount as its fraction, so there is no
                // clip to compare.
                ASSERT_EQ(p.of("pie").size(), 1u);
                EXPECT_FLOAT_EQ(p.of("pie")[0].fraction, 0.75f);
                break;
            case FillMethod::None:  // the amount only counts with a fill method
                ASSERT_EQ(p.of("rect").size(), 1u);
                EXPECT_EQ(p.of("rect")[0].bounds, r);
                break;
        }
    }
}

TEST_F(Widgets, IconsStayInsideTheirRectangle) {
    UiRect r{{100, 100}, {200, 160}};  // not square: the icon keeps its shape, centred
    // Goes through the enum's name table, so an icon added there is tested without a change here.
    for (const auto& [icon, name] : enumNames(Icon{})) {
        SCOPED_TRACE(name);
        RecordingPainter p;
        paintIcon(p, icon, r, IconStyle{}, 1);
        ASSERT_FALSE(p.drawn.empty());
        // Bounds are compared without their clips, so an icon must fit by its own shapes; half a
        // pixel of slack is allowed.
        for (const Drawn& d : p.drawn) {
            EXPECT_GE(d.bounds.min.x, r.min.x - 0.5f);
            EXPECT_GE(d.bounds.min.y, r.min.y - 0.5f);
            EXPECT_LE(d.bounds.max.x, r.max.x + 0.5f);
            EXPECT_LE(d.bounds.max.y, r.max.y + 0.5f);
        }
    }
}

TEST_F(Widgets, CanvasDrawsLiveWidgetsParentsFirst) {
    ASSERT_TRUE(loadHud(R"([
      {"name": "Back", "components": [{"type": "Image"}], "children": [
        {"name": "Front", "components": [{"type": "Text"}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Text"}]}]},
      {"name": "Top", "components": [{"type": "Button"}]}
    ])").ok);
    // A parent comes before its child, so the child is painted over it, and the roots follow in
    // scene order. "Hidden" is left out for being inactive.
    std::vector<Widget*> order = canvas->widgetsInDrawOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], &component<Image>("Back"));
    EXPECT_EQ(order[1], &component<Text>("Back/Front"));
    EXPECT_EQ(order[2], &component<Button>("Top"));
    // "Hidden" is now active itself but sits under an inactive parent, so the whole "Back" branch
    // drops out and only "Top" is left.
    object("Back/Hidden").setActive(true);
    object("Back").setActive(false);
    order = canvas->widgetsInDrawOrder();
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], &component<Button>("Top"));
}

TEST_F(Widgets, WorldLabelFollowsItsObjectOnTheMainCamera) {
    GameObject& cam = engine->createObject("Camera");
    cam.addComponent<Camera>();  // at the origin, looking along +z
    GameObject& popup = engine->createObject("Popup");
    WorldLabel& label = popup.addComponent<WorldLabel>();
    label.setText("+2");
    popup.transform().setPosition(Vec3(0, 0, 10));
    UiScreen screen;  // 540 x 960, the headless camera's screen too
    std::optional<Vec2> at = label.screenPosition(screen);
    ASSERT_TRUE(at.has_value());
    // A point on the camera's axis lands in the middle of the screen, half of 540 and half of 960.
    EXPECT_NEAR(at->x, 270, 0.5f);
    EXPECT_NEAR(at->y, 480, 0.5f);
    // Rising in the world moves it up the screen.
    popup.transform().setPosition(Vec3(0, 2, 10));
    std::optional<Vec2> higher = label.screenPosition(screen);
    ASSERT_TRUE(higher.has_value());
    // Higher up means a smaller y. The margin of 10 pixels makes sure the label moved visibly and
    // not by rounding.
    EXPECT_LT(higher->y, at->y - 10);
    label.screenOffset = {0, -10};
    // The offset is added after the projection: at scale 1, -10 lifts the label by exactly ten
    // pixels, whatever its distance.
    EXPECT_NEAR(label.screenPosition(screen)->y, higher->y - 10, 1e-3f);
    // Behind the camera it is not drawn.
    popup.transform().setPosition(Vec3(0, 0, -5));
    // No position is the sign for "not visible"; draw() then leaves the painter untouched.
    EXPECT_FALSE(label.screenPosition(screen).has_value());
    RecordingPainter p;
    label.draw(p, screen, 1);
    EXPECT_TRUE(p.drawn.empty());
    // The canvas still lists the label while it is behind the camera: the list does not depend on
    // the projection, and the skipping happens in draw().
    EXPECT_EQ(canvas->labelsInDrawOrder(), std::vector<WorldLabel*>{&label});
}

}  // namespace
}  // namespace uitest
