#pragma once
#include <atomic>

#include "plugin_host/crash_record.h"

namespace qrv {

// The record of the library this thread is calling, if any; read by the fatal signal handler.
extern constinit thread_local std::atomic<const CrashRecord*> gCallInProgress;

// Marks, for its lifetime, what this thread is calling: a library, by its record, or the host's own code
// (nullptr), which a plug-in calls back into. Nests: the mark it replaced comes back at its end.
class GuardedCall {
public:
    explicit GuardedCall(const CrashRecord* record) noexcept
        : previous_(gCallInProgress.load(std::memory_order_relaxed)) {
        gCallInProgress.store(record, std::memory_order_relaxed);
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    ~GuardedCall() {
        std::atomic_signal_fence(std::memory_order_seq_cst);
        gCallInProgress.store(previous_, std::memory_order_relaxed);
    }
    GuardedCall(const GuardedCall&) = delete;
    GuardedCall& operator=(const GuardedCall&) = delete;

private:
    const CrashRecord* previous_;
};

// Installs, once per process, the handler of SIGSEGV, SIGABRT, SIGBUS, SIGILL and SIGFPE: it writes the
// record of the library whose noted code crashed (none for the program's own code), or, when the crash lies
// in no noted code, of the call in progress; then it puts back the handler it found, and lets the signal end
// the program as it would have without it. The first thread to call it gets an alternate signal stack if it
// has none, so that a stack overflow in a plug-in is recorded too.
void InstallCrashGuard();

}  // namespace qrv
