// libFuzzer target: each input is a session, kEventBytes bytes per event,
// played through the program's handlers and checked against the session
// model after every handler call. A disagreement aborts with the event.
#include "tests/reliability/session_events.h"
#include "tests/reliability/session_model.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// libFuzzer calls its entry point by this name.
extern "C" int LLVMFuzzerTestOneInput( // NOLINT(readability-identifier-naming)
    const std::uint8_t *data, std::size_t size) {
    session::Session run;
    session::startSession(run);
    const std::size_t eventCount = size / session::kEventBytes;
    for (std::size_t index = 0; index < eventCount; ++index) {
        const session::Event event =
            session::decodeEvent(data + index * session::kEventBytes, run.model.width, run.model.height);
        const std::string failure = session::playEvent(run, event);
        if (!failure.empty()) {
            (void)std::fprintf(stderr, "session event %zu (%s): %s\n", index,
                               session::describe(event).c_str(), failure.c_str());
            std::abort();
        }
    }
    return 0;
}
