// Random bytes as a scene file, a template and a data asset, fed to the launch check and to the
// builders. Nothing may crash, hang or leak; a file the check accepts must build; a failure always
// comes with a message.
#include <cstdint>
#include <memory>
#include <string>

#include "TestTypes.h"
#include "engine/content/Clone.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Save.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// A small game around the fuzzed file: templates with references of every kind, and scenes that
// use the fuzzed template and asset by name.
void addFixedFiles(MemoryFiles& files) {
    files.set("fz/build.json", R"({"scenes": ["Fuzz", "Host", "Garage"], "layers": {"Car": 8, "Road": 9}})");
    files.set("fz/scenes/Host.json", R"({"objects": [
        {"name": "Host", "template": "Fuzz", "position": [1, 2, 3]},
        {"name": "Hub", "components": [{"type": "Linker", "target": "Host", "probe": "Host", "anchor": "Host/Body",
                                        "probes": ["Host", "Host/Body"], "onPress": "Host:Probe.Bump"}]}]})");
    files.set("fz/scenes/Garage.json", R"({"objects": [
        {"name": "Cab", "components": [{"type": "Probe", "variant": "Fuzz", "prefab": "Fuzz"}]}]})");
    files.set("fz/templates/Car.json", R"({"name": "Car", "tag": "Vehicle", "layer": "Car",
        "components": [{"type": "Probe", "label": "car", "variant": "Taxi", "prefab": "Crate"}],
        "children": [{"name": "Body", "components": [{"type": "Probe"}]},
                     {"name": "Wheels", "children": [{"name": "FL", "components": [{"type": "Wheel", "dust": "Wheels/FL/Dust"}],
                                                      "children": [{"name": "Dust", "components": [{"type": "DustEffect"}]}]}]}]})");
    files.set("fz/templates/Crate.json", R"({"name": "Crate", "components": [{"type": "Probe", "prefab": "Crate"}]})");
    files.set("fz/assets/Taxi.json", R"({"topSpeed": 30, "body": "Crate", "parts": [{"mesh": "box"}]})");
}

void require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    contenttest::registerTestTypes();
    setTerminalLogLevel(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto files = std::make_shared<MemoryFiles>();
    addFixedFiles(*files);
    files->set("fz/scenes/Fuzz.json", text);
    files->set("fz/templates/Fuzz.json", text);
    files->set("fz/assets/Fuzz.json", text);
    contenttest::events().clear();

    Engine engine;
    ContentLibrary& library = engine.addSubsystem<ContentLibrary>(engine);
    require(library.open("fz", files).ok);

    // The check makes no object and runs no hook.
    const ContentResult all = library.checkAll();
    const ContentResult scene = library.checkScene("Fuzz");
    const ContentResult host = library.checkScene("Host");
    const ContentResult garage = library.checkScene("Garage");
    const ContentResult tmpl = library.checkTemplate("Fuzz");
    for (const ContentResult* r : {&all, &scene, &host, &garage, &tmpl}) require(r->ok || !r->message.empty());
    require(engine.objectCount() == 0 && contenttest::events().empty());

    // What the check accepts builds; what fails to build leaves nothing behind.
    for (const char* name : {"Fuzz", "Host", "Garage"}) {
        const size_t before = engine.objectCount();
        const ContentResult built = library.buildScene(name);
        const ContentResult& checked = name == std::string("Fuzz") ? scene : name == std::string("Host") ? host : garage;
        require(!checked.ok || built.ok);
        require(built.ok || engine.objectCount() == before);
    }
    ContentResult made;
    GameObject* instance = library.instantiate("Fuzz", Pose{{1, 2, 3}, identityRotation()}, nullptr, &made);
    require(!tmpl.ok || instance);
    require((instance != nullptr) == made.ok);

    // Save and clone what was built, then let a frame run over it.
    if (instance) {
        Json saved = saveObject(*instance);
        require(saved.is_object());
        require(cloneObject(*instance, std::nullopt) != nullptr);
    }
    engine.runFrame(1.0f / 60.0f);
    engine.loadSceneNow("Host");
    engine.runFrame(1.0f / 60.0f);
    return 0;
}
