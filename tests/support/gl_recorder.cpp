// The stand-in's definitions of the OpenGL and GLUT entry points, and the
// log they write to.
#include "tests/support/gl_recorder.h"

#include <GL/glut.h>

#include <cstdio>
#include <cstring>

namespace {

// Turns each gl or glut call into one entry of a fixed array and makes text only when a test asks
// for it, which keeps recording free of allocation. The entry points pass tagged arguments to
// record; log, logOf and numbersOf read the entries back in call order. glutTimerFunc and
// glutCreateMenu also fill arrays of their own, which fireNextTimer and menuHandler use to reach
// the program's callbacks. This state lasts for the whole process, so a test that needs a fresh
// start has to drain the timers and clear the menus as well as the log.
constexpr int kMaxCalls = 1 << 17;
// glOrtho, with six arguments, sets this size. record copies without comparing against it, so a
// wider entry point needs a larger value here first.
constexpr int kMaxArguments = 6;
constexpr int kMaxTimers = 64;
constexpr int kMaxMenus = 16;

enum class Kind { Number, Text, Address };

// kind tells which one of the other three fields counts. The text pointer is kept as given, not
// copied, so a label or title must still exist when the log is formatted.
struct Argument {
    Kind kind;
    double number;
    const char *text;
    std::uintptr_t address;
};

struct Call {
    const char *function;
    int argumentCount;
    Argument arguments[kMaxArguments];
};

Call calls[kMaxCalls];
// Entries from this index on are left over from before the last clearLog and must not be read.
int recordedCount = 0;
bool droppedCalls = false;

recorder::PendingTimer timers[kMaxTimers];
int timerCount = 0;

void (*menus[kMaxMenus])(int);
int createdMenuCount = 0;

// Integers, enums and floats are all widened to double, so 0.1f is logged as 0.10000000149011612
// and does not match an expected 0.1.
Argument number(double value) { return Argument{Kind::Number, value, nullptr, 0}; }
Argument text(const char *value) { return Argument{Kind::Text, 0.0, value, 0}; }
template <typename Function> Argument callback(Function *value) {
    return Argument{Kind::Address, 0.0, nullptr, reinterpret_cast<std::uintptr_t>(value)};
}

// A full log keeps the earliest calls and drops the newest. The function name is stored as a
// pointer, which holds because the callers pass string literals.
void record(const char *function, std::initializer_list<Argument> arguments = {}) {
    if (recordedCount >= kMaxCalls) {
        droppedCalls = true;
        return;
    }
    Call &call = calls[recordedCount++];
    call.function = function;
    // The slot may hold an older call from before a clearLog, so its argument count has to start
    // again from zero.
    call.argumentCount = 0;
    for (const Argument &argument : arguments) {
        call.arguments[call.argumentCount++] = argument;
    }
}

// Must build lines exactly as recorder::call does in the header, or expected and logged lines stop
// comparing equal.
std::string format(const Call &call) {
    std::string line = call.function;
    line += '(';
    for (int i = 0; i < call.argumentCount; ++i) {
        const Argument &argument = call.arguments[i];
        if (i > 0) {
            line += ", ";
        }
        switch (argument.kind) {
        case Kind::Number:
            line += recorder::formatArgument(argument.number);
            break;
        case Kind::Text:
            line += recorder::formatArgument(argument.text);
            break;
        case Kind::Address:
            line += recorder::formatAddress(argument.address);
            break;
        }
    }
    line += ')';
    return line;
}

} // namespace

namespace recorder {

void clearLog() {
    recordedCount = 0;
    droppedCalls = false;
}

std::vector<std::string> log() {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(recordedCount));
    for (int i = 0; i < recordedCount; ++i) {
        lines.push_back(format(calls[i]));
    }
    return lines;
}

std::vector<std::string> logOf(const std::string &function) {
    std::vector<std::string> lines;
    for (int i = 0; i < recordedCount; ++i) {
        // Compares characters of the whole name, not pointers, so "glClear" does not pick up
        // glClearColor.
        if (function == calls[i].function) {
            lines.push_back(format(calls[i]));
        }
    }
    return lines;
}

// Text and callbacks are left out and later numbers move up: glutTimerFunc(50, handler, 3) gives
// {50, 3}. A call without numbers still adds an empty list, so the result has one entry per call.
std::vector<std::vector<double>> numbersOf(const std::string &function) {
    std::vector<std::vector<double>> result;
    for (int i = 0; i < recordedCount; ++i) {
        if (function != calls[i].function) {
            continue;
        }
        std::vector<double> numbers;
        for (int a = 0; a < calls[i].argumentCount; ++a) {
            if (calls[i].arguments[a].kind == Kind::Number) {
                numbers.push_back(calls[i].arguments[a].number);
            }
        }
        result.push_back(numbers);
    }
    return result;
}

int callCount() { return recordedCount; }

int countOf(const std::string &function) {
    int count = 0;
    for (int i = 0; i < recordedCount; ++i) {
        count += function == calls[i].function ? 1 : 0;
    }
    return count;
}

bool overflowed() { return droppedCalls; }

int pendingTimerCount() { return timerCount; }

// Index 0 is the oldest timer. The index is not checked and must be below pendingTimerCount().
PendingTimer pendingTimer(int index) { return timers[index]; }

bool fireNextTimer() {
    if (timerCount == 0) {
        return false;
    }
    // The timer is copied out and removed before its callback runs, so a callback that arms itself
    // again joins the end of the queue and finds room even if 64 were waiting. The order is that
    // of arming; intervals play no part.
    const PendingTimer due = timers[0];
    std::memmove(&timers[0], &timers[1], sizeof(PendingTimer) * static_cast<std::size_t>(timerCount - 1));
    --timerCount;
    due.callback(due.value);
    return true;
}

