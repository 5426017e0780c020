// The OpenGL calls of a scene's last frame as the desktop program makes
// them: each scene of tests/scenes/ played through the program's own
// handlers against the recording stand-in (scene_inputs.h), as GLUT would
// give them, with a frame drawn after each input that asks for one; then
// the calls of
// the last frame written as C, as the page's Calls panel copies a frame
// (its lines from "// The frame: "): OpenGL's enum names, each number as
// the shortest decimal that reads back as the same double (written as
// JavaScript writes numbers), each glBegin ... glEnd after a line with its
// pass, mode and vertex count, its calls indented. The browser tests
// compare the panel's text with these files, call for call.
// Usage: scene_calls OUT_DIR SCENE...   (writes OUT_DIR/NAME.c for each)
#include "tests/e2e/scene_file.h"
#include "tests/support/scene_inputs.h"

#include <GL/glut.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The enums each function takes first, as the panel names them: m a
// glBegin mode, e an enum, b a mask; the rest of its arguments are numbers.
struct Shape {
    const char *name;
    const char *enums;
};

constexpr Shape kShapes[] = {
    {"glBegin", "m"},  {"glPolygonMode", "ee"}, {"glMatrixMode", "e"},
    {"glEnable", "e"}, {"glDisable", "e"},      {"glClear", "b"},
};

constexpr const char *kModes[] = {"POINTS",         "LINES",        "LINE_LOOP", "LINE_STRIP", "TRIANGLES",
                                  "TRIANGLE_STRIP", "TRIANGLE_FAN", "QUADS",     "QUAD_STRIP", "POLYGON"};

struct EnumName {
    unsigned value;
    const char *name;
};

constexpr EnumName kEnums[] = {{GL_FRONT, "FRONT"},
                               {GL_BACK, "BACK"},
                               {GL_FRONT_AND_BACK, "FRONT_AND_BACK"},
                               {GL_POINT, "POINT"},
                               {GL_LINE, "LINE"},
                               {GL_FILL, "FILL"},
                               {GL_MODELVIEW, "MODELVIEW"},
                               {GL_PROJECTION, "PROJECTION"},
                               {GL_DEPTH_TEST, "DEPTH_TEST"}};

// As JavaScript's String(number) writes a double: the shortest digits that
// read back as it, in fixed notation from 1e-7 up to 1e21, otherwise with an
// exponent; a negative zero as -0.0, which C reads as one.
std::string number(double value) {
    if (value == 0.0) {
        return std::signbit(value) ? "-0.0" : "0";
    }
    char text[40];
    const auto written =
        std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific);
    const std::string scientific(text, written.ptr);
    const std::size_t e = scientific.find('e');
    std::string digits = scientific.substr(0, e);
    if (digits.size() > 1) {
        digits.erase(1, 1); // the point
    }
    const int count = static_cast<int>(digits.size());
    const int point =
        static_cast<int>(std::strtol(scientific.c_str() + e + 1, nullptr, 10)) + 1; // digits before the point
    std::string out;
    if (count <= point && point <= 21) {
        out = digits + std::string(static_cast<std::size_t>(point - count), '0');
    } else if (0 < point && point <= 21) {
        out = digits.substr(0, static_cast<std::size_t>(point)) + "." +
              digits.substr(static_cast<std::size_t>(point));
    } else if (-6 < point && point <= 0) {
        out = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else {
        out = digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + "e" +
              (point > 0 ? "+" : "-") + std::to_string(std::abs(point - 1));
    }
    return (value < 0.0 ? "-" : "") + out;
}

