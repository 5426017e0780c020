// The --programs flag, read once from the command line.
#include "tests/e2e/program_folder.h"

#include "tests/e2e/command_line.h"

#include <cerrno>
#include <cstdlib>

namespace {

constexpr const char *kProgramsFlag = "--programs=";
constexpr const char *kToleranceFlag = "--channel-tolerance=";

std::string folder;
int tolerance = 0;

} // namespace

bool readProgramsFolder(int &argc, char **argv) {
    std::string text;
    if (!takeFlag(argc, argv, kProgramsFlag, folder) || !takeFlag(argc, argv, kToleranceFlag, text)) {
        return false;
    }
    // No tolerance text leaves the initial 0 in place, so colours must match exactly.
    if (text.empty()) {
        return true;
    }
    char *end = nullptr;
    // strtol sets errno on overflow but never clears it; a stale error would refuse a good number.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // 3x parses as 3 but leaves end at the x, so it is refused, as are -1 and 256.
    if (errno != 0 || *end != '\0' || value < 0 || value > 255) {
        return false;
    }
    tolerance = static_cast<int>(value);
    return true;
}

const std::string &programsFolder() { return folder; }

int channelTolerance() { return tolerance; }
