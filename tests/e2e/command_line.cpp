// Options are taken out in place: the arguments that remain keep their
// order, and argv stays ended by a null pointer.
#include "tests/e2e/command_line.h"

#include <cstring>

bool takeFlag(int &argc, char **argv, const char *flag, std::string &value) {
    const std::size_t flagLength = std::strlen(flag);
    int kept = 1;
    bool named = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, flagLength) == 0) {
            value = argv[i] + flagLength;
            named = named && !value.empty();
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return named;
}
