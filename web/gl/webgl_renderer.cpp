// WebGL 2 beneath the fixed-function layer. The program's own OpenGL names
// (glClear, glViewport, ...) belong to the layer, so WebGL is reached
// through Emscripten's emscripten_gl* names. The GPU objects are made with
// the renderer: two programs, one that blends each quad's colour across it
// and one that takes it flat, a vertex buffer and an index buffer refilled
// with each batch, with the triangles batch_draws.h plans for it. A lost
// context takes them with it: while it is lost nothing reaches WebGL, and
// the first draw after it is restored makes them again.
#include "web/gl/webgl_renderer.h"

#include "web/gl/batch_draws.h"
#include "web/gl/quad_batch.h"
#include "web/gl/renderer.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>

extern "C" {
void emscripten_glAttachShader(GLuint program, GLuint shader);
void emscripten_glBindAttribLocation(GLuint program, GLuint index, const GLchar *name);
void emscripten_glBindBuffer(GLenum target, GLuint buffer);
void emscripten_glBindVertexArray(GLuint array);
void emscripten_glBufferData(GLenum target, GLsizeiptr size, const void *data, GLenum usage);
void emscripten_glClear(GLbitfield mask);
void emscripten_glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void emscripten_glClearDepthf(GLfloat depth);
void emscripten_glCompileShader(GLuint shader);
GLuint emscripten_glCreateProgram();
GLuint emscripten_glCreateShader(GLenum type);
void emscripten_glDepthMask(GLboolean flag);
void emscripten_glDisable(GLenum capability);
void emscripten_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void *indices);
void emscripten_glEnable(GLenum capability);
void emscripten_glEnableVertexAttribArray(GLuint index);
void emscripten_glGenBuffers(GLsizei count, GLuint *buffers);
void emscripten_glGenVertexArrays(GLsizei count, GLuint *arrays);
void emscripten_glLinkProgram(GLuint program);
void emscripten_glShaderSource(GLuint shader, GLsizei count, const GLchar *const *source,
                               const GLint *length);
void emscripten_glUseProgram(GLuint program);
void emscripten_glVertexAttrib4f(GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w);
void emscripten_glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized,
                                      GLsizei stride, const void *pointer);
void emscripten_glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
}

namespace {

constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kColorAttribute = 1;
constexpr GLuint kViewportAttribute = 2;

// Window pixels to clip space for the viewport (x, y, width / 2, height /
// 2), an attribute with one value for every vertex: unlike a uniform's, its
// place needs no question to the GPU process, which would wait for the
// link, and one value serves both programs. The page's canvas
// has no alpha, so a colour is its red, green and blue; SHADING is flat or
// smooth.
constexpr const char *kVertexShader = R"(
in vec4 viewport;
in vec3 position;
in vec4 color;
SHADING out vec3 shade;
void main() {
    gl_Position = vec4((position.xy - viewport.xy) / viewport.zw - 1.0, position.z, 1.0);
    shade = color.rgb;
}
)";

constexpr const char *kFragmentShader = R"(
precision highp float;
SHADING in vec3 shade;
out vec4 fragment;
void main() {
    fragment = vec4(shade, 1.0);
}
)";

constexpr const char *kSmoothShading = "#version 300 es\n#define SHADING smooth\n";
constexpr const char *kFlatShading = "#version 300 es\n#define SHADING flat\n";

// The vertex array's stride and offsets come from this struct and whole quads are uploaded as raw
// bytes, so padding or a new field would change what is sent.
static_assert(sizeof(WindowVertex) == 16, "three floats and four bytes a corner");
// With 16384 quads the highest corner is 65535, exactly the largest 16-bit index.
static_assert(kBatchQuads * 4 <= 65536, "every corner of a batch within a 16-bit index");

BatchDraws draws{};

// What the renderer knows of the context's objects, in one place so that
// it can be kept when the program's memory is put back.
struct RendererState {
    bool ready;
    bool contextLost;
    GLuint smooth; // the programs, blending the colour or taking it flat
    GLuint flat;
    // WebGL asks the GPU process whether a program linked the first time
    // the program is used, and the question waits for all that was sent
    // before it: each is used once before the first batch is sent.
    bool used;
};

RendererState renderer{false, false, 0, 0, false};

GLuint compiledShader(GLenum type, const char *shading, const char *source) {
    const GLuint shader = emscripten_glCreateShader(type);
    const char *const sources[2] = {shading, source};
    emscripten_glShaderSource(shader, 2, sources, nullptr);
    emscripten_glCompileShader(shader);
    return shader;
}

