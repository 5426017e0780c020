// Whole-program figures of the real binary: it is started a few times and
// the time from the start to the first drawn frame is taken when its window
// is mapped and every pixel of it is white; then resident memory, and the
// CPU it uses over five seconds of sitting idle, from /proc.
// Usage: startup_probe PROGRAM [STARTS]. Prints "name=value" lines.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Size of main's two result arrays, so the start count from the command line is clamped to it.
constexpr int kMaxStarts = 32;
constexpr int kDefaultStarts = 7;
constexpr double kStartTimeoutMs = 10000.0;
constexpr double kIdleSeconds = 5.0;
constexpr unsigned long kWhite = 0xFFFFFFUL;
// Has to equal the title app/startup.cpp gives its window, since findProgramWindow compares whole
// names; with any other title each probe ends in the timeout.
constexpr const char *kTitle = "Trianglade";

using Clock = std::chrono::steady_clock;

// The probe's own X connection, opened by main before any of the window functions below use it.
Display *display = nullptr;

// A window may vanish between listing and reading it; that is not fatal.
int ignoreXError(Display * /*display*/, XErrorEvent * /*event*/) { return 0; }

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Searches only the direct children of the root window and returns the first whose title matches,
// so the program's window has to sit directly under the root, not inside a window manager's frame.
// Returns 0 when the query fails or nothing matches, which main takes as "not there yet" and polls
// again.
Window findProgramWindow() {
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int childCount = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &childCount) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < childCount && found == 0; ++i) {
        char *name = nullptr;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            found = std::strcmp(name, kTitle) == 0 ? children[i] : 0;
            XFree(name);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// Mapped, and every pixel white: the first frame has been drawn.
bool showsFirstFrame(Window window) {
    XWindowAttributes attributes{};
    // Tested before XGetImage, which raises an X error for a window that is not viewable.
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable) {
        return false;
    }
    XImage *image = XGetImage(display, window, 0, 0, static_cast<unsigned int>(attributes.width),
                              static_cast<unsigned int>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    bool white = true;
    for (int y = 0; y < attributes.height && white; ++y) {
        for (int x = 0; x < attributes.width && white; ++x) {
            // The mask drops bits above the three colour bytes: 0xFFFFFFFF counts as white,
            // 0xFFFFFFFE does not. The first other pixel ends both loops.
            white = (XGetPixel(image, x, y) & kWhite) == kWhite;
        }
    }
    XDestroyImage(image);
    return white;
}

pid_t startProgram(const char *program) {
    const pid_t pid = fork();
    if (pid == 0) {
        // Returns only on failure. The child then leaves through _exit, so it neither runs the
        // parent's exit handlers nor flushes copied stdio buffers; the parent notices only when
        // its wait for the window times out.
        execl(program, program, static_cast<char *>(nullptr));
        std::perror(program);
        _exit(127);
    }
    return pid;
}

// Blocks until the child has ended and reaps it, so no zombie is left behind.
void stopProgram(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// A field of /proc/PID/status in kB, such as VmRSS.
long statusKib(pid_t pid, const char *field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            // strtol skips the padding after the colon and stops before the unit. The result is -1
            // if the field or the whole file is missing.
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
        }
    }
    return -1;
}

// Running totals since the process started, in clock ticks, so only the difference of two readings
// means anything. Both are -1 when the reading failed.
struct CpuTicks {
    long user;
    long system;
};

// utime and stime, fields 14 and 15 of /proc/PID/stat. They are counted
// from the end of the command name (field 2), which may hold spaces but ends
// at the last ')'.
CpuTicks cpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    std::istringstream fields(close == std::string::npos ? std::string() : line.substr(close + 1));
    std::string skipped;
    // The text after the ')' begins at field 3, so eleven fields, 3 to 13, are skipped and the
    // next two reads give 14 and 15.
    for (int field = 3; field < 14; ++field) {
        fields >> skipped;
    }
    CpuTicks ticks{-1, -1};
    fields >> ticks.user >> ticks.system;
    return fields ? ticks : CpuTicks{-1, -1};
}

