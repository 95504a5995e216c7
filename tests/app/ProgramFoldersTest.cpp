// Where the program keeps its saves and finds its content: from the machine it runs on (SDL's
// per-user data folder, the program's own place), never from the folders it was built in.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/Options.h"

namespace {

namespace fs = std::filesystem;

/// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = ::getenv(name)) old_ = old, had_ = true;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { had_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

class ProgramFolders : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(TT_TEST_BINARY_DIR) / ("program-folders-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

TEST_F(ProgramFolders, TheSaveFolderIsTheUsersDataFolderThatSdlGives) {
    struct Case {
        const char* label;
        const char* xdg;   // relative to the test's folder, or null for unset
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME set", "data", "home", "data/towertaxi"},
        {"only HOME", nullptr, "home", "home/.local/share/towertaxi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string xdg = c.xdg ? (root / c.xdg).string() : "", home = (root / c.home).string();
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg ? xdg.c_str() : nullptr);
        ScopedEnv homeEnv("HOME", home.c_str());
        fs::path dir = app::defaultSaveDir();
        EXPECT_TRUE(fs::is_directory(dir)) << dir << ": made, ready for the settings file";
        EXPECT_TRUE(fs::equivalent(dir, root / c.expected)) << dir;

        // And the command line takes it when no --save-dir is given.
        app::Options options;
        char program[] = "towertaxi";
        char* argv[] = {program};
        std::ostringstream out, err;
        ASSERT_FALSE(app::parseOptions(1, argv, options, out, err).has_value()) << err.str();
        EXPECT_TRUE(fs::equivalent(options.saveDir, root / c.expected)) << options.saveDir;
    }
}

TEST_F(ProgramFolders, TheContentIsFoundFromWhereTheProgramIs) {
    // This test program lives in the build tree inside the source tree: the nearest content/ above it
    // is the source tree's.
    fs::path found = app::defaultContentDir();
    EXPECT_TRUE(fs::exists(found / "build.json")) << found;
    EXPECT_TRUE(fs::equivalent(found, TT_SOURCE_CONTENT_DIR)) << found;
    // Run from elsewhere, it is found all the same.
    fs::path before = fs::current_path();
    fs::current_path(root);
    EXPECT_TRUE(fs::equivalent(app::defaultContentDir(), TT_SOURCE_CONTENT_DIR));
    fs::current_path(before);
}

}  // namespace
