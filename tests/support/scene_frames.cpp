// The last frame of each scene as the page's C writer takes it, and the
// same scene as a drawing for the desktop program: each scene of
// tests/scenes/ played through the program's own handlers against the
// recording stand-in (scene_inputs.h), the OpenGL state followed through
// every call as the browser's layer keeps it (its floats in single
// precision, its matrices multiplied as web/gl/matrix.h does), and the last
// frame written as JSON, { width, height, title, state, calls }, which the
// C writer turns into a program. Beside it, the scene as a drawing (only
// presses, Enter, menu choices, resizes and ticks, a watch of the turn as
// the ticks it gives here), as it is and with a resize to a second size
// after it, which DrawingFilesTest plays in the desktop program with its
// timer held, so that its two pictures are of exactly this frame and the
// same frame reshaped.
// Usage: scene_frames OUT_DIR SCENE...   (writes OUT_DIR/frames/NAME.json,
//        OUT_DIR/drawings/NAME.scene and OUT_DIR/drawings/NAME.second.scene)
#include "sketch/options.h"
#include "tests/e2e/scene_file.h"
#include "tests/support/scene_inputs.h"
#include "view/view_state.h"
#include "web/gl/matrix.h"

#include <GL/gl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The second window a frame is drawn in: wider than tall, unlike every
// scene's last window.
constexpr int kSecondWidth = 640;
constexpr int kSecondHeight = 400;

// The state the layer keeps (web/gl/fixed_pipeline.h's PipelineState), as
// OpenGL starts it.
struct FrameState {
    float clearColor[4] = {0.0F, 0.0F, 0.0F, 0.0F};
    float clearDepth = 1.0F;
    float pointSize = 1.0F;
    float lineWidth = 1.0F;
    bool depthTest = false;
    unsigned frontMode = GL_FILL;
    unsigned backMode = GL_FILL;
    float color[4] = {1.0F, 1.0F, 1.0F, 1.0F};
    Matrix modelView = identityMatrix();
    Matrix projection = identityMatrix();
    unsigned matrixMode = GL_MODELVIEW;
    int viewport[4] = {0, 0, 0, 0};
};

unsigned enumOf(double number) { return static_cast<unsigned>(number); }
float single(double number) { return static_cast<float>(number); }

// One call's effect on the state, as the layer's own functions have it.
void apply(FrameState &state, const LoggedCall &call) {
    const std::vector<double> &n = call.arguments;
    Matrix &current = state.matrixMode == GL_PROJECTION ? state.projection : state.modelView;
    if (call.name == "glClearColor") {
        for (int i = 0; i < 4; ++i) {
            state.clearColor[i] = single(n[i]);
        }
    } else if (call.name == "glClearDepth") {
        state.clearDepth = single(n[0]);
    } else if (call.name == "glPointSize") {
        state.pointSize = single(n[0]);
    } else if (call.name == "glLineWidth") {
        state.lineWidth = single(n[0]);
    } else if ((call.name == "glEnable" || call.name == "glDisable") && enumOf(n[0]) == GL_DEPTH_TEST) {
        state.depthTest = call.name == "glEnable";
    } else if (call.name == "glPolygonMode") {
        const unsigned face = enumOf(n[0]);
        state.frontMode = face == GL_FRONT || face == GL_FRONT_AND_BACK ? enumOf(n[1]) : state.frontMode;
        state.backMode = face == GL_BACK || face == GL_FRONT_AND_BACK ? enumOf(n[1]) : state.backMode;
    } else if (call.name == "glColor3d") {
        for (int i = 0; i < 3; ++i) {
            state.color[i] = single(n[i]);
        }
        state.color[3] = 1.0F;
    } else if (call.name == "glMatrixMode") {
        state.matrixMode = enumOf(n[0]);
    } else if (call.name == "glLoadIdentity") {
        current = identityMatrix();
    } else if (call.name == "glOrtho") {
        current = multiplied(current, orthoMatrix(n[0], n[1], n[2], n[3], n[4], n[5]));
    } else if (call.name == "glRotatef") {
        current = multiplied(current, rotationMatrix(single(n[0]), single(n[1]), single(n[2]), single(n[3])));
    } else if (call.name == "glViewport") {
        for (int i = 0; i < 4; ++i) {
            state.viewport[i] = static_cast<int>(n[i]);
        }
    }
}

// Every digit a double holds; a float's value is a double's.
std::string number(double value) {
    char text[40];
    (void)std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

template <typename Number> std::string list(const Number *values, int count) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
        text += (i > 0 ? "," : "") + number(values[i]);
    }
    return text + "]";
}

std::string stateJson(const FrameState &state) {
    return "{\"clearColor\":" + list(state.clearColor, 4) + ",\"clearDepth\":" + number(state.clearDepth) +
           ",\"pointSize\":" + number(state.pointSize) + ",\"lineWidth\":" + number(state.lineWidth) +
           ",\"depthTest\":" + (state.depthTest ? "true" : "false") + ",\"polygonMode\":[" +
           number(state.frontMode) + "," + number(state.backMode) + "],\"color\":" + list(state.color, 4) +
           ",\"modelView\":" + list(state.modelView.element, 16) +
           ",\"projection\":" + list(state.projection.element, 16) +
           ",\"viewport\":" + list(state.viewport, 4) + ",\"matrixMode\":" + number(state.matrixMode) + "}";
}

