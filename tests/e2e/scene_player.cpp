// Each statement kind maps onto one helper of the suite. The player keeps
// what later statements refer back to: the remembered picture, the marker
// around the last Rotate and the pictures of the turn. When the program's
// timer is held (a scene that gives ticks, every drawing), the turn moves
// only by the ticks the scene gives: a Rotate is confirmed by the tick it
// arms, and no marker is needed.
#include "tests/e2e/scene_player.h"

#include "tests/e2e/live_program.h"
#include "tests/e2e/menu_driver.h"
#include "tests/e2e/picture.h"
#include "tests/e2e/rotation_marker.h"
#include "tests/e2e/scene_pictures.h"
#include "tests/e2e/timer_control.h"
#include "tests/e2e/x_input.h"
#include "tests/e2e/x_session.h"

#include <X11/keysym.h>

#include <chrono>
#include <thread>

namespace {

constexpr int kUnchangedGapMs = 300;
constexpr int kMostReported = 8;

struct PlayerState {
    Picture remembered;
    bool hasRemembered = false;
    // Set by every Rotate: when it was chosen, and the marker before and
    // after it; turning says whether the last one started the turn.
    bool rotated = false;
    bool turning = false;
    TurnStart turnStart;
    MarkerSample beforeRotate;
    MarkerSample afterRotate;
    std::vector<Picture> turnPictures;
};

std::vector<Dot> dotsOf(const std::vector<ScenePoint> &points) {
    std::vector<Dot> dots;
    dots.reserve(points.size());
    for (const ScenePoint &point : points) {
        dots.push_back(Dot{point.x, point.y});
    }
    return dots;
}

std::vector<Probe> probesOf(const std::vector<PixelCheck> &pixels) {
    std::vector<Probe> probes;
    probes.reserve(pixels.size());
    for (const PixelCheck &pixel : pixels) {
        probes.push_back(Probe{pixel.x, pixel.y, pixel.color});
    }
    return probes;
}

::testing::AssertionResult pressPoints(const std::vector<ScenePoint> &points, bool enterAfterEach) {
    for (const ScenePoint &point : points) {
        ::testing::AssertionResult pressed = pressAt(point.x, point.y);
        if (pressed && enterAfterEach) {
            pressed = pressEnter();
        }
        if (!pressed) {
            return pressed << " (the press at (" << point.x << ", " << point.y << "))";
        }
    }
    return ::testing::AssertionSuccess();
}

// What Clear does, once its menu has closed: an empty, white picture.
::testing::AssertionResult waitForEmptyPicture() {
    ::testing::AssertionResult empty = ::testing::AssertionFailure() << "the window could not be read";
    pollUntil(
        [&] {
            Picture picture;
            empty = capture(programWindow(), picture) ? onlyDots(picture, {}) : empty;
            return static_cast<bool>(empty);
        },
        kStateTimeoutMs);
    return empty;
}

// With the timer held, a Rotate has been handled once its menu has closed:
// freeglut calls the program before the menu leaves the screen, and the
// held timer reads the request after that, on the same thread. The Rotate
// that starts the turn has then armed a tick, which the held timer keeps.
::testing::AssertionResult heldRotate(PlayerState &state) {
    state.turning = !state.turning;
    TickAnswer answer;
    ::testing::AssertionResult asked = giveTicks(0, answer);
    if (!asked || !state.turning || answer.kept > 0) {
        return asked;
    }
    return ::testing::AssertionFailure() << "the Rotate that starts the turn armed no tick";
}

// A choice is confirmed by what it does where the window shows it at once:
// the turn starts or stops, Clear empties the picture. A colour or a kind
// shows only in the vertices placed after it, which the scene checks.
::testing::AssertionResult chooseEntry(const MenuChoice &menu, PlayerState &state) {
    const bool rotate = menu.mainEntry == kRotateEntry;
    if (rotate && timerHeld()) {
        ::testing::AssertionResult chosen = chooseMenuEntry(menu.mainEntry, menu.subEntry);
        return chosen ? heldRotate(state) : chosen;
    }
    if (rotate) {
        state.beforeRotate = sampleMarker();
        state.turnStart = TurnStart{std::chrono::steady_clock::now(), state.beforeRotate.step};
    }
    ::testing::AssertionResult chosen = chooseMenuEntry(menu.mainEntry, menu.subEntry);
    if (!chosen) {
        return chosen;
    }
    if (menu.mainEntry == kClearEntry) {
        chosen = waitForEmptyPicture();
        return chosen ? chosen : chosen << " (after Clear)";
    }
    if (!rotate) {
        return chosen;
    }
    state.rotated = true;
    state.afterRotate = sampleMarker();
    state.turning = !state.turning;
    return state.turning ? waitForTurnToStart(state.beforeRotate) : waitForTurnToStop();
}

// The timer is held: exactly count ticks, or as many as the program has
// armed one after another. A tick the program has not armed does nothing,
// as it would for the program, and the answer says how many it had.
::testing::AssertionResult tick(int count) {
    TickAnswer answer;
    ::testing::AssertionResult given = giveTicks(count, answer);
    if (given && (answer.fired > count || (answer.fired < count && answer.kept > 0))) {
        return ::testing::AssertionFailure() << "the held timer fired " << answer.fired << " of " << count
                                             << " ticks and still keeps " << answer.kept;
    }
    return given;
}

::testing::AssertionResult watch(int watchMs, PlayerState &state) {
    if (timerHeld()) {
        return ::testing::AssertionFailure() << "the timer is held: the turn does not run in real time";
    }
    if (!state.rotated) {
        return ::testing::AssertionFailure() << "no Rotate was chosen before";
    }
    if (!state.beforeRotate.valid) {
        return ::testing::AssertionFailure() << "no marker before the Rotate: " << state.beforeRotate.problem;
    }
    return watchTurn(state.turnStart, watchMs, writingPictures(), state.turnPictures);
}

// With the timer held the turn moves only by ticks, so there is no turn
// to see stop: only the still picture to wait for.
::testing::AssertionResult waitStill(const PlayerState &state) {
    Picture still;
    return state.rotated && !timerHeld() ? waitStillAfterRotate(state.afterRotate, still)
                                         : waitForStillPicture(still);
}

::testing::AssertionResult differences(const Picture &seen, const Picture &expected) {
    if (seen.width != expected.width || seen.height != expected.height) {
        return ::testing::AssertionFailure()
               << "the window is " << seen.width << "x" << seen.height << ", the remembered picture "
               << expected.width << "x" << expected.height;
    }
    std::vector<Probe> changed;
    int count = 0;
    for (int y = 0; y < seen.height; ++y) {
        for (int x = 0; x < seen.width; ++x) {
            if (seen.at(x, y) != expected.at(x, y) && ++count <= kMostReported) {
                changed.push_back(Probe{x, y, expected.at(x, y)});
            }
        }
    }
    return ::testing::AssertionFailure() << count << " pixels changed, among them:\n"
                                         << matches(seen, changed).message();
}

::testing::AssertionResult expectUnchanged(const PlayerState &state) {
    if (!state.hasRemembered) {
        return ::testing::AssertionFailure() << "no picture was remembered before";
    }
    Picture seen;
    const bool unchanged = pollUntil(
        [&] {
            if (!capture(programWindow(), seen) || !samePicture(seen, state.remembered)) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kUnchangedGapMs));
            return capture(programWindow(), seen) && samePicture(seen, state.remembered);
        },
        kEffectTimeoutMs);
    if (unchanged) {
        return ::testing::AssertionSuccess();
    }
    return differences(seen, state.remembered);
}

