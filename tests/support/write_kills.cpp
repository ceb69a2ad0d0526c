#include "support/write_kills.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace qrv::test {

#if defined(__x86_64__) && defined(PTRACE_GET_SYSCALL_INFO)

namespace {

constexpr long kFileWrites[] = {SYS_write,  SYS_pwrite64, SYS_writev,   SYS_pwritev, SYS_pwritev2,
                                SYS_rename, SYS_renameat, SYS_renameat2, SYS_link,   SYS_linkat,
                                SYS_unlink, SYS_unlinkat, SYS_truncate, SYS_ftruncate, SYS_fsync,
                                SYS_fdatasync};

bool IsFileWrite(long call) {
    return std::find(std::begin(kFileWrites), std::end(kFileWrites), call) != std::end(kFileWrites);
}

[[noreturn]] void RunTraced(const std::function<void()>& work) {
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) std::_Exit(90);
    ::raise(SIGSTOP);
    try {
        work();
    } catch (...) {
        std::_Exit(91);
    }
    std::_Exit(0);
}

// The call the child is entering at this stop, or -1 at any other stop.
long EnteredCall(pid_t child) {
    __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0) return -1;
    return info.op == PTRACE_SYSCALL_INFO_ENTRY ? static_cast<long>(info.entry.nr) : -1;
}

}  // namespace

bool CanKillAtWrites() {
    return true;
}

int RunKilledAtWrite(const std::function<void()>& work, int killAt) {
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return 0;
    }
    if (child == 0) RunTraced(work);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int writes = 0;
    int deliver = 0;
    while (::ptrace(PTRACE_SYSCALL, child, nullptr, deliver) == 0 && ::waitpid(child, &status, 0) == child) {
        deliver = 0;
        if (WIFEXITED(status) || WIFSIGNALED(status)) break;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            deliver = WSTOPSIG(status);  // the child's own signals go on to it
            continue;
        }
        if (!IsFileWrite(EnteredCall(child)) || ++writes != killAt) continue;
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return writes;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the traced work ended with status " << status;
    return writes;
}

#else

bool CanKillAtWrites() {
    return false;
}

int RunKilledAtWrite(const std::function<void()>&, int) {
    return 0;
}

#endif

}  // namespace qrv::test
