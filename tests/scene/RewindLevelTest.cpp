// The rewind in the real first level: a crash with the charge freezes the world, plays it back and
// resumes in slow motion; the next crash wrecks the van; a tap ends the playback early, from a test's
// finger and from the program's pointer script; the autopilot's level ends parked at the store.
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "app/PointerScript.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "rewind/TimeBody.h"
#include "rewind/TimeManager.h"
#include "tests/scene/HeadlessGame.h"
#include "tests/scene/ProgramRun.h"

namespace {

using engine::Vec3;
using scenetest::HeadlessGame;

constexpr int kFps = 60;
constexpr float kHouseZ = 140;  // a house put in the middle of the road, well ahead of the start

TimeManager* timeManager(HeadlessGame& game) { return game.hub() ? game.hub()->timeManager.get() : nullptr; }

/// Level 1 loaded with a house in the middle of the road and the finger down in the middle: the van
/// drives straight at it.
engine::ScriptedInput& intoTheHouse(HeadlessGame& game) {
    engine::ScriptedInput& finger = game.useScriptedFinger();
    game.frames(2);
    EXPECT_EQ(game.engine().activeSceneName(), "Level1");
    auto* content = game.engine().subsystem<engine::ContentLibrary>();
    EXPECT_NE(content->instantiate("HouseBlue", engine::Pose{Vec3(0, 0, kHouseZ), engine::identityRotation()}), nullptr);
    finger.press(270);
    return finger;
}

TEST(RewindLevel, ACrashFreezesRewindsAndResumesInSlowMotionAndTheNextCrashWrecksTheVan) {
    HeadlessGame game("rewind-house");
    ASSERT_TRUE(game.ok());
    intoTheHouse(game);
    ASSERT_TRUE(game.runUntil([&] { return game.van()->crashed; }, kFps * 20));
    PlayerController& van = *game.van();
    TimeManager& time = *timeManager(game);
    EXPECT_TRUE(time.isRewinding);
    EXPECT_TRUE(van.rb->isKinematic());
    const Vec3 crashedAt = van.transform().position();
    EXPECT_NEAR(crashedAt.z, kHouseZ - 5, 2) << "stopped at the house's front";

    // Frozen for a second: nothing moves and a tap would change nothing.
    game.frames(kFps - 3);
    EXPECT_FALSE(time.rewindStarted);
    EXPECT_EQ(van.transform().position(), crashedAt);

    // Played back: the van goes back along the road it came by.
    ASSERT_TRUE(game.runUntil([&] { return time.rewindStarted; }, 10));
    game.frames(kFps);
    EXPECT_LT(van.transform().position().z, crashedAt.z - 10);
    ASSERT_TRUE(game.runUntil([&] { return !time.isRewinding; }, kFps * 3));
    const float rewoundZ = van.transform().position().z;
    EXPECT_LT(rewoundZ, crashedAt.z - 60) << "about three seconds of driving undone";
    EXPECT_FALSE(van.rb->isKinematic());
    EXPECT_FALSE(van.crashed);
    EXPECT_GT(van.rb->velocity().z, 15) << "driving on as it drove then";
    EXPECT_LT(game.engine().time().timeScale(), 0.25f) << "in slow motion";
    EXPECT_LT(time.fluxCharge, 0.05f);
    EXPECT_EQ(game.figures()["rewinds"], 1);

    // Into the same house again with the charge refilling: wrecked.
    ASSERT_TRUE(game.runUntil([&] { return van.crashed; }, kFps * 10));
    EXPECT_TRUE(van.crashCounts.wrecked);
    EXPECT_TRUE(van.explosionFX->activeInHierarchy());
    EXPECT_FALSE(van.getComponent<engine::CapsuleCollider>()->enabled());
    for (auto& part : van.parts) EXPECT_NE(part->getComponent<engine::Rigidbody>(), nullptr) << part->name();
    game.frames(kFps * 2);
    engine::Json f = game.figures();
    EXPECT_EQ(f["crashes"], 2);
    EXPECT_EQ(f["rewinds"], 1);
    EXPECT_EQ(f["rewindsCutShort"], 0);
    EXPECT_EQ(f["wrecked"], true);
    EXPECT_EQ(f["parked"], false);
    EXPECT_GT(f["fluxCharge"].get<float>(), 0.05f) << "the charge still refills by the wreck";
}

TEST(RewindLevel, ATapInThePlaybackResumesFromWhereTheRewindHadGot) {
    HeadlessGame game("rewind-tap");
    ASSERT_TRUE(game.ok());
    engine::ScriptedInput& finger = intoTheHouse(game);
    ASSERT_TRUE(game.runUntil([&] { return game.van()->crashed; }, kFps * 20));
    TimeManager& time = *timeManager(game);
    ASSERT_TRUE(game.runUntil([&] { return time.rewindStarted; }, kFps * 2));
    const float crashedZ = game.van()->transform().position().z;
    game.frames(kFps / 2);
    finger.release();
    game.frame();
    finger.press(270);
    game.frame();
    EXPECT_FALSE(time.isRewinding) << "ended in the frame of the tap";
    const float z = game.van()->transform().position().z;
    EXPECT_LT(z, crashedZ - 5);
    EXPECT_GT(z, crashedZ - 40) << "about half a second back, not three";
    EXPECT_GT(time.fluxCharge, 0.5f) << "most of the charge is kept";
    EXPECT_EQ(game.figures()["rewindsCutShort"], 1);
}

TEST(RewindLevel, TheAutopilotParksAtTheStoreAndStandsThere) {
    HeadlessGame game("rewind-park");
    ASSERT_TRUE(game.ok());
    game.useAutopilot();
    ASSERT_TRUE(game.runUntil([&] { return game.van() && game.van()->crashCounts.parked; }, kFps * 120));
    // From here the finger stays up: the bot would tap Next once the passengers are in, and the next
    // level's van is not the one that parked.
    game.useScriptedFinger();
    game.frames(kFps * 3);
    ASSERT_EQ(game.engine().activeSceneName(), "Level1");
    PlayerController& van = *game.van();
    EXPECT_TRUE(van.rb->isKinematic());
    EXPECT_FALSE(van.move);
    EXPECT_NEAR(engine::toEuler(van.transform().rotation()).z, 0, 0.01f);
    const float parkedZ = van.transform().position().z;
    game.frames(kFps);
    EXPECT_EQ(van.transform().position().z, parkedZ);
    engine::Json f = game.figures();
    EXPECT_EQ(f["parked"], true);
    EXPECT_EQ(f["wrecked"], false);
    const float storeZ = game.road()->newSpawnPos.z;
    EXPECT_GT(parkedZ, storeZ + 20) << "in front of the store";
    EXPECT_LT(parkedZ, storeZ + 38) << "short of the shop's front";
}

/// The first frame whose playback has begun when the finger runs along the left edge of level 1
/// from frame 30 on (into the roadside scenery), or -1.
int firstPlaybackFrame(uint64_t seed) {
    HeadlessGame game("rewind-script-probe", 0, seed);
    app::PointerScript script;
    std::string error;
    EXPECT_TRUE(app::parsePointerScript("30 down 0\n", 540, 960, script, error)) << error;
    game.engine().input().setSource(std::make_unique<app::ScriptedPointer>(script));
    for (int frame = 0; frame < kFps * 60; ++frame) {
        game.frame();
        if (TimeManager* time = timeManager(game); time && time->rewindStarted) return frame;
    }
    return -1;
}

TEST(RewindLevel, AProgramsPointerScriptTapsDuringThePlaybackAndTheSummaryCountsIt) {
    constexpr uint64_t kSeed = 3;
    const int playback = firstPlaybackFrame(kSeed);
    ASSERT_GT(playback, 30) << "the van runs into the roadside at the left edge";

    scenetest::SaveFolder save("rewind-script-run");
    const auto script = save.path() / "tap.txt";
    std::ostringstream text;
    // The frame numbers are those of the probe above: the same seed and finger give the same run.
    text << "30 down 0\n" << playback + 20 << " up\n" << playback + 21 << " down 270\n";
    {
        std::ofstream out(script);
        out << text.str();
    }
    scenetest::ProgramResult r = scenetest::runProgram(
        {"--headless", "--seed", std::to_string(kSeed), "--input", script.string(), "--frames",
         std::to_string(playback + 40), "--summary", "--save-dir", save.path().string()},
        save.path() / "out");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The summary is the last line of the output.
    const std::string last = r.out.substr(r.out.find_last_of('\n', r.out.size() - 2) + 1);
    const engine::Json summary = engine::Json::parse(last);
    EXPECT_EQ(summary["crashes"], 1);
    EXPECT_EQ(summary["rewinds"], 1);
    EXPECT_EQ(summary["rewindsCutShort"], 1);
    EXPECT_EQ(summary["wrecked"], false);
    EXPECT_GT(summary["fluxCharge"].get<float>(), 0.7f) << "a tap after a third of a second keeps most of it";
}

}  // namespace