::testing::AssertionResult play(const Statement &statement, PlayerState &state) {
    const std::vector<int> &n = statement.numbers;
    switch (statement.kind) {
    case StatementKind::kPress:
        return pressAt(n[0], n[1]);
    case StatementKind::kPressGrid:
        return pressPoints(gridPoints(n), false);
    case StatementKind::kDotGrid:
        return pressPoints(gridPoints(n), true);
    case StatementKind::kEnter:
        return pressEnter();
    case StatementKind::kKeypadEnter:
        return tapKey(XK_KP_Enter);
    case StatementKind::kKey:
    case StatementKind::kSpecial:
        return tapKey(statement.keysym);
    case StatementKind::kMotion:
        return movePointer(n[0], n[1]);
    case StatementKind::kDrag:
        return dragWith(kMiddleButton, n[0], n[1], n[2], n[3]);
    // freeglut's pop-ups take no keys, so the keyboard's choice is made
    // with the mouse.
    case StatementKind::kMenu:
    case StatementKind::kMenuKeys:
        return chooseEntry(statement.menu, state);
    case StatementKind::kMenuCancel:
        return cancelMenu(n[0], n[1], n[2], n[3]);
    case StatementKind::kResize: {
        ::testing::AssertionResult resized = resizeProgramWindow(n[0], n[1]);
        // With the timer held (a drawing, which has no check to wait for the
        // picture), the step is done once the program has drawn at its new
        // size, and drawn again: Mesa may draw the first frame after a
        // resize into the buffer of the old size, leaving the window's new
        // part unpainted.
        if (resized && timerHeld()) {
            ::testing::AssertionResult drawn = waitForDrawnAt(n[0], n[1]);
            return drawn ? waitForFrameAfter(exposeProgramWindow) : drawn;
        }
        return resized;
    }
    case StatementKind::kWatchTurn:
        return watch(n[0], state);
    case StatementKind::kWaitStill:
        return waitStill(state);
    case StatementKind::kRemember:
        state.hasRemembered = true;
        return waitForStillPicture(state.remembered);
    case StatementKind::kTicks:
        return tick(n[0]);
    case StatementKind::kExpect:
        return waitForProbes(probesOf(statement.pixels));
    case StatementKind::kExpectOnlyDots:
    case StatementKind::kExpectOnlyDotsGrid:
        return waitForOnlyDots(dotsOf(dotPoints(statement)));
    case StatementKind::kExpectUnchanged:
        return expectUnchanged(state);
    }
    return ::testing::AssertionFailure() << "the player does not know this statement";
}

} // namespace

::testing::AssertionResult playScene(const Scene &scene) {
    PlayerState state;
    for (const Statement &statement : scene.statements) {
        ::testing::AssertionResult played = play(statement, state);
        if (!played) {
            return ::testing::AssertionFailure()
                   << placeOf(scene, statement) << ": " << statement.text << ": " << played.message();
        }
    }
    Picture finalPicture;
    ::testing::AssertionResult still = waitForStillPicture(finalPicture);
    if (!still) {
        return ::testing::AssertionFailure() << scene.file << ": the final picture: " << still.message();
    }
    return writingPictures() ? writeScenePictures(scene.name, finalPicture, state.turnPictures)
                             : ::testing::AssertionSuccess();
}
