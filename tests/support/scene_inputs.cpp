// Each statement of a scene as the input GLUT would hand the program; the
// checks of a scene give none.
#include "tests/support/scene_inputs.h"

#include "app/menus.h"
#include "app/startup.h"
#include "sketch/editing.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/program_state.h"
#include "view/rotation.h"
#include "view/scene.h"
#include "view/view_state.h"

#include <GL/glut.h>

#include <cstdlib>

namespace {

// Set only while playSceneInputs runs and null otherwise. hand dereferences it unchecked, so the
// functions below may be called only from within that run, and a listener must not start a second
// one.
const CallsListener *heard = nullptr;
bool overflowed = false;

void hand(bool frame) {
    // Sticky for the whole scene: one overfull log makes playSceneInputs return false, even if all
    // later logs fit.
    overflowed = overflowed || recorder::overflowed();
    (*heard)(recorder::log(), frame);
}

// Gives one input, then draws a frame if it asked for one, as GLUT does.
template <typename Input> void give(Input input) {
    recorder::clearLog();
    input();
    // Read before the second clearLog, which would forget the request. Several requests in one
    // input still give one frame.
    const bool redraw = recorder::countOf("glutPostRedisplay") > 0;
    // The input's own calls go out before the frame's, so a listener that follows the OpenGL state
    // has it up to date when the frame starts.
    hand(false);
    if (redraw) {
        recorder::clearLog();
        onDisplay();
        hand(true);
    }
}

void press(int x, int y) {
    // Down and up share one give, so a click draws at most one frame.
    give([&] {
        onMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
        onMouse(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
    });
}

void enter() {
    give([] { onKeyboard(kEnterKey, 0, 0); });
}

void choose(const MenuChoice &choice) {
    give([&] {
        switch (choice.mainEntry) {
        case kPrimitivesEntry:
            onPrimitivesMenu(choice.subEntry);
            break;
        case kColorsEntry:
            onColorsMenu(choice.subEntry);
            break;
        case kClearEntry:
            onMainMenu(kClearCommand);
            break;
        default:
            onMainMenu(kRotateCommand);
            break;
        }
    });
}

// The ticks armed, as they come due; the picture holds still once none is
// armed.
void tick(int count) {
    // The count is read again on each pass, since a fired timer may arm the next. With none armed
    // the loop ends early, whatever count is left.
    for (int i = 0; i < count && recorder::pendingTimerCount() > 0; ++i) {
        give([] { recorder::fireNextTimer(); });
    }
}

// The key a scene names, as GLUT hands it to the keyboard handler.
unsigned char keyOf(unsigned long keysym) {
    switch (keysym) {
    case 0xff1b: // Escape
        return 27;
    case 0xff09: // Tab
        return 9;
    case 0xff08: // BackSpace
        return 8;
    case 0xffff: // Delete
        return 127;
    default:
        // Keeps the low eight bits: 0x61 becomes 97, the letter a.
        return static_cast<unsigned char>(keysym);
    }
}

void play(const Statement &statement) {
    const std::vector<int> &n = statement.numbers;
    switch (statement.kind) {
    case StatementKind::kPress:
        press(n[0], n[1]);
        break;
    case StatementKind::kPressGrid:
    case StatementKind::kDotGrid:
        for (const ScenePoint &point : gridPoints(n)) {
            press(point.x, point.y);
            if (statement.kind == StatementKind::kDotGrid) {
                enter();
            }
        }
        break;
    case StatementKind::kEnter:
    case StatementKind::kKeypadEnter:
        enter();
        break;
    case StatementKind::kKey:
        give([&] { onKeyboard(keyOf(statement.keysym), 0, 0); });
        break;
    case StatementKind::kSpecial:
        give([] { onSpecial(GLUT_KEY_F1, 0, 0); });
        break;
    case StatementKind::kMotion:
        give([&] { onPassiveMotion(n[0], n[1]); });
        break;
    case StatementKind::kDrag:
        give([&] {
            onMouse(GLUT_MIDDLE_BUTTON, GLUT_DOWN, n[0], n[1]);
            onMotion(n[2], n[3]);
            onMouse(GLUT_MIDDLE_BUTTON, GLUT_UP, n[2], n[3]);
        });
        break;
    case StatementKind::kMenu:
    case StatementKind::kMenuKeys:
        choose(statement.menu);
        break;
    case StatementKind::kResize:
        give([&] {
            onReshape(n[0], n[1]);
            // give draws only when the log holds this call, so posting it here ensures a frame
            // after each resize.
            glutPostRedisplay();
        });
        break;
    case StatementKind::kTicks:
    case StatementKind::kWatchTurn:
    case StatementKind::kWaitStill:
        tick(ticksOf(statement));
        break;
    // The pop-up menu takes the right press and the click that closes it.
    case StatementKind::kMenuCancel:
    case StatementKind::kRemember:
    case StatementKind::kExpect:
    case StatementKind::kExpectOnlyDots:
    case StatementKind::kExpectOnlyDotsGrid:
    case StatementKind::kExpectUnchanged:
        break;
    }
}

} // namespace

// Splits a log line at its first parenthesis, which must be there: "glVertex3d(0.5, -1, 0)" gives
// the name glVertex3d and the numbers 0.5, -1 and 0.
LoggedCall parsedCall(const std::string &line) {
    LoggedCall call;
    const std::size_t open = line.find('(');
    call.name = line.substr(0, open);
    const char *at = line.c_str() + open + 1;
    while (*at != ')' && *at != '\0') {
        char *end = nullptr;
        call.arguments.push_back(std::strtod(at, &end));
        // strtod has moved nowhere, but its 0 is already stored: a quoted argument leaves one 0
        // and ends the list.
        if (end == at) {
            break; // text or an address, which no tool here reads
        }
        at = end;
        while (*at == ',' || *at == ' ') {
            ++at;
        }
    }
    return call;
}

int ticksOf(const Statement &statement) {
    switch (statement.kind) {
    case StatementKind::kTicks:
        return statement.numbers[0];
    case StatementKind::kWatchTurn:
        // Whole ticks only, the remainder is dropped: with an interval of 20, a watch of 50 would
        // give 2.
        return statement.numbers[0] / timerInterval;
    case StatementKind::kWaitStill:
        // An upper bound for tick, which stops sooner once no timer is armed.
        return kTicksArmed;
    default:
        return 0;
    }
}

bool playSceneInputs(const Scene &scene, const CallsListener &listener) {
    heard = &listener;
    overflowed = false;
    // Comes before startUp, because it empties the log that startUp then fills.
    resetProgram();
    char name[] = "trianglade";
    char *argv[] = {name, nullptr};
    int argc = 1;
    startUp(&argc, argv);
    // Start-up calls are handed on without a frame, so a listener can take the window title and
    // the first OpenGL state from them.
    hand(false);
    // GLUT reshapes the new window and draws it.
    give([] {
        onReshape(kInitialWindowWidth, kInitialWindowHeight);
        glutPostRedisplay();
    });
    for (const Statement &statement : scene.statements) {
        play(statement);
    }
    heard = nullptr;
    return !overflowed;
}
