// The --drawings flag, read once from the command line.
#include "tests/e2e/drawing_folder.h"

#include "tests/e2e/command_line.h"

namespace {

constexpr const char *kDrawingsFlag = "--drawings=";

std::string folder;

} // namespace

bool readDrawingsFolder(int &argc, char **argv) { return takeFlag(argc, argv, kDrawingsFlag, folder); }

const std::string &drawingsFolder() { return folder; }
