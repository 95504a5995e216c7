#pragma once
// A running engine with a content library, and content folders written to a temporary directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "TestTypes.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/TestFiles.h"

namespace contenttest {

/// A content folder of its own, removed when the test ends.
class TempContent {
public:
    TempContent() {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("tt_content_" + std::to_string(::getpid()) + "_" + std::to_string(++counter)) / "content";
        std::filesystem::create_directories(dir_);
    }
    ~TempContent() {
        std::error_code ec;
        std::filesystem::remove_all(dir_.parent_path(), ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    /// The tiny game under tests/data/content.
    void copyTestData() {
        std::filesystem::copy(std::filesystem::path(TT_TEST_DATA_DIR) / "content", dir_,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    void write(const std::string& relative, const std::string& text) {
        ASSERT_TRUE(tt_test::writeTextFile(dir_ / relative, text)) << dir_ / relative;
    }
    void remove(const std::string& relative) { std::filesystem::remove(dir_ / relative); }
    std::string dir() const { return dir_.string(); }
    /// A message with the temporary folder shown as "content", as a player's build would show it.
    std::string shown(std::string message) const {
        const std::string d = dir();
        for (size_t at; (at = message.find(d)) != std::string::npos;) message.replace(at, d.size(), "content");
        return message;
    }

private:
    std::filesystem::path dir_;
};

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestTypes();
        events().clear();
        setTerminalLogLevel(spdlog::level::off);
        engine = std::make_unique<Engine>();
        library = &engine->addSubsystem<ContentLibrary>(*engine);
    }
    void TearDown() override {
        engine.reset();
        setTerminalLogLevel(spdlog::level::info);
    }
    /// Opens the temporary folder holding the tiny game (plus whatever a test writes over it).
    ContentResult openTestData() {
        files.copyTestData();
        return library->open(files.dir());
    }
    GameObject* root(const std::string& name) const {
        for (GameObject* o : engine->rootObjects())
            if (o->name() == name) return o;
        return nullptr;
    }

    TempContent files;
    std::unique_ptr<Engine> engine;
    ContentLibrary* library = nullptr;
};

}  // namespace contenttest
