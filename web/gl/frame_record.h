// The record of a frame: every OpenGL call the program makes while it draws
// one (from the start of its display handler to the buffer swap), kept as it
// was made, function and arguments, in static storage. The window script
// says when a frame starts; the swap ends it, and the record then holds that
// whole frame until the next one starts, for the page to read (what is drawn,
// call by call). Calls made outside a frame (a reshape, a tick of the
// rotation) change the state the next frame starts from but are not in it.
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
// mode; glClear's mask) and its numbers, in the order the call takes them.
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

// The fullest drawing is 100 primitives of 100 vertices in three passes:
// some 61,000 calls.
constexpr int kMaxFrameCalls = 65536;

void beginFrameRecord();
void finishFrameRecord();
// Called by each OpenGL function of the layer; kept only inside a frame.
void recordCall(const GlCall &call);

// The last frame (or the one being drawn): its calls, how many, whether
// more were made than the record holds, and how many frames were recorded.
const GlCall *frameCalls();
int frameCallCount();
bool frameRecordOverflowed();
int recordedFrameCount();
