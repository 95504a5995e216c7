#pragma once
// How a TextureRef field is read from a content file and written back: a texture name, checked when
// the file is read. Include it where a component with a TextureRef field is registered.
#include "engine/content/FieldTable.h"
#include "engine/ui/TextureRef.h"

namespace engine {

template <> struct FieldCodec<TextureRef> {
    static const char* label() { return "a texture name (\"icon:Hand\" or a PNG under textures/)"; }
    static void read(const Json& j, TextureRef& v, ReadContext& ctx) {
        if (j.is_null()) return void(v = TextureRef());
        if (!j.is_string()) return ctx.error("expected a texture name");
        std::string name = j.get<std::string>();
        if (std::string problem = textureNameProblem(name); !problem.empty()) return ctx.error(problem);
        v = TextureRef(name);
    }
    static Json write(const TextureRef& v, WriteContext&) { return v.empty() ? Json(nullptr) : Json(v.name()); }
};

}  // namespace engine
