// Preloaded into every process of one windows test: a process that has
// Mesa loaded pauses for a second as it exits, after Wine's loader has
// told its server that the program ended, as a busy machine can make it
// pause. Wine's server kills a loader that lingers so, and the test checks
// that the program's exit code still reaches the harness.
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned int kPauseMicroseconds = 1000000;

bool mesaLoaded() {
    std::FILE *maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr) {
        return false;
    }
    bool loaded = false;
    char line[4096];
    while (!loaded && std::fgets(line, sizeof line, maps) != nullptr) {
        loaded = std::strstr(line, "libGLX_mesa") != nullptr || std::strstr(line, "libgallium") != nullptr;
    }
    static_cast<void>(std::fclose(maps));
    return loaded;
}

__attribute__((destructor)) void pauseAtExit() {
    if (mesaLoaded()) {
        usleep(kPauseMicroseconds);
    }
}

} // namespace
