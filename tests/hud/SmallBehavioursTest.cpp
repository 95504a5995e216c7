// MyCursor replaces the pointer's image at its first frame; SliderScripts copies a slider's value into
// an image's fill, at its first frame and whenever the slider's change is bound to FillSlider.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiCanvas.h"
#include "hud/MyCursor.h"
#include "hud/SliderScripts.h"
#include "support/TestFiles.h"

namespace {

// Both scripts run in a live engine, and the tests look at what they change elsewhere. The cursor
// script hands its image to the UI canvas, whose version number shows whether and how often that
// happened: 0 before, 1 after the first handover. The slider script is built from a JSON scene, so
// its references and the change binding are resolved by name, as for authored content.
TEST(MyCursor, ReplacesThePointerImageAtItsFirstFrame) {
    engine::Engine e;
    engine::UiCanvas& canvas = engine::UiCanvas::install(e);
    MyCursor& cursor = e.createObject("Pointer").addComponent<MyCursor>();
    cursor.myCursor = engine::TextureRef("icon:Pointer");
    cursor.hotSpot = {6, 3};
    EXPECT_EQ(canvas.pointerImage().version, 0u) << "not before its first frame";
    e.runFrame(1.0f / 60.0f);
    const auto& wanted = canvas.pointerImage();
    EXPECT_EQ(wanted.version, 1u);
    ASSERT_TRUE(wanted.image);
    EXPECT_GT(wanted.image->width, 16);
    EXPECT_EQ(wanted.hotSpot, engine::Vec2(6, 3));
    // A script that set the image again each frame would raise the version to 2 here.
    e.runFrame(1.0f / 60.0f);
    EXPECT_EQ(canvas.pointerImage().version, 1u) << "once, not every frame";
}

TEST(MyCursor, AnImageThatCannotBeHadLeavesTheSystemPointer) {
    engine::setTerminalLogLevel(spdlog::level::err);
    // The capture starts before the engine so that it also holds what is logged during setup. It
    // still receives the warning although the terminal is limited to errors.
    engine::LogCapture log;
    engine::Engine e;
    engine::UiCanvas& canvas = engine::UiCanvas::install(e);
    e.createObject("Pointer").addComponent<MyCursor>();  // no image set
    e.runFrame(1.0f / 60.0f);
    EXPECT_EQ(canvas.pointerImage().version, 0u);
    EXPECT_FALSE(canvas.pointerImage().image);
    bool warned = false;
    for (const std::string& line : log.lines()) warned |= line.find("pointer image") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST(SliderScripts, TheFillFollowsTheSliderAtTheFirstFrameAndOnEveryBoundChange) {
    // The scene names its components as text, so the types have to be registered before the scene
    // is built.
    app::registerAllTypes();
    engine::setTerminalLogLevel(spdlog::level::err);
    const auto dir = std::filesystem::path(TT_TEST_BINARY_DIR) / "slider-scripts" / "content";
    ASSERT_TRUE(tt_test::writeTextFile(dir / "build.json", R"({"scenes": ["Bar"]})"));
    // The slider and fill references are object paths from the scene's root, while the binding
    // names an object, a component and a command. The slider starts at 0.7 and the fill at 1, so
    // the first frame's copy can be told from the authored value.
    ASSERT_TRUE(tt_test::writeTextFile(dir / "scenes/Bar.json", R"({"name": "Bar", "objects": [
      {"name": "Flux", "components": [
         {"type": "SliderScripts", "slider": "Flux/Bar", "fill": "Flux/Dial"}],
       "children": [
         {"name": "Bar", "components": [{"type": "Slider", "value": 0.7, "onValueChanged": "Flux:SliderScripts.FillSlider"}]},
         {"name": "Dial", "components": [{"type": "Image", "fillMethod": "Radial", "fillAmount": 1}]}]}]})"));
    engine::Engine e;
    auto& library = e.addSubsystem<engine::ContentLibrary>(e);
    ASSERT_TRUE(library.open(dir.string()).ok);
    auto built = library.buildScene("Bar");
    ASSERT_TRUE(built.ok) << built.message;
    auto* flux = e.find("Flux");
    auto& bar = *flux->transform().find("Bar")->gameObject().getComponent<engine::Slider>();
    auto& dial = *flux->transform().find("Dial")->gameObject().getComponent<engine::Image>();
    EXPECT_EQ(dial.fillAmount, 1) << "as authored until the first frame";
    e.runFrame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(dial.fillAmount, 0.7f);
    // No frame runs between this call and the check: the binding calls FillSlider during setValue,
    // so the fill changes from 0.7 to 0.25 at once.
    bar.setValue(0.25f);
    EXPECT_FLOAT_EQ(dial.fillAmount, 0.25f);
}

}  // namespace
