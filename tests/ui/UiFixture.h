/*
 * Each test gets its own engine, canvas and content library over a temporary folder, made in SetUp
 * and dropped in TearDown. Scene text goes through loadHud() to files and from there into live
 * objects, which object() and component() then look up by path. The canvas and library pointers
 * lead into the engine, so they hold only between SetUp and TearDown; a test may run that pair
 * again midway to start from an empty engine.
 */
#pragma once
// A headless engine with the HUD's canvas and a content folder of its own, for HUD scenes written as
// text in the tests; and a behaviour with a command that buttons can be bound to.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiTypes.h"
#include "support/TestFiles.h"

namespace uitest {

using namespace engine;

/// Counts the presses of the buttons bound to it.
class PressCounter : public Behaviour {
public:
    int presses = 0;
    static void describe(Fields<PressCounter>& f) {
        f.field("presses", &PressCounter::presses);
        f.command("Add", &PressCounter::Add);
    }
    void Add() { ++presses; }
};

inline void registerHudTestTypes() {
    Registry& r = Registry::global();
    registerUiTypes(r);
    registerRenderTypes(r);
    // The registry is global and SetUp runs for each test, so later rounds find the type already
    // there.
    if (!r.find("PressCounter")) r.add<PressCounter>("PressCounter");
}

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerHudTestTypes();
        // With the process id this gives a new folder per SetUp, also when test processes run side
        // by side.
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("tt_ui_" + std::to_string(::getpid()) + "_" + std::to_string(++counter)) / "content";
        std::filesystem::create_directories(dir_ / "scenes");
        engine = std::make_unique<Engine>();
        canvas = &UiCanvas::install(*engine);
        library = &engine->addSubsystem<ContentLibrary>(*engine);
    }
    void TearDown() override {
        // The engine goes before its folder. Removing the parent takes the numbered folder along
        // with "content", and the error code keeps a failed removal from throwing.
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_.parent_path(), ec);
    }

    void write(const std::string& relative, const std::string& text) {
        // A failed ASSERT returns from write() only; the caller carries on.
        ASSERT_TRUE(tt_test::writeTextFile(dir_ / relative, text)) << dir_ / relative;
    }
    /// Writes a scene named "Hud" with these objects and builds it.
    ContentResult loadHud(const std::string& objectsJson) {
        write("build.json", R"({"scenes": ["Hud"]})");
        write("scenes/Hud.json", R"({"name": "Hud", "objects": )" + objectsJson + "}");
        ContentResult opened = library->open(dir_.string());
        if (!opened) return opened;
        return library->buildScene("Hud");
    }
    GameObject& object(const std::string& path) const {
        // "Holder/Target" splits into the root "Holder" and the path "Target" below it; without a
        // slash the root itself is returned. A missing object throws, which ends the test as a
        // failure.
        size_t slash = path.find('/');
        GameObject* root = engine->find(path.substr(0, slash));
        if (!root) throw std::runtime_error("no object " + path);
        if (slash == std::string::npos) return *root;
        Transform* t = root->transform().find(path.substr(slash + 1));
        if (!t) throw std::runtime_error("no object " + path);
        return t->gameObject();
    }
    template <class T> T& component(const std::string& path) const {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error("no component on " + path);
        return *c;
    }
    std::string dir() const { return dir_.string(); }

    std::unique_ptr<Engine> engine;
    UiCanvas* canvas = nullptr;
    ContentLibrary* library = nullptr;

private:
    std::filesystem::path dir_;
};

}  // namespace uitest
