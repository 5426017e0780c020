// The folder of drawings named by --drawings=DIR: scene files holding only
// the steps the page records, which the browser tests write at test time
// and DrawingFilesTest plays for the desktop program's pictures of them.
#pragma once

#include <string>

// Takes --drawings=DIR out of the arguments; false when DIR is empty.
bool readDrawingsFolder(int &argc, char **argv);
// The folder given, or an empty string when none was.
const std::string &drawingsFolder();
