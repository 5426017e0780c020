// The session model: what each handler call must do according to the
// model, the calls the program must make for it, and the comparison of the
// program's state and calls with the model's.
#include "tests/reliability/session_model.h"

#include "app/menus.h"
#include "sketch/editing.h"
#include "sketch/options.h"
#include "sketch/primitive_store.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/program_state.h"
#include "view/rotation.h"
#include "view/scene.h"
#include "view/view_state.h"

#include <GL/glut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace session {

namespace {

// What the user sees, written down here again rather than read from the
// program's tables.
constexpr int kModelPrimitiveLimit = 100;
// A press that finds this many vertices already placed adds none and finishes the primitive
// instead.
constexpr int kModelVertexLimit = 100;
constexpr unsigned int kModelModes[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
constexpr std::uint32_t kModelColors[] = {0xFF0000U, 0x00FF00U, 0x0000FFU};
constexpr int kModelRowCount = 3;
constexpr double kTickInterval = 50.0;
constexpr double kStep = 10.0;
// Sizes above this are only counted for coverage; the model applies them like any other positive
// size.
constexpr int kHugeSide = 16384;

// ---- Expected calls ---------------------------------------------------

struct ExpectedCall {
    const char *function;
    // Only numeric arguments fit here, so the callback passed to glutTimerFunc is left out and
    // compareCalls checks it separately.
    std::vector<double> numbers;
};

using Calls = std::vector<ExpectedCall>;

// The tolerance is relative for large values but never below 1e-12, so an expected 0 still allows
// a tiny error; for an expected 50 it is 5e-11. A NaN fails the comparison and so never counts as
// near.
bool near(double seen, double expected) {
    return std::fabs(seen - expected) <= 1e-12 * std::max(1.0, std::fabs(expected));
}

std::string formatNumbers(const std::vector<double> &numbers) {
    std::string text = "(";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        text += (i > 0 ? ", " : "") + recorder::formatArgument(numbers[i]);
    }
    return text + ")";
}

// The calls the step made against the ones the model expects: the same
// number of calls, the same arguments for each function in order, and for
// a short log the same order of functions too.
std::string compareCalls(const Calls &expected) {
    if (recorder::overflowed()) {
        return "the call log overflowed";
    }
    // Above 16 calls the lines stay empty, which skips the order check below and leaves the list
    // of calls out of the failure message.
    const std::vector<std::string> lines =
        recorder::callCount() <= 16 ? recorder::log() : std::vector<std::string>{};
    // The totals are compared first, so that the order check can use a log position as an index
    // into expected.
    if (recorder::callCount() != static_cast<int>(expected.size())) {
        std::string seen;
        for (const std::string &line : lines) {
            seen += " " + line;
        }
        return "made " + std::to_string(recorder::callCount()) + " calls, expected " +
               std::to_string(expected.size()) + (lines.empty() ? "" : ":" + seen);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The text before the parenthesis must equal the whole expected name, so a name that is
        // merely a prefix of another does not match.
        if (lines[i].compare(0, lines[i].find('('), expected[i].function) != 0) {
            return "call " + std::to_string(i) + " was " + lines[i] + ", expected " + expected[i].function;
        }
    }
    // The map holds pointers into expected, which outlives it and is not changed here. Since the
    // totals already agree, matching the count of each expected function also rules out calls to
    // functions nobody expected.
    std::map<std::string, std::vector<const std::vector<double> *>> byFunction;
    for (const ExpectedCall &call : expected) {
        byFunction[call.function].push_back(&call.numbers);
    }
    for (const auto &[function, wanted] : byFunction) {
        const std::vector<std::vector<double>> seen = recorder::numbersOf(function);
        if (seen.size() != wanted.size()) {
            return function + " called " + std::to_string(seen.size()) + " times, expected " +
                   std::to_string(wanted.size());
        }
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const std::vector<double> &numbers = *wanted[i];
            // The lengths are compared first, so the loop over the arguments never reads past the
            // end of the shorter list.
            bool same = seen[i].size() == numbers.size();
            for (std::size_t a = 0; same && a < numbers.size(); ++a) {
                same = near(seen[i][a], numbers[a]);
            }
            if (!same) {
                return function + " call " + std::to_string(i) + " was " + formatNumbers(seen[i]) +
                       ", expected " + formatNumbers(numbers);
            }
        }
    }
    // The handler is not among the compared numbers, so it is looked for in the text of each
    // logged timer call.
    for (const std::string &line : recorder::logOf("glutTimerFunc")) {
        if (line.find(recorder::formatCallback(onTimer)) == std::string::npos) {
            return "a timer was armed for another handler: " + line;
        }
    }
    return "";
}

