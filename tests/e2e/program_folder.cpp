// The --programs flag, read once from the command line.
#include "tests/e2e/program_folder.h"

#include "tests/e2e/command_line.h"

namespace {

constexpr const char *kProgramsFlag = "--programs=";

std::string folder;

} // namespace

bool readProgramsFolder(int &argc, char **argv) { return takeFlag(argc, argv, kProgramsFlag, folder); }

const std::string &programsFolder() { return folder; }
