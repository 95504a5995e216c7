// Scene loads: at the end of the frame, by build index or by name, objects kept across loads
// survive, bad requests are refused.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Log.h"

using namespace engine;
using tt_test::HookLog;
using tt_test::kStepFrame;
using tt_test::Recorder;
using tt_test::spawn;

namespace {

class SceneLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The order of this list gives the build indexes: Start is 0, Level1 is 1 and Level2 is 2.
        e.setBuildList({"Start", "Level1", "Level2"});
        // Each scene: a manager and a prop with a child. The start scene also holds a hub that
        // keeps itself across loads.
        e.setSceneBuilder([this](Engine& eng, const std::string& scene) {
            // Counts scene builds, so a test can tell a refused request (the count stays put) from
            // a reload of the same scene (it goes up by one).
            ++builds;
            if (scene == "Start") {
                spawn<Recorder>(eng, log, "Hub", [&eng](Recorder& r) {
                    r.onCreate = [&eng](Recorder& self) { eng.keepAcrossLoads(self.gameObject()); };
                });
            }
            // The prop hangs under the manager, so each scene has one root of its own and two
            // objects. With the hub from Start, the count is 3 after any later load.
            Recorder& m = spawn(eng, log, scene + ".Manager");
            spawn(eng, log, scene + ".Prop", {}, &m.transform());
        });
    }

    // Declared before the engine, so it is destroyed after it: the recorders write here, and a
    // hook that runs while the engine goes down still finds the log.
    HookLog log;
    Engine e;
    int builds = 0;
};

TEST_F(SceneLoad, LoadsAtTheEndOfTheFrameAndKeepsSurvivors) {
    e.loadSceneNow("Start");
    EXPECT_EQ(e.activeSceneIndex(), 0);
    GameObject* hub = e.find("Hub");
    ASSERT_NE(hub, nullptr);
    // Refs turn empty when their object is destroyed, so they can be asked after the load, when a
    // plain pointer to the old manager would dangle.
    Ref<GameObject> hubRef(hub), oldManager(e.find("Start.Manager"));
    // This frame uses up the start scene's OnFirstFrame hooks, so the list compared below holds
    // none of them.
    e.runFrame(kStepFrame);

    bool oldSceneSeenAfterRequest = false;
    Recorder* hubRec = hub->getComponent<Recorder>();
    hubRec->onFrame = [&](Recorder&) {
        // Asks once, from inside a frame. The line after it runs with the request already pending
        // and looks at whether the old manager is still whole.
        if (!e.sceneLoadPending() && e.activeSceneIndex() == 0) e.loadScene(1);
        oldSceneSeenAfterRequest = oldManager && !oldManager->isDestroying();
    };
    log.clear();
    e.runFrame(kStepFrame);
    hubRec->onFrame = nullptr;

    EXPECT_TRUE(oldSceneSeenAfterRequest) << "the old scene lives until the end of the frame";
    // The hub shows neither OnDisable nor OnDestroy. All old objects are disabled before the first
    // is destroyed, and the new ones get OnCreate and OnEnable now but OnFirstFrame only in the
    // next frame.
    EXPECT_EQ(log, (HookLog{"Hub.OnPhysicsStep", "Start.Manager.OnPhysicsStep", "Start.Prop.OnPhysicsStep",
                            "Hub.OnFrame", "Start.Manager.OnFrame", "Start.Prop.OnFrame",
                            // end of frame: the old scene goes, then the new one is built
                            "Start.Manager.OnDisable", "Start.Prop.OnDisable", "Start.Manager.OnDestroy",
                            "Start.Prop.OnDestroy", "Level1.Manager.OnCreate", "Level1.Manager.OnEnable",
                            "Level1.Prop.OnCreate", "Level1.Prop.OnEnable"}));
    EXPECT_EQ(e.activeSceneIndex(), 1);
    EXPECT_EQ(e.activeSceneName(), "Level1");
    EXPECT_FALSE(oldManager);
    EXPECT_TRUE(hubRef);
    EXPECT_EQ(e.objectCount(), 3u);

    log.clear();
    e.runFrame(kStepFrame);
    EXPECT_EQ(log, (HookLog{"Level1.Manager.OnFirstFrame", "Level1.Prop.OnFirstFrame", "Hub.OnPhysicsStep",
                            "Level1.Manager.OnPhysicsStep", "Level1.Prop.OnPhysicsStep", "Hub.OnFrame",
                            "Level1.Manager.OnFrame", "Level1.Prop.OnFrame"}))
        << "the kept hub gets no second first frame";
}

