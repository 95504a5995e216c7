// The level camera's follow: along the road only.
#include <gtest/gtest.h>

#include "hud/SimpleFollow.h"
#include "engine/core/Engine.h"

namespace {

using engine::Vec3;

// Runs a bare engine with one target and one rig by hand, moving the target between two frames and
// reading the rig after them.
TEST(VehicleCamera, FollowsTheTargetAlongZOnlyKeepingItsOwnXAndY) {
    engine::Engine e;
    engine::GameObject& target = e.createObject("Van");
    target.transform().setPosition(Vec3(0, 0, 0));
    engine::GameObject& rig = e.buildObject("CameraRig");
    rig.transform().setPosition(Vec3(1, 8, -12));
    auto& follow = rig.addComponent<SimpleFollow>();
    follow.objectToFollow = &target.transform();
    e.finishBuild(rig);
    e.runFrame(1.0f / 60);
    // The rig's starting z of -12 is not kept as an offset: the result takes z from the target.
    EXPECT_EQ(follow.newVector, Vec3(1, 8, 0));

    target.transform().setPosition(Vec3(-4, 3, 57.5f));  // steered, bounced and drove on
    e.runFrame(1.0f / 60);
    EXPECT_EQ(rig.transform().position(), Vec3(1, 8, 57.5f));
    EXPECT_EQ(follow.newVector, Vec3(1, 8, 57.5f));
}

}  // namespace
