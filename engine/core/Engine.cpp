#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineOptions options) : random_(options.seed), tweens_(std::make_unique<TweenManager>()) {
    previous_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    // Tear the world down while the engine is still whole: hooks may reach the engine.
    std::vector<GameObject*> roots = rootObjects();
    for (GameObject* r : roots) destroyImmediate(*r);
    routines_.stopEverything();
    tweens_.reset();
    subsystems_.clear();
    if (g_current == this) g_current = previous_;
}

Engine& Engine::current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

Engine* Engine::currentOrNull() { return g_current; }

// --- Objects ----------------------------------------------------------------------------------

GameObject& Engine::buildObject(std::string name, Transform* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& ref = *obj;
    ref.slot_ = objects_.size();
    objects_.push_back(std::move(obj));
    if (parent) {
        ref.transform_->parent_ = parent;
        parent->children_.push_back(ref.transform_);
        ref.transform_->invalidate();
    }
    return ref;
}

GameObject& Engine::createObject(std::string name, Transform* parent) {
    GameObject& obj = buildObject(std::move(name), parent);
    finishBuild(obj);
    return obj;
}

void Engine::finishBuild(GameObject& root) {
    // Mark the whole subtree built first, so that an on create that looks at a child finds it ready.
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->constructed_ = true;
        for (Transform* c : o->transform_->children()) stack.push_back(&c->gameObject());
    }
    Transform* p = root.transform_->parent();
    root.refreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

void Engine::destroy(GameObject& obj) {
    if (obj.destroying_) return;
    std::vector<GameObject*> stack{&obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroying_ = true;
        for (auto& c : o->components_) {
            // Hooks stop at once; on disable and on destroy come at the end of the frame.
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->stopAllRoutines();
        }
        for (Transform* c : o->transform_->children()) stack.push_back(&c->gameObject());
    }
    destroyQueue_.push_back(Ref<GameObject>(&obj));
}

void Engine::destroy(Component& c) {
    if (dynamic_cast<Transform*>(&c)) {
        logWarn("object '{}': a transform cannot be destroyed alone; destroy the object", c.name());
        return;
    }
    if (c.destroyed_) return;
    c.destroyed_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) b->stopAllRoutines();
    destroyComponentQueue_.push_back(Ref<Component>(&c));
}

void Engine::destroyImmediate(GameObject& obj) {
    if (!obj.destroying_) destroy(obj);
    teardown(obj);
}

void Engine::keepAcrossLoads(GameObject& obj) {
    // Only whole root objects can outlive a scene: a child goes with its root.
    Transform* root = obj.transform().root();
    root->gameObject().kept_ = true;
}

GameObject* Engine::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroying_ && o->name_ == name) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::rootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->transform_->parent()) roots.push_back(o.get());
    return roots;
}

void Engine::teardown(GameObject& obj) {
    // On disable for every live component (parents first), then on destroy, then free (children first).
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{&obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (Transform* c : o->transform_->children()) stack.push_back(&c->gameObject());
    }
    for (GameObject* o : order) {
        o->activeInHierarchy_ = false;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            c->destroyed_ = true;
            if (c->live_) {
                c->live_ = false;
                c->onUnlive();
            }
        }
    }
    for (GameObject* o : order)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->created_) {
                c->created_ = false;
                c->onDestroyed();
            }
        }
    obj.transform_->detachFromParent();
    for (auto it = order.rbegin(); it != order.rend(); ++it) freeObject(**it);
}

void Engine::freeObject(GameObject& obj) {
    size_t slot = obj.slot_;
    assert(objects_[slot].get() == &obj);
    std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
    if (slot != objects_.size() - 1) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->slot_ = slot;
    }
    objects_.pop_back();
    // Children were freed before their parent; drop the links so the destructor touches nothing.
    owned->transform_->children_.clear();
    owned->transform_->parent_ = nullptr;
    // Components go in reverse order, the transform last.
    while (!owned->components_.empty()) owned->components_.pop_back();
}

void Engine::flushDestroyed() {
    // Hooks that run here may destroy more: keep going until nothing is left.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(destroyComponentQueue_);
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c) continue;
            GameObject& o = c->gameObject();
            if (c->live_) {
                c->live_ = false;
                c->onUnlive();
            }
            if (c->created_) {
                c->created_ = false;
                c->onDestroyed();
            }
            auto it = std::find_if(o.components_.begin(), o.components_.end(),
                                   [c](const auto& p) { return p.get() == c; });
            if (it != o.components_.end()) o.components_.erase(it);
        }
        std::vector<Ref<GameObject>> objs;
        objs.swap(destroyQueue_);
        for (auto& ref : objs)
            if (GameObject* o = ref.get()) teardown(*o);
    }
}

// --- Behaviour lists --------------------------------------------------------------------------

void Engine::queueFirstFrame(Behaviour& b) { firstFrameQueue_.push_back(Ref<Behaviour>(&b)); }

void Engine::unlistBehaviour(Behaviour& b) {
    if (b.listIndex_ < started_.size() && started_[b.listIndex_] == &b) {
        started_[b.listIndex_] = nullptr;
        startedHasHoles_ = true;
    }
}

