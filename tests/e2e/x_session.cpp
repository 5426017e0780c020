// Starting and stopping the private Xvfb and the program. The server takes
// a display number whose lock and socket are free; another run may take the
// same number at the same moment, so the lock file naming our server's pid
// decides. Children die with the test process (PR_SET_PDEATHSIG).
#include "tests/e2e/x_session.h"

#include "tests/e2e/picture.h"
#include "tests/e2e/setting.h"
#include "tests/e2e/timer_control.h"
#include "tests/e2e/window_manager.h"
#include "tests/e2e/wine_session.h"
#include "tests/support/close_request.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kFirstDisplay = 100;
constexpr int kDisplayRange = 800;
constexpr int kDisplayTries = 40;
constexpr int kServerStartMs = kStateTimeoutMs;
constexpr int kStopTimeoutMs = 10000;
constexpr const char *kProgramTitle = "Trianglade";

// Each pid is -1 while there is no such child, and goes back to -1 once the child has been reaped,
// so a number the system may hand out again is not signalled.
pid_t serverPid = -1;
pid_t programPid = -1;
int displayNumber = -1;
Display *display = nullptr;
// The client area the program draws in, and the titled top-level window
// that holds it: the same window except under Wine.
Window window = 0;
Window topLevel = 0;

// X errors (such as reading an unmapped menu) are expected while polling;
// the default handler would end the test process.
int ignoreXError(Display * /*display*/, XErrorEvent * /*event*/) { return 0; }

bool pathExists(const std::string &path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::string lockPath(int number) { return "/tmp/.X" + std::to_string(number) + "-lock"; }
std::string socketPath(int number) { return "/tmp/.X11-unix/X" + std::to_string(number); }

// Reads the decimal pid the server writes in its lock file, past any leading spaces. A missing or
// empty file makes the read fail and gives -1.
pid_t lockOwner(int number) {
    std::ifstream lock(lockPath(number));
    long owner = -1;
    lock >> owner;
    return lock ? static_cast<pid_t>(owner) : -1;
}

// What a child gets beyond DISPLAY: more variables, and a descriptor kept
// open across exec.
struct ChildSetup {
    EnvironmentEntries environment;
    int inherited = -1;
};

// Forks and runs argv; the child gets DISPLAY when displayName is set and
// loses its output when quiet.
pid_t spawn(char *const argv[], const char *displayName, bool quiet, const ChildSetup &setup = ChildSetup{}) {
    const pid_t pid = fork();
    // The parent leaves here with the child's pid, or with -1 when the fork failed; everything
    // below runs in the child.
    if (pid != 0) {
        return pid;
    }
    // A fork clears this setting, so the child has to make it for itself; it then lasts across the
    // exec of an ordinary program.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (quiet) {
        // The copies dup2 makes do not carry the close-on-exec flag, so the program keeps its two
        // outputs while this extra descriptor closes at exec.
        const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
    }
    if (displayName != nullptr) {
        setenv("DISPLAY", displayName, 1);
    }
    // These come after DISPLAY and overwrite, so an entry with a name already set replaces the
    // inherited value.
    for (const auto &[name, value] : setup.environment) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    if (setup.inherited >= 0) {
        // Clears close-on-exec in the child alone; the test process's own descriptor keeps its
        // flags, so children started later do not get it this way.
        fcntl(setup.inherited, F_SETFD, 0);
    }
    execvp(argv[0], argv);
    std::perror(argv[0]);
    // Reached only when exec failed. _exit skips the test process's exit handlers and its copied
    // stdio buffers, which a plain exit would run and flush a second time. 127 is what tryServerOn
    // looks for.
    _exit(127);
}

// The status as a shell gives it: the exit code, or 128 + the signal that
// ended the process, so that a failure says which.
bool exited(pid_t pid, int *status) {
    int rawStatus = 0;
    // With WNOHANG the call gives 0 while the child runs. A true result also reaps the child, so
    // it comes once per child, and callers must then drop the pid. While the result is false,
    // *status is left as it was.
    if (waitpid(pid, &rawStatus, WNOHANG) != pid) {
        return false;
    }
    // An exit code of 3 stays 3; a child ended by SIGKILL, signal 9, gives 128 + 9 = 137.
    if (status != nullptr) {
        *status = WIFEXITED(rawStatus) ? WEXITSTATUS(rawStatus) : 128 + WTERMSIG(rawStatus);
    }
    return true;
}

