#pragma once
// A call to a command of another part of the game that may not offer it yet.
//
//     TT_CALL_IF_PRESENT(hub.uiManager.get(), ShowTimeFlux);
//
// runs `pointer->ShowTimeFlux()` when the pointer is not null and its class declares that command
// with no arguments; when the class has no such command the call is left out at compile time. The
// rewind, the crash and the park reach the HUD, the peeps and the passengers this way, so a level runs
// whichever of those parts its build already has, and calls them as soon as they are there.
//
// The class must be complete where the macro is used (include its header): with only a declaration
// the compiler could not see its commands, so that is a compile error rather than a silent skip.
#include <type_traits>

#define TT_CALL_IF_PRESENT(pointer, Command)                                                          \
    [](auto* target_) {                                                                               \
        using Target_ = std::remove_pointer_t<decltype(target_)>;                                     \
        static_assert(sizeof(Target_) > 0, "include the class's header before calling its commands"); \
        if constexpr (requires { target_->Command(); }) {                                             \
            if (target_) target_->Command();                                                          \
        }                                                                                             \
    }(pointer)
