// The --drawings flag, read once from the command line.
#include "tests/e2e/drawing_folder.h"

#include <cstring>

namespace {

constexpr const char *kDrawingsFlag = "--drawings=";

std::string folder;

} // namespace

bool readDrawingsFolder(int &argc, char **argv) {
    const std::size_t flagLength = std::strlen(kDrawingsFlag);
    int kept = 1;
    bool named = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kDrawingsFlag, flagLength) == 0) {
            folder = argv[i] + flagLength;
            named = named && !folder.empty();
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return named;
}

const std::string &drawingsFolder() { return folder; }