int menuCount() { return createdMenuCount; }

void (*menuHandler(int menu))(int) {
    // Menu 1 is stored at index 0. The number 0, which stands for no menu after a reset, gives
    // nullptr.
    return menu >= 1 && menu <= createdMenuCount ? menus[menu - 1] : nullptr;
}

void clearMenus() { createdMenuCount = 0; }

std::string formatArgument(double number) {
    // The longest result, such as -1.7976931348623157e+308, has 24 characters and fits with its
    // terminator.
    char buffer[40];
    (void)std::snprintf(buffer, sizeof buffer, "%.17g", number);
    return buffer;
}

std::string formatArgument(const char *text) {
    // A std::string cannot be built from a null pointer, so null gets a text of its own.
    return std::string("\"") + (text != nullptr ? text : "(null)") + "\"";
}

std::string formatAddress(std::uintptr_t address) {
    char buffer[32];
    (void)std::snprintf(buffer, sizeof buffer, "@%#jx", static_cast<std::uintmax_t>(address));
    return buffer;
}

} // namespace recorder

// OpenGL.
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    record("glViewport", {number(x), number(y), number(width), number(height)});
}
// Enums are logged by value: GL_PROJECTION appears as 5889.
void glMatrixMode(GLenum mode) { record("glMatrixMode", {number(mode)}); }
void glLoadIdentity() { record("glLoadIdentity"); }
void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar) {
    record("glOrtho",
           {number(left), number(right), number(bottom), number(top), number(zNear), number(zFar)});
}
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    record("glRotatef", {number(angle), number(x), number(y), number(z)});
}
void glClear(GLbitfield mask) { record("glClear", {number(mask)}); }
void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    record("glClearColor", {number(red), number(green), number(blue), number(alpha)});
}
void glClearDepth(GLclampd depth) { record("glClearDepth", {number(depth)}); }
void glPointSize(GLfloat size) { record("glPointSize", {number(size)}); }
void glLineWidth(GLfloat width) { record("glLineWidth", {number(width)}); }
void glEnable(GLenum capability) { record("glEnable", {number(capability)}); }
void glPolygonMode(GLenum face, GLenum mode) { record("glPolygonMode", {number(face), number(mode)}); }
void glBegin(GLenum mode) { record("glBegin", {number(mode)}); }
void glEnd() { record("glEnd"); }
void glColor3d(GLdouble red, GLdouble green, GLdouble blue) {
    record("glColor3d", {number(red), number(green), number(blue)});
}
void glVertex3d(GLdouble x, GLdouble y, GLdouble z) {
    record("glVertex3d", {number(x), number(y), number(z)});
}

// GLUT.
void glutInit(int *argc, char ** /*argv*/) { record("glutInit", {number(*argc)}); }
void glutInitWindowSize(int width, int height) {
    record("glutInitWindowSize", {number(width), number(height)});
}
void glutInitWindowPosition(int x, int y) { record("glutInitWindowPosition", {number(x), number(y)}); }
void glutInitDisplayMode(unsigned int mode) { record("glutInitDisplayMode", {number(mode)}); }
int glutCreateWindow(const char *title) {
    record("glutCreateWindow", {text(title)});
    return 1;
}
void glutReshapeFunc(void (*handler)(int, int)) { record("glutReshapeFunc", {callback(handler)}); }
void glutDisplayFunc(void (*handler)()) { record("glutDisplayFunc", {callback(handler)}); }
void glutKeyboardFunc(void (*handler)(unsigned char, int, int)) {
    record("glutKeyboardFunc", {callback(handler)});
}
void glutSpecialFunc(void (*handler)(int, int, int)) { record("glutSpecialFunc", {callback(handler)}); }
void glutMouseFunc(void (*handler)(int, int, int, int)) { record("glutMouseFunc", {callback(handler)}); }
void glutMotionFunc(void (*handler)(int, int)) { record("glutMotionFunc", {callback(handler)}); }
void glutPassiveMotionFunc(void (*handler)(int, int)) {
    record("glutPassiveMotionFunc", {callback(handler)});
}
void glutIdleFunc(void (*handler)()) { record("glutIdleFunc", {callback(handler)}); }
void glutTimerFunc(unsigned int interval, void (*handler)(int), int value) {
    record("glutTimerFunc", {number(interval), callback(handler), number(value)});
    // When the queue is full the call is still logged, but the timer will not fire.
    if (timerCount < kMaxTimers) {
        timers[timerCount++] = recorder::PendingTimer{handler, interval, value};
    }
}
void glutPostRedisplay() { record("glutPostRedisplay"); }
void glutSwapBuffers() { record("glutSwapBuffers"); }
// Returns at once, unlike GLUT's own loop, so code that ends by entering the loop hands control
// back to the test.
void glutMainLoop() { record("glutMainLoop"); }
int glutCreateMenu(void (*handler)(int)) {
    record("glutCreateMenu", {callback(handler)});
    if (createdMenuCount < kMaxMenus) {
        menus[createdMenuCount++] = handler;
    }
    // The count after the append is the new menu's number: the first menu gets 1 and its handler
    // sits at index 0.
    return createdMenuCount;
}
void glutAddMenuEntry(const char *label, int value) {
    record("glutAddMenuEntry", {text(label), number(value)});
}
void glutAddSubMenu(const char *label, int menu) { record("glutAddSubMenu", {text(label), number(menu)}); }
void glutAttachMenu(int button) { record("glutAttachMenu", {number(button)}); }
