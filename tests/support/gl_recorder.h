// A recording stand-in for the OpenGL and GLUT functions the program calls,
// linked into the unit tests instead of libGL and libglut. Every call is
// kept, in order, in a fixed-size log (so recording never touches the heap);
// timers armed with glutTimerFunc wait in a queue until a test fires them.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace recorder {

// Armed with glutTimerFunc and not yet fired.
struct PendingTimer {
    void (*callback)(int);
    unsigned int interval;
    int value;
};

// Forgets the recorded calls. Pending timers and menus are kept: a timer
// that GLUT has armed stays armed until it fires.
void clearLog();

// The recorded calls, each written as "function(arg, arg, ...)": numbers
// with every digit a double holds, text in quotes, callbacks as addresses.
std::vector<std::string> log();
// Only the calls of one function, in order.
std::vector<std::string> logOf(const std::string &function);
// The numeric arguments of every call of one function, in order.
std::vector<std::vector<double>> numbersOf(const std::string &function);
int callCount();
int countOf(const std::string &function);
// True when more calls came than the log holds; the rest were dropped.
bool overflowed();

int pendingTimerCount();
PendingTimer pendingTimer(int index);
// Fires the oldest armed timer, as GLUT's loop would when it is due.
// Returns false when none is armed.
bool fireNextTimer();

// Menus made with glutCreateMenu, numbered from 1 as GLUT does.
int menuCount();
void (*menuHandler(int menu))(int);
// Forgets every menu; for a test that builds the menus again.
void clearMenus();

std::string formatArgument(double number);
std::string formatArgument(const char *text);
std::string formatAddress(std::uintptr_t address);

template <typename Function> std::string formatCallback(Function *callback) {
    return formatAddress(reinterpret_cast<std::uintptr_t>(callback));
}

// An expected log line, written the way the log writes it:
// call("glVertex3d", 0.5, -1, 0) or call("glutDisplayFunc", onDisplay).
template <typename Argument> std::string formatAny(Argument argument) {
    if constexpr (std::is_function_v<std::remove_pointer_t<Argument>>) {
        return formatCallback(argument);
    } else if constexpr (std::is_convertible_v<Argument, const char *>) {
        return formatArgument(static_cast<const char *>(argument));
    } else {
        return formatArgument(static_cast<double>(argument));
    }
}

template <typename... Arguments> std::string call(const char *function, Arguments... arguments) {
    const std::vector<std::string> formatted = {formatAny(arguments)...};
    std::string line = function;
    line += '(';
    for (std::size_t i = 0; i < formatted.size(); ++i) {
        line += i > 0 ? ", " : "";
        line += formatted[i];
    }
    line += ')';
    return line;
}

} // namespace recorder
