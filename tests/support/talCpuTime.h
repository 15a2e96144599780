// The processor time this process has used, all its threads together. A test
// that bounds the work an operation does (no quadratic walk over a hostile
// text) measures this, not the time on the clock, which a busy machine
// stretches at will.
#pragma once

#include <time.h>

inline double talProcessCpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}
