/*
 * Keeps a process-wide armed flag and one step to run before leaving: talArmQuickExit sets both,
 * and talLeaveProcess runs the step, flushes the standard streams and ends the process, but only
 * when talQuickExitArmed holds.
 */
#include "core/talProcessExit.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// True under AddressSanitizer, so talQuickExitArmed stays false in those builds.
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif
#else
constexpr bool kLeakChecked = false;
#endif

bool g_armed = false;

std::function<void()>& beforeLeavingStep()
{
    static auto* step = new std::function<void()>();   // never destroyed: used at the very end
    return *step;
}

}  // namespace

void talArmQuickExit(std::function<void()> beforeLeaving)
{
    g_armed = true;
    beforeLeavingStep() = std::move(beforeLeaving);
}

bool talQuickExitArmed()
{
    return g_armed && !kLeakChecked;
}

void talLeaveProcess(int code)
{
    if (!talQuickExitArmed())
        return;
    if (beforeLeavingStep())
        beforeLeavingStep()();
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit runs no destructors or exit handlers, hence the flushes first.
    std::_Exit(code);
}
