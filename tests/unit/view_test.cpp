#include "tests/support/program_state.h"
