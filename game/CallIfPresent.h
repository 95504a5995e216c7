#pragma once
// A call to a command of another part of the game that may not offer it yet.
//
//     TT_CALL_IF_PRESENT(cargoMng.get(), ReleasePassangers);
//
// runs `pointer->ReleasePassangers()` when the pointer is not null and its class declares that
// command with no arguments; when the class has no such command the call is left out at compile
// time. The van's wreck and parking reach the passengers' cargo this way, so they run whether or not
// the cargo's commands are there yet, and call them as soon as they are.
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
