// The flow across scenes: which level the start scene loads from the saved progress, the next level
// and the restart, the analytics events and log lines they leave, the hub and its duplicates.
#include <climits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/store/SocialSdk.h"
#include "tests/game/LevelWorld.h"
#include "vehicle/PlayerController.h"

namespace {

using Json = nlohmann::json;
using leveltest::LevelWorld;

// Builds the whole parameter object of a level_start event. The tests compare it for equality, so
// an extra or missing parameter fails them as surely as a wrong level.
Json levelStart(int level) { return Json{{"level", level}}; }

TEST(LevelFlow, AFreshInstallPlaysLevelOneAndWritesNothing) {
    LevelWorld w;
    w.start();
    w.frame();  // the level manager's first frame asks for the level; it loads at the end of the frame
    EXPECT_EQ(w.engine.activeSceneIndex(), 1);
    ASSERT_NE(w.marker(), nullptr);
    EXPECT_EQ(w.levels()->currentLevel, 1);
    EXPECT_EQ(w.levels()->levelsPlayed, 1);
    EXPECT_EQ(w.hub()->cash, 0);

    auto events = w.events();
    // Fatal on purpose: the lines below index events[0], which must not be reached with an empty
    // list.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "level_start");
    EXPECT_EQ(events[0].params, levelStart(1));
    EXPECT_EQ(w.log.count("Send level start 1"), 1u);

    w.frames(30);
    // Checks that the keys are absent, not that they are zero: getInt alone could not be relied on
    // to tell an unwritten key from a stored 0. The 30 extra frames would catch a write that comes
    // after the level has loaded.
    for (const char* key : {"Level", "Levels_Played", "cash"}) EXPECT_FALSE(w.settings->hasKey(key)) << key;
}

// One save and what the first frame must make of it. shownLevel is the expected levelsPlayed,
// which differs from the stored count only for a first run: Level 0 with 5 played gives scene 1
// and a count of 1.
struct SavedProgress {
    const char* what;
    int level, played;           // stored
    int scene, shownLevel;       // expected
};

TEST(LevelFlow, TheSavedProgressChoosesTheScene) {
    const SavedProgress cases[] = {
        {"level 3 after 7 levels", 3, 7, 3, 7},
        {"a stored level 0 is a first run whatever the count", 0, 5, 1, 1},
        {"level 2 after 4 levels", 2, 4, 2, 4},
    };
    for (const SavedProgress& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so no settings, events or hub carry over from the case
        // before.
        LevelWorld w;
        // Stored before start(), so the save is already there when the start scene's objects come
        // to read it.
        w.settings->setInt("Level", c.level);
        w.settings->setInt("Levels_Played", c.played);
        w.start();
        w.frame();
        EXPECT_EQ(w.engine.activeSceneIndex(), c.scene);
        EXPECT_EQ(w.levels()->currentLevel, c.scene);
        EXPECT_EQ(w.levels()->levelsPlayed, c.shownLevel);
        ASSERT_EQ(w.events().size(), 1u);
        EXPECT_EQ(w.events()[0].params, levelStart(c.scene));
        // Progress is written only when the next level is chosen.
        EXPECT_EQ(w.settings->getInt("Level"), c.level);
        EXPECT_EQ(w.settings->getInt("Levels_Played"), c.played);
    }
}

// The program's --scene: the start scene plays the named level instead of the saved one, and the save
// stays as it was until a level is won.
TEST(LevelFlow, ALevelAskedForBeforeTheFirstFramePlaysInsteadOfTheSavedOne) {
    LevelWorld w;
    w.settings->setInt("Level", 1);
    w.settings->setInt("Levels_Played", 4);
    w.start();
    // This call has a narrow place: the level manager exists only once start() has built the
    // scene, and the next frame is the one that asks for a level.
    w.levels()->StartAtLevel(3);
    w.frame();
    EXPECT_EQ(w.engine.activeSceneIndex(), 3);
    EXPECT_EQ(w.levels()->currentLevel, 3);
    // Only the level is replaced; the count still comes from the save, so 4 stays 4.
    EXPECT_EQ(w.levels()->levelsPlayed, 4);
    ASSERT_EQ(w.events().size(), 1u);
    EXPECT_EQ(w.events()[0].params, levelStart(3));
    EXPECT_EQ(w.settings->getInt("Level"), 1);
    EXPECT_EQ(w.settings->getInt("Levels_Played"), 4);
}

// The launch check refuses such content; a start scene whose hub is gone all the same loads nothing
// and says so, instead of calling through a null hub.
TEST(LevelFlow, WithoutAHubTheFirstFrameLoadsNoLevel) {
    LevelWorld w;
    w.start();
    // Removed at once instead of through destroy(), which takes effect only at the end of a frame.
    // By then the level manager would have had its first frame with the hub still present.
    w.engine.destroyImmediate(*w.engine.find("GameManager"));
    ASSERT_EQ(w.hub(), nullptr);
    w.frame();
    EXPECT_EQ(w.engine.activeSceneIndex(), 0);
    EXPECT_TRUE(w.events().empty());
    EXPECT_EQ(w.linesContaining("no GameManager: level 1 is not started"), 1u);
}

// The stored level is limited to the last scene of the build: with four scenes the highest index
// is 3, so 9 plays 3. The count of 12 is kept, and the stored 9 stays until a next level is
// chosen.
TEST(LevelFlow, ASavedLevelPastTheBuildPlaysTheLastLevelAndWritesNothing) {
    LevelWorld w;  // scenes 0 .. 3
    w.settings->setInt("Level", 9);
    w.settings->setInt("Levels_Played", 12);
    w.start();
    w.frame();
    EXPECT_EQ(w.engine.activeSceneIndex(), 3);
    EXPECT_EQ(w.levels()->currentLevel, 3);
    EXPECT_EQ(w.levels()->levelsPlayed, 12);
    EXPECT_EQ(w.linesContaining("saved Level 9"), 1u);
    EXPECT_EQ(w.settings->getInt("Level"), 9);
    EXPECT_EQ(w.settings->getInt("Levels_Played"), 12);

    // The step starts from the level being played, not from the stored 9: 3 has no successor and
    // stays 3, while the count still goes from 12 to 13.
    w.levels()->LoadNextScene();  // the last level again, and now the save is corrected
    w.frame();
    EXPECT_EQ(w.engine.activeSceneIndex(), 3);
    EXPECT_EQ(w.settings->getInt("Level"), 3);
    EXPECT_EQ(w.settings->getInt("Levels_Played"), 13);
}

// Negative levels are treated differently from a stored 0. A 0 is a first run and sets the count
// back to 1; a negative level also plays level 1, but is logged and keeps its count of 12.
TEST(LevelFlow, ASavedLevelBelowTheFirstPlaysLevelOneAndWritesNothing) {
    struct Case {
        int level;
        const char* line;
    };
    // Covers the value next to 0, one further below, and the smallest int, which has no positive
    // counterpart and must still be compared and printed correctly.
    const Case cases[] = {
        {-3, "saved Level -3 is below the first level scene (1); playing level 1"},
        {-1, "saved Level -1 is below the first level scene (1); playing level 1"},
        {INT_MIN, "saved Level -2147483648 is below the first level scene (1); playing level 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelWorld w;
        w.settings->setInt("Level", c.level);
        w.settings->setInt("Levels_Played", 12);
        w.start();
        w.frame();
        EXPECT_EQ(w.engine.activeSceneIndex(), 1);
        ASSERT_NE(w.marker(), nullptr);
        EXPECT_EQ(w.levels()->currentLevel, 1);
        EXPECT_EQ(w.levels()->levelsPlayed, 12) << "the count of levels played is kept";
        ASSERT_EQ(w.events().size(), 1u);
        EXPECT_EQ(w.events()[0].params, levelStart(1));
        EXPECT_EQ(w.log.count(c.line), 1u);
        // Together with the count above, this shows that the expected message came once and that
        // no second, differently worded line about the saved level went with it.
        EXPECT_EQ(w.linesContaining("saved Level"), 1u);
        EXPECT_EQ(w.settings->getInt("Level"), c.level);

        // Moves from the level really played: 1 becomes 2 and the count 12 becomes 13. Stepping
        // from the stored value would have given -2 for the first case.
        w.levels()->LoadNextScene();  // on from level 1, and now the save is corrected
        w.frame();
        EXPECT_EQ(w.engine.activeSceneIndex(), 2);
        EXPECT_EQ(w.settings->getInt("Level"), 2);
        EXPECT_EQ(w.settings->getInt("Levels_Played"), 13);
    }
}

// Starts one below the limit, so the first of three steps reaches INT_MAX and the other two must
// leave it there. Adding to INT_MAX would be signed overflow, which is undefined in C++.
TEST(LevelFlow, TheCountOfLevelsPlayedStopsAtTheLargestInt) {
    LevelWorld w;
    w.settings->setInt("Level", 1);
    w.settings->setInt("Levels_Played", INT_MAX - 1);
    w.start();
    w.frame();
    // No frame runs between the calls, so each must do its own bookkeeping without waiting for a
    // scene to load. The level goes 1, 2, 3 and then stays at 3, the last scene.
    for (int next = 0; next < 3; ++next) w.levels()->LoadNextScene();
    w.frame();
    EXPECT_EQ(w.levels()->levelsPlayed, INT_MAX);
    EXPECT_EQ(w.settings->getInt("Levels_Played"), INT_MAX);
    EXPECT_EQ(w.settings->getInt("Level"), 3);
}

TEST(LevelFlow, TheNextLevelIsRecordedReportedAndLoaded) {
    LevelWorld w;
    w.start();
    w.frame();
    w.hub()->PrepareForFinish();
    w.frames(10);
    EXPECT_TRUE(w.hub()->storeSpawned);  // stays set until the level manager loads a scene
    EXPECT_EQ(w.log.count("PrepareForFinish"), 1u);

    w.levels()->LoadNextScene();
    // Checked before the next frame: the flag is cleared within LoadNextScene itself, not by the
    // scene load that follows at the end of the frame.
    EXPECT_FALSE(w.hub()->storeSpawned);
    w.frame();
    EXPECT_EQ(w.engine.activeSceneIndex(), 2);
    EXPECT_EQ(w.levels()->currentLevel, 2);
    EXPECT_EQ(w.levels()->levelsPlayed, 2);
    EXPECT_EQ(w.settings->getInt("Level"), 2);
    EXPECT_EQ(w.settings->getInt("Levels_Played"), 2);
    EXPECT_FALSE(w.settings->hasKey("cash"));  // the cash is saved at the victory, not here

    auto events = w.events();
    // The order matters: the start of level 1, its finish, then the start of level 2. The finish
    // must carry the level just won, so it has to be reported with the old number.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].name, "level_finish");
    EXPECT_EQ(events[1].params, (Json{{"level", 1}, {"result", "win"}}));
    EXPECT_EQ(events[2].name, "level_start");
    EXPECT_EQ(events[2].params, levelStart(2));
    EXPECT_EQ(w.log.count("Send level end 1 | Win: True"), 1u);
    EXPECT_EQ(w.log.count("Send level start 2"), 1u);
}

TEST(LevelFlow, TheLastSceneIsPlayedAgainAndBothEventsCarryItsLevel) {
    // Five scenes make 4 the last index, although LevelWorld still gives the level manager a list
    // of three names. The last level therefore has to follow the build list.
    LevelWorld w({"Start", "Level1", "Level2", "Level3", "Level4"});
    w.settings->setInt("Level", 4);
    w.settings->setInt("Levels_Played", 9);
    w.start();
    w.frame();
    // A reloaded scene builds a marker with the same name, so looking it up again proves nothing.
    // The Ref turns false once the first marker is destroyed, which shows that a real reload took
    // place.
    engine::Ref<engine::GameObject> before(w.marker());
    ASSERT_TRUE(before);

    w.levels()->LoadNextScene();
    w.frame();
    EXPECT_EQ(w.engine.activeSceneIndex(), 4);
    EXPECT_FALSE(before);  // the scene was loaded again, not kept
    ASSERT_NE(w.marker(), nullptr);
    EXPECT_EQ(w.levels()->levelsPlayed, 10);
    EXPECT_EQ(w.settings->getInt("Level"), 4);
    EXPECT_EQ(w.settings->getInt("Levels_Played"), 10);
    auto events = w.events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].params, (Json{{"level", 4}, {"result", "win"}}));
    EXPECT_EQ(events[2].params, levelStart(4));
    EXPECT_EQ(w.log.count("Send level end 4 | Win: True"), 1u);
    // One line from the first load and one from the replay.
    EXPECT_EQ(w.log.count("Send level start 4"), 2u);
}

