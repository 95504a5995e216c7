// Handles: a Ref reads empty once its object is gone, and dereferencing an empty one stops the
// program with a message that names the type, in release builds too (never a segfault).
#include <gtest/gtest.h>

#include "Recorder.h"

using namespace engine;
using tt_test::HookLog;
using tt_test::Recorder;
using tt_test::spawn;

namespace {

TEST(RefDeathTest, DereferencingAnEmptyRefStopsWithTheTypesName) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Ref<Transform> never;
            never->setPosition(Vec3(1, 2, 3));
        },
        "an empty Ref<Transform> was dereferenced");
    EXPECT_DEATH(
        {
            HookLog log;
            Engine e;
            Ref<Recorder> gone = &spawn(e, log, "Gone");
            e.destroy(gone->gameObject());
            e.runFrame(1.0f / 60);
            (*gone).note("after");
        },
        "an empty Ref<tt_test::Recorder> was dereferenced");
}

TEST(Ref, ALiveRefDereferencesAndAGoneOneReadsEmpty) {
    HookLog log;
    Engine e;
    Ref<Recorder> r = &spawn(e, log, "Kept");
    EXPECT_EQ(r->label(), "Kept");
    EXPECT_EQ(&(*r), r.get());
    e.destroy(r->gameObject());
    e.runFrame(1.0f / 60);
    EXPECT_EQ(r.get(), nullptr);
    EXPECT_FALSE(r);
}

}  // namespace
