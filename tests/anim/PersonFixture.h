#pragma once
// An engine with animators and a content folder holding the person figure (content/templates/Person.json,
// PersonFigure.json, assets/PersonAnimator.json and assets/figures/Person.json), copied from the source
// tree so that the tests read the figure the game ships.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "engine/anim/AnimRegistry.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderTypes.h"
#include "support/TestFiles.h"

namespace animtest {

using namespace engine;

class PersonContent {
public:
    PersonContent() {
        registerAnimTypes(Registry::global());
        registerRenderTypes(Registry::global());
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("tt_person_" + std::to_string(::getpid()) + "_" + std::to_string(++counter)) / "content";
        std::filesystem::create_directories(dir_ / "templates");
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directories(dir_ / "assets/figures");
        for (const char* file : {"templates/Person.json", "templates/PersonFigure.json", "assets/PersonAnimator.json",
                                 "assets/figures/Person.json"})
            std::filesystem::copy_file(std::filesystem::path(TT_SOURCE_CONTENT_DIR) / file, dir_ / file,
                                       std::filesystem::copy_options::overwrite_existing);
        write("build.json", R"({"scenes": ["Empty"]})");
        write("scenes/Empty.json", R"({"name": "Empty", "objects": []})");
    }
    ~PersonContent() {
        std::error_code ec;
        std::filesystem::remove_all(dir_.parent_path(), ec);
    }
    PersonContent(const PersonContent&) = delete;
    PersonContent& operator=(const PersonContent&) = delete;

    /// Adds the animation system and a content library over the folder to `engine`.
    ContentLibrary& open(Engine& engine) {
        AnimationSystem::install(engine);
        ContentLibrary& library = engine.addSubsystem<ContentLibrary>(engine);
        ContentResult opened = library.open(dir_.string());
        if (!opened) throw std::runtime_error(opened.message);
        return library;
    }
    /// Adds a file to the folder (before open).
    void write(const std::string& rel, const std::string& text) {
        if (!tt_test::writeTextFile(dir_ / rel, text)) throw std::runtime_error("cannot write " + rel);
    }
    /// A person standing at `position`, facing +z unless turned.
    static GameObject& spawn(ContentLibrary& library, const Vec3& position = Vec3(0), const Quat& rotation = identityRotation(),
                             const std::string& templateName = "Person") {
        ContentResult r;
        GameObject* p = library.instantiate(templateName, Pose{position, rotation}, nullptr, &r);
        if (!p) throw std::runtime_error(r.message);
        return *p;
    }

private:
    std::filesystem::path dir_;
};

}  // namespace animtest