TEST(LevelFlow, ARestartReloadsTheLevelWithTheSavedCashAndReportsNothing) {
    LevelWorld w;
    w.settings->setInt("cash", 50);
    w.settings->setInt("Level", 2);
    w.settings->setInt("Levels_Played", 3);
    w.start();
    w.frame();
    EXPECT_EQ(w.hub()->cash, 50);
    engine::Ref<engine::GameObject> before(w.marker());
    // Changed in memory only. The save still says 50, and that is the value the hub must show
    // after the restart.
    w.hub()->cash = 80;  // money picked up during the level
    // Set by hand so that the restart has something to clear; the check below would otherwise pass
    // without any reset.
    w.hub()->storeSpawned = true;
    size_t eventsBefore = w.events().size();

    w.levels()->RestartScene();
    w.frame();
    EXPECT_EQ(w.hub()->cash, 50);
    EXPECT_FALSE(w.hub()->storeSpawned);
    EXPECT_EQ(w.engine.activeSceneIndex(), 2);
    EXPECT_FALSE(before);
    EXPECT_NE(w.marker(), nullptr);
    EXPECT_EQ(w.events().size(), eventsBefore);
    EXPECT_EQ(w.settings->getInt("Level"), 2);
    EXPECT_EQ(w.settings->getInt("Levels_Played"), 3);
    EXPECT_EQ(w.settings->getInt("cash"), 50);
}

