// Each function makes its call once, as the record keeps it and as the
// pipeline does it: the record holds exactly what the pipeline was given.
#include "web/gl/gl_functions.h"

#include "web/gl/fixed_pipeline.h"
#include "web/gl/frame_record.h"
#include "web/gl/gl_call.h"
#include "web/gl/matrix.h"

#include <GL/gl.h>

namespace {

void made(const GlCall &call) {
    recordCall(call);
    pipelineCall(call);
}

double number(int value) { return static_cast<double>(value); }

} // namespace

void startFrame() { beginFrameRecord(pipelineState()); }

void finishFrame() {
    flushPipeline();
    finishFrameRecord();
}

// NOLINTBEGIN(readability-identifier-naming): OpenGL's own names.

void glBegin(GLenum mode) { made({GlFunction::kBegin, mode, 0, {}}); }

void glEnd() { made({GlFunction::kEnd, 0, 0, {}}); }

void glVertex3d(GLdouble x, GLdouble y, GLdouble z) { made({GlFunction::kVertex3d, 0, 0, {x, y, z}}); }

void glColor3d(GLdouble red, GLdouble green, GLdouble blue) {
    made({GlFunction::kColor3d, 0, 0, {red, green, blue}});
}

void glPolygonMode(GLenum face, GLenum mode) { made({GlFunction::kPolygonMode, face, mode, {}}); }

void glPointSize(GLfloat size) { made({GlFunction::kPointSize, 0, 0, {size}}); }

void glLineWidth(GLfloat width) { made({GlFunction::kLineWidth, 0, 0, {width}}); }

void glMatrixMode(GLenum mode) { made({GlFunction::kMatrixMode, mode, 0, {}}); }

void glLoadIdentity() { made({GlFunction::kLoadIdentity, 0, 0, {}}); }

void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble nearPlane,
             GLdouble farPlane) {
    made({GlFunction::kOrtho, 0, 0, {left, right, bottom, top, nearPlane, farPlane}});
}

// The call keeps the turn's sine and cosine too, so that a replay turns by
// exactly the same.
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    const Turn turn = turnOf(angle);
    made({GlFunction::kRotatef, 0, 0, {angle, x, y, z, turn.sine, turn.cosine}});
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    made({GlFunction::kViewport, 0, 0, {number(x), number(y), number(width), number(height)}});
}

void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    made({GlFunction::kClearColor, 0, 0, {red, green, blue, alpha}});
}

void glClearDepth(GLclampd depth) { made({GlFunction::kClearDepth, 0, 0, {depth}}); }

void glEnable(GLenum capability) { made({GlFunction::kEnable, capability, 0, {}}); }

void glDisable(GLenum capability) { made({GlFunction::kDisable, capability, 0, {}}); }

void glClear(GLbitfield mask) { made({GlFunction::kClear, mask, 0, {}}); }

void glFlush() { made({GlFunction::kFlush, 0, 0, {}}); }

// NOLINTEND(readability-identifier-naming)
