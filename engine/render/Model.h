#pragma once
// A low-poly model: a list of parts, each a procedural mesh with its own pose, size and colour,
// local to the model's scene object. Parts marked `tinted` take the colour of the model's material
// instead of their own, so one call recolours a car body or a person's clothes.
//
//   {"type": "Model", "castShadow": true, "material": {"color": "#f2c300"},
//    "parts": [ {"mesh": "box", "size": [1.8, 1.2, 4], "position": [0, 0.9, 0], "tinted": true},
//               {"mesh": "cylinder", "size": [0.7, 0.3, 0.7], "rotation": [0, 0, 90], "color": "#222"} ]}
//
// Meshes are unit sized and centred on the part's position: box, sphere, capsule, wedge and cone fill
// [-0.5, 0.5] on each axis before `size` scales them (cylinder, cone and capsule stand along y; the cone's
// tip is at +y; the wedge slopes up from -z to +z, a ramp); the plane is a 1x1 square facing +y.
// A capsule keeps round ends whatever its size.
#include <utility>
#include <vector>

#include "engine/content/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

enum class MeshKind { box, cylinder, cone, sphere, capsule, plane, wedge };
const std::vector<std::pair<MeshKind, const char*>>& enumNames(MeshKind);
inline constexpr int kMeshKindCount = 7;

struct ModelPart {
    MeshKind mesh = MeshKind::box;
    Vec3 position{0, 0, 0};           // local to the model's object
    Quat rotation = identityRotation(); // local; written as Euler degrees
    Vec3 size{1, 1, 1};               // local units along the part's own axes
    Color color{1, 1, 1, 1};          // alpha below 1 draws the part see-through
    bool tinted = false;              // takes the material's colour instead of `color`
    float emissive = 0;               // 0..1 glow of an untinted part (lamps, lights)

    static void describe(Fields<ModelPart>& f) {
        f.field("mesh", &ModelPart::mesh);
        f.field("position", &ModelPart::position);
        f.field("rotation", &ModelPart::rotation);
        f.field("size", &ModelPart::size);
        f.field("color", &ModelPart::color);
        f.field("tinted", &ModelPart::tinted);
        f.field("emissive", &ModelPart::emissive);
    }
};

/// Bounds in the model's local space (before its object's transform).
struct LocalBounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    bool empty = true;
};

class Model : public Component {
public:
    std::vector<ModelPart> parts;
    /// A soft round shadow on the ground under the model (cars, people): for moving objects.
    bool castShadow = false;
    /// When set, tinted parts take this other model's material (a person's limbs share the body's).
    Ref<Model> materialSource;

private:
    Material material_;

public:
    static void describe(Fields<Model>& f);

protected:
    void onLive() override;
    void onUnlive() override;

public:
    const Material& material() const { return material_; }
    void setMaterial(const Material& m) { material_ = m; }
    /// Shorthand: the material's colour alone.
    void setColor(const Color& c) { material_.color = c; }
    /// The material the tinted parts are drawn with: the source's when one is set and alive.
    const Material& effectiveMaterial() const;

    /// Bounds of every part, in the model's local space.
    LocalBounds localBounds() const;
};

}  // namespace engine
