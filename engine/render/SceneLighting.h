#pragma once
// The light of a scene: one directional light (the sun), ambient light, distance fog and the sky.
// One per scene; when several are live the latest one counts, and with none the renderer uses
// these defaults.
#include "engine/content/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;

class SceneLighting : public Component {
public:
    Vec3 lightDirection{-0.4f, -1.0f, 0.7f};   // world direction the sunlight travels in
    Color lightColor{1.0f, 0.96f, 0.88f, 1};
    float lightIntensity = 0.56f;
    Color ambientColor{0.52f, 0.54f, 0.6f, 1};  // light from the sky on every surface facing up
    Color groundAmbientColor{0.34f, 0.32f, 0.31f, 1};  // light bounced from below, on surfaces facing down
    Color fogColor{0.78f, 0.87f, 0.96f, 1};
    float fogStart = 45;                         // world units from the camera where fog begins
    float fogEnd = 160;                          // where everything is fog colour
    Color skyColor{0.42f, 0.68f, 0.96f, 1};      // overhead; fades to the fog colour at the horizon
                                                 // (alpha 0: no sky, the camera's background shows)
    float groundHeight = 0;                      // world y of the ground that blob shadows lie on
    float shadowStrength = 0.45f;                // 0..1 darkness at a blob shadow's centre

    static void describe(Fields<SceneLighting>& f);

protected:
    void onLive() override;
    void onUnlive() override;

public:
    /// The lighting in force in `engine`: the latest live one, or nullptr (defaults apply).
    static const SceneLighting* active(const Engine& engine);
};

}  // namespace engine
