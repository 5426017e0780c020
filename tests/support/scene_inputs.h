// A scene played through the program's own handlers against the recording
// stand-in (gl_recorder), as GLUT would give its inputs: a press, Enter, a
// key, a menu's choice, a reshape, the rotation's ticks (a watch of the
// turning as a tick per 50 ms of it, a wait for the still picture as the
// ticks still armed), with a frame drawn after each input that asks for
// one. The tools that write what the desktop program draws for each scene
// (scene_calls, scene_frames) hear every call the program makes.
#pragma once

#include "tests/e2e/scene_file.h"

#include <functional>
#include <string>
#include <vector>

// The calls of start-up or of one input (frame false), then those of the
// frame drawn after it, if any (frame true), as the stand-in logs them.
using CallsListener = std::function<void(const std::vector<std::string> &calls, bool frame)>;

// The program reset and started, its window reshaped and drawn as GLUT
// does first, then each input of the scene; false when the stand-in's log
// overflowed.
bool playSceneInputs(const Scene &scene, const CallsListener &listener);
// A call as the stand-in logs it, taken apart: "glVertex3d(0.5, -1, 0)".
struct LoggedCall {
    std::string name;
    std::vector<double> arguments;
};
LoggedCall parsedCall(const std::string &line);

// The ticks an input gives, as playSceneInputs gives them: a number of
// ticks, or kTicksArmed for as many as come armed one after another.
constexpr int kTicksArmed = 100;
int ticksOf(const Statement &statement);