// ---- The model --------------------------------------------------------

ModelVertex modelVertexAt(const Model &model, int x, int y) {
    // Both axes are divided by the shorter side, so that side spans -1 to 1 and the longer one
    // reaches further; y is flipped because window rows count downwards. In a 512 x 512 window,
    // pixel (300, 200) gives (600 - 512) / 512 = 0.171875 and (512 - 400) / 512 = 0.21875. The
    // divisor cannot be zero, because modelReshape ignores sizes that are not positive.
    const long shorter = std::min(model.width, model.height);
    const double wx = static_cast<double>(2L * x - model.width) / static_cast<double>(shorter);
    const double wy = static_cast<double>(model.height - 2L * y) / static_cast<double>(shorter);
    // The colour is fixed when the vertex is placed, so a later choice in the colours menu affects
    // only the vertices that follow.
    return ModelVertex{wx, wy, kModelColors[model.colorRow]};
}

// Callers must have a primitive in progress, since whatever inProgress holds is appended without a
// check. Resetting it keeps old vertices out of the next primitive.
void finishInModel(Model &model) {
    model.finished.push_back(model.inProgress);
    model.inProgress = ModelPrimitive{};
    model.editing = false;
}

void modelMouse(Session &session, const Event &step, Calls &calls) {
    Model &model = session.model;
    if (step.first != GLUT_LEFT_BUTTON || step.second != GLUT_DOWN) {
        return;
    }
    // A press outside the window is counted but otherwise handled normally, without clamping. In a
    // 512 pixel square, x = -10 becomes (-20 - 512) / 512 = -1.0390625.
    if (step.x < 0 || step.y < 0 || step.x >= model.width || step.y >= model.height) {
        ++session.coverage.pressesOutsideTheWindow;
    }
    // The store limit matters only when a press would start a primitive. With 99 finished and one
    // in progress, presses still add vertices; with 100 finished, a press changes nothing and asks
    // for no redraw.
    if (!model.editing) {
        if (static_cast<int>(model.finished.size()) >= kModelPrimitiveLimit) {
            ++session.coverage.pressesOnAFullStore;
            return;
        }
        // The mode is taken from the menu row at the first press, so changing the row while
        // editing affects only the next primitive.
        model.inProgress = ModelPrimitive{kModelModes[model.primitiveRow], {}};
        model.editing = true;
    }
    // The press after the hundredth vertex closes the primitive and its own position is dropped;
    // the press after that starts a new one. A primitive just started is empty and takes the other
    // branch, so each one in progress has at least one vertex.
    if (static_cast<int>(model.inProgress.vertices.size()) >= kModelVertexLimit) {
        ++session.coverage.pressesOnAFullPrimitive;
        finishInModel(model);
    } else {
        model.inProgress.vertices.push_back(modelVertexAt(model, step.x, step.y));
    }
    calls.push_back({"glutPostRedisplay", {}});
}

void modelReshape(Session &session, const Event &step, Calls &calls) {
    Model &model = session.model;
    const int w = step.first;
    const int h = step.second;
    // A size that is not positive keeps the previous view and makes no GL calls, which also
    // protects the divisions by the shorter side.
    if (w <= 0 || h <= 0) {
        ++session.coverage.ignoredReshapes;
        return;
    }
    if (w > kHugeSide || h > kHugeSide) {
        ++session.coverage.hugeReshapes;
    }
    model.width = w;
    model.height = h;
    const double shorter = std::min(w, h);
    calls.push_back({"glViewport", {0, 0, static_cast<double>(w), static_cast<double>(h)}});
    calls.push_back({"glMatrixMode", {GL_PROJECTION}});
    calls.push_back({"glLoadIdentity", {}});
    // These bounds use the same scale as modelVertexAt, so a vertex appears where it was pressed
    // as long as the drawing is not turned. For 800 x 400 they are -2 to 2 across and -1 to 1 up.
    // The depth range 0 to 10 covers z from 0 down to -10, which includes both depths used in
    // drawInModel.
    calls.push_back({"glOrtho", {-w / shorter, w / shorter, -h / shorter, h / shorter, 0.0, 10.0}});
}

