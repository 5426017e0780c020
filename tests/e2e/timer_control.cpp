// The socket to the held timer: a stream socket pair, both ends closed on
// exec but for the program's, which x_session's spawn lets its process keep.
// A request and its answer are a line each; the answer is waited for with
// poll, for at most the harness's state timeout.
#include "tests/e2e/timer_control.h"

#include "tests/e2e/held_timer.h"
#include "tests/e2e/x_session.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;

// Exchanges one-line requests and answers with a library preloaded into the program, over a socket
// pair whose descriptors are file-level state. openHeldTimer creates the pair and fills in the
// environment for the next process, handOverHeldTimer drops the harness's copy of the program's
// end, and closeHeldTimer ends the exchange. In between, giveTicks, waitForDrawnAt and
// waitForFrameAfter send through ask and check what comes back. An open harnessEnd is what marks
// the timer as held.
constexpr const char *kHeldTimerLibrary = TRIANGLADE_HELD_TIMER_LIBRARY;

int harnessEnd = -1;
// Open only until the program has started with its copy.
int programEnd = -1;

// Setting the variable to -1 lets the close functions be called repeatedly without closing a
// number the system has since given to something else.
void closeDescriptor(int &descriptor) {
    if (descriptor >= 0) {
        close(descriptor);
        descriptor = -1;
    }
}

bool sendLine(const std::string &line) {
    std::size_t sent = 0;
    while (sent < line.size()) {
        // A stream socket may accept only part of the line, so each pass resumes at the first
        // unsent byte. MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE,
        // which would by default end the harness.
        const ssize_t count = send(harnessEnd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(count);
    }
    return true;
}

::testing::AssertionResult readLine(std::string &line) {
    // Fixed once for the whole line, so neither an interrupted poll nor a slow trickle of bytes
    // extends the wait.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kStateTimeoutMs);
    line.clear();
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd ready{harnessEnd, POLLIN, 0};
        const int polled = left > 0 ? poll(&ready, 1, static_cast<int>(left)) : 0;
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            return ::testing::AssertionFailure()
                   << "no answer from the held timer within " << kStateTimeoutMs << " ms"
                   << (line.empty() ? "" : " (it began \"" + line + "\")");
        }
        char byte = 0;
        // Taking one byte at a time leaves whatever follows the newline in the socket for the next
        // call, which waitForFrameAfter needs because its request gets two lines.
        if (recv(harnessEnd, &byte, 1, 0) != 1) {
            return ::testing::AssertionFailure() << "the program closed its end of the held timer";
        }
        if (byte == '\n') {
            return ::testing::AssertionSuccess();
        }
        line += byte;
    }
}

bool readAnswer(const std::string &line, TickAnswer &answer) {
    std::istringstream words(line);
    std::string firedWord;
    std::string keptWord;
    words >> firedWord >> answer.fired >> keptWord >> answer.kept;
    // "fired 2 kept 1" gives fired 2 and kept 1. Anything but white space after the second number
    // leaves the stream short of its end, and the line is refused.
    return words && firedWord == "fired" && keptWord == "kept" && (words >> std::ws).eof();
}

} // namespace

::testing::AssertionResult openHeldTimer(EnvironmentEntries &environment, int &inherited) {
    closeHeldTimer();
    int ends[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return ::testing::AssertionFailure() << "no socket for the held timer: errno " << errno;
    }
    harnessEnd = ends[0];
    programEnd = ends[1];
    inherited = programEnd;
    // Ahead of whatever the harness itself was given to preload.
    const char *preloaded = std::getenv("LD_PRELOAD");
    const std::string others = preloaded != nullptr && *preloaded != '\0' ? std::string(":") + preloaded : "";
    // With LD_PRELOAD already set to other.so, the entry is this library's path followed by
    // ":other.so"; unset or empty adds no colon.
    environment.emplace_back("LD_PRELOAD", kHeldTimerLibrary + others);
    environment.emplace_back(kHeldTimerVariable, std::to_string(programEnd));
    return ::testing::AssertionSuccess();
}

// Must follow the program's start. While the harness still holds a copy of this end, the program's
// exit does not end the stream, and readLine would wait out its timeout instead of reporting the
// closed end.
void handOverHeldTimer() { closeDescriptor(programEnd); }

void closeHeldTimer() {
    closeDescriptor(programEnd);
    closeDescriptor(harnessEnd);
}

bool timerHeld() { return harnessEnd >= 0; }

namespace {

// Sends a request and reads the line that answers it.
::testing::AssertionResult ask(const std::string &request, std::string &line) {
    if (!timerHeld()) {
        return ::testing::AssertionFailure() << "the program's timer is not held";
    }
    if (!sendLine(request + "\n")) {
        return ::testing::AssertionFailure() << "the held timer's socket is closed: did the program end?";
    }
    return readLine(line);
}

::testing::AssertionResult answeredWith(const std::string &line, const char *expected,
                                        const std::string &request) {
    if (line == expected) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the held timer answered \"" << line << "\" to " << request;
}

} // namespace

::testing::AssertionResult giveTicks(int count, TickAnswer &answer) {
    std::string line;
    ::testing::AssertionResult answered = ask(kTicksRequest + std::to_string(count), line);
    // A failure from ask is passed on with its own message; only a line that arrived is parsed.
    // The contents of answer count only on success.
    if (answered && !readAnswer(line, answer)) {
        return ::testing::AssertionFailure() << "the held timer answered \"" << line << "\"";
    }
    return answered;
}

::testing::AssertionResult waitForDrawnAt(int width, int height) {
    const std::string request = kDrawnRequest + std::to_string(width) + " " + std::to_string(height);
    std::string line;
    ::testing::AssertionResult answered = ask(request, line);
    return answered ? answeredWith(line, kDrawnAnswer, request) : answered;
}

::testing::AssertionResult waitForFrameAfter(void (*cause)()) {
    // One request brings two answers. The first confirms that the library is waiting, and only
    // then does cause run, so the frame it brings about cannot be drawn before the watch begins.
    // The second readLine then waits for that frame with a fresh timeout.
    std::string line;
    ::testing::AssertionResult answered = ask(kFrameRequest, line);
    if (answered) {
        answered = answeredWith(line, kFrameWaiting, kFrameRequest);
    }
    if (!answered) {
        return answered;
    }
    cause();
    answered = readLine(line);
    return answered ? answeredWith(line, kFrameRequest, kFrameRequest) : answered;
}
