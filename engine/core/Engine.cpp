#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
// Engines alive, oldest first; the last one is the running engine.
std::vector<Engine*>& liveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}

}  // namespace

// Component::isLive, inlined for the per-frame loops.
inline bool Engine::runsHooks(const Behaviour* b) {
    return b && b->live_ && !b->destroyed_ && !b->owner_->destroying_;
}

Engine::Engine(EngineOptions options) : random_(options.seed), tweens_(std::make_unique<TweenManager>()) {
    liveEngines().push_back(this);
}

Engine::~Engine() {
    // Tear the world down while the engine is still whole: hooks may reach the engine, and may even
    // make new objects on their way out (a few passes take those too).
    for (int pass = 0; pass < 8 && !objects_.empty(); ++pass) {
        std::vector<Ref<GameObject>> roots;
        for (GameObject* r : rootObjects()) roots.emplace_back(r);
        for (auto& ref : roots)
            if (GameObject* r = ref.get()) destroyImmediate(*r);
    }
    destroyQueue_.clear();
    destroyComponentQueue_.clear();
    routines_.stopEverything();
    tweens_.reset();
    subsystems_.clear();
    auto& engines = liveEngines();
    engines.erase(std::remove(engines.begin(), engines.end(), this), engines.end());
}

Engine& Engine::current() {
    assert(!liveEngines().empty() && "no engine is running");
    return *liveEngines().back();
}

Engine* Engine::currentOrNull() { return liveEngines().empty() ? nullptr : liveEngines().back(); }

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
        // Made under a dying object: it goes with it and never gets a hook.
        if (parent->gameObject().destroying_) destroy(ref);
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
    if (obj.tornDown_) return;  // its teardown is running already
    destroy(obj);
    if (teardownDepth_ > 0) {
        // A hook inside a teardown: tearing another tree down in the middle of this one could free
        // objects the running teardown still walks. It follows as soon as that one is done.
        immediateQueue_.emplace_back(&obj);
        return;
    }
    teardown(obj);
}

void Engine::reparented(GameObject& obj) {
    Transform* parent = obj.transform_->parent();
    bool parentDying = parent && parent->gameObject().destroying_;
    if (parentDying && !obj.destroying_)
        destroy(obj);
    else if (obj.destroying_ && !parentDying && !obj.tornDown_)
        destroyQueue_.emplace_back(&obj);  // out of the dying tree: it still goes, on its own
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
    if (obj.tornDown_) return;
    ++teardownDepth_;
    tearDownTree(obj);
    --teardownDepth_;
    drainImmediate();
}

void Engine::drainImmediate() {
    // destroyImmediate calls made by hooks that ran inside a teardown, one whole tree at a time.
    if (teardownDepth_ > 0) return;
    ++teardownDepth_;
    while (!immediateQueue_.empty()) {
        std::vector<Ref<GameObject>> queued;
        queued.swap(immediateQueue_);
        for (auto& ref : queued)
            if (GameObject* o = ref.get(); o && !o->tornDown_) tearDownTree(*o);
    }
    --teardownDepth_;
}

void Engine::tearDownTree(GameObject& root) {
    // On disable for every live component (parents first), then on destroy, then free (children
    // first). The hooks may add objects under the tree (made there, or moved in): walk it again until
    // no new object turns up, so that none is left pointing at a freed parent.
    std::vector<GameObject*> order;
    for (;;) {
        size_t first = order.size();
        std::vector<GameObject*> stack{&root};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->tornDown_) {
                o->tornDown_ = true;
                o->destroying_ = true;
                order.push_back(o);
            }
            const auto& kids = o->transform_->children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
        }
        if (order.size() == first) break;
        for (size_t k = first; k < order.size(); ++k) {
            GameObject* o = order[k];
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
        for (size_t k = first; k < order.size(); ++k) {
            GameObject* o = order[k];
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (c->created_) {
                    c->created_ = false;
                    c->onDestroyed();
                }
            }
        }
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) freeObject(**it);
}

void Engine::freeObject(GameObject& obj) {
    // Off the parent's list first, so that no list holds a freed transform while components go.
    obj.transform_->detachFromParent();
    // Children are freed before their parents; one still here was not part of the teardown: it becomes
    // a root, and goes at the end of the frame.
    std::vector<Transform*> left;
    left.swap(obj.transform_->children_);
    for (Transform* c : left) {
        c->parent_ = nullptr;
        c->invalidate();
        GameObject& child = c->gameObject();
        if (!child.tornDown_) {
            if (child.destroying_)
                destroyQueue_.emplace_back(&child);
            else
                destroy(child);
        }
    }
    size_t slot = obj.slot_;
    assert(objects_[slot].get() == &obj);
    std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
    if (slot != objects_.size() - 1) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->slot_ = slot;
    }
    objects_.pop_back();
    // Components go in reverse order, the transform last.
    while (!owned->components_.empty()) owned->components_.pop_back();
}

