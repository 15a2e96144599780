// Leaving the process without taking apart what it holds.
//
// A large book is millions of small objects: taking them apart one by one when
// the process ends only hands back memory the system takes back at once anyway.
// Once the document is saved (or the user chose not to save it), the program and
// the benchmark tool end here instead.
//
// Only a process that arms it leaves this way (the program at start, the
// benchmark tool); tests never do. Builds with AddressSanitizer take the ordinary
// way out, so that the leak checker still sees what the process forgot to free.
#pragma once

#include <functional>

// From now on talLeaveProcess ends the process; beforeLeaving (may be empty)
// writes out what must outlive it (settings).
void talArmQuickExit(std::function<void()> beforeLeaving);

// True when talLeaveProcess would end the process now.
bool talQuickExitArmed();

// When armed: runs beforeLeaving, flushes the standard streams and ends the
// process with code, without destructors or exit handlers. Otherwise returns.
void talLeaveProcess(int code);