GLuint linkedProgram(const char *shading) {
    const GLuint program = emscripten_glCreateProgram();
    emscripten_glAttachShader(program, compiledShader(GL_VERTEX_SHADER, shading, kVertexShader));
    emscripten_glAttachShader(program, compiledShader(GL_FRAGMENT_SHADER, shading, kFragmentShader));
    emscripten_glBindAttribLocation(program, kPositionAttribute, "position");
    emscripten_glBindAttribLocation(program, kColorAttribute, "color");
    emscripten_glBindAttribLocation(program, kViewportAttribute, "viewport");
    emscripten_glLinkProgram(program);
    return program;
}

void makeObjects() {
    renderer.smooth = linkedProgram(kSmoothShading);
    renderer.flat = linkedProgram(kFlatShading);

    GLuint vertexArray = 0;
    emscripten_glGenVertexArrays(1, &vertexArray);
    emscripten_glBindVertexArray(vertexArray);
    GLuint buffers[2] = {};
    emscripten_glGenBuffers(2, buffers);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    emscripten_glEnableVertexAttribArray(kPositionAttribute);
    emscripten_glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(WindowVertex),
                                     reinterpret_cast<const void *>(offsetof(WindowVertex, x)));
    emscripten_glEnableVertexAttribArray(kColorAttribute);
    emscripten_glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(WindowVertex),
                                     reinterpret_cast<const void *>(offsetof(WindowVertex, color)));
    emscripten_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    renderer.ready = true;
    renderer.used = false;
}

// Needs none of the objects, so a clear works before the first draw. It covers the whole target
// whatever the viewport, since glClear is not limited by it.
void clearWithWebGL(const ClearRequest &request) {
    if (renderer.contextLost) {
        return;
    }
    GLbitfield mask = 0;
    if (request.color) {
        emscripten_glClearColor(request.red, request.green, request.blue, request.alpha);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (request.depth) {
        emscripten_glClearDepthf(request.depthValue);
        // A depth clear obeys the depth mask and would leave the buffer unchanged with depth
        // writes off.
        emscripten_glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    emscripten_glClear(mask);
}

void drawWithWebGL(const Quad *quads, int quadCount, const DrawState &state) {
    if (renderer.contextLost) {
        return;
    }
    if (!renderer.ready) {
        makeObjects();
    }
    planBatchDraws(quads, quadCount, state.depthTest, draws);
    if (!renderer.used) {
        emscripten_glUseProgram(renderer.smooth);
        emscripten_glUseProgram(renderer.flat);
        renderer.used = true;
    }
    emscripten_glViewport(state.x, state.y, state.width, state.height);
    emscripten_glVertexAttrib4f(kViewportAttribute, static_cast<float>(state.x), static_cast<float>(state.y),
                                static_cast<float>(state.width) / 2.0F,
                                static_cast<float>(state.height) / 2.0F);
    if (state.depthTest) {
        emscripten_glEnable(GL_DEPTH_TEST);
    } else {
        emscripten_glDisable(GL_DEPTH_TEST);
    }
    emscripten_glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCount) * sizeof(Quad), quads,
                            GL_STREAM_DRAW);
    emscripten_glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(draws.indexCount) * 2,
                            draws.indices, GL_STREAM_DRAW);
    for (int i = 0; i < draws.runCount; ++i) {
        const DrawRun &run = draws.runs[i];
        if (i == 0 || run.flat != draws.runs[i - 1].flat) {
            emscripten_glUseProgram(run.flat ? renderer.flat : renderer.smooth);
        }
        emscripten_glDrawElements(
            GL_TRIANGLES, run.indexCount, GL_UNSIGNED_SHORT,
            reinterpret_cast<const void *>(static_cast<std::uintptr_t>(run.firstIndex) * 2));
    }
}

} // namespace

// The programs are made as the window gets its context, long before the
// first drawing needs them: the GPU process compiles and links them
// meanwhile, and the first draw does not wait for it.
void installWebGLRenderer() {
    if (!renderer.ready && !renderer.contextLost) {
        makeObjects();
    }
    installRenderer(Renderer{clearWithWebGL, drawWithWebGL});
}

// Losing the context drops ready as well, since the old object names mean nothing in a restored
// one. Nothing is deleted, as the objects went with the context. On restoring, only the lost flag
// changes, and the next draw finds ready false and runs makeObjects.
void setWebGLContextLost(bool lost) {
    renderer.contextLost = lost;
    if (lost) {
        renderer.ready = false;
    }
}

// Points at the live state, not a copy, and goes with the size below. The struct holds only plain
// values, so its bytes can be saved and written back as they are.
void *webGLRendererState() { return &renderer; }

int webGLRendererStateSize() { return static_cast<int>(sizeof(renderer)); }