// What a scene's last frame was, and the state and title it had.
struct LastFrame {
    std::string title;
    FrameState state;
    std::vector<LoggedCall> calls;
};

// The scene's frames followed call by call; the last kept.
bool followFrames(const Scene &scene, LastFrame &last) {
    FrameState state;
    return playSceneInputs(scene, [&](const std::vector<std::string> &log, bool frame) {
        std::vector<LoggedCall> calls;
        for (const std::string &line : log) {
            if (line.rfind("glutCreateWindow(\"", 0) == 0) {
                last.title = line.substr(18, line.rfind('"') - 18);
            } else if (line.rfind("glut", 0) != 0) {
                calls.push_back(parsedCall(line));
            }
        }
        if (frame) {
            last.state = state;
            last.calls = calls;
        }
        for (const LoggedCall &call : calls) {
            apply(state, call);
        }
    });
}

std::string frameJson(const LastFrame &last) {
    std::string text = "{\"width\":" + std::to_string(windowWidth) +
                       ",\"height\":" + std::to_string(windowHeight) + R"(,"title":")" + last.title +
                       "\",\n\"state\":" + stateJson(last.state) + ",\n\"calls\":[";
    for (std::size_t i = 0; i < last.calls.size(); ++i) {
        text += std::string(i > 0 ? ",\n" : "\n") + "[\"" + last.calls[i].name + "\"";
        for (const double argument : last.calls[i].arguments) {
            text += "," + number(argument);
        }
        text += "]";
    }
    return text + "]}\n";
}

std::string menuPath(const MenuChoice &choice) {
    switch (choice.mainEntry) {
    case kPrimitivesEntry:
        return std::string("Primitives > ") + primitiveOptions[choice.subEntry].label;
    case kColorsEntry:
        return std::string("Colors > ") + colorOptions[choice.subEntry].label;
    case kClearEntry:
        return "Clear";
    default:
        return "Rotate";
    }
}

// The scene's inputs as a drawing's steps, one a line; inputs the program
// ignores (other keys, motion, a cancelled menu) and the checks leave none.
std::string drawingLines(const Scene &scene) {
    std::string text;
    const auto line = [&](const std::string &step) { text += step + "\n"; };
    for (const Statement &statement : scene.statements) {
        const std::vector<int> &n = statement.numbers;
        switch (statement.kind) {
        case StatementKind::kPress:
            line("press " + std::to_string(n[0]) + " " + std::to_string(n[1]));
            break;
        case StatementKind::kPressGrid:
        case StatementKind::kDotGrid:
            for (const ScenePoint &point : gridPoints(n)) {
                line("press " + std::to_string(point.x) + " " + std::to_string(point.y));
                if (statement.kind == StatementKind::kDotGrid) {
                    line("enter");
                }
            }
            break;
        case StatementKind::kEnter:
        case StatementKind::kKeypadEnter:
            line("enter");
            break;
        case StatementKind::kMenu:
        case StatementKind::kMenuKeys:
            line("menu " + menuPath(statement.menu));
            break;
        case StatementKind::kResize:
            line("resize " + std::to_string(n[0]) + " " + std::to_string(n[1]));
            break;
        case StatementKind::kTicks:
        case StatementKind::kWatchTurn:
        case StatementKind::kWaitStill:
            if (ticksOf(statement) > 0) {
                line("ticks " + std::to_string(ticksOf(statement)));
            }
            break;
        default:
            break;
        }
    }
    return text;
}

bool writeFile(const std::string &path, const std::string &text) {
    std::ofstream file(path, std::ios::trunc);
    file << text;
    file.close();
    return !file.fail();
}

bool writeScene(const std::string &file, const std::string &folder) {
    Scene scene;
    std::string error;
    if (!readSceneFile(file, scene, error)) {
        std::cerr << error << "\n";
        return false;
    }
    LastFrame last;
    if (!followFrames(scene, last) || last.calls.empty()) {
        std::cerr << file << ": no frame, or more calls than the stand-in holds\n";
        return false;
    }
    const bool second = windowWidth == kSecondWidth && windowHeight == kSecondHeight;
    const std::string resize = "resize " + std::to_string(second ? kSecondHeight : kSecondWidth) + " " +
                               std::to_string(second ? kSecondWidth : kSecondHeight) + "\n";
    const std::string drawing = std::string(kSceneHeader) + "\n" + drawingLines(scene);
    const std::string drawings = folder + "/drawings/" + scene.name;
    if (!writeFile(folder + "/frames/" + scene.name + ".json", frameJson(last)) ||
        !writeFile(drawings + ".scene", drawing) ||
        !writeFile(drawings + ".second.scene", drawing + resize)) {
        std::cerr << "cannot write " << scene.name << "'s files in " << folder << "\n";
        return false;
    }
    std::cout << folder << "/frames/" << scene.name << ".json\n";
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::cerr << "usage: scene_frames OUT_DIR SCENE...\n";
        return 2;
    }
    const std::string folder = argv[1];
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/frames");
    std::filesystem::create_directories(folder + "/drawings");
    bool written = true;
    for (int i = 2; i < argc; ++i) {
        written = writeScene(argv[i], folder) && written;
    }
    return written ? 0 : 1;
}
