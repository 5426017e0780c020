// The folder of programs named by --programs=DIR: C programs the page's
// writer wrote, each with the pictures it must draw, which
// ProgramFilesTest builds, runs and holds to them; and how far a channel
// of a pixel may be from the picture's, --channel-tolerance=N (0, exact,
// unless given: pictures the page drew are held as the suite holds the
// page to the desktop, within 3/255).
#pragma once

#include <string>

// Takes --programs=DIR and --channel-tolerance=N out of the arguments;
// false when DIR is empty or N is not a number from 0 to 255.
bool readProgramsFolder(int &argc, char **argv);
// The folder given, or an empty string when none was.
const std::string &programsFolder();
int channelTolerance();