// Sorts the caller's array in place and needs at least one value. Seven values give the one at
// index 3; four give the mean of those at 1 and 2.
double median(double *values, int count) {
    std::sort(values, values + count);
    return count % 2 == 1 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2.0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        (void)std::fprintf(stderr, "usage: startup_probe PROGRAM [STARTS]\n");
        return 2;
    }
    // Text that is not a number parses as 0 and becomes 1 start; 100 becomes 32.
    const int starts = argc > 2 ? static_cast<int>(std::clamp(std::strtol(argv[2], nullptr, 10), 1L,
                                                              static_cast<long>(kMaxStarts)))
                                : kDefaultStarts;
    display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        (void)std::fprintf(stderr, "startup_probe: no X display\n");
        return 1;
    }
    // Xlib's default handler would end the probe on the first error from a window that has just
    // vanished.
    XSetErrorHandler(ignoreXError);

    double firstFrameMs[kMaxStarts];
    double residentKib[kMaxStarts];
    for (int run = 0; run < starts; ++run) {
        // Taken before the fork, so process creation and loading count towards the first frame.
        // The polling below adds up to one pause and one window scan to the figure.
        const Clock::time_point start = Clock::now();
        const pid_t pid = startProgram(argv[1]);
        bool drawn = false;
        while (!drawn && millisecondsSince(start) < kStartTimeoutMs) {
            const Window window = findProgramWindow();
            drawn = window != 0 && showsFirstFrame(window);
            if (!drawn) {
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        }
        firstFrameMs[run] = millisecondsSince(start);
        if (!drawn) {
            stopProgram(pid);
            (void)std::fprintf(stderr, "startup_probe: no white window within %.0f ms\n", kStartTimeoutMs);
            return 1;
        }
        residentKib[run] = static_cast<double>(statusKib(pid, "VmRSS"));
        // Idle use is measured in the last run only, so the five-second wait is paid once.
        const bool last = run == starts - 1;
        if (last) {
            const CpuTicks before = cpuTicks(pid);
            const Clock::time_point idleStart = Clock::now();
            std::this_thread::sleep_for(std::chrono::duration<double>(kIdleSeconds));
            const CpuTicks after = cpuTicks(pid);
            // The measured time is the divisor, because a sleep may last longer than asked. At 100
            // ticks per second, 5 ticks over 5.0 s are 0.05 s of CPU, or 1.0 percent.
            const double seconds = millisecondsSince(idleStart) / 1000.0;
            const auto tick = static_cast<double>(sysconf(_SC_CLK_TCK));
            const double user = static_cast<double>(after.user - before.user) / tick;
            const double system = static_cast<double>(after.system - before.system) / tick;
            std::printf("startup.idle_seconds=%.2f\n", seconds);
            std::printf("startup.idle_cpu_percent=%.1f\n", 100.0 * (user + system) / seconds);
            std::printf("startup.idle_user_percent=%.1f\n", 100.0 * user / seconds);
            std::printf("startup.idle_system_percent=%.1f\n", 100.0 * system / seconds);
            std::printf("startup.rss_after_idle_kib=%ld\n", statusKib(pid, "VmRSS"));
            std::printf("startup.peak_rss_kib=%ld\n", statusKib(pid, "VmHWM"));
        }
        // Ended before the next start, because windows are told apart by title alone and a
        // leftover one could pass for the new one.
        stopProgram(pid);
    }
    std::printf("startup.starts=%d\n", starts);
    std::printf("startup.first_frame_min_ms=%.1f\n", *std::min_element(firstFrameMs, firstFrameMs + starts));
    std::printf("startup.first_frame_max_ms=%.1f\n", *std::max_element(firstFrameMs, firstFrameMs + starts));
    std::printf("startup.first_frame_median_ms=%.1f\n", median(firstFrameMs, starts));
    std::printf("startup.rss_median_kib=%.0f\n", median(residentKib, starts));
    XCloseDisplay(display);
    return 0;
}
