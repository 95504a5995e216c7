// TweenOnStart: a tween authored in content starts at the first frame and drives its property in
// scaled time; endless loops keep going; destruction leaves no tween behind; bad names are refused.
#include "UiFixture.h"

#include <functional>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TweenOnStart.h"

namespace uitest {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TweenOnStartTest : public UiFixture {
public:
    /// A "Holder" root at x = 10 (so that local and world space differ) with a "Target" child carrying
    /// a canvas group and the given tween component.
    ContentResult loadTween(const std::string& tweenJson) {
        return loadHud(R"([{"name": "Holder", "position": [10, 0, 0], "children": [
            {"name": "Target", "position": [1, 2, 3], "scale": [2, 1, 1],
             "components": [{"type": "CanvasGroup", "alpha": 1}, )" + tweenJson + R"(]}]}])");
    }
    Transform& target() { return object("Holder/Target").transform(); }
    float alpha() { return component<CanvasGroup>("Holder/Target").alpha; }
};

TEST_F(TweenOnStartTest, DrivesEachPropertyAsAuthored) {
    struct Case {
        const char* json;
        std::function<float(TweenOnStartTest&)> read;
        float halfway;  // after 15 frames (0.25 s of running)
        float end;      // after 30 frames
    };
    const Case cases[] = {
        {R"({"type": "TweenOnStart", "property": "localPositionX", "to": 5, "duration": 0.5, "ease": "Linear"})",
         [](TweenOnStartTest& t) { return t.target().localPosition().x; }, 3, 5},
        // The default curve is OutQuad: three quarters of the way at half time.
        {R"({"type": "TweenOnStart", "property": "localPositionY", "to": 6, "duration": 0.5})",
         [](TweenOnStartTest& t) { return t.target().localPosition().y; }, 5, 6},
        {R"({"type": "TweenOnStart", "property": "localPositionZ", "to": 1, "duration": 0.5, "ease": "InQuad"})",
         [](TweenOnStartTest& t) { return t.target().localPosition().z; }, 2.5f, 1},
        // Uniform scale: the x axis from 2 and the others from 1 all end at 3.
        {R"({"type": "TweenOnStart", "property": "localScale", "to": 3, "duration": 0.5, "ease": "Linear"})",
         [](TweenOnStartTest& t) { return t.target().localScale().x; }, 2.5f, 3},
        {R"({"type": "TweenOnStart", "property": "localScale", "to": 3, "duration": 0.5, "ease": "Linear"})",
         [](TweenOnStartTest& t) { return t.target().localScale().z; }, 2, 3},
        {R"({"type": "TweenOnStart", "property": "canvasAlpha", "to": 0, "duration": 0.5, "ease": "Linear"})",
         [](TweenOnStartTest& t) { return t.alpha(); }, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        TearDown();
        SetUp();
        ContentResult r = loadTween(c.json);
        ASSERT_TRUE(r.ok) << r.message;
        const Vec3 startPosition = target().localPosition();
        engine->runFrames(15, kFrame);
        EXPECT_NEAR(c.read(*this), c.halfway, 1e-3f);
        engine->runFrames(15, kFrame);
        EXPECT_FLOAT_EQ(c.read(*this), c.end);
        EXPECT_FALSE(component<TweenOnStart>("Holder/Target").tween().active());
        EXPECT_FLOAT_EQ(object("Holder").transform().localPosition().x, 10) << "only the target moves";
        if (std::string(c.json).find("localPosition") == std::string::npos) {
            EXPECT_EQ(target().localPosition(), startPosition) << "the position is left alone";
        }
    }
}

TEST_F(TweenOnStartTest, WaitsForItsDelayInScaledTime) {
    ContentResult r = loadTween(
        R"({"type": "TweenOnStart", "property": "canvasAlpha", "to": 0, "duration": 0.5, "delay": 0.25, "ease": "Linear"})");
    ASSERT_TRUE(r.ok) << r.message;
    engine->runFrames(14, kFrame);
    EXPECT_FLOAT_EQ(alpha(), 1);
    engine->time().setTimeScale(0);
    engine->runFrames(60, kFrame);
    EXPECT_FLOAT_EQ(alpha(), 1);
    engine->time().setTimeScale(1);
    engine->runFrames(16, kFrame);  // to 0.5 s: past the delay, then half a run
    EXPECT_NEAR(alpha(), 0.5f, 1e-3f);
}

TEST_F(TweenOnStartTest, LoopsAsAuthoredAndEndlessLoopsKeepGoing) {
    struct Case {
        const char* loops;
        float at40;        // 1 1/3 runs in
        float at640;       // 21 1/3 runs in
        bool activeAt640;
    };
    // y runs from 2 to 5 in 0.5 s (30 frames), linear.
    const Case cases[] = {
        {R"("loops": -1, "loopType": "Restart")", 3, 3, true},
        {R"("loops": -1, "loopType": "Yoyo")", 4, 4, true},     // run 21 is a backward one
        {R"("loops": 2, "loopType": "Yoyo")", 4, 2, false},     // back where it began
        {R"("loops": 3, "loopType": "Restart")", 3, 5, false},
        {R"("loops": 0)", 5, 5, false},                          // one run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        TearDown();
        SetUp();
        ContentResult r = loadTween(std::string(R"({"type": "TweenOnStart", "property": "localPositionY", "to": 5,
                                                    "duration": 0.5, "ease": "Linear", )") +
                                    c.loops + "}");
        ASSERT_TRUE(r.ok) << r.message;
        engine->runFrames(40, kFrame);
        EXPECT_NEAR(target().localPosition().y, c.at40, 1e-3f);
        engine->runFrames(600, kFrame);
        EXPECT_NEAR(target().localPosition().y, c.at640, 1e-3f);
        EXPECT_EQ(component<TweenOnStart>("Holder/Target").tween().active(), c.activeAt640);
    }
}

TEST_F(TweenOnStartTest, DestructionLeavesNoTweenRunning) {
    const std::string endless =
        R"({"type": "TweenOnStart", "property": "canvasAlpha", "to": 0, "duration": 0.5, "loops": -1},
           {"type": "TweenOnStart", "property": "localScale", "to": 4, "duration": 0.5, "loops": -1})";

    // The object goes: its tweens go with it, and the frames after touch nothing freed.
    ContentResult r = loadTween(endless);
    ASSERT_TRUE(r.ok) << r.message;
    engine->runFrames(10, kFrame);
    EXPECT_EQ(engine->tweens().count(), 2u);
    engine->destroy(object("Holder"));
    engine->runFrames(2, kFrame);
    EXPECT_EQ(engine->tweens().count(), 0u);
    engine->runFrames(30, kFrame);

    // Only the tween components go: the object stays where their tweens left it.
    TearDown();
    SetUp();
    r = loadTween(endless);
    ASSERT_TRUE(r.ok) << r.message;
    engine->runFrames(10, kFrame);
    std::vector<TweenOnStart*> tweens;
    object("Holder/Target").getComponents(tweens);
    ASSERT_EQ(tweens.size(), 2u);
    for (TweenOnStart* t : tweens) engine->destroy(*t);
    engine->runFrames(1, kFrame);
    EXPECT_EQ(engine->tweens().count(), 0u);
    const float a = alpha();
    const Vec3 s = target().localScale();
    engine->runFrames(20, kFrame);
    EXPECT_FLOAT_EQ(alpha(), a);
    EXPECT_EQ(target().localScale(), s);
}

