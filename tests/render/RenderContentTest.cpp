// Render components as the content files write them: models of parts, effects, trails, cameras,
// lighting, and the messages a bad field gives.
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/TrailRenderer.h"

namespace {

using namespace engine;

// One template that covers the ways a field can be written: colours as hex text or as an array
// with alpha, parts with and without a size, and children that either set a field or leave it to
// its default. The tests below look the children up by these names.
const char* kTaxi = R"({
  "name": "Taxi",
  "components": [
    {"type": "Model", "castShadow": true, "material": {"color": "#f5c518", "shininess": 0.4},
     "parts": [
       {"mesh": "box", "size": [2, 1, 4], "position": [0, 0.8, 0], "tinted": true},
       {"mesh": "cylinder", "size": [0.7, 0.3, 0.7], "rotation": [0, 0, 90], "color": "#222222"},
       {"mesh": "capsule", "size": [0.5, 1.5, 0.5], "color": [1, 0, 0, 0.5], "emissive": 1}
     ]}
  ],
  "children": [
    {"name": "Sparks", "components": [
      {"type": "ParticleEffect", "preset": "Sparks", "looping": true, "playOnAwake": false, "emissionRate": 40}]},
    {"name": "Hello", "components": [{"type": "ParticleEffect", "preset": "Hearts"}]},
    {"name": "Wheel", "components": [{"type": "TrailRenderer", "emitting": false, "width": 0.25, "lifetime": 3}]},
    {"name": "Arm", "components": [{"type": "Model", "materialSource": "", "parts": [{"mesh": "sphere", "tinted": true}]}]}
  ]
})";

// Runs the content library on files held in memory, so each test starts from the same small
// project and can add its own files to it.
class RenderContent : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs for each test but the registry is global, so registering the same types again
        // has to be harmless.
        registerRenderTypes(Registry::global());
        // The tests load broken content on purpose, and its messages would clutter the terminal.
        // The level outlives the test, which is why TearDown puts it back to info.
        setTerminalLogLevel(spdlog::level::off);
        files = std::make_shared<MemoryFiles>();
        files->set("mem/build.json", R"({"scenes": ["Town"]})");
        // A file's name without .json is the name other content uses for it: "Taxi" for
        // instantiate(), "Sparks" for a preset field.
        files->set("mem/templates/Taxi.json", kTaxi);
        // Two effects: a new kind of effect is one more file, nothing else.
        files->set("mem/assets/effects/Sparks.json", R"({"duration": 1, "emissionRate": 100,
            "layers": [{"sprite": "glow", "lifetime": [0.2, 0.4], "additive": true, "stretch": true}]})");
        // Leaves out the duration and the emission rate, so it also loads with those at their
        // defaults. The two layers differ in share and size, which shows that they keep their
        // order.
        files->set("mem/assets/effects/Hearts.json", R"({"description": "Love in the air", "burstCount": 12,
            "layers": [{"name": "big", "share": 1, "sprite": "heart", "size": [0.5, 0.8], "palette": ["#ff3366"]},
                       {"name": "small", "share": 3, "sprite": "heart", "size": [0.1, 0.2]}]})");
        files->set("mem/scenes/Town.json", R"({"name": "Town", "objects": [
            {"name": "Camera", "position": [0, 7, -9], "components": [
                {"type": "Camera", "fieldOfView": 55, "nearClip": 0.5, "farClip": 400, "backgroundColor": "#87ceeb"}]},
            {"name": "Light", "components": [
                {"type": "SceneLighting", "fogStart": 30, "fogEnd": 90, "lightDirection": [0, -1, 1]}]}]})");
        library = &engine.addSubsystem<ContentLibrary>(engine);
        // The library gets the same MemoryFiles object that the fixture keeps, so a file a test
        // sets after this call can still be found.
        ContentResult opened = library->open("mem", files);
        ASSERT_TRUE(opened.ok) << opened.message;
    }
    void TearDown() override { setTerminalLogLevel(spdlog::level::info); }

    Engine engine;
    std::shared_ptr<MemoryFiles> files;
    ContentLibrary* library = nullptr;
};

