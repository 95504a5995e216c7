// The object pool: create, on-get, on-release and on-destroy actions, the maximum number of idle
// objects, and no guard against releasing an object twice.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Pool.h"

using namespace engine;

namespace {

// A pool of scene objects set up the way the road keeps its segments.
class SegmentPool : public ::testing::Test {
protected:
    // The actions capture the fixture, so a pool must not outlive it; the tests keep theirs in a
    // local. Every action but create also writes to events, which lets a test check the order of
    // calls, while created counts the objects made.
    ObjectPool<GameObject*> makePool(size_t maxSize) {
        return ObjectPool<GameObject*>(
            {[this] {
                 // Counted up before the name is built, so the first object is Segment1.
                 ++created;
                 return &e.createObject("Segment" + std::to_string(created));
             },
             [this](GameObject*& o) {
                 events.push_back("get " + o->name());
                 o->setActive(true);
             },
             [this](GameObject*& o) {
                 events.push_back("release " + o->name());
                 o->setActive(false);
             },
             [this](GameObject*& o) {
                 events.push_back("destroy " + o->name());
                 e.destroy(*o);
             }},
            50, maxSize);
    }

    Engine e;
    int created = 0;
    std::vector<std::string> events;
};

TEST_F(SegmentPool, ReusesTheNewestIdleObject) {
    auto pool = makePool(200);
    EXPECT_EQ(created, 0) << "nothing is made in advance";
    GameObject* a = pool.get();
    GameObject* b = pool.get();
    EXPECT_EQ(created, 2);
    pool.release(a);
    pool.release(b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.countInactive(), 2u);
    EXPECT_EQ(pool.countActive(), 0u);
    GameObject* again = pool.get();
    // The idle objects are taken last in, first out: b was released after a, so it comes back
    // first.
    EXPECT_EQ(again, b);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(created, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"get Segment1", "get Segment2", "release Segment1",
                                                "release Segment2", "get Segment2"}));
    EXPECT_EQ(pool.countAll(), 2u);
    EXPECT_EQ(pool.countActive(), 1u);
}

TEST_F(SegmentPool, ReleaseWhileTheMaximumIsIdleDestroys) {
    auto pool = makePool(2);
    GameObject* s[3] = {pool.get(), pool.get(), pool.get()};
    // Tells whether the object still exists, which the plain pointer in s could not.
    Ref<GameObject> third(s[2]);
    // The first two releases fill both idle places; the third finds the maximum reached and its
    // object is destroyed.
    for (GameObject* o : s) pool.release(o);
    EXPECT_EQ(events.back(), "destroy Segment3");
    EXPECT_EQ(events[events.size() - 2], "release Segment3") << "on release runs before the destroy";
    EXPECT_EQ(pool.countInactive(), 2u);
    EXPECT_EQ(pool.countAll(), 2u);
    // The engine needs a frame to carry out the destroy before the handle reads empty.
    e.runFrame(1.0f / 60);
    EXPECT_FALSE(third);
    EXPECT_EQ(e.objectCount(), 2u);
}

TEST_F(SegmentPool, ReleasingTwiceKeepsTheObjectTwice) {
    auto pool = makePool(200);
    GameObject* a = pool.get();
    pool.release(a);
    // Adds a second idle entry for the same object. One object made less two idle entries would be
    // below zero, so the active count has to stop at 0.
    pool.release(a);
    EXPECT_EQ(pool.countInactive(), 2u);
    EXPECT_EQ(pool.countActive(), 0u) << "the count does not wrap below zero";
    EXPECT_EQ(pool.get(), a);
    EXPECT_EQ(pool.get(), a);
    EXPECT_EQ(created, 1);
}

TEST_F(SegmentPool, ClearDestroysEveryIdleObject) {
    auto pool = makePool(200);
    GameObject* a = pool.get();
    GameObject* b = pool.get();
    pool.release(a);
    pool.clear();
    EXPECT_EQ(pool.countInactive(), 0u);
    // Two were made and the idle one was destroyed; b is still out and stays counted.
    EXPECT_EQ(pool.countAll(), 1u);
    EXPECT_EQ(events.back(), "destroy Segment1");
    EXPECT_TRUE(b->activeSelf());
}

TEST(ObjectPool, ActionsAreOptionalButCreate) {
    int next = 0;
    ObjectPool<int> pool({[&] { return ++next; }, {}, {}, {}}, 0, 1);
    int a = pool.get();
    int b = pool.get();
    pool.release(a);
    pool.release(b);  // over the maximum: dropped, no action to call
    EXPECT_EQ(pool.countInactive(), 1u);
    EXPECT_EQ(pool.get(), a);
    // The kept 1 has just been handed out again and 2 was dropped, so the pool is empty and create
    // makes 3.
    EXPECT_EQ(pool.get(), 3);
}

}  // namespace
