// Wine's part of a scenario in the windows setting. With no window manager
// Wine leaves the frame undrawn and makes the titled top-level window the
// size of the client area, with the drawing in a child window of it; the
// suite reads the client area from the window tree rather than assuming
// where Wine puts it. One prefix's server is one Windows desktop, with one
// foreground window for the keyboard and one pointer position, so the
// windows tests take turns (ctest's RESOURCE_LOCK) and each scenario
// starts and ends with no server running.
#include "tests/e2e/wine_session.h"

#include "tests/e2e/x_session.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Set by the build when it is given a Windows build to test.
constexpr const char *kWineLoader = TRIANGLADE_WINE_LOADER;
constexpr const char *kWineServer = TRIANGLADE_WINE_SERVER;
constexpr const char *kWindowsProgram = TRIANGLADE_WINDOWS_PROGRAM;
// How far from the screen's corner the client area may be: the frame's
// left border and its top border with the title bar.
constexpr int kMostFrame = 40;

bool isDirectory(const char *path) {
    struct stat info {};
    return path != nullptr && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// Runs the prefix's server with one option and waits for it.
void runWineServer(const char *option) {
    std::string server = kWineServer;
    std::string flag = option;
    char *const argv[] = {server.data(), flag.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, kWineServer, nullptr, nullptr, argv, environ) == 0) {
        waitpid(pid, nullptr, 0);
    }
}

} // namespace

::testing::AssertionResult prepareWine() {
    if (*kWindowsProgram == '\0') {
        return ::testing::AssertionFailure()
               << "this build has no Windows program to test: configure it with "
                  "-DTRIANGLADE_WINDOWS_PROGRAM=/path/to/trianglade.exe";
    }
    if (access(kWineLoader, X_OK) != 0 || access(kWineServer, X_OK) != 0) {
        return ::testing::AssertionFailure() << "Wine is missing: no " << kWineLoader << " or " << kWineServer
                                             << " (Debian package wine64)";
    }
    if (access(kWindowsProgram, R_OK) != 0) {
        return ::testing::AssertionFailure() << "no Windows program at " << kWindowsProgram;
    }
    const char *prefix = std::getenv("WINEPREFIX");
    if (!isDirectory(prefix)) {
        return ::testing::AssertionFailure()
               << "WINEPREFIX names no folder (" << (prefix != nullptr ? prefix : "unset")
               << "): ctest sets it to the prefix its wine_prefix fixture makes";
    }
    setenv("WINEDEBUG", "-all", 1);
    // No .NET or HTML engine installers: the program needs neither.
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
    return ::testing::AssertionSuccess();
}

// The program runs under Wine's own start, which waits for it and exits
// with the exit code the program gave Windows. The loader's own status
// says less: once the program's last thread has ended, Wine's server gives
// the loader half a second to finish unloading its Unix libraries (Mesa
// among them) and then kills it, and a busy machine sometimes takes longer.
std::vector<std::string> wineProgramCommand() {
    return {kWineLoader, "start", "/wait", "/unix", kWindowsProgram};
}

Window wineClientArea(Window topLevel) {
    Window largest = 0;
    long largestArea = 0;
    for (const Window child : childWindows(topLevel)) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(xDisplay(), child, &attributes) != 0 && attributes.map_state == IsViewable &&
            static_cast<long>(attributes.width) * attributes.height > largestArea) {
            largest = child;
            largestArea = static_cast<long>(attributes.width) * attributes.height;
        }
    }
    return largest;
}

void stopWineServer() {
    runWineServer("-k");
    runWineServer("-w");
}

::testing::AssertionResult wineFrameAtTopLeft(int clientX, int clientY) {
    if (clientX >= 0 && clientY >= 0 && clientX <= kMostFrame && clientY <= kMostFrame) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the client area is at (" << clientX << ", " << clientY << "): more than a frame ("
           << kMostFrame << " pixels) away from the screen's top-left corner";
}
