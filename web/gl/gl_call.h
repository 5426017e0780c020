// One OpenGL call as the layer records it: which function, its enum
// arguments and its numbers. The frame record keeps a frame of them, and a
// replay does them again.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>

enum class GlFunction : std::uint8_t {
    kBegin,
    kEnd,
    kVertex3d,
    kColor3d,
    kPolygonMode,
    kPointSize,
    kLineWidth,
    kMatrixMode,
    kLoadIdentity,
    kOrtho,
    kRotatef,
    kViewport,
    kClearColor,
    kClearDepth,
    kEnable,
    kDisable,
    kClear,
    kFlush,
};

// One call: its enum arguments (glBegin's mode; glPolygonMode's face and
// mode; glClear's mask) and its numbers, in the order the call takes them;
// glRotatef also keeps the sine and cosine of its angle after them, for a
// replay to turn by.
struct GlCall {
    GlFunction function;
    GLenum first;
    GLenum second;
    double numbers[6];
};

// The page reads the record straight from memory, so its layout is fixed.
static_assert(sizeof(GlCall) == 64 && offsetof(GlCall, first) == 4 && offsetof(GlCall, second) == 8 &&
                  offsetof(GlCall, numbers) == 16,
              "the page's script reads GlCall at these offsets");
