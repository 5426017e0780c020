// The program's handlers and display, with the stand-ins the recording
// renderer gives for GLUT.
#include "tests/layer/program_frames.h"

#include "sketch/editing.h"
#include "sketch/options.h"
#include "sketch/primitive_store.h"
#include "tests/layer/recording_renderer.h"
#include "view/scene.h"
#include "view/view_state.h"
#include "web/gl/gl_functions.h"

#include <GL/glut.h>

#include <cstdio>

namespace {

// Indexed by the integer value of a call's function, as are the two count tables below, so all
// three must list the functions in that enum's order. Entry 4, glPolygonMode, has two enums and no
// numbers.
const char *const kFunctionNames[] = {
    "glBegin",      "glEnd",        "glVertex3d",     "glColor3d", "glPolygonMode", "glPointSize",
    "glLineWidth",  "glMatrixMode", "glLoadIdentity", "glOrtho",   "glRotatef",     "glViewport",
    "glClearColor", "glClearDepth", "glEnable",       "glDisable", "glClear",       "glFlush",
};

// How many numbers each function takes, and whether it takes enums first.
const int kNumberCounts[] = {0, 0, 3, 3, 0, 1, 1, 0, 0, 6, 4, 4, 4, 1, 0, 0, 0, 0};
const int kEnumCounts[] = {1, 0, 0, 0, 2, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0};

} // namespace

// The drawing lives in globals that outlast a caller, so it is emptied first. Recording starts
// before the OpenGL calls, so that they act on the fresh layer.
void startProgram() {
    for (Primitive &primitive : primitives) {
        primitive = Primitive{};
    }
    primitiveCount = 0;
    editing = false;
    selectedPrimitive = 0;
    selectedColor = 0;
    startRecording();
    // As initGL sets them, then the first reshape.
    glClearColor(1.0F, 1.0F, 1.0F, 1.0F);
    glClearDepth(1.0);
    glPointSize(10.0F);
    glLineWidth(5.0F);
    glEnable(GL_DEPTH_TEST);
    // The initial size, not the current one, so a window reshaped earlier has no effect here.
    onReshape(kInitialWindowWidth, kInitialWindowHeight);
}

void press(int x, int y) { onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y); }

void pressEnter() { onKeyboard(kEnterKey, 0, 0); }

// As the menus' handlers choose them.
void choosePrimitive(int row) { selectedPrimitive = row; }

void chooseColor(int row) { selectedColor = row; }

void drawFrame() {
    startFrame();
    onDisplay();
}

void drawFanOverStrip() {
    choosePrimitive(1);
    chooseColor(1);
    for (const int x : {100, 200, 300, 400}) {
        // The strip zigzags: y is 200, 300, 200, 300 at x = 100, 200, 300, 400.
        press(x, x % 200 == 0 ? 300 : 200);
    }
    pressEnter();
    choosePrimitive(2);
    chooseColor(2);
    // The fan's shared vertex (250, 400) comes first; the other four lie along y = 250, inside the
    // strip's 200 to 300, so the two overlap.
    for (const int x : {250, 100, 200, 300, 400}) {
        press(x, x == 250 ? 400 : 250);
    }
    pressEnter();
}

std::string callText(const GlCall &call) {
    const auto function = static_cast<int>(call.function);
    std::string text = kFunctionNames[function];
    text += '(';
    // Stays empty until an argument is written, so glEnd gives "glEnd()" and GL_TRIANGLES gives
    // "glBegin(4)".
    const char *separator = "";
    if (kEnumCounts[function] > 0) {
        text += std::to_string(call.first);
        separator = ", ";
    }
    if (kEnumCounts[function] > 1) {
        text += separator + std::to_string(call.second);
    }
    for (int i = 0; i < kNumberCounts[function]; ++i) {
        // Seventeen significant digits keep different doubles apart in the text; the longest such
        // number takes 24 characters and the terminator.
        char number[32];
        (void)std::snprintf(number, sizeof number, "%.17g", call.numbers[i]);
        text += separator;
        text += number;
        separator = ", ";
    }
    return text + ')';
}

std::vector<std::string> frameTexts() {
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(recordedFrame().callCount));
    for (int i = 0; i < recordedFrame().callCount; ++i) {
        texts.push_back(callText(recordedFrame().calls[i]));
    }
    return texts;
}
