// openbox runs with the system's own configuration, whatever the user's
// home holds, and without a session manager. The requests go through wmctrl
// by window id, so they name exactly the program's window.
#include "tests/e2e/window_manager.h"

#include "tests/e2e/setting.h"
#include "tests/e2e/x_session.h"

#include <X11/Xatom.h>

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs openbox as a long-lived child process and passes it requests by running wmctrl once for
// each. What came of them is read from the X server instead: the check window's properties, the
// key focus and the window tree. startWindowManager records managerPid, which stopWindowManager
// later uses. A successful request shows only that wmctrl exited with status 0, so callers poll
// for the effect, as waitForFocus does for focus.
constexpr int kManagerStartMs = kStateTimeoutMs;
constexpr int kToolTimeoutMs = kStateTimeoutMs;
// The status env exits with when it cannot find the command it is given, which is how a missing
// openbox shows itself.
constexpr int kNotFound = 127;

pid_t managerPid = -1;

// The window named by a WINDOW property, or 0.
Window windowProperty(Window holder, const char *name) {
    Display *display = xDisplay();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char *data = nullptr;
    const Atom property = XInternAtom(display, name, False);
    if (XGetWindowProperty(display, holder, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &remaining, &data) != Success) {
        return 0;
    }
    Window found = 0;
    // Xlib hands back format 32 data as an array of longs, the size of a Window, so the cast reads
    // one whole id. A property that is absent or of another type fails this test and yields 0.
    if (data != nullptr && type == XA_WINDOW && format == 32 && count == 1) {
        found = *reinterpret_cast<Window *>(data);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

bool managerReady() {
    const Window check = windowProperty(DefaultRootWindow(xDisplay()), "_NET_SUPPORTING_WM_CHECK");
    // The zero test comes first, so the second query is made only with a window id the root
    // actually named.
    return check != 0 && windowProperty(check, "_NET_SUPPORTING_WM_CHECK") == check;
}

std::string hexId(Window window) {
    char text[32];
    (void)std::snprintf(text, sizeof text, "0x%lx", window);
    return text;
}

// Runs wmctrl -i (windows named by id) with the arguments and waits for it.
::testing::AssertionResult runWmctrl(const std::vector<std::string> &arguments) {
    std::vector<std::string> words = {"wmctrl", "-i"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    argv.reserve(words.size() + 1);
    // The pointers lead into the strings of words, so words must not be changed between here and
    // the start of the process.
    for (std::string &word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = startOnDisplay(argv.data(), false);
    int status = -1;
    if (!pollUntil([&] { return processExited(pid, &status); }, kToolTimeoutMs)) {
        stopProcess(pid);
        return ::testing::AssertionFailure() << "wmctrl still runs after " << kToolTimeoutMs << " ms";
    }
    if (status != 0) {
        std::string line;
        for (const std::string &word : words) {
            line += " " + word;
        }
        return ::testing::AssertionFailure() << "wmctrl exited with status " << status << ":" << line
                                             << (status == kNotFound ? " (is wmctrl installed?)" : "");
    }
    return ::testing::AssertionSuccess();
}

} // namespace

bool underWindowManager() { return currentSetting() == Setting::kDesktop; }

::testing::AssertionResult startWindowManager() {
    // Going through env sets the variable for openbox alone and leaves the harness's own
    // environment as it is. The words are arrays because argv needs writable char pointers.
    char env[] = "env";
    char configHome[] = "XDG_CONFIG_HOME=/nonexistent";
    char openbox[] = "openbox";
    char noSession[] = "--sm-disable";
    char *const argv[] = {env, configHome, openbox, noSession, nullptr};
    managerPid = startOnDisplay(argv, true);
    int status = 0;
    bool died = false;
    const bool ready = pollUntil(
        [&] {
            // Checking for an exit first ends the wait at once when openbox cannot run, instead of
            // polling until the timeout. It also keeps a dead process from counting as ready.
            died = processExited(managerPid, &status);
            return died || managerReady();
        },
        kManagerStartMs);
    if (ready && !died) {
        return ::testing::AssertionSuccess();
    }
    if (died) {
        // The process has already ended, so its number is forgotten; otherwise stopWindowManager
        // would later pass on a number the system may have reused.
        managerPid = -1;
    } else {
        stopProcess(managerPid);
    }
    return ::testing::AssertionFailure()
           << "openbox " << (died ? "exited with status " : "did not take the screen, status ") << status
           << (status == kNotFound ? " (is openbox installed?)" : "");
}

void stopWindowManager() { stopProcess(managerPid); }

::testing::AssertionResult askManagerToResize(Window window, int width, int height) {
    // The -e value is gravity, x, y, width, height, with gravity 0 meaning the window's own. A
    // request for 640 x 480 sends "0,0,0,640,480".
    return runWmctrl(
        {"-r", hexId(window), "-e", "0,0,0," + std::to_string(width) + "," + std::to_string(height)});
}

::testing::AssertionResult askManagerToMinimise(Window window) {
    return runWmctrl({"-r", hexId(window), "-b", "add,hidden"});
}

::testing::AssertionResult askManagerToRestore(Window window) { return runWmctrl({"-a", hexId(window)}); }

::testing::AssertionResult askManagerToClose(Window window) { return runWmctrl({"-c", hexId(window)}); }

Window focusedWindow() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(xDisplay(), &focus, &revert);
    return focus;
}

::testing::AssertionResult waitForFocus(Window expected) {
    if (pollUntil([&] { return focusedWindow() == expected; }, kStateTimeoutMs)) {
        return ::testing::AssertionSuccess();
    }
    // The focus is read again for the message, so it can differ from what the last poll saw.
    return ::testing::AssertionFailure()
           << "the key focus is on window " << hexId(focusedWindow()) << ", not on " << hexId(expected);
}

// Climbs from parent to parent until the next step would be the root. For a client inside an inner
// window inside a frame, it passes both and returns the frame; for a direct child of the root, the
// first pass returns the client itself. If a query fails, the last window reached is returned.
Window frameOf(Window client) {
    Display *display = xDisplay();
    Window current = client;
    while (true) {
        Window root = 0;
        Window parent = 0;
        Window *children = nullptr;
        unsigned int childCount = 0;
        if (XQueryTree(display, current, &root, &parent, &children, &childCount) == 0) {
            return current;
        }
        // The server's list of children is allocated on each query even though only the parent is
        // wanted, so it is freed on each pass.
        if (children != nullptr) {
            XFree(children);
        }
        if (parent == root || parent == 0) {
            return current;
        }
        current = parent;
    }
}
