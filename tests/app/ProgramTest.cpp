// The whole program, run as a player or tester runs it: a scripted finger, fixed frame times, a level
// started by name, the launch check, and an exit code that tells whether the run left what it should.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "engine/content/Fields.h"
#include "engine/core/Log.h"
#include "support/GlContext.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int exitCode = -1;
    std::string out, err;
    nlohmann::json summary;  // the --summary object, when one was printed
};

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setTerminalLogLevel(spdlog::level::off);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(TT_TEST_BINARY_DIR) / "program-runs" / test->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    /// Runs towertaxi with `args` and a save folder of this test's own.
    ProgramRun run(std::vector<std::string> args) {
        args.insert(args.begin(), "towertaxi");
        args.push_back("--save-dir");
        args.push_back((dir / "save").string());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        std::ostringstream out, err;
        ProgramRun r;
        r.exitCode = app::runProgram(static_cast<int>(argv.size()), argv.data(), out, err);
        r.out = out.str();
        r.err = err.str();
        if (!r.out.empty()) r.summary = nlohmann::json::parse(r.out, nullptr, false);
        return r;
    }
    std::string file(const std::string& name, const std::string& text) {
        EXPECT_TRUE(tt_test::writeTextFile(dir / name, text));
        return (dir / name).string();
    }

    fs::path dir;
    engine::LogCapture log;
};

// The van waits for the first press; the script's press at frame 40 starts it, and its finger steers.
TEST_F(Program, AScriptedFingerPlaysTheHeadlessRun) {
    const std::string start = file("start.txt", "# press in the middle, then steer into the right lane\n"
                                                "40 down 270\n"
                                                "100 move 330\n"
                                                "130 move 270\n");
    ProgramRun r = run({"--headless", "--input", start, "--frames", "240", "--summary"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(r.summary.is_object()) << r.out;
    EXPECT_EQ(r.summary["frames"], 240);
    ASSERT_TRUE(r.summary["vehicle"].is_object());
    EXPECT_GT(r.summary["vehicle"]["z"].get<float>(), 50.0f) << "the press started the van";
    EXPECT_GT(r.summary["vehicle"]["x"].get<float>(), 0.5f) << "the finger right of centre steered it right";

    // The same script gives the same run.
    ProgramRun again = run({"--headless", "--input", start, "--frames", "240", "--summary"});
    EXPECT_EQ(again.summary["vehicle"], r.summary["vehicle"]);

    // A script that never presses, with the autopilot asked for too: the script is the finger, so the
    // van never starts (the autopilot would have started it within a second).
    const std::string idle = file("idle.txt", "# nothing\n");
    ProgramRun still = run({"--headless", "--autopilot", "--input", idle, "--frames", "240", "--summary"});
    ASSERT_EQ(still.exitCode, 0) << still.err;
    EXPECT_LT(still.summary["vehicle"]["z"].get<float>(), 1.0f);
    EXPECT_EQ(log.count("--input " + idle + " replaces the autopilot"), 1u);
}

TEST_F(Program, AMalformedScriptStopsTheLaunchWithItsLine) {
    const std::string bad = file("bad.txt", "40 down 270\n\n90 hold 300\n");
    ProgramRun r = run({"--headless", "--input", bad, "--frames", "10", "--summary"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "towertaxi: " + bad + ": line 3: 'hold' is not an event: expected down X, move X or up\n");
    EXPECT_EQ(r.out, "") << "nothing was run";
}

// Every frame of a headless run counts --frame-time seconds of game time (1/60 s by default).
TEST_F(Program, TheFrameTimeSetsTheGameTimeOfEachHeadlessFrame) {
    struct Case {
        std::vector<std::string> extra;
        double gameSeconds;
    };
    const std::vector<Case> cases = {{{}, 1.0}, {{"--frame-time", "0.05"}, 3.0}, {{"--frame-time", "0.2"}, 12.0}};
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--autopilot", "--frames", "60", "--summary"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        ProgramRun r = run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NEAR(r.summary["gameSeconds"].get<double>(), c.gameSeconds, 1e-4) << r.out;
    }
}

// --scene with a level of the build list starts it as the game does: the start scene's hub and level
// manager exist, the level is the current one, the road goes on and the van drives it.
TEST_F(Program, ALevelNamedOnTheCommandLineIsPlayedAsTheGamePlaysIt) {
    ProgramRun r = run({"--headless", "--autopilot", "--scene", "Level2", "--frames", "900", "--summary"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.summary["sceneName"], "Level2");
    EXPECT_EQ(r.summary["currentLevel"], 2);
    EXPECT_EQ(r.summary["levelsPlayed"], 1);
    ASSERT_TRUE(r.summary["vehicle"].is_object()) << r.out;
    EXPECT_GT(r.summary["vehicle"]["z"].get<float>(), 400.0f) << "the road went on ahead of the van";
    EXPECT_GT(r.summary["segmentsActive"].get<int>(), 5);
    EXPECT_EQ(log.count("--scene Level2: starting level 2 through the start scene 'Start', as the game starts a level"),
              1u);
    EXPECT_EQ(log.count("Send level start 2"), 1u);

    // A scene outside the build list plays on its own.
    ProgramRun demo = run({"--headless", "--scene", "Demo", "--frames", "3", "--summary"});
    ASSERT_EQ(demo.exitCode, 0) << demo.err;
    EXPECT_EQ(demo.summary["sceneName"], "Demo");
}

TEST_F(Program, ContentThatCannotMakeAGameIsRefusedAtLaunch) {
    // A copy of the real content with one fault at a time.
    const fs::path content = dir / "content";
    fs::copy(TT_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    const std::string build = tt_test::readTextFile(content / "build.json");
    const std::string start = tt_test::readTextFile(content / "scenes" / "Start.json");
    struct Case {
        const char* what;
        std::string buildJson, startJson, error;
    };
    const std::vector<Case> cases = {
        {"no level scene", R"({"scenes": ["Start"]})", start,
         "towertaxi: " + content.string() +
             "/build.json: the build list names no level scene after the start scene 'Start' (a run would wait there "
             "for ever)\n"},
        {"no hub", build, R"({"name": "Start", "objects": [{"name": "LevelManager", "components": [{"type": "LevelManager"}]}]})",
         "towertaxi: " + content.string() +
             "/scenes/Start.json: the start scene has no live GameManager (an active object with the component "
             "enabled): the levels find each other through it\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(tt_test::writeTextFile(content / "build.json", c.buildJson));
        ASSERT_TRUE(tt_test::writeTextFile(content / "scenes" / "Start.json", c.startJson));
        ProgramRun r = run({"--headless", "--content", content.string(), "--frames", "60", "--summary"});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err, c.error);
        EXPECT_EQ(r.out, "");
    }
}

// A run whose screenshot cannot be written says so in one line and exits non-zero.
TEST_F(Program, AScreenshotThatCannotBeWrittenFailsTheRun) {
    const fs::path full = dir / "full.png";
    fs::create_symlink("/dev/full", full);  // a disk with no room left
    ProgramRun r = run({"--autopilot", "--frames", "5", "--frame-time", "0.0166667", "--screenshot", full.string()});
    const bool noGl = r.err.find("no window and no GL context") != std::string::npos;
    TT_REQUIRE_GL_CONTEXT(!noGl, "the screenshot run");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "towertaxi: screenshot not written: cannot write '" + full.string() + "': No space left on device\n");

    const fs::path shot = dir / "shot.png";
    ProgramRun ok = run({"--autopilot", "--frames", "5", "--frame-time", "0.0166667", "--screenshot", shot.string()});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_GT(fs::file_size(shot), 1000u);
}

}  // namespace
