#pragma once
// A serialized field that may be left unset: `null` (or a missing key) in a content file leaves it
// empty, a value sets it. The rigid body's centre of mass uses it: unset means "computed from the
// colliders".
#include <optional>

#include "engine/content/FieldTable.h"

namespace engine {

template <class T> struct FieldCodec<std::optional<T>> {
    static const char* label() { return FieldCodec<T>::label(); }
    static void read(const Json& j, std::optional<T>& v, ReadContext& ctx) {
        if (j.is_null()) return void(v.reset());
        T value = v.value_or(T{});
        FieldCodec<T>::read(j, value, ctx);
        v = value;
    }
    static Json write(const std::optional<T>& v, WriteContext& w) {
        return v ? FieldCodec<T>::write(*v, w) : Json(nullptr);
    }
};

}  // namespace engine