TEST(LevelFlow, ASecondHubInALevelDestroysItselfAndChangesNothing) {
    LevelWorld w;
    GameManager* duplicate = nullptr;
    // Runs while the level scene is being built, when the hub from the start scene is already
    // registered. The object added here is thus the second one.
    w.onBuild = [&](const std::string&) {
        w.settings->setInt("cash", 99);  // read by the duplicate only
        duplicate = &w.addObject<GameManager>("GameManager");
        engine::GameObject& van = w.engine.buildObject("Van");
        // Left disabled, so the check below also shows that the surviving hub finds the controller
        // of a newly loaded level when that component is switched off.
        van.addComponent<PlayerController>().setEnabled(false);
        w.engine.finishBuild(van);
    };
    w.start();
    GameManager* first = w.hub();
    w.frame();
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(w.hub(), first);
    // Stays 0 although the save now says 99: the duplicate must neither take over nor make the
    // first hub read its cash again.
    EXPECT_EQ(first->cash, 0);
    ASSERT_NE(first->playerController.get(), nullptr);
    EXPECT_EQ(first->playerController->gameObject().name(), "Van");
    // Gives the duplicate's destruction a full frame to take effect before the objects are
    // counted.
    w.frame();
    EXPECT_EQ(w.engine.find("GameManager"), &first->gameObject());
    size_t hubs = 0;
    // Counts components over the root objects because find() returns a single object and would not
    // reveal a second hub.
    for (engine::GameObject* root : w.engine.rootObjects()) hubs += root->getComponent<GameManager>() != nullptr;
    EXPECT_EQ(hubs, 1u);
}