// Call this only when no tick is armed: the model keeps a single flag, so it cannot represent two
// pending timers.
void armInModel(Model &model, Calls &calls) {
    model.tickArmed = true;
    calls.push_back({"glutTimerFunc", {kTickInterval, kTickTimerValue}});
}

void modelMainMenu(Session &session, const Event &step, Calls &calls) {
    Model &model = session.model;
    if (step.first == 0) {
        ++session.coverage.clears;
        // Clearing drops the primitive in progress too, but leaves the selected rows, the view and
        // the rotation as they are.
        model.finished.clear();
        model.inProgress = ModelPrimitive{};
        model.editing = false;
        calls.push_back({"glutPostRedisplay", {}});
    } else if (step.first == 1) {
        if (model.rotating) {
            // Switching off leaves the tick armed, because GLUT offers no way to cancel a timer.
            // That tick still turns the drawing once more before the rotation stops.
            model.rotating = false;
        } else {
            model.rotating = true;
            // Switching on again before the last tick has fired must reuse that tick. Arming
            // another would start a second chain of timers and turn the drawing twice per
            // interval.
            if (model.tickArmed) {
                ++session.coverage.rotateOnWhileArmed;
            } else {
                armInModel(model, calls);
            }
        }
    } else {
        ++session.coverage.ignoredMenuValues;
    }
}

void modelTick(Session &session, Calls &calls) {
    Model &model = session.model;
    // With nothing armed there is no timer to fire, so the step must cause no calls.
    if (!model.tickArmed) {
        return;
    }
    ++session.coverage.ticks;
    // The flag is cleared before the rotation is looked at, since this tick is used up; armInModel
    // sets it again only while rotating. The step is counted either way, and compareWithModel
    // checks the total.
    model.tickArmed = false;
    ++model.rotationSteps;
    calls.push_back({"glMatrixMode", {GL_MODELVIEW}});
    calls.push_back({"glRotatef", {kStep, 0.0, 0.0, 1.0}});
    calls.push_back({"glutPostRedisplay", {}});
    if (model.rotating) {
        armInModel(model, calls);
    }
}

// Every primitive gets its points in black first. A finished one then gets a black outline and a
// coloured fill, while one in progress skips the outline. With three vertices that makes 8 + 9 + 9
// = 26 calls when finished and 17 in progress.
void drawInModel(const ModelPrimitive &primitive, bool finished, Calls &calls) {
    calls.push_back({"glBegin", {GL_POINTS}});
    for (const ModelVertex &vertex : primitive.vertices) {
        calls.push_back({"glColor3d", {0.0, 0.0, 0.0}});
        calls.push_back({"glVertex3d", {vertex.x, vertex.y, 0.0}});
    }
    calls.push_back({"glEnd", {}});
    for (int pass = finished ? 0 : 1; pass < 2; ++pass) {
        const bool outline = pass == 0;
        calls.push_back({"glPolygonMode", {GL_FRONT_AND_BACK, outline ? double{GL_LINE} : double{GL_FILL}}});
        calls.push_back({"glBegin", {static_cast<double>(primitive.mode)}});
        for (const ModelVertex &vertex : primitive.vertices) {
            const auto channel = [&vertex](unsigned int shift) {
                // Colours are packed with red in the high byte: 0xFF0000 shifted by 16, 8 and 0
                // gives 255, 0 and 0, hence 1.0, 0.0 and 0.0.
                return ((vertex.color >> shift) & 0xFFU) / 255.0;
            };
            calls.push_back({"glColor3d", outline
                                              ? std::vector<double>{0.0, 0.0, 0.0}
                                              : std::vector<double>{channel(16), channel(8), channel(0)}});
            // The fill lies at -1, behind the outline and the points at 0 as the projection from
            // modelReshape sees them.
            calls.push_back({"glVertex3d", {vertex.x, vertex.y, outline ? 0.0 : -1.0}});
        }
        calls.push_back({"glEnd", {}});
    }
}

