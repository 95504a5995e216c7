#pragma once
// What a model's surface looks like. Every Model holds its own Material (an instance per renderer):
// changing one object's material changes that object alone.
#include "engine/content/FieldTable.h"
#include "engine/core/Math.h"

namespace engine {

struct Material {
    Color color{1, 1, 1, 1};   // the colour of the model's tinted parts
    float emissive = 0;        // 0..1: how much of the tinted parts' colour shows regardless of light
    float shininess = 0.15f;   // 0..1: strength of the highlight of the light on the whole model

    bool operator==(const Material&) const = default;

    static void describe(Fields<Material>& f) {
        f.field("color", &Material::color);
        f.field("emissive", &Material::emissive);
        f.field("shininess", &Material::shininess);
    }
};

}  // namespace engine
