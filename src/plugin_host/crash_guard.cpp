#include "plugin_host/crash_guard.h"

#include <signal.h>
#include <ucontext.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>

#include "plugin_host/noted_code.h"

namespace qrv {

constinit thread_local std::atomic<const CrashRecord*> gCallInProgress{nullptr};

namespace {

constexpr std::array kFatalSignals{SIGSEGV, SIGABRT, SIGBUS, SIGILL, SIGFPE};
std::array<struct sigaction, kFatalSignals.size()> gFoundActions{};

// Big enough for the handler and for a sanitizer's report after it.
alignas(16) std::array<char, 64 * 1024> gAlternateStack;

void PutBackFoundAction(int signal) noexcept {
    for (size_t n = 0; n < kFatalSignals.size(); ++n)
        if (kFatalSignals[n] == signal) sigaction(signal, &gFoundActions[n], nullptr);
}

// The address of the instruction the signal interrupted: the faulting one for a fault.
std::optional<uintptr_t> InterruptedInstruction(const void* context) noexcept {
    if (!context) return std::nullopt;
    const mcontext_t& registers = static_cast<const ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    return static_cast<uintptr_t>(registers.gregs[REG_RIP]);
#elif defined(__i386__)
    return static_cast<uintptr_t>(registers.gregs[REG_EIP]);
#else
    (void)registers;
    return std::nullopt;
#endif
}

// The code that crashed answers for it, on whatever thread and in whatever call. A crash in code nobody
// noted (the C library, a jump to nowhere) is blamed on the library this thread is calling.
const CrashRecord* Blamed(const CrashRecord* calling, const void* context) noexcept {
    if (const auto address = InterruptedInstruction(context))
        if (const auto owner = NotedOwnerOf(*address)) return *owner;
    return calling;
}

void OnFatalSignal(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    const CrashRecord* calling = gCallInProgress.exchange(nullptr, std::memory_order_relaxed);
    if (const CrashRecord* record = Blamed(calling, context)) record->Write();
    PutBackFoundAction(signal);
    // A fault happens again when the handler returns, now to the action put back. A signal that was sent
    // (abort, kill) would not: it is sent again, and arrives once the handler has returned.
    if (info == nullptr || info->si_code <= 0) raise(signal);
    errno = savedErrno;
}

bool IsOurs(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) != 0 && action.sa_sigaction == &OnFatalSignal;
}

void GiveAlternateStack() {
    static bool given = false;
    stack_t current{};
    if (given || sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
    stack_t ours{};
    ours.ss_sp = gAlternateStack.data();
    ours.ss_size = gAlternateStack.size();
    given = sigaltstack(&ours, nullptr) == 0;
}

}  // namespace

void InstallCrashGuard() {
    NoteProgramCode();
    GiveAlternateStack();
    for (size_t n = 0; n < kFatalSignals.size(); ++n) {
        struct sigaction found {};
        if (sigaction(kFatalSignals[n], nullptr, &found) != 0 || IsOurs(found)) continue;
        struct sigaction ours {};
        ours.sa_sigaction = &OnFatalSignal;
        ours.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&ours.sa_mask);
        gFoundActions[n] = found;
        sigaction(kFatalSignals[n], &ours, nullptr);
    }
}

}  // namespace qrv