void modelDisplay(Session &session, Calls &calls) {
    const Model &model = session.model;
    ++session.coverage.displays;
    calls.push_back({"glClear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT}});
    // The primitive in progress comes first, then the finished ones from newest to oldest. Even
    // when the log is too long for the order check, a different drawing order shows up, because
    // the arguments of each function are compared in sequence. An empty drawing expects only the
    // clear and the swap.
    if (model.editing) {
        drawInModel(model.inProgress, false, calls);
    }
    for (auto primitive = model.finished.rbegin(); primitive != model.finished.rend(); ++primitive) {
        drawInModel(*primitive, true, calls);
    }
    calls.push_back({"glutSwapBuffers", {}});
}

void selectRow(int value, int &row, Coverage &coverage) {
    // A value outside the table keeps the earlier choice, and no selection asks for a redraw.
    if (value >= 0 && value < kModelRowCount) {
        row = value;
    } else {
        ++coverage.ignoredMenuValues;
    }
}

// What a single handler call must do, in the model; returns the calls the
// program must make for it.
Calls applyToModel(Session &session, const Event &step) {
    Calls calls;
    Model &model = session.model;
    switch (step.kind) {
    case EventKind::Mouse:
        modelMouse(session, step, calls);
        break;
    case EventKind::Key:
        // Enter with nothing in progress does nothing, so it can never store an empty primitive.
        // Other keys are ignored.
        if (step.first == kEnterKeyCode && model.editing) {
            finishInModel(model);
            calls.push_back({"glutPostRedisplay", {}});
        }
        break;
    case EventKind::PrimitivesMenu:
        selectRow(step.first, model.primitiveRow, session.coverage);
        break;
    case EventKind::ColorsMenu:
        selectRow(step.first, model.colorRow, session.coverage);
        break;
    case EventKind::MainMenu:
        modelMainMenu(session, step, calls);
        break;
    case EventKind::Reshape:
        modelReshape(session, step, calls);
        break;
    case EventKind::Tick:
        modelTick(session, calls);
        break;
    // A timer call that no armed tick accounts for must change nothing, so the expected list stays
    // empty even while the rotation is on.
    case EventKind::StrayTimer:
        ++session.coverage.strayTimers;
        break;
    case EventKind::Display:
        modelDisplay(session, calls);
        break;
    // playEvent splits events with stepsOf before they get here, so a burst has no effect of its
    // own in the model, and callHandler treats it the same way.
    case EventKind::PressBurst:
    case EventKind::FinishBurst:
        break;
    }
    return calls;
}

void callHandler(const Event &step) {
    switch (step.kind) {
    case EventKind::Mouse:
        onMouse(step.first, step.second, step.x, step.y);
        break;
    case EventKind::Key:
        onKeyboard(static_cast<unsigned char>(step.first), step.x, step.y);
        break;
    case EventKind::PrimitivesMenu:
        onPrimitivesMenu(step.first);
        break;
    case EventKind::ColorsMenu:
        onColorsMenu(step.first);
        break;
    case EventKind::MainMenu:
        onMainMenu(step.first);
        break;
    case EventKind::Reshape:
        onReshape(step.first, step.second);
        break;
    // The tick is fired through the recorder rather than by calling onTimer, so it depends on what
    // the program itself armed. A stray timer calls the handler directly instead.
    case EventKind::Tick:
        (void)recorder::fireNextTimer();
        break;
    case EventKind::StrayTimer:
        onTimer(step.first);
        break;
    case EventKind::Display:
        onDisplay();
        break;
    case EventKind::PressBurst:
    case EventKind::FinishBurst:
        break;
    }
}

// ---- Checking the program ---------------------------------------------

std::string slotName(int slot) { return "slot " + std::to_string(slot); }

bool knownMode(GLenum mode) {
    return std::find(std::begin(kModelModes), std::end(kModelModes), mode) != std::end(kModelModes);
}

bool knownColor(PackedColor color) {
    return std::find(std::begin(kModelColors), std::end(kModelColors), color) != std::end(kModelColors);
}

// What must hold whatever happened before.
std::string checkInvariants() {
    // The count is checked first because the checks after it use it to work out which slots are in
    // use.
    if (primitiveCount < 0 || primitiveCount > kMaxPrimitives) {
        return "primitiveCount " + std::to_string(primitiveCount) + " outside 0.." +
               std::to_string(kMaxPrimitives);
    }
    // The primitive in progress occupies the slot just after the finished ones, so a full store
    // leaves no room for it.
    if (editing && primitiveCount >= kMaxPrimitives) {
        return "a primitive in progress beyond the last slot";
    }
    const int liveCount = primitiveCount + (editing ? 1 : 0);
    for (int slot = 0; slot < kMaxPrimitives; ++slot) {
        const Primitive &primitive = primitives[slot];
        if (slot >= liveCount) {
            if (primitive.vertexCount != 0) {
                return slotName(slot) + " is not live but holds " + std::to_string(primitive.vertexCount) +
                       " vertices";
            }
            continue;
        }
        // A live slot has at least one vertex because the press that starts a primitive also
        // places its first. The upper bound must hold before the loop below may index the
        // vertices.
        if (primitive.vertexCount < 1 || primitive.vertexCount > kMaxVertices) {
            return slotName(slot) + " is live with " + std::to_string(primitive.vertexCount) + " vertices";
        }
        if (!knownMode(primitive.mode)) {
            return slotName(slot) + " has mode " + std::to_string(primitive.mode);
        }
        for (int i = 0; i < primitive.vertexCount; ++i) {
            const Vertex &vertex = primitive.vertices[i];
            if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y)) {
                return slotName(slot) + " vertex " + std::to_string(i) + " is not finite";
            }
            if (!knownColor(vertex.color)) {
                return slotName(slot) + " vertex " + std::to_string(i) + " has colour " +
                       std::to_string(vertex.color);
            }
        }
    }
    if (selectedPrimitive < 0 || selectedPrimitive >= kPrimitiveOptionCount || selectedColor < 0 ||
        selectedColor >= kColorOptionCount) {
        return "a selection outside its table";
    }
    // The sizes are tested before the division, so a zero width is reported rather than divided
    // by. The ratio is compared exactly because it should come from this same division; a width
    // changed without updating the ratio is caught here.
    if (windowWidth <= 0 || windowHeight <= 0 || !std::isfinite(aspectRatio) ||
        aspectRatio != static_cast<double>(windowHeight) / windowWidth) {
        return "view " + std::to_string(windowWidth) + " x " + std::to_string(windowHeight) +
               " with aspect ratio " + recorder::formatArgument(aspectRatio);
    }
    if (recorder::pendingTimerCount() > 1) {
        return std::to_string(recorder::pendingTimerCount()) + " ticks armed at once";
    }
    // The reverse is allowed: one tick may still be pending after the rotation was switched off.
    if (rotating && recorder::pendingTimerCount() != 1) {
        return "rotating with no tick armed";
    }
    return "";
}

