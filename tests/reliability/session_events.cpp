// Decoding bytes into the events of a session, and bursts into the single
// handler calls they stand for.
#include "tests/reliability/session_events.h"

#include <GL/glut.h>

#include <climits>
#include <cstdio>
#include <cstring>

namespace session {

namespace {

// Values GLUT would never pass, for the cases that take "anything".
constexpr int kOddValues[] = {-1, 8, 15, 31, 100, INT_MAX, INT_MIN, -100};

// ---- Decoding ---------------------------------------------------------

int unsigned16(const std::uint8_t *bytes) { return (bytes[0] << 8) | bytes[1]; }

// X11 carries pointer positions as 16-bit signed numbers.
int signed16(const std::uint8_t *bytes) { return unsigned16(bytes) - 32768; }

// Reads four bytes, highest first, so every 32-bit value can come out, INT_MIN and INT_MAX
// included.
int signed32(const std::uint8_t *bytes) {
    const std::uint32_t bits = (static_cast<std::uint32_t>(bytes[0]) << 24U) |
                               (static_cast<std::uint32_t>(bytes[1]) << 16U) |
                               (static_cast<std::uint32_t>(bytes[2]) << 8U) | bytes[3];
    std::int32_t value = 0;
    static_assert(sizeof value == sizeof bits);
    // The bits are copied rather than cast, so a value above INT_MAX becomes the negative number
    // with the same bits without relying on a narrowing conversion.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Wraps into -32768 .. 32767. C++'s remainder takes the sign of the dividend, so 65536 is added
// and the remainder taken again: 32768 becomes -32768, and -32769 becomes 32767.
int wrap16(long value) { return static_cast<int>(((value + 32768) % 65536 + 65536) % 65536) - 32768; }

// A pixel inside the window most of the time, anywhere X11 can report
// otherwise.
void decodePixel(const std::uint8_t *bytes, int width, int height, Event &event) {
    // Three quarters of the byte's values choose a pixel inside. Both sizes are divisors here, so
    // neither may be 0. Five bytes are read: the choice, then two for each coordinate.
    if (bytes[0] < 192) {
        event.x = unsigned16(bytes + 1) % width;
        event.y = unsigned16(bytes + 3) % height;
    } else {
        event.x = signed16(bytes + 1);
        event.y = signed16(bytes + 3);
    }
}

int decodeMenuValue(const std::uint8_t *bytes) {
    // Small choices give -1 .. 4; the remaining 32 of 256 give any 32-bit integer.
    return bytes[0] < 224 ? bytes[0] % 6 - 1 : signed32(bytes + 1);
}

void decodeReshape(const std::uint8_t *bytes, Event &event) {
    const int a = unsigned16(bytes + 1);
    const int b = unsigned16(bytes + 3);
    if (bytes[0] < 16) { // minimised: one side or both 0
        // 0 leaves only a height, 1 only a width, 2 neither.
        const int which = bytes[0] % 3;
        event.first = which == 1 ? 1 + a % 1024 : 0;
        event.second = which == 0 ? 1 + b % 1024 : 0;
    } else if (bytes[0] < 24) { // below zero, which GLUT never reports
        // Even bytes make the width negative and take the height from the odd values; odd bytes
        // pair an ordinary width with a negative height.
        event.first = bytes[0] % 2 == 0 ? -1 - a : 1 + a % 1024;
        event.second = bytes[0] % 2 == 1 ? -1 - b : kOddValues[bytes[0] % 8];
    } else if (bytes[0] < 56) { // anything a 16-bit window size can be
        // A decoded 0 is raised to 1, because a side of 0 belongs to the minimised case above.
        event.first = std::max(1, a);
        event.second = std::max(1, b);
    } else {
        event.first = 1 + a % 2048;
        event.second = 1 + b % 2048;
    }
}

} // namespace

// The first byte picks the kind by range, so the width of a range out of 256 is that kind's
// weight: 96 for the mouse, 4 for a display. The same bytes and window size give the same event.
Event decodeEvent(const std::uint8_t *bytes, int windowWidth, int windowHeight) {
    Event event{EventKind::Tick, 0, 0, 0, 0};
    const int selector = bytes[0];
    // Seven bytes remain. The pixel, where there is one, takes the last five, so no branch reads
    // past kEventBytes.
    const std::uint8_t *rest = bytes + 1;
    if (selector < 96) {
        event.kind = EventKind::Mouse;
        // Besides the three named buttons, this gives 3 .. 7 and, for the last eight byte values,
        // each odd value once.
        event.first = rest[0] < 128   ? GLUT_LEFT_BUTTON
                      : rest[0] < 176 ? GLUT_MIDDLE_BUTTON
                      : rest[0] < 224 ? GLUT_RIGHT_BUTTON
                      : rest[0] < 248 ? 3 + rest[0] % 5
                                      : kOddValues[rest[0] % 8];
        event.second = rest[1] < 160 ? GLUT_DOWN : rest[1] < 248 ? GLUT_UP : kOddValues[rest[1] % 8];
        decodePixel(rest + 2, windowWidth, windowHeight, event);
    } else if (selector < 126) {
        event.kind = EventKind::Key;
        event.first = rest[0] < 128 ? kEnterKeyCode : rest[1];
        decodePixel(rest + 2, windowWidth, windowHeight, event);
    } else if (selector < 142) {
        event.kind = EventKind::PrimitivesMenu;
        event.first = decodeMenuValue(rest);
    } else if (selector < 158) {
        event.kind = EventKind::ColorsMenu;
        event.first = decodeMenuValue(rest);
    } else if (selector < 182) {
        event.kind = EventKind::MainMenu;
        event.first = decodeMenuValue(rest);
    } else if (selector < 202) {
        event.kind = EventKind::Reshape;
        decodeReshape(rest, event);
    } else if (selector < 230) {
        event.kind = EventKind::Tick;
    } else if (selector < 240) {
        // onTimer(1) only ever comes from an armed tick, so a stray call
        // carries any other value.
        event.kind = EventKind::StrayTimer;
        // Gives -3 .. 4; the tick's own value is replaced by 5 on the next line.
        const int small = rest[0] % 8 - 3;
        event.first = rest[5] < 128 ? (small == kTickTimerValue ? 5 : small) : signed32(rest + 1);
        // The 32-bit choice can also hit the tick's value, so it is ruled out here too.
        event.first = event.first == kTickTimerValue ? 0 : event.first;
    } else if (selector < 246) {
        event.kind = EventKind::PressBurst;
        event.first = 1 + rest[0] % 160;
        decodePixel(rest + 2, windowWidth, windowHeight, event);
    } else if (selector < 252) {
        event.kind = EventKind::FinishBurst;
        event.first = 1 + rest[0] % 160;
        decodePixel(rest + 2, windowWidth, windowHeight, event);
    } else {
        event.kind = EventKind::Display;
    }
    return event;
}

std::string describe(const Event &event) {
    // Indexed by the kind's number, so the order must follow EventKind.
    static const char *const names[] = {
        "mouse", "key",         "primitives menu", "colors menu", "main menu",   "reshape",
        "tick",  "stray timer", "display",         "press burst", "finish burst"};
    char text[160];
    (void)std::snprintf(text, sizeof text, "%s first=%d second=%d x=%d y=%d",
                        names[static_cast<int>(event.kind)], event.first, event.second, event.x, event.y);
    return text;
}

// A burst becomes the single handler calls it stands for.
std::vector<Event> stepsOf(const Event &event) {
    if (event.kind != EventKind::PressBurst && event.kind != EventKind::FinishBurst) {
        return {event};
    }
    std::vector<Event> steps;
    for (int i = 0; i < event.first; ++i) {
        // Each step moves 7 right and 13 down, wrapped to stay in the 16-bit range: from x =
        // 32760, the third press lands at -32762.
        const int x = wrap16(event.x + 7L * i);
        const int y = wrap16(event.y + 13L * i);
        // Every fourth step is an Enter and counts towards the total: a count of 160 gives 120
        // presses and 40 Enters, while 6 ends with two presses not yet finished.
        if (event.kind == EventKind::FinishBurst && i % 4 == 3) {
            steps.push_back(Event{EventKind::Key, kEnterKeyCode, 0, x, y});
        } else {
            steps.push_back(Event{EventKind::Mouse, GLUT_LEFT_BUTTON, GLUT_DOWN, x, y});
        }
    }
    return steps;
}

} // namespace session
