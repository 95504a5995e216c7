// The spinner turns its object in scaled game time.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Spinner.h"

namespace {

using namespace engine;

TEST(Spinner, TurnsAtItsRateInScaledTime) {
    struct Case {
        float timeScale;
        Vec3 forwardAfterOneSecond;
    };
    // 90 degrees a second about y turns +z toward +x.
    for (Case c : {Case{1, Vec3(1, 0, 0)}, Case{2, Vec3(0, 0, -1)}, Case{0, Vec3(0, 0, 1)}}) {
        Engine e;
        GameObject& o = e.createObject("Pivot");
        o.addComponent<Spinner>().degreesPerSecond = Vec3(0, 90, 0);
        e.time().setTimeScale(c.timeScale);
        e.runFrames(60, 1.0f / 60);
        EXPECT_NEAR(glm::distance(o.transform().forward(), c.forwardAfterOneSecond), 0, 1e-3)
            << "time scale " << c.timeScale;
    }
}

}  // namespace
