// Preloaded into the program (LD_PRELOAD) by the end-to-end harness for a
// scene that gives ticks, as a browser test takes the page's clock: the
// program's glutTimerFunc keeps each timer it arms instead of arming it, and
// the harness fires the kept ones, an exact number at a time, on GLUT's own
// thread. The library reads the harness's requests (held_timer.h) from a
// short real timer of its own, armed through freeglut's glutTimerFunc as
// GLUT's loop starts. A request that fired a tick is answered after the next
// glutSwapBuffers, so that the answer also says the turn has been drawn;
// the program's reshape handler is wrapped, so that a request for the frame
// after a resize is answered once that frame has been drawn.
// Without the variable every call goes straight to freeglut.
#include "tests/e2e/held_timer.h"

#include <GL/glut.h>

#include <dlfcn.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

using TimerCallback = void (*)(int);
using ReshapeCallback = void (*)(int, int);
using TimerFunction = void (*)(unsigned int, TimerCallback, int);
using PlainFunction = void (*)();

// How often the library looks for a request; the program's tick is 50 ms.
constexpr unsigned int kPollMs = 5;
// The program arms one tick at a time; room for more is only a margin.
constexpr int kMostKept = 16;
constexpr int kLineLength = 64;

struct KeptTimer {
    TimerCallback callback;
    int value;
};

int channel = -1;
// The kept timers in the order armed: keptCount of them from keptFirst on,
// round the ring.
KeptTimer kept[kMostKept];
int keptFirst = 0;
int keptCount = 0;
char request[kLineLength];
int requestLength = 0;
char answer[kLineLength];
bool answerWaitsForFrame = false;
// The program's reshape handler, and the size it was last given; whether a
// frame has been drawn since; the size a "drawn" request waits for.
ReshapeCallback programReshape = nullptr;
int reshapedWidth = -1;
int reshapedHeight = -1;
bool drawnSinceReshape = false;
int awaitedWidth = -1;
int awaitedHeight = -1;
bool frameAwaited = false;