void stopChild(pid_t &pid) {
    // Without this guard kill(-1) would signal every process the user may signal, and kill(0) the
    // test's own process group.
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    // The poll reaps a child that ends on SIGTERM. After the time limit SIGKILL cannot be ignored,
    // so the blocking wait is used only then.
    if (!pollUntil([&] { return exited(pid, nullptr); }, kStopTimeoutMs)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

std::string displayName() { return ":" + std::to_string(displayNumber); }

// Under a window manager the screen leaves room for its frame around the
// tallest window the scenarios use (512 x 1024), and under Wine for its
// title bar.
std::string screenGeometry() {
    switch (currentSetting()) {
    case Setting::kDesktop:
        return "1600x1200x24";
    case Setting::kWindows:
        return kWineScreenSize;
    case Setting::kBare:
        break;
    }
    // There is no frame in the bare setting, so 1024 rows just hold the tallest window.
    return "1280x1024x24";
}

// Besides answering, this opens the connection the rest of the file uses. The socket and lock are
// checked first because XOpenDisplay would also succeed on a server that another run started on
// the same number.
bool serverReady(int number) {
    if (!pathExists(socketPath(number)) || lockOwner(number) != serverPid) {
        return false;
    }
    display = XOpenDisplay((":" + std::to_string(number)).c_str());
    return display != nullptr;
}

::testing::AssertionResult tryServerOn(int number) {
    const std::string name = ":" + std::to_string(number);
    char xvfb[] = "Xvfb";
    char screenFlag[] = "-screen";
    char screenNumber[] = "0";
    std::string screenSize = screenGeometry();
    char noListen[] = "-nolisten";
    char tcp[] = "tcp";
    std::string nameCopy = name;
    char *const argv[] = {xvfb, nameCopy.data(), screenFlag, screenNumber, screenSize.data(), noListen,
                          tcp,  nullptr};
    serverPid = spawn(argv, nullptr, true);
    int status = 0;
    bool died = false;
    const bool ready = pollUntil(
        [&] {
            // Looks for an exit first, so a server that gives up, for instance because the number
            // was just taken, ends the wait at once instead of using up the whole timeout.
            died = exited(serverPid, &status);
            return died || serverReady(number);
        },
        kServerStartMs);
    if (ready && !died) {
        displayNumber = number;
        return ::testing::AssertionSuccess();
    }
    if (died) {
        // The poll has already reaped this server, so its pid is only forgotten; one that is
        // merely slow still runs and has to be stopped before the next number is tried.
        serverPid = -1;
    } else {
        stopChild(serverPid);
    }
    constexpr int kNotFound = 127;
    return ::testing::AssertionFailure()
           << "Xvfb " << name << (died ? " exited with status " : " not ready, ") << status
           << (status == kNotFound ? " (is Xvfb installed?)" : "");
}

// The program's window wherever it is in the tree, level by level: a child
// of the root in a bare server, inside the frame a window manager put it in.
Window findProgramWindow() {
    // Titles of a whole level are compared before any children are fetched, so the match nearest
    // the root wins. The search ends with 0 when a level has no children left.
    std::vector<Window> level = topLevelWindows();
    while (!level.empty()) {
        std::vector<Window> below;
        for (const Window candidate : level) {
            if (windowTitled(candidate, kProgramTitle)) {
                return candidate;
            }
        }
        for (const Window candidate : level) {
            const std::vector<Window> children = childWindows(candidate);
            below.insert(below.end(), children.begin(), children.end());
        }
        level = below;
    }
    return 0;
}

bool windowViewable(Window candidate) {
    XWindowAttributes attributes{};
    // IsViewable needs the ancestors mapped too, so a window inside a frame that is not yet mapped
    // does not count.
    return XGetWindowAttributes(display, candidate, &attributes) != 0 && attributes.map_state == IsViewable;
}

void locateProgramWindow() {
    topLevel = findProgramWindow();
    // Under Wine the titled window can exist before its child does; window then stays 0 and
    // waitForProgramWindow looks again on its next round.
    window = currentSetting() == Setting::kWindows && topLevel != 0 ? wineClientArea(topLevel) : topLevel;
}

pid_t spawnProgram(const ChildSetup &setup) {
    if (currentSetting() == Setting::kWindows) {
        std::vector<std::string> command = wineProgramCommand();
        std::vector<char *> argv;
        argv.reserve(command.size() + 1);
        for (std::string &word : command) {
            // These pointers lead into command's strings, so command must stay alive and unchanged
            // until spawn has forked.
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        return spawn(argv.data(), displayName().c_str(), false);
    }
    char program[] = TRIANGLADE_PROGRAM;
    char *const argv[] = {program, nullptr};
    return spawn(argv, displayName().c_str(), false, setup);
}

} // namespace

std::vector<Window> childWindows(Window parent) {
    Window root = 0;
    Window grandparent = 0;
    Window *children = nullptr;
    unsigned int childCount = 0;
    std::vector<Window> windows;
    // A window that vanished since it was listed gives an empty list, the same as one without
    // children.
    if (XQueryTree(display, parent, &root, &grandparent, &children, &childCount) == 0) {
        return windows;
    }
    windows.assign(children, children + childCount);
    if (children != nullptr) {
        XFree(children);
    }
    return windows;
}

std::vector<Window> topLevelWindows() { return childWindows(DefaultRootWindow(display)); }

bool windowTitled(Window candidate, const char *title) {
    char *name = nullptr;
    if (XFetchName(display, candidate, &name) == 0 || name == nullptr) {
        return false;
    }
    const bool matches = std::strcmp(name, title) == 0;
    XFree(name);
    return matches;
}

::testing::AssertionResult startServer() {
    ::testing::AssertionResult last = ::testing::AssertionFailure() << "every display number was taken";
    const int start = static_cast<int>(getpid()) % kDisplayRange;
    for (int attempt = 0; attempt < kDisplayTries; ++attempt) {
        // Runs start at different numbers by pid: pid 12345 gives start 345, so 445, then 452, 459
        // and so on. Past the end it wraps: start 795 tries 895, then 102. As 7 and 800 share no
        // factor, the 40 tries are 40 different numbers.
        const int number = kFirstDisplay + (start + attempt * 7) % kDisplayRange;
        if (pathExists(lockPath(number)) || pathExists(socketPath(number))) {
            continue;
        }
        last = tryServerOn(number);
        if (last) {
            XSetErrorHandler(ignoreXError);
            return last;
        }
    }
    // Holds the failure of the last server tried, or the opening message if each number was passed
    // over.
    return last;
}

namespace {

// Waits until the program started has mapped its window and, with
// drawnWhite, drawn its centre white.
::testing::AssertionResult waitForProgramWindow(bool drawnWhite) {
    int status = 0;
    const bool shown = pollUntil(
        [&] {
            // An exit also ends the poll with true, so programPid is what tells the two outcomes
            // apart, and it is tested before shown.
            if (exited(programPid, &status)) {
                programPid = -1;
                return true;
            }
            if (window == 0) {
                locateProgramWindow();
            }
            Picture picture;
            return window != 0 && windowViewable(window) &&
                   (!drawnWhite || (capture(window, picture) &&
                                    picture.at(picture.width / 2, picture.height / 2) == kWhite));
        },
        kStartTimeoutMs);
    if (programPid < 0) {
        return ::testing::AssertionFailure() << "the program exited at start-up with status " << status;
    }
    if (!shown) {
        return ::testing::AssertionFailure() << "no window titled \"" << kProgramTitle << "\" was mapped"
                                             << (drawnWhite ? " and drawn white" : "") << " within "
                                             << kStartTimeoutMs << " ms (window " << window << ")";
    }
    return ::testing::AssertionSuccess();
}

} // namespace

::testing::AssertionResult startProgram(bool holdTimer) {
    ChildSetup setup;
    if (currentSetting() == Setting::kWindows) {
        if (holdTimer) {
            return ::testing::AssertionFailure() << "the Windows build's timer cannot be held";
        }
        ::testing::AssertionResult ready = prepareWine();
        if (!ready) {
            return ready;
        }
        // prepareWine has to come first: it checks that the server program and the prefix exist. A
        // server left from before would otherwise carry its state into this scenario.
        stopWineServer();
    } else if (holdTimer) {
        ::testing::AssertionResult opened = openHeldTimer(setup.environment, setup.inherited);
        if (!opened) {
            return opened;
        }
    }
    programPid = spawnProgram(setup);
    handOverHeldTimer();
    return waitForProgramWindow(true);
}

::testing::AssertionResult startProgramFile(const std::string &path) {
    // The window must bear the same title as the program's, but it only has to be mapped; its
    // contents are not looked at.
    std::string program = path;
    char *const argv[] = {program.data(), nullptr};
    programPid = spawn(argv, displayName().c_str(), false);
    return waitForProgramWindow(false);
}

void stopAll() {
    // The program goes first, while its display still runs.
    stopChild(programPid);
    closeHeldTimer();
    if (currentSetting() == Setting::kWindows) {
        stopWineServer();
    }
    window = 0;
    stopWindowManager();
    topLevel = 0;
    // The connection is closed before the server stops, because Xlib ends the whole process when
    // it finds a connection broken.
    if (display != nullptr) {
        XCloseDisplay(display);
        display = nullptr;
    }
    stopChild(serverPid);
    displayNumber = -1;
}

Display *xDisplay() { return display; }
Window programWindow() { return window; }

bool programRunning() {
    // Noticing the exit here reaps the program and drops its status.
    if (programPid > 0 && exited(programPid, nullptr)) {
        programPid = -1;
    }
    return programPid > 0;
}

void exposeProgramWindow() {
    constexpr unsigned int kCoverSide = 2;
    Display *display = xDisplay();
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, programWindow(), DefaultRootWindow(display), 0, 0, &x, &y, &child);
    XSetWindowAttributes attributes{};
    // Keeps a window manager from framing or placing the cover, so it lands on the client area's
    // top-left corner. Destroying it uncovers those pixels, for which the server sends the program
    // an Expose event.
    attributes.override_redirect = True;
    const Window cover =
        XCreateWindow(display, DefaultRootWindow(display), x, y, kCoverSide, kCoverSide, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    XDestroyWindow(display, cover);
    XSync(display, False);
}

::testing::AssertionResult resizeProgramWindow(int width, int height) {
    if (underWindowManager()) {
        ::testing::AssertionResult asked = askManagerToResize(window, width, height);
        if (!asked) {
            return asked;
        }
    } else {
        // Wine's titled window is the one resized, while the poll below measures the window the
        // program draws in, so success means the drawing area has followed.
        XResizeWindow(display, topLevel, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
        XSync(display, False);
    }
    Picture picture;
    const bool resized = pollUntil(
        [&] { return capture(window, picture) && picture.width == width && picture.height == height; },
        kStateTimeoutMs);
    if (resized) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "window not resized to " << width << "x" << height << ": it is "
                                         << picture.width << "x" << picture.height;
}

::testing::AssertionResult closeProgramWindow(int &exitStatus) {
    if (underWindowManager()) {
        ::testing::AssertionResult asked = askManagerToClose(window);
        if (!asked) {
            return asked;
        }
    } else {
        sendCloseRequest(display, topLevel);
    }
    // Stays -1 if the program does not end in time, since exited writes the status only for a
    // process that has ended.
    exitStatus = -1;
    if (!pollUntil([&] { return exited(programPid, &exitStatus); }, kStateTimeoutMs)) {
        return ::testing::AssertionFailure()
               << "the program still runs " << kStateTimeoutMs << " ms after its window was closed";
    }
    programPid = -1;
    // waitForProgramWindow searches only while window is 0, so an old id left here would keep a
    // restarted program's window from being found.
    window = 0;
    topLevel = 0;
    return ::testing::AssertionSuccess();
}

// The caller owns the pid and ends it with stopProcess. A program that cannot be run still gives a
// pid, and shows up in processExited with status 127.
pid_t startOnDisplay(char *const argv[], bool quiet) { return spawn(argv, displayName().c_str(), quiet); }

bool processExited(pid_t pid, int *status) { return exited(pid, status); }

void stopProcess(pid_t &pid) { stopChild(pid); }
