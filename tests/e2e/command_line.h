// The end-to-end binary's own options of the form --NAME=VALUE, taken out
// of the command line before or after gtest has read its own.
#pragma once

#include <string>

// Takes every argument that starts with flag ("--pictures=") out of argv,
// keeping the value of the last in value; false when one's value is empty.
bool takeFlag(int &argc, char **argv, const char *flag, std::string &value);
