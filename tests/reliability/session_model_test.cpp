// Long random sessions against the session model: every handler call of
// every event is checked against the model and the invariants. Each seed
// is fixed, so a failure names the seed and event that reproduce it.
#include "tests/reliability/session_model.h"

#include "sketch/options.h"
#include "sketch/primitive_store.h"
#include "tests/support/program_state.h"
#include "view/rotation.h"
#include "view/view_state.h"

#include <GL/glut.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

namespace {

constexpr long kHandlerCallsPerSeed = 120000;

// splitmix64: the same bytes from the same seed on every platform.
struct ByteStream {
    std::uint64_t state;
};

std::uint64_t nextNumber(ByteStream &stream) {
    std::uint64_t z = (stream.state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31U);
}

void nextEventBytes(ByteStream &stream, std::uint8_t (&bytes)[session::kEventBytes]) {
    std::uint64_t number = nextNumber(stream);
    for (std::uint8_t &byte : bytes) {
        byte = static_cast<std::uint8_t>(number & 0xFFU);
        number >>= 8U;
    }
}

class RandomSessionTest : public ProgramTest, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(RandomSessionTest, ProgramFollowsTheModelAtEveryEvent) {
    const std::uint64_t seed = GetParam();
    session::Session run;
    session::startSession(run);
    ByteStream stream{seed};
    long eventIndex = 0;
    while (run.coverage.handlerCalls < kHandlerCallsPerSeed) {
        std::uint8_t bytes[session::kEventBytes];
        nextEventBytes(stream, bytes);
        const session::Event event = session::decodeEvent(bytes, run.model.width, run.model.height);
        const std::string failure = session::playEvent(run, event);
        ASSERT_EQ(failure, "") << "seed " << seed << ", event " << eventIndex << " ("
                               << session::describe(event) << ")";
        ++eventIndex;
    }

    // The run must have reached every edge case it is meant to test.
    const session::Coverage &seen = run.coverage;
    const std::pair<const char *, long> reached[] = {
        {"presses on a full primitive", seen.pressesOnAFullPrimitive},
        {"presses on a full store", seen.pressesOnAFullStore},
        {"clears", seen.clears},
        {"ignored reshapes", seen.ignoredReshapes},
        {"huge reshapes", seen.hugeReshapes},
        {"presses outside the window", seen.pressesOutsideTheWindow},
        {"ignored menu values", seen.ignoredMenuValues},
        {"stray timers", seen.strayTimers},
        {"Rotate on while a tick is armed", seen.rotateOnWhileArmed},
        {"ticks", seen.ticks},
        {"displays", seen.displays},
    };
    for (const auto &[name, count] : reached) {
        EXPECT_GT(count, 0) << "seed " << seed << " never reached: " << name;
    }
    std::printf("seed %llu: %ld events, %ld handler calls, %ld ticks, %ld displays, %ld full-store presses\n",
                static_cast<unsigned long long>(seed), eventIndex, seen.handlerCalls, seen.ticks,
                seen.displays, seen.pressesOnAFullStore);
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, RandomSessionTest, ::testing::Values(1U, 20240611U, 0xC0FFEEU),
                         [](const ::testing::TestParamInfo<std::uint64_t> &info) {
                             return "seed" + std::to_string(info.param);
                         });

// The checks themselves must notice a program that goes wrong: each case
// plays a short session, then breaks one thing behind the model's back.
struct Fault {
    const char *name;
    std::function<void()> breakProgram;
};

// NOLINTNEXTLINE(readability-identifier-naming): the name gtest looks for.
void PrintTo(const Fault &fault, std::ostream *out) { *out << fault.name; }

class CheckTest : public ProgramTest, public ::testing::WithParamInterface<Fault> {};

session::Session shortSession() {
    session::Session run;
    session::startSession(run);
    const session::Event events[] = {
        {session::EventKind::FinishBurst, 12, 0, 40, 60},
        {session::EventKind::Mouse, GLUT_LEFT_BUTTON, GLUT_DOWN, 300, 200},
        {session::EventKind::MainMenu, 1, 0, 0, 0},
    };
    for (const session::Event &event : events) {
        EXPECT_EQ(session::playEvent(run, event), "");
    }
    EXPECT_EQ(session::checkProgram(run), "");
    return run;
}

TEST_P(CheckTest, NoticesTheFault) {
    const session::Session run = shortSession();
    GetParam().breakProgram();
    EXPECT_NE(session::checkProgram(run), "");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CheckTest,
    ::testing::Values(Fault{"VerticesInAFreeSlot", [] { primitives[primitiveCount + 1].vertexCount = 1; }},
                      Fault{"NotANumber", [] { primitives[0].vertices[1].y = std::nan(""); }},
                      Fault{"HalfAPixelOff", [] { primitives[1].vertices[0].x += 0.5 / windowWidth; }},
                      Fault{"AnotherColour", [] { primitives[2].vertices[2].color = 0x00FF00U; }},
                      Fault{"LostPrimitive", [] { primitiveCount -= 1; }},
                      Fault{"SelectionOutsideTheTable", [] { selectedColor = kColorOptionCount; }},
                      Fault{"SecondTick", [] { glutTimerFunc(timerInterval, onTimer, kTickValue); }},
                      Fault{"RotationSwitchedOff", [] { rotating = false; }},
                      Fault{"StaleAspectRatio", [] { windowWidth = 600; }}),
    [](const ::testing::TestParamInfo<Fault> &info) { return std::string(info.param.name); });

TEST_F(ProgramTest, AnUnarmedTickIsNoticedInTheCalls) {
    session::Session run = shortSession();
    // The model expects nothing of a stray timer call; a tick value there
    // would turn the drawing, which the call comparison must catch.
    EXPECT_NE(session::playEvent(run, session::Event{session::EventKind::StrayTimer, kTickValue, 0, 0, 0}),
              "");
}

} // namespace
