#pragma once
#include <functional>
#include <string>

namespace qrv::test {

// How a death test's child ends when a fatal signal strikes, as every process of this build ends: killed by
// the signal, or, where the address sanitizer's own handler takes it, by that handler's report and exit.
struct FatalEnd {
    std::function<bool(int)> status;
    std::string output;  // a regular expression for what the child wrote to standard error
};

// `sanitizerReport`: how the sanitizer names the fault when its handler takes the signal (SIGSEGV, SIGBUS
// and SIGFPE); nullptr for a signal that it leaves alone.
FatalEnd EndOfFatalSignal(int signal, const char* sanitizerReport);
// Killed by the signal itself.
FatalEnd KilledByFatalSignal(int signal);

// Puts back the system's own action of SIGSEGV, SIGABRT, SIGBUS, SIGILL and SIGFPE, as a process without
// the sanitizer's handlers has it.
void UseDefaultFatalActions();

}  // namespace qrv::test