TEST_F(TweenOnStartTest, CanvasAlphaWithoutAGroupIsReportedAndStartsNothing) {
    LogCapture log;
    ContentResult r = loadHud(R"([{"name": "Bare", "components": [
        {"type": "TweenOnStart", "property": "canvasAlpha", "to": 0, "duration": 0.5}]}])");
    ASSERT_TRUE(r.ok) << r.message;
    engine->runFrames(5, kFrame);
    EXPECT_EQ(engine->tweens().count(), 0u);
    bool reported = false;
    for (const std::string& line : log.lines())
        reported |= line.find("'Bare'") != std::string::npos && line.find("CanvasGroup") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(TweenOnStartTest, UnknownNamesAreErrorsNamingTheField) {
    struct Case {
        const char* fields;
        const char* field;
        const char* name;
    };
    const Case cases[] = {
        {R"("property": "positionY")", "property", "positionY"},
        {R"("ease": "OutQuadratic")", "ease", "OutQuadratic"},
        {R"("loopType": "PingPong")", "loopType", "PingPong"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        TearDown();
        SetUp();
        ContentResult r = loadHud(std::string(R"([{"name": "Popup", "components": [{"type": "TweenOnStart", )") +
                                  c.fields + "}]}]");
        ASSERT_FALSE(r.ok);
        EXPECT_NE(r.message.find("component 'TweenOnStart', field '" + std::string(c.field) + "'"), std::string::npos)
            << r.message;
        EXPECT_NE(r.message.find(std::string("unknown name '") + c.name + "'"), std::string::npos) << r.message;
        EXPECT_EQ(engine->find("Popup"), nullptr) << "a refused scene builds nothing";
    }
}

}  // namespace
}  // namespace uitest
