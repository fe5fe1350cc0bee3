/*
 * Checks how a view frustum sorts spheres into Inside, Intersect and Outside. A frustum gets its
 * lens values once through setInternals and its position and axes through setCamera, and
 * testSphere needs both. The tests cover the derived values first, then a table of spheres around
 * two cameras, then cameras whose axes collapse to zero. Expected results sit close to the limits,
 * so a small change in the slack at a face flips a row.
 */
#include "scene/ViewFrustum.h"

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <vector>

namespace {

// Half angle of 22.5 degrees, width to height 4:3, near depth 0.1 and far depth 100. The camera is
// left unset, so call setCamera before testSphere.
pelk::ViewFrustum gameFrustum() {
    pelk::ViewFrustum frustum;
    frustum.setInternals(glm::pi<float>() / 8.0f, 4.0f / 3.0f, 0.1f, 100.0f);
    return frustum;
}

TEST(ViewFrustumTest, DerivesTheGameInternals) {
    const pelk::ViewFrustum frustum = gameFrustum();
    EXPECT_FLOAT_EQ(frustum.halfAngle, 0.3926991f);
    EXPECT_FLOAT_EQ(frustum.aspectRatio, 1.3333334f);
    // tan rounded through float: exactly a float value held in a double.
    EXPECT_EQ(frustum.tanHalfAngle, static_cast<double>(static_cast<float>(frustum.tanHalfAngle)));
    EXPECT_NEAR(frustum.tanHalfAngle, 0.41421357, 1e-8);
    // How far a sphere of radius 1 reaches past a slanted face, measured across the view: 1 / cos
    // of that face's half angle. Vertically that is 1 / cos(22.5 degrees) = 1.08239; sideways the
    // tangent is 4/3 * 0.41421 = 0.55228, giving sqrt(1 + 0.55228^2) = 1.14237.
    EXPECT_NEAR(frustum.sphereScaleX, 1.1423740f, 1e-6f);
    EXPECT_NEAR(frustum.sphereScaleY, 1.0823922f, 1e-6f);
}

// One row of the table: a camera, a sphere in world space and the expected class. A radius of 0
// makes it a point, which tests the bare edge without any slack.
struct SphereCase {
    const char* name;
    glm::vec3 eye;
    glm::vec3 target;
    glm::vec3 center;
    float radius;
    pelk::FrustumTest expected;
};

TEST(ViewFrustumTest, ClassifiesSpheres) {
    const glm::vec3 origin(0.0f);
    const glm::vec3 ahead(0.0f, 0.0f, -1.0f);
    // Depth 50 and 20: horizontal half-extents 27.61424 and 11.04570 (from the float-rounded tangent).
    const float edge50 = 4.0f / 3.0f * 0.41421357f * 50.0f;
    // Depth 10: half-extents 5.52285 across and 4.14214 up and down.
    const float edge10 = 4.0f / 3.0f * 0.41421357f * 10.0f, top10 = 0.41421357f * 10.0f;
    // The side rows bracket the scaled radius. At depth 10 the left edge is at 5.523 and radius 1
    // adds 1.142, so 1.1 past the edge still touches and 1.2 does not. At depth 50 radius 10 adds
    // 11.42, hence the pair 11.3 and 11.5.
    const std::vector<SphereCase> cases = {
        {"middle of the view", origin, ahead, {0, 0, -50}, 1, pelk::Inside},
        {"touching the far face", origin, ahead, {0, 0, -100.5f}, 1, pelk::Intersect},
        {"beyond the far face", origin, ahead, {0, 0, -101.5f}, 1, pelk::Outside},
        {"reaching past the near face", origin, ahead, {0, 0, 0.5f}, 1, pelk::Intersect},
        {"behind the camera", origin, ahead, {0, 0, 2}, 1, pelk::Outside},
        {"across the top edge at depth 10", origin, ahead, {0, 5.0f, -10}, 1, pelk::Intersect},
        {"above the top edge at depth 10", origin, ahead, {0, 5.3f, -10}, 1, pelk::Outside},
        {"below the bottom edge at depth 10", origin, ahead, {0, -5.3f, -10}, 1, pelk::Outside},
        {"point just inside the right edge", origin, ahead, {5.5f, 0, -10}, 0, pelk::Inside},
        {"point just outside the right edge", origin, ahead, {5.6f, 0, -10}, 0, pelk::Outside},
        {"point just outside the left edge", origin, ahead, {-5.6f, 0, -10}, 0, pelk::Outside},
        // A sphere that only touches one face is partly in view on that side alone; the
        // sphere reaches its radius / cos(half angle) past the edge at that depth.
        {"touching only the left edge", origin, ahead, {-edge10 - 1.1f, 0, -10}, 1, pelk::Intersect},
        {"just beyond the left edge", origin, ahead, {-edge10 - 1.2f, 0, -10}, 1, pelk::Outside},
        {"touching only the bottom edge", origin, ahead, {0, -top10 - 1.05f, -10}, 1, pelk::Intersect},
        {"just below the bottom edge", origin, ahead, {0, -top10 - 1.2f, -10}, 1, pelk::Outside},
        {"touching only the near face", origin, ahead, {0, 0, -0.05f}, 0.1f, pelk::Intersect},
        {"just short of the near face", origin, ahead, {0, 0, -0.05f}, 0.04f, pelk::Outside},
        {"piece 11.3 beyond the side edge is drawn", origin, ahead, {edge50 + 11.3f, 0, -50}, 10, pelk::Intersect},
        {"piece 11.5 beyond the side edge is culled", origin, ahead, {edge50 + 11.5f, 0, -50}, 10, pelk::Outside},
        // Looking along +X from elsewhere: right is +Z, so the axes must come from the camera.
        {"moved camera, straight ahead", {10, 5, 10}, {11, 5, 10}, {60, 5, 10}, 1, pelk::Inside},
        {"moved camera, behind", {10, 5, 10}, {11, 5, 10}, {-40, 5, 10}, 1, pelk::Outside},
        {"moved camera, right edge inside", {10, 5, 10}, {11, 5, 10}, {20, 5, 15.5f}, 0, pelk::Inside},
        {"moved camera, right edge outside", {10, 5, 10}, {11, 5, 10}, {20, 5, 15.6f}, 0, pelk::Outside},
        {"moved camera, above", {10, 5, 10}, {11, 5, 10}, {20, 10.3f, 10}, 1, pelk::Outside},
    };
    // One frustum serves all rows, so setCamera must replace the previous camera completely and
    // leave the lens values alone.
    pelk::ViewFrustum frustum = gameFrustum();
    for (const SphereCase& c : cases) {
        frustum.setCamera(c.eye, c.target, glm::vec3(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(frustum.testSphere(c.center, c.radius), c.expected) << c.name;
    }
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Degenerate cameras give zero axes, never NaN, and only depth still decides.
TEST(ViewFrustumTest, DegenerateCamerasStayFinite) {
    pelk::ViewFrustum frustum = gameFrustum();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);

    // The view direction is parallel to up, so their cross product, the right axis, has no length
    // to normalise. axisZ points from the target back to the eye, hence -Y here.
    frustum.setCamera(glm::vec3(0.0f), glm::vec3(0.0f, 10.0f, 0.0f), up);  // looking straight up
    EXPECT_EQ(frustum.axisZ, glm::vec3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(frustum.axisX, glm::vec3(0.0f));
    EXPECT_TRUE(finite(frustum.axisY));
    EXPECT_EQ(frustum.testSphere({0, 50, 0}, 1), pelk::Inside);
    // With a usable right axis this sphere would be out: at depth 50 the side limit is 27.61 +
    // 1.14 = 28.76, less than 30. A zero axis makes the sideways offset 0, which passes.
    EXPECT_EQ(frustum.testSphere({30, 50, 0}, 1), pelk::Inside) << "no side test without a right axis";
    EXPECT_EQ(frustum.testSphere({0, 150, 0}, 1), pelk::Outside);
    EXPECT_EQ(frustum.testSphere({0, -5, 0}, 1), pelk::Outside);

    const glm::vec3 spot(3.0f, 2.0f, 1.0f);
    frustum.setCamera(spot, spot, up);  // on its own target: every depth is 0
    EXPECT_EQ(frustum.axisZ, glm::vec3(0.0f));
    EXPECT_EQ(frustum.axisX, glm::vec3(0.0f));
    EXPECT_EQ(frustum.axisY, glm::vec3(0.0f));
    // Depth 0 lies 0.1 short of the near face, so radius 1 reaches across it while 0.05 in the
    // next check does not.
    EXPECT_EQ(frustum.testSphere({50, -20, 7}, 1), pelk::Intersect);
    EXPECT_EQ(frustum.testSphere({50, -20, 7}, 0.05f), pelk::Outside);
}

}  // namespace
