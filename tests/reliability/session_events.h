// The events of a user's session, decoded from bytes so that a seeded
// stream and a fuzzer's input drive the program alike. A burst stands for
// many presses in a row, so that a session can reach the store's limits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace session {

constexpr int kEnterKeyCode = 13;
constexpr int kTickTimerValue = 1;

enum class EventKind {
    Mouse,
    Key,
    PrimitivesMenu,
    ColorsMenu,
    MainMenu,
    Reshape,
    Tick,       // the oldest armed timer fires, as GLUT's loop would
    StrayTimer, // onTimer called with a value that is not the tick's
    Display,
    PressBurst,  // count left presses in a row
    FinishBurst, // count steps of three presses and an Enter
};

struct Event {
    EventKind kind;
    int first;  // button, key, menu value, width, timer value or count
    int second; // button state or height
    int x;
    int y;
};

// Each event is decoded from this many bytes.
constexpr int kEventBytes = 8;

// Pixels "inside the window" are chosen for the window size given.
Event decodeEvent(const std::uint8_t *bytes, int windowWidth, int windowHeight);
std::string describe(const Event &event);

// The single handler calls an event stands for: itself, or a burst's
// presses and Enters.
std::vector<Event> stepsOf(const Event &event);

} // namespace session
