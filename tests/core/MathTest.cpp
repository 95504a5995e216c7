// Rotations and transforms: the Euler convention, Euler angles read back in 0..360, directions,
// re-parenting that keeps the world pose, points between spaces.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "support/ParamNames.h"

using namespace engine;

namespace {

// Checks the rotation helpers and the transform tree against values worked out by hand. Vectors
// are compared component by component with expectVec, rotations up to the sign of the quaternion
// with expectSameRotation. The Euler tests send angles in degrees through fromEuler and read them
// back with toEuler. The Transform tests each build their own Engine and take transforms from
// objects created in it, so they share no state.
void expectVec(const Vec3& got, const Vec3& want, float tol = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

/// The same rotation (q and -q are one rotation).
void expectSameRotation(const Quat& a, const Quat& b, float tol = 1e-5f) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, so its
    // size is 1 when they agree. The cosine is flat there: a tolerance of 1e-5 corresponds to
    // about half a degree.
    EXPECT_NEAR(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f, tol);
}

TEST(Euler, PositiveTurnsFollowTheConvention) {
    expectVec(fromEuler(Vec3(0, 90, 0)) * Vec3(0, 0, 1), Vec3(1, 0, 0));  // y turns +z toward +x
    expectVec(fromEuler(Vec3(0, 0, 90)) * Vec3(1, 0, 0), Vec3(0, 1, 0));  // z turns +x toward +y
    expectVec(fromEuler(Vec3(90, 0, 0)) * Vec3(0, 1, 0), Vec3(0, 0, 1));  // x turns +y toward +z
    expectVec(fromEuler(Vec3(0, 30, 0)) * Vec3(0, 0, 1), Vec3(0.5f, 0, std::sqrt(3.0f) / 2));
}

TEST(Euler, AppliedZThenXThenY) {
    Vec3 angles(20, 40, 60);
    // The rightmost factor acts first on a vector, so this turns 60 about z, then 20 about x, then
    // 40 about y.
    Quat composed = fromEuler(Vec3(0, 40, 0)) * fromEuler(Vec3(20, 0, 0)) * fromEuler(Vec3(0, 0, 60));
    expectSameRotation(fromEuler(angles), composed);
}

// Takes x, y, z in degrees, with x below 90 or above 270. Outside that band another triple
// describes the same rotation, so the input would not come back as itself: (120, 10, 20) equals
// (60, 190, 200).
class EulerRoundTrip : public ::testing::TestWithParam<Vec3> {};

TEST_P(EulerRoundTrip, ReadsBackTheSameAngles) {
    Vec3 v = GetParam();
    Vec3 back = toEuler(fromEuler(v));
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(back[i], 0.0f);
        EXPECT_LT(back[i], 360.0f);
    }
    // An angle of 0 that rounded to just below zero and wrapped to nearly 360 would pass the range
    // checks but fail here.
    expectVec(back, v, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(Vec3(0, 0, 0), Vec3(10, 20, 30), Vec3(350, 45, 300), Vec3(80, 180, 90),
                                           Vec3(300, 359, 1), Vec3(0, 270, 0), Vec3(0, 0, 180), Vec3(271, 90, 359),
                                           Vec3(45, 135, 225), Vec3(0, 359.5f, 0)),
                         [](const auto& info) {
                             const Vec3& v = info.param;
                             return tt_test::numbersName({v.x, v.y, v.z});
                         });

TEST(Euler, OutOfRangeInputsReadBackWrappedOrAsTheSameRotation) {
    // Each negative angle gains 360, and x = -10 is within 90 degrees of level, so the triple
    // itself is kept.
    expectVec(toEuler(fromEuler(Vec3(-10, -20, -30))), Vec3(350, 340, 330), 2e-3f);
    expectVec(toEuler(fromEuler(Vec3(0, 720 + 15, 0))), Vec3(0, 15, 0), 2e-3f);
    // Past straight up or down there is another set of angles for the same rotation.
    for (Vec3 v : {Vec3(120, 10, 20), Vec3(90, 30, 0), Vec3(270, 200, 0), Vec3(89.99f, 10, 10)}) {
        Vec3 back = toEuler(fromEuler(v));
        // Angles can't be compared here. At x = 90 only y minus z matters, so (90, 30, 0) and (90,
        // 40, 10) are one rotation.
        expectSameRotation(fromEuler(back), fromEuler(v), 1e-4f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
}

TEST(Transform, DirectionsFollowTheRotation) {
    Engine e;
    Transform& t = e.createObject("Van").transform();
    expectVec(t.forward(), Vec3(0, 0, 1));
    t.setEulerAngles(Vec3(0, 90, 0));
    expectVec(t.forward(), Vec3(1, 0, 0));
    expectVec(t.right(), Vec3(0, 0, -1));
    expectVec(t.up(), Vec3(0, 1, 0));
    t.setEulerAngles(Vec3(0, 0, 90));
    expectVec(t.right(), Vec3(0, 1, 0));
    expectVec(t.up(), Vec3(-1, 0, 0));
    t.setEulerAngles(Vec3(-90, 0, 0));
    // Looking straight up, only the sum of y and z is fixed by the rotation; the read-back has to
    // settle on zero for both.
    expectVec(t.eulerAngles(), Vec3(270, 0, 0), 2e-3f);
    expectVec(t.forward(), Vec3(0, 1, 0));  // x turns +z toward -y, so -90 about x looks up
}

TEST(Transform, SetParentKeepsTheWorldPoseOrTheLocalPose) {
    Engine e;
    Transform& parent = e.createObject("Parent").transform();
    parent.setPosition(Vec3(10, 0, 5));
    parent.setEulerAngles(Vec3(0, 90, 0));
    parent.setLocalScale(Vec3(2));
    Transform& child = e.createObject("Child").transform();
    child.setPosition(Vec3(1, 2, 3));
    child.setEulerAngles(Vec3(0, 45, 10));
    child.setLocalScale(Vec3(3));

    child.setParent(&parent);
    expectVec(child.position(), Vec3(1, 2, 3), 1e-4f);
    expectSameRotation(child.rotation(), fromEuler(Vec3(0, 45, 10)));
    expectVec(child.lossyScale(), Vec3(3));
    // The parent is scaled by 2, so keeping a world scale of 3 needs a local scale of 3 / 2.
    expectVec(child.localScale(), Vec3(1.5f));
    // Local x of the child is world -z of the parent's frame at twice the scale.
    expectVec(child.localPosition(), Vec3((5 - 3) / 2.0f, 1, (1 - 10) / 2.0f), 1e-4f);

    parent.setPosition(Vec3(10, 1, 5));
    expectVec(child.position(), Vec3(1, 3, 3), 1e-4f);  // a child moves with its parent

    // Still (1, 1, -4.5), since moving the parent leaves local values alone. After the detach this
    // becomes the world position, in place of (1, 3, 3).
    Vec3 local = child.localPosition();
    child.setParent(nullptr, false);
    expectVec(child.position(), local, 1e-5f);  // without keeping the world pose the local pose stays
    EXPECT_EQ(parent.childCount(), 0);
}

TEST(Transform, HierarchyQueries) {
    Engine e;
    Transform& van = e.createObject("Van").transform();
    Transform& wheels = e.createObject("Wheels", &van).transform();
    Transform& wheel = e.createObject("FrontLeft", &wheels).transform();
    EXPECT_EQ(van.find("Wheels/FrontLeft"), &wheel);
    EXPECT_EQ(van.find("Wheels/Nope"), nullptr);
    EXPECT_EQ(wheel.root(), &van);
    EXPECT_TRUE(wheel.isChildOf(van));
    van.setParent(&wheel);  // would make a loop: refused
    EXPECT_EQ(van.parent(), nullptr);

    van.setPosition(Vec3(0, 0, 100));
    van.setEulerAngles(Vec3(0, 180, 0));
    wheels.setLocalPosition(Vec3(1, 0, 2));
    // Half a turn about y negates x and z: (1, 0, 2) becomes (-1, 0, -2), and the van's z of 100
    // gives 98.
    expectVec(wheels.position(), Vec3(-1, 0, 98), 1e-4f);
    Vec3 p(3, -2, 7);
    expectVec(wheels.inverseTransformPoint(wheels.transformPoint(p)), p, 1e-4f);
    // A direction is only turned; the van's position of 100 along z must not enter the result.
    expectVec(van.transformDirection(Vec3(0, 0, 1)), Vec3(0, 0, -1));
}

TEST(Transform, LookRotationFacesTheTarget) {
    Engine e;
    Transform& cam = e.createObject("Camera").transform();
    cam.setPosition(Vec3(0, 10, -10));
    cam.lookAt(Vec3(0, 0, 0));
    expectVec(cam.forward(), glm::normalize(Vec3(0, -1, 1)));
    // The forward direction alone leaves the roll open, so this checks that the camera is not
    // upside down.
    EXPECT_GT(cam.up().y, 0.0f);
    expectVec(lookRotation(Vec3(1, 0, 0)) * Vec3(0, 0, 1), Vec3(1, 0, 0));
}

TEST(Transform, VersionGrowsWhenAParentMoves) {
    Engine e;
    Transform& parent = e.createObject("P").transform();
    Transform& child = e.createObject("C", &parent).transform();
    // The child itself is not touched after this read. Its version must still grow, so that code
    // watching only the child notices a moved ancestor.
    uint64_t before = child.version();
    parent.setLocalPosition(Vec3(1, 0, 0));
    EXPECT_GT(child.version(), before);
}

}  // namespace
