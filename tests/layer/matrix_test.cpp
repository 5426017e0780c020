// The matrices of glOrtho and glRotatef, and the order of a product: the
// program's projection maps its world to the window's corners, and 36
// turns of 10 degrees come back to where they started.
#include "web/gl/matrix.h"

#include <gtest/gtest.h>

namespace {

constexpr float kClose = 1e-5F;

void expectPoint(const ClipPoint &point, float x, float y, float z) {
    EXPECT_NEAR(point.x, x, kClose);
    EXPECT_NEAR(point.y, y, kClose);
    EXPECT_NEAR(point.z, z, kClose);
    EXPECT_NEAR(point.w, 1.0F, kClose);
}

TEST(MatrixTest, OrthoMapsTheViewVolumeToTheUnitCube) {
    // The program's view of a 1024 x 512 window: x -2 .. 2, y -1 .. 1, near 0, far 10.
    const Matrix ortho = orthoMatrix(-2.0, 2.0, -1.0, 1.0, 0.0, 10.0);
    expectPoint(transformed(ortho, -2.0, -1.0, 0.0), -1.0F, -1.0F, -1.0F);
    expectPoint(transformed(ortho, 2.0, 1.0, -10.0), 1.0F, 1.0F, 1.0F);
    // The fills lie at z = -1: a tenth of the way to the far plane.
    expectPoint(transformed(ortho, 0.0, 0.0, -1.0), 0.0F, 0.0F, -0.8F);
}

TEST(MatrixTest, RotationTurnsCounterClockwiseAboutItsAxis) {
    expectPoint(transformed(rotationMatrix(90.0F, 0.0F, 0.0F, 1.0F), 1.0, 0.0, 0.0), 0.0F, 1.0F, 0.0F);
    expectPoint(transformed(rotationMatrix(90.0F, 0.0F, 0.0F, 2.0F), 0.0, 1.0, 0.5), -1.0F, 0.0F, 0.5F);
    expectPoint(transformed(rotationMatrix(90.0F, 1.0F, 0.0F, 0.0F), 0.0, 1.0, 0.0), 0.0F, 0.0F, 1.0F);
    expectPoint(transformed(rotationMatrix(30.0F, 0.0F, 0.0F, 0.0F), 0.25, 0.5, 0.0), 0.25F, 0.5F, 0.0F);
}

TEST(MatrixTest, ThirtySixStepsMakeAWholeTurn) {
    Matrix turned = identityMatrix();
    for (int step = 0; step < 36; ++step) {
        turned = multiplied(turned, rotationMatrix(10.0F, 0.0F, 0.0F, 1.0F));
    }
    expectPoint(transformed(turned, 0.75, -0.5, 0.0), 0.75F, -0.5F, 0.0F);
}

TEST(MatrixTest, AProductAppliesItsRightFactorFirst) {
    // Scale x by 2 (ortho -1 .. 1 halved), then turn by 90 degrees.
    const Matrix scale = orthoMatrix(-0.5, 0.5, -1.0, 1.0, -1.0, 1.0);
    const Matrix turn = rotationMatrix(90.0F, 0.0F, 0.0F, 1.0F);
    expectPoint(transformed(multiplied(turn, scale), 0.25, 0.0, 0.0), 0.0F, 0.5F, 0.0F);
    expectPoint(transformed(multiplied(scale, turn), 0.25, 0.0, 0.0), 0.0F, 0.25F, 0.0F);
}

} // namespace
