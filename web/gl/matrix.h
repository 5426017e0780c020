// The matrix arithmetic of the fixed-function pipeline: 4 x 4 matrices in
// OpenGL's column-major order, in single precision as desktop drivers keep
// them, so that a drawing turned step by step drifts as it does there.
#pragma once

struct Matrix {
    float element[16]; // column-major: element[column * 4 + row]
};

struct ClipPoint {
    float x;
    float y;
    float z;
    float w;
};

Matrix identityMatrix();
// a * b: b applies first, as glMultMatrix(b) on a current matrix a.
Matrix multiplied(const Matrix &a, const Matrix &b);
// The matrices glOrtho and glRotatef multiply the current matrix by.
Matrix orthoMatrix(double left, double right, double bottom, double top, double nearPlane, double farPlane);
Matrix rotationMatrix(float degrees, float x, float y, float z);
// A turn by its sine and cosine, as rotationMatrix takes them from its
// angle, and the rotation by a turn kept so.
struct Turn {
    float sine;
    float cosine;
};
Turn turnOf(float degrees);
Matrix rotationMatrix(const Turn &turn, float x, float y, float z);
ClipPoint transformed(const Matrix &matrix, double x, double y, double z);
