// Counts every operator new of the program it is linked into, so a test or
// a benchmark can show that a stretch of handler calls never touched the
// heap. Linking allocation_counter.cpp replaces the global operator new.
#pragma once

long allocationCount();
