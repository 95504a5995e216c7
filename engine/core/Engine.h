#pragma once
// The engine: owns every scene object, runs the frame loop and drives the subsystems.
//
// Each frame, in this order:
//   1. input is sampled (physics steps and each-frame hooks of the frame see the same pointer)
//   2. pending first frames (lower firstFrameOrder first, then in the order they became live; one made
//      live by a first frame joins the same pass, ahead of the rest when its order is lower)
//   3. as many physics steps as the scaled time owes, at most maxPhysicsStepsPerFrame; each step:
//      physics-step hooks, the physics world's step, contact and trigger hooks, routines waiting
//      for the physics step
//   4. each-frame hooks
//   5. routines waiting for seconds or for the next frame
//   6. tweens, then the subsystems' update (animators, particles, trails)
//   7. render, unless a scene load has been asked for during the frame (the window keeps showing the
//      last frame drawn, so the first frame drawn of a scene is its own first frame)
//   8. deferred destruction (on disable, on destroy, then the objects are freed)
//   9. a scene load asked for during the frame (objects its build destroys go at once, before the
//      next frame)
// Everything runs on one thread.
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"

namespace engine {

class TweenManager;

struct EngineOptions {
    uint64_t seed = 0;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine that is running (the most recently constructed one that is still alive; engines may
    /// end in any order).
    static Engine& current();
    static Engine* currentOrNull();

    Time& time() { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return *tweens_; }

    // --- Scene objects -------------------------------------------------------------------------
    /// A new empty object, active and created at once, under `parent` (nullptr: a root of the scene).
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    /// For loaders: an object that is not created (no hooks) until finishBuild on its root.
    GameObject& buildObject(std::string name, Transform* parent = nullptr);
    /// Ends the build of `root`'s subtree: objects active in the hierarchy are created (on create,
    /// on enable), depth first, each object's components in order.
    void finishBuild(GameObject& root);
    /// Destroys an object and its children at the end of the frame. Their hooks and routines stop now;
    /// their data stays readable until then. An object later placed under one of them goes too, and so
    /// does one moved out from under them: once asked for, destruction is not undone.
    void destroy(GameObject& obj);
    /// Destroys one component at the end of the frame; its hooks and routines stop now.
    void destroy(Component& c);
    /// Destroys an object and its children now: on disable, on destroy, freed (editor tools, loaders).
    /// Called from a hook that runs inside another teardown, it waits until that teardown is done.
    void destroyImmediate(GameObject& obj);
    /// Keeps a root object (and its children) alive when another scene is loaded.
    void keepAcrossLoads(GameObject& obj);

    /// The first active object with this name, or nullptr.
    GameObject* find(std::string_view name) const;
    std::vector<GameObject*> rootObjects() const;
    size_t objectCount() const { return objects_.size(); }

    // --- Subsystems ----------------------------------------------------------------------------
    template <class T, class... Args> T& addSubsystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        subsystems_.push_back(std::move(s));
        return ref;
    }
    template <class T> T* subsystem() const {
        for (const auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // --- Scenes --------------------------------------------------------------------------------
    using SceneBuilder = std::function<void(Engine&, const std::string& sceneName)>;
    /// Builds the objects of a scene by name (set by the content loader).
    void setSceneBuilder(SceneBuilder builder) { sceneBuilder_ = std::move(builder); }
    void setBuildList(std::vector<std::string> sceneNames) { buildList_ = std::move(sceneNames); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    int sceneCountInBuild() const { return static_cast<int>(buildList_.size()); }
    int activeSceneIndex() const { return activeScene_; }
    const std::string& activeSceneName() const { return activeSceneName_; }
    /// Loads a scene at the end of the frame: every object not kept across loads is destroyed, then
    /// the scene is built. An index outside the build list, or a name not in it, is refused with a log
    /// line (with no build list set, any name is tried). The last request of a frame wins.
    void loadScene(int buildIndex);
    void loadScene(const std::string& name);
    /// Loads a scene now (start-up and tests; never from inside a hook). Any name is tried.
    void loadSceneNow(const std::string& name);
    bool sceneLoadPending() const { return pendingScene_.has_value(); }

    // --- The frame loop ------------------------------------------------------------------------
    /// Runs one frame that took `realDeltaSeconds` of real time (counted as at most
    /// Time::maximumDeltaTime(); a negative or NaN time counts as 0).
    void runFrame(float realDeltaSeconds);
    /// Runs `n` frames of `dt` real seconds each.
    void runFrames(int n, float dt = 1.0f / 60.0f);

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    // The bookkeeping behaviours and transforms report into; nothing else calls these.
    friend class Behaviour;
    friend class Transform;
    void queueFirstFrame(Behaviour& b);
    void unlistBehaviour(Behaviour& b);
    /// After `obj` got a new parent: one moved under a dying object dies with it; a dying one moved
    /// out still goes at the end of the frame.
    void reparented(GameObject& obj);

    /// The hooks of a behaviour may run: live and no destruction asked for.
    static bool runsHooks(const Behaviour* b);
    void runFirstFrames();
    void runPhysicsStep();
    void flushDestroyed();
    void teardown(GameObject& obj);
    void tearDownTree(GameObject& root);
    void drainImmediate();
    void freeObject(GameObject& obj);
    void unloadScene();
    void buildScene(const std::string& name, int index);
    void compactBehaviours();

    Time time_;
    Input input_;
    Random random_;
    RoutineScheduler routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;

    std::vector<std::unique_ptr<GameObject>> objects_;   // every object; GameObject::slot_ indexes it
    std::vector<Behaviour*> started_;                    // behaviours past their first frame (null: gone)
    bool startedHasHoles_ = false;
    std::vector<Ref<Behaviour>> firstFrameQueue_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    std::vector<Ref<GameObject>> immediateQueue_;       // destroyImmediate asked for inside a teardown
    int teardownDepth_ = 0;

    SceneBuilder sceneBuilder_;
    std::vector<std::string> buildList_;
    int activeScene_ = -1;
    std::string activeSceneName_;
    std::optional<std::pair<int, std::string>> pendingScene_;
    bool quitRequested_ = false;
};

}  // namespace engine
