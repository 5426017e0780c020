// The private X server and the program under test: starting both, finding
// the program's window, closing it as a window manager would, and stopping
// both by process id. One server and one program at a time per test process.
#pragma once

// gtest goes first: Xlib defines macros (None, Bool) that clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <sys/types.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

// How long a scene's check polls the picture (tests/scenes/README.md).
constexpr int kEffectTimeoutMs = 5000;
// How long the harness waits for a state it needs before it acts (the
// program drawn, a menu open, the pointer moved, a tool done): far more
// than a machine ten times slower takes, so it runs out only on a fault.
constexpr int kStateTimeoutMs = 30000;
constexpr int kStartTimeoutMs = 60000;

// Starts Xvfb on a display number no other server holds and connects to it.
::testing::AssertionResult startServer();
// Starts the program on that display and waits until its window is mapped
// and drawn (its centre white). With holdTimer the program's rotation
// timer is the harness's (timer_control.h): not in the windows setting.
::testing::AssertionResult startProgram(bool holdTimer = false);
// Starts another program in its place, one whose window is titled as the
// program's (a program the page's C writer wrote), and waits until its
// window is mapped; what it draws is for the caller to wait for.
::testing::AssertionResult startProgramFile(const std::string &path);
// Stops the program and the server, if running, and waits for both.
void stopAll();

Display *xDisplay();
// The children of a window, and those of the root window, bottom to top.
std::vector<Window> childWindows(Window parent);
std::vector<Window> topLevelWindows();
bool windowTitled(Window candidate, const char *title);
// The program's own window: its client area, inside the manager's frame
// when there is a manager; under Wine a child of the titled window Wine
// makes.
Window programWindow();
bool programRunning();

// Resizes the program's window (through the window manager when there is
// one; under Wine its titled window, which Wine follows with the client
// area) and waits until the server reports that exact size for its client
// area; the program redraws it some moments later.
::testing::AssertionResult resizeProgramWindow(int width, int height);
// Makes the server send the program's window an exposure: a tiny window
// passes over its top-left corner, as a pop-up of another program may, and
// freeglut then draws the window again.
void exposeProgramWindow();
// Sends WM_DELETE_WINDOW to the titled window (asks the window manager to
// close the window, when there is one) and waits for the program to exit;
// the exit status is stored in exitStatus (128 + the signal when a signal
// ended it, as a shell reports it).
::testing::AssertionResult closeProgramWindow(int &exitStatus);

// Other programs on the private server (the window manager and the tools
// that talk to it): started with DISPLAY set, their exit status read
// without waiting (128 + the signal when a signal ended them), stopped by
// process id.
pid_t startOnDisplay(char *const argv[], bool quiet);
bool processExited(pid_t pid, int *status);
void stopProcess(pid_t &pid);

// Polls check every 10 ms until it returns true or timeoutMs have passed;
// returns the last result.
template <typename Check> bool pollUntil(Check check, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        if (check()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
