#pragma once
#include <functional>

namespace qrv::test {

// Runs work in a child process traced from this one, counting the system calls that change a file (write,
// pwrite, rename, link, unlink, truncate, fsync and their kin), and kills it with SIGKILL as it enters the
// `killAt`-th of them (from 1; 0 kills at none). Returns how many such calls it entered; when it was not
// killed the child ended work with _exit(0), and a child that ended otherwise fails the test.
//
// A test runs work once with killAt 0 to learn the count, then once for each call: so every moment
// between two writes is a moment of a kill. x86-64 Linux only (the caller skips elsewhere).
int RunKilledAtWrite(const std::function<void()>& work, int killAt);

bool CanKillAtWrites();

}  // namespace qrv::test