std::string comparePrimitive(int slot, const ModelPrimitive &expected) {
    const Primitive &primitive = primitives[slot];
    if (primitive.mode != expected.mode) {
        return slotName(slot) + " has mode " + std::to_string(primitive.mode) + ", expected " +
               std::to_string(expected.mode);
    }
    // Equal counts are required before the vertices are compared, since the loop indexes both
    // lists with the program's count.
    if (primitive.vertexCount != static_cast<int>(expected.vertices.size())) {
        return slotName(slot) + " has " + std::to_string(primitive.vertexCount) + " vertices, expected " +
               std::to_string(expected.vertices.size());
    }
    for (int i = 0; i < primitive.vertexCount; ++i) {
        const Vertex &seen = primitive.vertices[i];
        const ModelVertex &wanted = expected.vertices[static_cast<std::size_t>(i)];
        // Coordinates may differ by rounding, but colours must match exactly.
        if (!near(seen.x, wanted.x) || !near(seen.y, wanted.y) || seen.color != wanted.color) {
            return slotName(slot) + " vertex " + std::to_string(i) + " is (" +
                   recorder::formatArgument(seen.x) + ", " + recorder::formatArgument(seen.y) + ", " +
                   std::to_string(seen.color) + "), expected (" + recorder::formatArgument(wanted.x) + ", " +
                   recorder::formatArgument(wanted.y) + ", " + std::to_string(wanted.color) + ")";
        }
    }
    return "";
}

