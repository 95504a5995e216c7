// Calls into parts of the game that may not offer a command yet: made when the class has it and the
// pointer is set, left out otherwise.
#include <gtest/gtest.h>

#include "game/CallIfPresent.h"

namespace {

struct WithCommand {
    int calls = 0;
    void ShowRewind() { ++calls; }
};
struct WithoutCommand {
    int calls = 0;
};
struct WithOtherArguments {
    int calls = 0;
    void ShowRewind(int times) { calls += times; }
};

TEST(CallIfPresent, CallsACommandTheClassHasAndSkipsOneItLacksOrANullPointer) {
    WithCommand with;
    TT_CALL_IF_PRESENT(&with, ShowRewind);
    TT_CALL_IF_PRESENT(&with, ShowRewind);
    EXPECT_EQ(with.calls, 2);

    WithCommand* none = nullptr;
    TT_CALL_IF_PRESENT(none, ShowRewind);  // a level without that part

    WithoutCommand without;
    TT_CALL_IF_PRESENT(&without, ShowRewind);
    EXPECT_EQ(without.calls, 0);

    WithOtherArguments other;  // a command of that name that needs arguments is not this one
    TT_CALL_IF_PRESENT(&other, ShowRewind);
    EXPECT_EQ(other.calls, 0);
}

}  // namespace
