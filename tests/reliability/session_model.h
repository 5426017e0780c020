// A small model of what each event of a session must do to the drawing,
// the selections, the view and the rotation, and the checks that the
// program agrees with it and keeps its invariants after every handler call.
// The randomized test and the fuzzer both drive the program through here.
#pragma once

#include "tests/reliability/session_events.h"

#include <cstdint>
#include <string>
#include <vector>

namespace session {

struct ModelVertex {
    double x;
    double y;
    std::uint32_t color;
};

struct ModelPrimitive {
    unsigned int mode;
    std::vector<ModelVertex> vertices;
};

struct Model {
    std::vector<ModelPrimitive> finished;
    bool editing = false;
    ModelPrimitive inProgress{};
    int primitiveRow = 0;
    int colorRow = 0;
    int width = 512;
    int height = 512;
    bool rotating = false;
    bool tickArmed = false;
    long rotationSteps = 0;
};

// How often a session reached each edge case, so a run can show that it
// went where it was meant to go.
struct Coverage {
    long handlerCalls = 0;
    long pressesOnAFullPrimitive = 0;
    long pressesOnAFullStore = 0;
    long clears = 0;
    long ignoredReshapes = 0;
    long hugeReshapes = 0;
    long pressesOutsideTheWindow = 0;
    long ignoredMenuValues = 0;
    long strayTimers = 0;
    long rotateOnWhileArmed = 0;
    long ticks = 0;
    long displays = 0;
};

struct Session {
    Model model;
    Coverage coverage;
    long observedRotations = 0; // glRotatef calls the program made
};

// Puts the program and the model back to the start-up state.
void startSession(Session &session);

// Plays one event through the program's handlers and the model, checking
// after every handler call. Returns the first disagreement, or "" if none.
std::string playEvent(Session &session, const Event &event);

// The program's whole state against the model and the invariants.
std::string checkProgram(const Session &session);

} // namespace session