// Follows values from the JSON text to the built components, and checks which side wins where a
// component and its preset both have a say.
TEST_F(RenderContent, ATemplateBuildsItsModelsEffectsAndTrails) {
    GameObject* taxi = library->instantiate("Taxi", Pose{});
    ASSERT_NE(taxi, nullptr);
    Model* model = taxi->getComponent<Model>();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->castShadow);
    // Compared exactly, so each hex pair has to become its byte divided by 255: f5 is 245 / 255,
    // about 0.96. Six digits carry no alpha, and it is then 1.
    EXPECT_EQ(model->material().color, (Color{0xf5 / 255.0f, 0xc5 / 255.0f, 0x18 / 255.0f, 1}));
    EXPECT_FLOAT_EQ(model->material().shininess, 0.4f);
    ASSERT_EQ(model->parts.size(), 3u);
    EXPECT_EQ(model->parts[0].mesh, MeshKind::box);
    EXPECT_TRUE(model->parts[0].tinted);
    EXPECT_EQ(model->parts[0].size, Vec3(2, 1, 4));
    EXPECT_EQ(model->parts[1].mesh, MeshKind::cylinder);
    // A wheel turned on its side: its axis (local y) now lies along -x.
    Vec3 axis = model->parts[1].rotation * Vec3(0, 1, 0);
    // A turn of 90 degrees about z takes (0, 1, 0) to (-sin 90, cos 90, 0). The tolerance is for
    // float rounding, which leaves the cosine not quite zero.
    EXPECT_NEAR(glm::distance(axis, Vec3(-1, 0, 0)), 0, 1e-5);
    EXPECT_EQ(model->parts[2].mesh, MeshKind::capsule);
    // The alpha is the fourth number of the array form.
    EXPECT_FLOAT_EQ(model->parts[2].color.a, 0.5f);
    EXPECT_FLOAT_EQ(model->parts[2].emissive, 1);

    auto* sparks = taxi->transform().find("Sparks")->gameObject().getComponent<ParticleEffect>();
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->preset.name(), "Sparks");
    ASSERT_NE(sparks->preset.get(), nullptr);
    EXPECT_TRUE(sparks->preset->layers.at(0).stretch);
    // The longest life is the upper end of the layer's [0.2, 0.4] range.
    EXPECT_FLOAT_EQ(sparks->maxParticleLifetime(), 0.4f);
    EXPECT_TRUE(sparks->looping);
    EXPECT_FALSE(sparks->isPlaying()) << "not played on awake";
    // The preset says 100 and the component says 40: a field set on the component wins.
    EXPECT_FLOAT_EQ(sparks->effectiveEmissionRate(), 40);
    auto* hello = taxi->transform().find("Hello")->gameObject().getComponent<ParticleEffect>();
    ASSERT_NE(hello->preset.get(), nullptr);
    const ParticlePreset& hearts = *hello->preset.get();
    // This component sets no burst count, so the preset's 12 comes through.
    EXPECT_EQ(hello->effectiveBurstCount(), 12);
    ASSERT_EQ(hearts.layers.size(), 2u);
    EXPECT_EQ(hearts.layers[0].sprite, ParticleSprite::heart);
    // ff, 33 and 66 are 255, 51 and 102, which gives 1, 0.2 and 0.4.
    EXPECT_EQ(hearts.layers[0].palette, std::vector<Color>{(Color{1, 0x33 / 255.0f, 0x66 / 255.0f, 1})});
    EXPECT_FLOAT_EQ(hearts.layers[1].share, 3);
    EXPECT_EQ(hearts.layers[1].size, Vec2(0.1f, 0.2f));
    EXPECT_TRUE(hello->isPlaying()) << "played on awake by default";

    auto* trail = taxi->transform().find("Wheel")->gameObject().getComponent<TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_FALSE(trail->emitting());
    EXPECT_FLOAT_EQ(trail->width, 0.25f);

    // The arm shares the body's material: recolouring the body is what the arm draws with.
    Model* arm = taxi->transform().find("Arm")->gameObject().getComponent<Model>();
    EXPECT_EQ(arm->materialSource.get(), model);
    // Recoloured after the template is built, so a copy of the material taken while building would
    // still show the old yellow and fail the next check.
    model->setColor(Color{0, 0, 1, 1});
    EXPECT_EQ(arm->effectiveMaterial().color, (Color{0, 0, 1, 1}));
}

// Builds the template twice and recolours one instance. The other must keep the file's yellow, so
// neither the instances nor the template may share a material that setColor changes.
TEST_F(RenderContent, AClonedModelGetsItsOwnMaterial) {
    GameObject* a = library->instantiate("Taxi", Pose{});
    GameObject* b = library->instantiate("Taxi", Pose{Vec3(4, 0, 0), identityRotation()});
    ASSERT_TRUE(a && b);
    a->getComponent<Model>()->setColor(Color{1, 0, 0, 1});
    EXPECT_EQ(b->getComponent<Model>()->material().color, (Color{0xf5 / 255.0f, 0xc5 / 255.0f, 0x18 / 255.0f, 1}));
}

// Camera and light are looked up through the engine, not by object name, so this also checks that
// a loaded scene's components become the main camera and the active lighting.
TEST_F(RenderContent, ASceneSetsItsCameraAndLight) {
    engine.loadSceneNow("Town");
    Camera* cam = Camera::main(engine);
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 55);
    EXPECT_FLOAT_EQ(cam->nearClip, 0.5f);
    EXPECT_FLOAT_EQ(cam->farClip, 400);
    const SceneLighting* light = SceneLighting::active(engine);
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->fogStart, 30);
    // (0, -1, 1) has a length of about 1.41: the field keeps the vector as written and does not
    // normalize it.
    EXPECT_EQ(light->lightDirection, Vec3(0, -1, 1));
}