template <typename Function> Function freeglutDefinition(const char *name) {
    void *found = dlsym(RTLD_NEXT, name);
    if (found == nullptr) {
        (void)std::fprintf(stderr, "held_timer: no %s to forward to\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(found);
}

TimerFunction freeglutTimerFunc() {
    static const auto definition = freeglutDefinition<TimerFunction>("glutTimerFunc");
    return definition;
}

void keep(TimerCallback callback, int value) {
    if (keptCount == kMostKept) {
        (void)std::fprintf(stderr, "held_timer: more than %d timers armed at once\n", kMostKept);
        std::abort();
    }
    kept[(keptFirst + keptCount) % kMostKept] = KeptTimer{callback, value};
    ++keptCount;
}

// Fires up to count kept timers, oldest first; each may keep a new one,
// which a later tick of the same request then fires.
int fire(int count) {
    int fired = 0;
    while (fired < count && keptCount > 0) {
        const KeptTimer next = kept[keptFirst];
        keptFirst = (keptFirst + 1) % kMostKept;
        --keptCount;
        next.callback(next.value);
        ++fired;
    }
    return fired;
}

void sendAnswer() {
    answerWaitsForFrame = false;
    // A few bytes on a socket nobody else writes to: they go at once.
    (void)send(channel, answer, std::strlen(answer), MSG_NOSIGNAL);
}

void answerDrawnWhenDue() {
    if (awaitedWidth < 0 || !drawnSinceReshape || reshapedWidth != awaitedWidth ||
        reshapedHeight != awaitedHeight) {
        return;
    }
    awaitedWidth = -1;
    awaitedHeight = -1;
    (void)std::snprintf(answer, sizeof answer, "%s\n", kDrawnAnswer);
    sendAnswer();
}

// "drawn W H": true when the line is one, with the size it waits for.
bool readDrawnRequest(const char *line) {
    const std::size_t prefixLength = std::strlen(kDrawnRequest);
    if (std::strncmp(line, kDrawnRequest, prefixLength) != 0) {
        return false;
    }
    const char *numbers = line + prefixLength;
    char *end = nullptr;
    errno = 0;
    const long width = std::strtol(numbers, &end, 10);
    if (end == numbers || *end != ' ') {
        return false;
    }
    const char *second = end + 1;
    const long height = std::strtol(second, &end, 10);
    const long largest = std::numeric_limits<int>::max();
    if (end == second || *end != '\0' || errno != 0 || width < 1 || height < 1 || width > largest ||
        height > largest) {
        return false;
    }
    awaitedWidth = static_cast<int>(width);
    awaitedHeight = static_cast<int>(height);
    return true;
}

void onReshape(int width, int height) {
    reshapedWidth = width;
    reshapedHeight = height;
    drawnSinceReshape = false;
    if (programReshape != nullptr) {
        programReshape(width, height);
    }
}

// "ticks N" with N a whole number, at least 0, "drawn W H" or "frame";
// anything else is refused.
void handle(const char *line) {
    if (readDrawnRequest(line)) {
        answerDrawnWhenDue();
        return;
    }
    if (std::strcmp(line, kFrameRequest) == 0) {
        frameAwaited = true;
        (void)std::snprintf(answer, sizeof answer, "%s\n", kFrameWaiting);
        sendAnswer();
        return;
    }
    const std::size_t prefixLength = std::strlen(kTicksRequest);
    char *end = nullptr;
    errno = 0;
    const long count = std::strncmp(line, kTicksRequest, prefixLength) == 0
                           ? std::strtol(line + prefixLength, &end, 10)
                           : -1;
    if (count < 0 || count > std::numeric_limits<int>::max() || errno != 0 || end == line + prefixLength ||
        *end != '\0') {
        (void)std::snprintf(answer, sizeof answer, "refused\n");
        sendAnswer();
        return;
    }
    const int fired = fire(static_cast<int>(count));
    (void)std::snprintf(answer, sizeof answer, "fired %d kept %d\n", fired, keptCount);
    if (fired > 0) {
        answerWaitsForFrame = true;
    } else {
        sendAnswer();
    }
}

// Reads what has come, a line at a time, until a line waits for its frame.
void readRequests() {
    while (!answerWaitsForFrame && awaitedWidth < 0 && !frameAwaited) {
        char byte = 0;
        if (recv(channel, &byte, 1, MSG_DONTWAIT) != 1) {
            return;
        }
        if (byte == '\n') {
            request[requestLength] = '\0';
            requestLength = 0;
            handle(request);
        } else if (requestLength < kLineLength - 1) {
            request[requestLength++] = byte;
        }
    }
}

void onPoll(int /*value*/) {
    readRequests();
    freeglutTimerFunc()(kPollMs, onPoll, 0);
}

__attribute__((constructor)) void findChannel() {
    const char *named = std::getenv(kHeldTimerVariable);
    if (named == nullptr) {
        return;
    }
    char *end = nullptr;
    const long number = std::strtol(named, &end, 10);
    if (end == named || *end != '\0' || number < 0 || number > std::numeric_limits<int>::max()) {
        (void)std::fprintf(stderr, "held_timer: %s=%s is no descriptor\n", kHeldTimerVariable, named);
        std::abort();
    }
    channel = static_cast<int>(number);
}

} // namespace

void glutTimerFunc(unsigned int milliseconds, void (*callback)(int), int value) {
    if (channel < 0) {
        freeglutTimerFunc()(milliseconds, callback, value);
        return;
    }
    keep(callback, value);
}

void glutMainLoop() {
    static const auto definition = freeglutDefinition<PlainFunction>("glutMainLoop");
    if (channel >= 0) {
        freeglutTimerFunc()(kPollMs, onPoll, 0);
    }
    definition();
}

void glutSwapBuffers() {
    static const auto definition = freeglutDefinition<PlainFunction>("glutSwapBuffers");
    definition();
    if (channel < 0) {
        return;
    }
    drawnSinceReshape = true;
    answerDrawnWhenDue();
    if (frameAwaited) {
        frameAwaited = false;
        (void)std::snprintf(answer, sizeof answer, "%s\n", kFrameRequest);
        sendAnswer();
    }
    if (answerWaitsForFrame) {
        sendAnswer();
    }
}

void glutReshapeFunc(ReshapeCallback callback) {
    static const auto definition = freeglutDefinition<void (*)(ReshapeCallback)>("glutReshapeFunc");
    if (channel < 0) {
        definition(callback);
        return;
    }
    programReshape = callback;
    definition(onReshape);
}