std::string enumName(char kind, double argument) {
    const auto value = static_cast<unsigned>(argument);
    if (kind == 'm') {
        return value < std::size(kModes) ? std::string("GL_") + kModes[value] : std::to_string(value);
    }
    if (kind == 'e') {
        for (const EnumName &known : kEnums) {
            if (known.value == value) {
                return std::string("GL_") + known.name;
            }
        }
        return std::to_string(value);
    }
    std::string mask;
    const unsigned rest = value & ~static_cast<unsigned>(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if ((value & GL_COLOR_BUFFER_BIT) != 0) {
        mask = "GL_COLOR_BUFFER_BIT";
    }
    if ((value & GL_DEPTH_BUFFER_BIT) != 0) {
        mask += (mask.empty() ? "" : " | ") + std::string("GL_DEPTH_BUFFER_BIT");
    }
    if (rest != 0 || mask.empty()) {
        mask += (mask.empty() ? "" : " | ") + std::to_string(rest);
    }
    return mask;
}

std::string callText(const LoggedCall &call) {
    const char *enums = "";
    for (const Shape &shape : kShapes) {
        if (call.name == shape.name) {
            enums = shape.enums;
        }
    }
    std::string text = call.name + "(";
    for (std::size_t i = 0; i < call.arguments.size(); ++i) {
        text += i > 0 ? ", " : "";
        text += i < std::char_traits<char>::length(enums) ? enumName(enums[i], call.arguments[i])
                                                          : number(call.arguments[i]);
    }
    return text + ");";
}

// The polygon modes the next frame starts in, as OpenGL starts them.
unsigned frontMode = GL_FILL;
unsigned backMode = GL_FILL;

std::string passOf(unsigned mode) {
    if (mode == GL_POINTS) {
        return "dots";
    }
    if (mode < GL_TRIANGLES) {
        return "lines";
    }
    const char *pass = frontMode == GL_POINT ? "dots" : frontMode == GL_LINE ? "outline" : "fill";
    return std::string(pass) + (frontMode == backMode ? "" : " in front");
}

// The frame's OpenGL calls (the stand-in's log from the display handler to
// the swap, GLUT's calls left out) as the panel copies them.
std::string frameText(const std::vector<std::string> &log) {
    std::vector<LoggedCall> calls;
    for (const std::string &line : log) {
        if (line.rfind("glut", 0) != 0) {
            calls.push_back(parsedCall(line));
        }
    }
    std::vector<std::string> lines;
    int draws = 0;
    for (std::size_t first = 0; first < calls.size();) {
        std::size_t last = first;
        const LoggedCall &call = calls[first];
        if (call.name == "glPolygonMode") {
            const auto face = static_cast<unsigned>(call.arguments[0]);
            const auto mode = static_cast<unsigned>(call.arguments[1]);
            if (mode == GL_POINT || mode == GL_LINE || mode == GL_FILL) {
                frontMode = face == GL_FRONT || face == GL_FRONT_AND_BACK ? mode : frontMode;
                backMode = face == GL_BACK || face == GL_FRONT_AND_BACK ? mode : backMode;
            }
        }
        if (call.name != "glBegin") {
            lines.push_back(callText(call));
            first = last + 1;
            continue;
        }
        int vertices = 0;
        while (last + 1 < calls.size() && calls[last].name != "glEnd" && calls[last + 1].name != "glBegin") {
            vertices += calls[++last].name == "glVertex3d" ? 1 : 0;
        }
        const auto mode = static_cast<unsigned>(call.arguments[0]);
        lines.push_back("// " + passOf(mode) + ": " + enumName('m', mode) + ", " + std::to_string(vertices) +
                        (vertices == 1 ? " vertex" : " vertices"));
        for (std::size_t at = first; at <= last; ++at) {
            lines.push_back((at > first && at < last ? "    " : "") + callText(calls[at]));
        }
        ++draws;
        first = last + 1;
    }
    std::string text =
        "// The frame: " + std::to_string(calls.size()) + " calls in " + std::to_string(draws) + " draws.\n";
    for (const std::string &line : lines) {
        text += line + "\n";
    }
    return text;
}

bool writeScene(const std::string &file, const std::string &folder) {
    Scene scene;
    std::string error;
    if (!readSceneFile(file, scene, error)) {
        std::cerr << error << "\n";
        return false;
    }
    frontMode = GL_FILL;
    backMode = GL_FILL;
    std::string lastFrame;
    const bool played = playSceneInputs(scene, [&](const std::vector<std::string> &calls, bool frame) {
        if (frame) {
            lastFrame = frameText(calls);
        }
    });
    if (!played) {
        std::cerr << file << ": more calls than the stand-in holds\n";
        return false;
    }
    const std::string out = folder + "/" + scene.name + ".c";
    std::ofstream(out) << lastFrame;
    std::cout << out << "\n";
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::cerr << "usage: scene_calls OUT_DIR SCENE...\n";
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    bool written = true;
    for (int i = 2; i < argc; ++i) {
        written = writeScene(argv[i], argv[1]) && written;
    }
    return written ? 0 : 1;
}