void Engine::compactBehaviours() {
    if (!startedHasHoles_) return;
    size_t w = 0;
    for (size_t r = 0; r < started_.size(); ++r)
        if (started_[r]) {
            started_[w] = started_[r];
            started_[w]->listIndex_ = w;
            ++w;
        }
    started_.resize(w);
    startedHasHoles_ = false;
}

void Engine::runFirstFrames() {
    // Objects created by a first frame get theirs in the same pass, before any each-frame hook.
    for (int round = 0; round < 64 && !firstFrameQueue_.empty(); ++round) {
        std::vector<Ref<Behaviour>> batch;
        batch.swap(firstFrameQueue_);
        std::vector<Behaviour*> due;
        due.reserve(batch.size());
        for (auto& ref : batch)
            if (Behaviour* b = ref.get()) {
                b->queuedForFirstFrame_ = false;
                due.push_back(b);
            }
        std::stable_sort(due.begin(), due.end(),
                         [](Behaviour* a, Behaviour* b) { return a->firstFrameOrder() < b->firstFrameOrder(); });
        std::vector<Ref<Behaviour>> dueRefs(due.begin(), due.end());
        for (auto& ref : dueRefs) {
            Behaviour* b = ref.get();
            // Switched off meanwhile: it is queued again when it comes back on.
            if (!b || b->started_ || !b->isLive() || b->gameObject().isDestroying()) continue;
            b->started_ = true;
            b->listIndex_ = started_.size();
            started_.push_back(b);
            b->OnFirstFrame();
        }
    }
}

// --- Scenes -----------------------------------------------------------------------------------

void Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuild()) {
        logError("scene load refused: build index {} is outside the build list (0..{})", buildIndex,
                 sceneCountInBuild() - 1);
        return;
    }
    pendingScene_ = std::make_pair(buildIndex, buildList_[buildIndex]);
}

void Engine::loadScene(const std::string& name) {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    int index = it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
    pendingScene_ = std::make_pair(index, name);
}

void Engine::loadSceneNow(const std::string& name) {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    int index = it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
    unloadScene();
    buildScene(name, index);
}

void Engine::unloadScene() {
    for (GameObject* r : rootObjects())
        if (!r->kept_ && !r->destroying_) destroy(*r);
    flushDestroyed();
    compactBehaviours();
    for (auto& s : subsystems_) s->sceneUnloaded();
}

void Engine::buildScene(const std::string& name, int index) {
    activeScene_ = index;
    activeSceneName_ = name;
    if (sceneBuilder_)
        sceneBuilder_(*this, name);
    else
        logError("scene '{}' cannot be built: no content loader is set", name);
}

// --- The frame loop ---------------------------------------------------------------------------

void Engine::runPhysicsStep() {
    time_.inPhysicsStep_ = true;
    // Index loop over a size fixed at the start: behaviours started later join next step.
    size_t n = started_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = started_[i];
        if (b && b->live_ && !b->gameObject().destroying_) b->OnPhysicsStep();
    }
    for (auto& s : subsystems_) s->physicsStep(time_.fixedDeltaTime_);
    ++time_.physicsSteps_;
    routines_.setClock(time_.time_, time_.frameCount_, time_.physicsSteps_ - 1);
    for (auto& s : subsystems_) s->dispatchContacts();
    routines_.resumePhysicsWaits(time_.physicsSteps_);
    time_.inPhysicsStep_ = false;
}

void Engine::runFrame(float realDelta) {
    ++time_.frameCount_;
    time_.unscaledDeltaTime_ = realDelta;
    float clamped = std::min(realDelta, time_.maximumDeltaTime_);
    time_.deltaTime_ = clamped * time_.timeScale_;
    time_.time_ += time_.deltaTime_;
    routines_.setClock(time_.time_, time_.frameCount_, time_.physicsSteps_);

    input_.sample();
    runFirstFrames();

    // Physics steps owed by the scaled time.
    float step = time_.fixedDeltaTime_;
    if (step > 0) {
        time_.physicsAccumulator_ += time_.deltaTime_;
        int steps = 0;
        // A hair of tolerance: 0.02 s owed must give one step, not wait for the next frame.
        while (time_.physicsAccumulator_ + 1e-7 >= step && steps < time_.maxPhysicsSteps_) {
            runPhysicsStep();
            time_.physicsAccumulator_ -= step;
            ++steps;
            step = time_.fixedDeltaTime_;  // a hook may change the step
            if (step <= 0) break;
        }
        if (steps == time_.maxPhysicsSteps_ && step > 0)
            time_.physicsAccumulator_ = std::min(time_.physicsAccumulator_, static_cast<double>(step));
    }
    routines_.setClock(time_.time_, time_.frameCount_, time_.physicsSteps_);

    size_t n = started_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = started_[i];
        if (b && b->live_ && !b->gameObject().destroying_) b->OnFrame();
    }

    routines_.resumeFrameWaits(time_.time_, time_.frameCount_);
    tweens_->update(time_.deltaTime_);
    for (auto& s : subsystems_) s->update(time_.deltaTime_);
    for (auto& s : subsystems_) s->render();

    flushDestroyed();
    if (pendingScene_) {
        auto [index, name] = *pendingScene_;
        pendingScene_.reset();
        unloadScene();
        buildScene(name, index);
    }
    compactBehaviours();
}

void Engine::runFrames(int n, float dt) {
    for (int i = 0; i < n && !quitRequested_; ++i) runFrame(dt);
}

}  // namespace engine