TEST(LevelFlow, ADestroyedHubNoLongerCountsAndTheNextOneRegisters) {
    LevelWorld w;
    w.start();
    w.frame();
    GameManager* first = w.hub();
    // Takes effect at the end of the frame, so the frame below is needed before the hub can be
    // expected to be gone.
    w.engine.destroy(first->gameObject());
    w.frame();
    EXPECT_EQ(w.hub(), nullptr);
    GameManager& second = w.addObject<GameManager>("GameManager");
    // No frame has run since the object was added: a hub registers as soon as its component is
    // there.
    EXPECT_EQ(w.hub(), &second);
}

TEST(LevelFlow, ASecondLevelManagerLoadsNoScene) {
    LevelWorld w;
    w.start();
    w.frame();
    ASSERT_EQ(w.engine.activeSceneIndex(), 1);
    LevelManager* first = w.levels();
    engine::Ref<engine::GameObject> marker(w.marker());
    w.addObject<LevelManager>("LevelManager");
    // A level manager asks for its level in its first frame, so a second one that did not stand
    // back would have loaded a scene by now, destroying the marker and adding another level_start.
    w.frames(3);
    EXPECT_EQ(w.levels(), first);
    EXPECT_TRUE(marker);  // no scene load happened
    EXPECT_EQ(w.events().size(), 1u);
}

TEST(LevelFlow, ASecondSocialStartUpDoesNotInitialiseAgain) {
    LevelWorld w;
    w.start();
    w.frame();
    EXPECT_TRUE(engine::SocialSdk::instance().isInitialized());
    w.addObject<SocialInit>("SocialInit");
    // The SDK is one instance for the whole process. LevelWorld resets it on construction, so the
    // 1 counts only the start-ups of this test.
    EXPECT_EQ(engine::SocialSdk::instance().initializeCount(), 1);
}

}  // namespace
