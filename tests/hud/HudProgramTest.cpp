// The program as a tester runs it: the summary tells what the HUD shows, and the survival stats
// example is a scene of its own, outside the build list, started by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Program.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

class HudProgram : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setTerminalLogLevel(spdlog::level::off);
        dir = fs::path(TT_TEST_BINARY_DIR) / "hud-program-runs" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    /// Runs towertaxi with `args` and a save folder of this test's own; returns its exit code.
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), "towertaxi");
        args.push_back("--save-dir");
        args.push_back((dir / "save").string());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        std::ostringstream o, e;
        int code = app::runProgram(static_cast<int>(argv.size()), argv.data(), o, e);
        out = o.str();
        err = e.str();
        return code;
    }

    fs::path dir;
    std::string out, err;
    engine::LogCapture log;
};

TEST_F(HudProgram, TheSummaryTellsWhatTheHudShows) {
    ASSERT_EQ(run({"--headless", "--frames", "60", "--summary"}), 0) << err;
    nlohmann::json summary = nlohmann::json::parse(out, nullptr, false);
    ASSERT_TRUE(summary.is_object()) << out;
    const nlohmann::json expected = {{"cash", "0"},           {"level", "Level 1"},   {"restartShown", false},
                                     {"nextShown", false},     {"victoryShown", false}, {"fluxBarAlpha", 0.0},
                                     {"clockAlpha", 1.0}};
    EXPECT_EQ(summary["hud"], expected);
}

TEST_F(HudProgram, TheStatsExampleRunsAsASceneOfItsOwn) {
    // 60 frames of 1/60 s at 6 thirst a second: from 100 down to 94.
    ASSERT_EQ(run({"--headless", "--scene", "StatsExample", "--frames", "60", "--frame-time", "0.015625",
                   "--summary"}),
              0)
        << err;
    nlohmann::json summary = nlohmann::json::parse(out, nullptr, false);
    EXPECT_EQ(summary["sceneName"], "StatsExample");
    EXPECT_TRUE(summary["hud"].is_null()) << "no level HUD in the example";
    // One thirst line a frame, falling by 6 / 64 each; no death yet.
    EXPECT_TRUE(log.contains("99.90625"));
    EXPECT_TRUE(log.contains("94.375"));
    EXPECT_EQ(log.count("You have died because of thrst or hunger"), 0u);
}

}  // namespace
