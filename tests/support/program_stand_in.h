#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qrv::test {

// A stand-in for a program that the code under test starts from PATH: a shell script, first on PATH while
// it lives, that writes down each call (its process and arguments) before it sleeps for as long as the
// test says. The calls are read back with a bounded wait, since the stand-in runs on its own.
class ProgramStandIn {
public:
    struct Call {
        pid_t pid = 0;
        std::string arguments;  // joined by "|"
    };

    ProgramStandIn(const std::filesystem::path& folder, const std::string& name);
    ~ProgramStandIn();  // PATH as it was
    ProgramStandIn(const ProgramStandIn&) = delete;
    ProgramStandIn& operator=(const ProgramStandIn&) = delete;

    // How long each later call stays alive after writing itself down.
    void SleepAfterCall(int seconds);
    // Leaves the stand-in off PATH, and every program of the PATH before with it.
    void HideFromPath();
    void PutOnPath();

    // The calls so far, once there are `count` of them; fails the test after 10 seconds without them.
    std::vector<Call> Calls(size_t count) const;
    // Just the arguments of each call.
    std::vector<std::string> Arguments(size_t count) const;

    // Whether the process has ended and been reaped, waiting up to 10 seconds for it.
    static bool Reaped(pid_t pid);
    // Whether the process still runs (neither ended nor a zombie).
    static bool Running(pid_t pid);

private:
    std::vector<Call> Read() const;

    std::filesystem::path bin_, program_, calls_;
    std::string pathBefore_;
};

}  // namespace qrv::test
