// The folder of programs named by --programs=DIR: C programs the page's
// writer wrote, each with the pictures it must draw, which
// ProgramFilesTest builds, runs and holds to them.
#pragma once

#include <string>

// Takes --programs=DIR out of the arguments; false when DIR is empty.
bool readProgramsFolder(int &argc, char **argv);
// The folder given, or an empty string when none was.
const std::string &programsFolder();
