// Matrix products and the two matrices the program builds. The arguments
// are narrowed to float before any arithmetic, as OpenGL drivers do.
#include "web/gl/matrix.h"

#include <cmath>

namespace {

// Every access by row and column goes through these two, so the storage order is decided here
// alone. The translation column is contiguous: row 1, column 3 is element[13].
float &at(Matrix &matrix, int row, int column) { return matrix.element[column * 4 + row]; }
float at(const Matrix &matrix, int row, int column) { return matrix.element[column * 4 + row]; }

constexpr double kPi = 3.14159265358979323846;

} // namespace

Matrix identityMatrix() {
    Matrix matrix{};
    for (int i = 0; i < 4; ++i) {
        at(matrix, i, i) = 1.0F;
    }
    return matrix;
}

// The sums go into a fresh matrix, so a caller may assign the result back over a or b.
Matrix multiplied(const Matrix &a, const Matrix &b) {
    Matrix product{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0F;
            for (int k = 0; k < 4; ++k) {
                sum += at(a, row, k) * at(b, k, column);
            }
            at(product, row, column) = sum;
        }
    }
    return product;
}

// Maps each range of bounds onto -1 to 1. With left 0 and right 200 the scale is 0.01 and the
// offset -1, so x = 0 lands on -1 and x = 200 on 1. The two bounds of a pair must differ, because
// their difference is the divisor.
Matrix orthoMatrix(double left, double right, double bottom, double top, double nearPlane, double farPlane) {
    const auto l = static_cast<float>(left);
    const auto r = static_cast<float>(right);
    const auto b = static_cast<float>(bottom);
    const auto t = static_cast<float>(top);
    const auto n = static_cast<float>(nearPlane);
    const auto f = static_cast<float>(farPlane);
    Matrix matrix = identityMatrix();
    at(matrix, 0, 0) = 2.0F / (r - l);
    at(matrix, 0, 3) = -(r + l) / (r - l);
    at(matrix, 1, 1) = 2.0F / (t - b);
    at(matrix, 1, 3) = -(t + b) / (t - b);
    // Negative because the eye looks down -z: z = -nearPlane comes out as -1 and z = -farPlane as
    // 1.
    at(matrix, 2, 2) = -2.0F / (f - n);
    at(matrix, 2, 3) = -(f + n) / (f - n);
    return matrix;
}

// The angle is converted in double and only the results are narrowed. At 90 degrees the cosine is
// a tiny non-zero number, not exactly 0.
Turn turnOf(float degrees) {
    const double radians = static_cast<double>(degrees) * kPi / 180.0;
    return Turn{static_cast<float>(std::sin(radians)), static_cast<float>(std::cos(radians))};
}

Matrix rotationMatrix(float degrees, float x, float y, float z) {
    return rotationMatrix(turnOf(degrees), x, y, z);
}

// Turns counter-clockwise about the axis for a positive angle: about (0, 0, 1) the upper left
// becomes c, -s over s, c. The axis may have any length but zero, as it is normalised first.
Matrix rotationMatrix(const Turn &turn, float x, float y, float z) {
    const float s = turn.sine;
    const float c = turn.cosine;
    Matrix matrix = identityMatrix();
    const float length = std::sqrt(x * x + y * y + z * z);
    // An axis of no length has no direction, and dividing by it would fill the matrix with NaN, so
    // the result is no turn at all.
    if (length == 0.0F) {
        return matrix;
    }
    x /= length;
    y /= length;
    z /= length;
    const float t = 1.0F - c;
    at(matrix, 0, 0) = x * x * t + c;
    at(matrix, 0, 1) = x * y * t - z * s;
    at(matrix, 0, 2) = x * z * t + y * s;
    at(matrix, 1, 0) = y * x * t + z * s;
    at(matrix, 1, 1) = y * y * t + c;
    at(matrix, 1, 2) = y * z * t - x * s;
    at(matrix, 2, 0) = z * x * t - y * s;
    at(matrix, 2, 1) = z * y * t + x * s;
    at(matrix, 2, 2) = z * z * t + c;
    return matrix;
}

// The point's own w is taken as 1, which is why m[12] to m[15] are added unscaled.
ClipPoint transformed(const Matrix &matrix, double x, double y, double z) {
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    const auto fz = static_cast<float>(z);
    const float *m = matrix.element;
    return ClipPoint{m[0] * fx + m[4] * fy + m[8] * fz + m[12], m[1] * fx + m[5] * fy + m[9] * fz + m[13],
                     m[2] * fx + m[6] * fy + m[10] * fz + m[14], m[3] * fx + m[7] * fy + m[11] * fz + m[15]};
}