void Engine::flushDestroyed() {
    // Hooks that run here may destroy more: keep going until nothing is left.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(destroyComponentQueue_);
        // A destroyImmediate from these hooks must not free the object under the component.
        ++teardownDepth_;
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c || c->gameObject().tornDown_) continue;  // goes with its object
            if (c->live_) {
                c->live_ = false;
                c->onUnlive();
            }
            if (c->created_) {
                c->created_ = false;
                c->onDestroyed();
            }
            GameObject& o = c->gameObject();
            auto it = std::find_if(o.components_.begin(), o.components_.end(),
                                   [c](const auto& p) { return p.get() == c; });
            if (it != o.components_.end()) o.components_.erase(it);
        }
        --teardownDepth_;
        drainImmediate();
        std::vector<Ref<GameObject>> objs;
        objs.swap(destroyQueue_);
        for (auto& ref : objs)
            if (GameObject* o = ref.get(); o && !o->tornDown_) teardown(*o);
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
    // Everything pending in this frame goes lower firstFrameOrder first, then in the order it became
    // live. A behaviour made live by a first frame joins the same pass, before any each-frame hook;
    // when its order is lower than the rest of the pass it goes before them.
    for (int round = 0; round < 1024 && !firstFrameQueue_.empty(); ++round) {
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
        for (size_t i = 0; i < dueRefs.size(); ++i) {
            Behaviour* b = dueRefs[i].get();
            // Switched off meanwhile: it is queued again when it comes back on.
            if (!b || b->started_ || !b->isLive()) continue;
            b->started_ = true;
            b->listIndex_ = started_.size();
            started_.push_back(b);
            b->OnFirstFrame();
            if (firstFrameQueue_.empty()) continue;
            Behaviour* next = nullptr;
            for (size_t k = i + 1; k < dueRefs.size() && !next; ++k) next = dueRefs[k].get();
            if (!next) continue;
            int nextOrder = next->firstFrameOrder();
            bool lowerCameUp = std::any_of(firstFrameQueue_.begin(), firstFrameQueue_.end(), [&](const auto& r) {
                Behaviour* q = r.get();
                return q && q->firstFrameOrder() < nextOrder;
            });
            if (lowerCameUp) {
                // The rest of this pass goes back in front of the newcomers and all are sorted again.
                std::vector<Ref<Behaviour>> rest(dueRefs.begin() + static_cast<std::ptrdiff_t>(i) + 1, dueRefs.end());
                for (auto& r : rest)
                    if (Behaviour* q = r.get()) q->queuedForFirstFrame_ = true;
                firstFrameQueue_.insert(firstFrameQueue_.begin(), rest.begin(), rest.end());
                break;
            }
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
    if (index < 0 && !buildList_.empty()) {
        logError("scene load refused: '{}' is not in the build list", name);
        return;
    }
    pendingScene_ = std::make_pair(index, name);
}

void Engine::loadSceneNow(const std::string& name) {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    int index = it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
    unloadScene();
    buildScene(name, index);
    flushDestroyed();
}

void Engine::unloadScene() {
    // The hooks of the objects going may make new roots (an effect spawned on destroy): those go too.
    for (int pass = 0; pass < 8; ++pass) {
        bool any = false;
        for (GameObject* r : rootObjects())
            if (!r->kept_ && !r->destroying_) {
                destroy(*r);
                any = true;
            }
        flushDestroyed();
        if (!any) break;
    }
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
        if (runsHooks(b)) b->OnPhysicsStep();
    }
    for (auto& s : subsystems_) s->physicsStep(time_.fixedDeltaTime_);
    ++time_.physicsSteps_;
    // The world has stepped: a routine that begins waiting in a contact hook waits for the next step.
    routines_.setClock(time_.time_, time_.frameCount_, time_.physicsSteps_);
    for (auto& s : subsystems_) s->dispatchContacts();
    routines_.resumePhysicsWaits(time_.physicsSteps_);
    time_.inPhysicsStep_ = false;
}

void Engine::runFrame(float realDelta) {
    ++time_.frameCount_;
    // A clock that stepped back (or a garbage reading) counts as no time at all.
    if (!(realDelta > 0)) realDelta = 0;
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
        // At the bound, the whole steps still owed are dropped; the fraction of a step carries on.
        if (steps == time_.maxPhysicsSteps_ && step > 0 && time_.physicsAccumulator_ >= step)
            time_.physicsAccumulator_ = std::fmod(time_.physicsAccumulator_, static_cast<double>(step));
    }
    routines_.setClock(time_.time_, time_.frameCount_, time_.physicsSteps_);

    size_t n = started_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = started_[i];
        if (runsHooks(b)) b->OnFrame();
    }

    routines_.resumeFrameWaits(time_.time_, time_.frameCount_);
    tweens_->update(time_.deltaTime_);
    for (auto& s : subsystems_) s->update(time_.deltaTime_);
    // A frame that ends in a scene load would show a scene that is going (a start scene with nothing
    // to look at, a level being left): the window keeps its last frame until the next scene's first.
    if (!pendingScene_)
        for (auto& s : subsystems_) s->render();

    flushDestroyed();
    if (pendingScene_) {
        auto [index, name] = *pendingScene_;
        pendingScene_.reset();
        unloadScene();
        buildScene(name, index);
        // Still the end of the frame: what the build destroyed (a duplicate manager) goes now.
        flushDestroyed();
    }
    compactBehaviours();
}

void Engine::runFrames(int n, float dt) {
    for (int i = 0; i < n && !quitRequested_; ++i) runFrame(dt);
}

}  // namespace engine