TEST_F(SceneLoad, ByNameAndAgainTheSameScene) {
    e.loadSceneNow("Start");
    e.loadScene("Level2");
    EXPECT_TRUE(e.sceneLoadPending());
    e.runFrame(kStepFrame);
    EXPECT_EQ(e.activeSceneIndex(), 2);
    EXPECT_EQ(e.activeSceneName(), "Level2");
    Ref<GameObject> first(e.find("Level2.Manager"));
    ASSERT_TRUE(first);

    e.loadScene(e.activeSceneName());  // a restart
    e.runFrame(kStepFrame);
    EXPECT_FALSE(first) << "a reload builds fresh objects";
    EXPECT_NE(e.find("Level2.Manager"), nullptr);
    EXPECT_EQ(e.activeSceneIndex(), 2);
    // One build for Start, one for Level2 and one for the restart.
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(e.objectCount(), 3u);  // the hub, the manager and its prop
}

TEST_F(SceneLoad, BadRequestsAreRefusedWithALogLine) {
    e.loadSceneNow("Start");
    LogCapture capture;
    // With three scenes in the list the valid indexes are 0 to 2, so 3 is just past the end and -1
    // just before the start.
    e.loadScene(3);
    e.loadScene(-1);
    e.loadScene(std::string("NoSuchLevel"));
    EXPECT_FALSE(e.sceneLoadPending());
    // Gives a request that was wrongly accepted its chance to load; the index and the build count
    // then show that nothing happened.
    e.runFrame(kStepFrame);
    EXPECT_EQ(e.activeSceneIndex(), 0);
    EXPECT_EQ(builds, 1);
    // One line for each refused request. The capture starts after the first load, so that load's
    // own lines don't count.
    EXPECT_EQ(capture.lines().size(), 3u);
    EXPECT_EQ(e.sceneCountInBuild(), 3);
}

TEST_F(SceneLoad, KeepingAChildKeepsItsWholeRoot) {
    e.loadSceneNow("Start");
    GameObject* prop = e.find("Start.Prop");
    ASSERT_NE(prop, nullptr);
    // The prop is a child, so the mark has to go to its root, the manager. Otherwise the manager
    // would go with the old scene and take the prop along.
    e.keepAcrossLoads(*prop);
    Ref<GameObject> propRef(prop), managerRef(e.find("Start.Manager"));
    e.loadScene(1);
    e.runFrame(kStepFrame);
    EXPECT_TRUE(propRef);
    EXPECT_TRUE(managerRef);
    EXPECT_TRUE(managerRef->keptAcrossLoads());
}

TEST_F(SceneLoad, ObjectsMadeWhileTheOldSceneGoesDoNotSurviveIt) {
    e.loadSceneNow("Start");
    Recorder* manager = e.find("Start.Manager")->getComponent<Recorder>();
    // The spawn happens in the middle of the unloading, after the old scene's objects were picked
    // to go, so the newcomer has to be swept up as well.
    manager->onDestroy = [this](Recorder&) { spawn(e, log, "Explosion"); };
    e.loadScene(1);
    log.clear();
    e.runFrame(kStepFrame);
    EXPECT_EQ(e.find("Explosion"), nullptr);
    // The lookup alone would also pass if the object had never been made. One OnDestroy proves
    // that it existed and was removed exactly once.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Explosion.OnDestroy"), 1);
    EXPECT_EQ(e.objectCount(), 3u);  // the hub and the new scene's two objects
}

TEST_F(SceneLoad, DestroyAskedForDuringTheBuildTakesEffectBeforeTheNextFrame) {
    // A duplicate manager in the new scene removes itself in on create: it is gone by the next frame.
    e.loadSceneNow("Start");
    // Replaces the builder only after Start was built with the fixture's one, so the hub is there
    // and the next load makes nothing but the duplicate.
    e.setSceneBuilder([this](Engine& eng, const std::string&) {
        spawn<Recorder>(eng, log, "Dup", [&eng](Recorder& r) {
            r.onCreate = [&eng](Recorder& self) { eng.destroy(self.gameObject()); };
        });
    });
    e.loadScene(1);
    e.runFrame(kStepFrame);
    EXPECT_EQ(e.find("Dup"), nullptr);
    EXPECT_EQ(e.objectCount(), 1u);  // the hub
}

}  // namespace