// This relies on checkInvariants having passed: primitiveCount is used as an index into the slots
// here, and two pending timers would be taken for none.
std::string compareWithModel(const Session &session) {
    const Model &model = session.model;
    if (primitiveCount != static_cast<int>(model.finished.size()) || editing != model.editing) {
        return "store holds " + std::to_string(primitiveCount) + " finished" +
               (editing ? " and one in progress" : "") + ", expected " +
               std::to_string(model.finished.size()) + (model.editing ? " and one in progress" : "");
    }
    for (int slot = 0; slot < primitiveCount; ++slot) {
        std::string failure = comparePrimitive(slot, model.finished[static_cast<std::size_t>(slot)]);
        if (!failure.empty()) {
            return failure;
        }
    }
    if (editing) {
        // The slot after the last finished one holds the primitive in progress.
        std::string failure = comparePrimitive(primitiveCount, model.inProgress);
        if (!failure.empty()) {
            return failure + " (in progress)";
        }
    }
    if (selectedPrimitive != model.primitiveRow || selectedColor != model.colorRow) {
        return "selected rows " + std::to_string(selectedPrimitive) + " and " +
               std::to_string(selectedColor) + ", expected " + std::to_string(model.primitiveRow) + " and " +
               std::to_string(model.colorRow);
    }
    if (windowWidth != model.width || windowHeight != model.height) {
        return "view " + std::to_string(windowWidth) + " x " + std::to_string(windowHeight) + ", expected " +
               std::to_string(model.width) + " x " + std::to_string(model.height);
    }
    if (rotating != model.rotating || (recorder::pendingTimerCount() == 1) != model.tickArmed) {
        return std::string("rotating ") + (rotating ? "on" : "off") + " with " +
               std::to_string(recorder::pendingTimerCount()) + " ticks armed, expected " +
               (model.rotating ? "on" : "off") + " with " + (model.tickArmed ? "1" : "0");
    }
    if (model.tickArmed) {
        // The comparison above has established that exactly one timer is pending, so index 0
        // exists.
        const recorder::PendingTimer tick = recorder::pendingTimer(0);
        if (tick.callback != onTimer || tick.interval != kTickInterval || tick.value != kTickTimerValue) {
            return "the armed timer is not a tick of onTimer after 50 ms with value 1";
        }
    }
    // The modelview matrix itself is not read; the glRotatef calls that playEvent has added up
    // stand for it.
    if (session.observedRotations != model.rotationSteps) {
        return "the modelview matrix was turned " + std::to_string(session.observedRotations) +
               " times, expected " + std::to_string(model.rotationSteps);
    }
    return "";
}

} // namespace

void startSession(Session &session) {
    resetProgram();
    // The defaults of Model have to match the state resetProgram leaves, such as the 512 x 512
    // view, or the first check fails.
    session = Session{};
}

std::string checkProgram(const Session &session) {
    // The invariants go first because compareWithModel indexes the program's arrays with values
    // they validate.
    std::string failure = checkInvariants();
    return failure.empty() ? compareWithModel(session) : failure;
}

std::string playEvent(Session &session, const Event &event) {
    for (const Event &step : stepsOf(event)) {
        // The log is emptied for each step, so the comparison and the rotation count see only the
        // calls of this one handler.
        recorder::clearLog();
        const Calls expected = applyToModel(session, step);
        callHandler(step);
        ++session.coverage.handlerCalls;
        // The turns are added before checkProgram runs, because it compares this total with the
        // model's steps.
        session.observedRotations += recorder::countOf("glRotatef");
        std::string failure = compareCalls(expected);
        if (failure.empty()) {
            failure = checkProgram(session);
        }
        if (!failure.empty()) {
            // Play stops at the first disagreement, and the message names the single step, which
            // locates the failure inside a burst.
            return describe(step) + ": " + failure;
        }
    }
    return "";
}

} // namespace session