// The faulty component sits on a child object, so the message has to give the whole path, such as
// 'Bad0/Part', and not just the template's root.
TEST_F(RenderContent, BadFieldsNameTheFileTheObjectAndTheField) {
    struct Case {
        const char* component;
        const char* wanted;   // in the message
    };
    // The texts are fragments to be found anywhere in the message. A missing preset must name the
    // path that was tried, while "../Sparks" must be turned down as a name although a Sparks
    // preset exists. The number 1 does not pass for true.
    const Case cases[] = {
        {R"({"type": "Model", "parts": [{"mesh": "torus"}]})", "field 'parts[0].mesh': unknown name 'torus'"},
        {R"({"type": "Model", "parts": [{"mesh": "box", "colour": "#fff"}]})", "unknown field 'colour'"},
        {R"({"type": "ParticleEffect", "preset": "Fireworks"})",
         "field 'preset': no asset 'Fireworks' (mem/assets/effects/Fireworks.json cannot be opened)"},
        {R"({"type": "ParticleEffect", "preset": "../Sparks"})", "field 'preset': '../Sparks' is not an asset name"},
        {R"({"type": "ParticleEffect", "face": "angry"})", "unknown field (known: preset, "},
        {R"({"type": "TrailRenderer", "emitting": 1})", "field 'emitting': expected true or false"},
        {R"({"type": "Camera", "backgroundColor": "blue"})", "field 'backgroundColor'"},
        {R"({"type": "Model", "materialSource": "Nowhere"})", "field 'materialSource'"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // A new name for each case, Bad0, Bad1 and so on, keeps a case from meeting the template
        // of the one before.
        std::string name = "Bad" + std::to_string(i++);
        files->set("mem/templates/" + name + ".json",
                   std::string(R"({"name": ")") + name + R"(", "children": [{"name": "Part", "components": [)" +
                       c.component + "]}]}");
        ContentResult r = library->checkTemplate(name);
        EXPECT_FALSE(r.ok) << c.component;
        EXPECT_NE(r.message.find("mem/templates/" + name + ".json"), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("object '" + name + "/Part'"), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(c.wanted), std::string::npos) << r.message;
    }
}

// Each broken preset is reached through a template that uses it, so the check has to follow the
// reference and report the effect's file, not only the template's.
TEST_F(RenderContent, BadEffectFilesNameTheFileAndTheField) {
    struct Case {
        const char* effect;   // the file's text
        const char* wanted;   // in the message, after the file's name
    };
    // The first text is 12 characters long and breaks off, so the error is at column 13, just past
    // its end. Missing layers count as an empty list. 1e30 and 3e38 still fit a float, so the
    // range limit has to catch them, not a failed conversion.
    const Case cases[] = {
        {R"({"layers": [)", "line 1, column 13"},
        {R"({"layers": []})", "field 'layers': a preset needs at least one layer"},
        {R"({"duration": 1})", "field 'layers': a preset needs at least one layer"},
        {R"({"layers": [{"sprite": "sparkle"}]})", "field 'layers[0].sprite': unknown name 'sparkle' (known: glow, puff"},
        {R"({"layers": [{}, {"colour": "#fff"}]})", "field 'layers[1]': unknown field 'colour'"},
        {R"({"layers": [{"lifetime": [2, 1]}]})", "field 'layers[0].lifetime': the minimum is above the maximum"},
        {R"({"layers": [{"size": [-1, 1]}]})", "field 'layers[0].size': must not be negative"},
        {R"({"layers": [{"share": 0}]})", "field 'layers[0].share': must be above 0"},
        {R"({"layers": [{"spread": 270}]})", "field 'layers[0].spread': must be 0..180 degrees"},
        {R"({"layers": [{}], "duration": -1})", "field 'duration': must not be negative"},
        {R"({"layers": [{}], "burstCount": -5})", "field 'burstCount': must not be negative"},
        {R"({"layers": [{}], "burstCount": 2.5})", "field 'burstCount'"},
        {R"({"layers": [{"palette": ["red"]}]})", "field 'layers[0].palette[0]'"},
        {R"({"layers": [{}], "looks": "nice"})", "unknown field 'looks'"},
        {R"({"layers": [{"speed": [0, 1e30]}]})", "field 'layers[0].speed': must lie within -1e6..1e6"},
        {R"({"layers": [{"gravity": -1e9}]})", "field 'layers[0].gravity': must lie within -1e6..1e6"},
        {R"({"layers": [{}], "emissionRate": 3e38})", "field 'emissionRate': must lie within -1e6..1e6"},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        std::string name = "Bad" + std::to_string(i++);
        // Bad0.json is the effect and UsesBad0.json the template that names it. Both must be set
        // before checkTemplate reads them.
        files->set("mem/assets/effects/" + name + ".json", c.effect);
        files->set("mem/templates/Uses" + name + ".json",
                   R"({"name": "Uses", "components": [{"type": "ParticleEffect", "preset": ")" + name + R"("}]})");
        ContentResult r = library->checkTemplate("Uses" + name);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find("mem/assets/effects/" + name + ".json"), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(c.wanted), std::string::npos) << r.message;
        // And nothing of it is built.
        EXPECT_EQ(library->instantiate("Uses" + name, Pose{}), nullptr);
    }
}

}  // namespace
