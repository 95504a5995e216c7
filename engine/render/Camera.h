#pragma once
// A perspective camera. It looks along its transform's forward (+z) with its up (+y); +x of the
// camera is the right of the screen. The main camera is the one the frame is drawn from.
#include <optional>

#include "engine/content/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;

class Camera : public Component {
public:
    float fieldOfView = 60;     // vertical, degrees
    float nearClip = 0.3f;      // world units
    float farClip = 1000;       // world units
    Color backgroundColor{0.55f, 0.78f, 0.96f, 1};  // where nothing (no sky) is drawn
    bool isMain = true;

    static void describe(Fields<Camera>& f);

protected:
    void onLive() override;
    void onUnlive() override;

public:
    /// The first live camera marked isMain (in the order they became live) of the running engine,
    /// else the first live camera; nullptr when there is none.
    static Camera* main();
    static Camera* main(const Engine& engine);

    Vec3 forward() const;
    Vec3 up() const;
    /// World to camera space (camera space: +x right, +y up, +z ahead). Scale is ignored.
    Mat4 viewMatrix() const;
    /// Camera space to OpenGL clip space for a screen of `aspect` = width / height.
    Mat4 projectionMatrix(float aspect) const;
    /// The screen, in window pixels (the renderer's window; 540x960 headless).
    Vec2 screenSize() const;
    /// Where a world point shows on the screen, in window pixels from the top-left corner; nothing
    /// when the point is behind the camera. Points outside the screen give positions outside it.
    std::optional<Vec2> worldToScreen(const Vec3& world) const;
};

}  // namespace engine
