#include "support/program_stand_in.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace qrv::test {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(10);
constexpr auto kPause = std::chrono::milliseconds(5);

}  // namespace

ProgramStandIn::ProgramStandIn(const std::filesystem::path& folder, const std::string& name)
    : bin_(folder / "stand-in-bin"), program_(bin_ / name), calls_(folder / (name + "-calls.txt")) {
    const char* path = std::getenv("PATH");
    pathBefore_ = path ? path : "";
    std::filesystem::create_directories(bin_);
    // Writes the script with no sleep, so each call exits right after logging itself until a test
    // asks otherwise.
    SleepAfterCall(0);
    PutOnPath();
}

ProgramStandIn::~ProgramStandIn() {
    setenv("PATH", pathBefore_.c_str(), 1);
}

// One write of one line, so a reader never sees half a call.
void ProgramStandIn::SleepAfterCall(int seconds) {
    // $$ is the script's own pid, which exec hands on to sleep, so the logged pid is the process
    // that stays alive; a call with "a b" and "c" logs a line such as "4321|a b|c".
    std::ofstream(program_, std::ios::binary) << "#!/bin/sh\n"
                                                 "line=$$\n"
                                                 "for argument in \"$@\"; do line=\"$line|$argument\"; done\n"
                                                 "printf '%s\\n' \"$line\" >> '"
                                              << calls_.string() << "'\nexec sleep " << seconds << "\n";
    // Mode 0755 makes the script executable, which a lookup by PATH needs.
    chmod(program_.c_str(), 0755);
}

void ProgramStandIn::HideFromPath() {
    // PATH then names only a folder that does not exist, so no program is found by name at all.
    setenv("PATH", (bin_ / "nothing here").c_str(), 1);
}

void ProgramStandIn::PutOnPath() {
    setenv("PATH", (bin_.string() + ":" + pathBefore_).c_str(), 1);
}

std::vector<ProgramStandIn::Call> ProgramStandIn::Read() const {
    std::vector<Call> calls;
    std::ifstream file(calls_);
    std::string line;
    while (std::getline(file, line)) {
        const size_t bar = line.find('|');
        // The text before the first bar is the pid; a line without a bar gives empty arguments.
        calls.push_back({static_cast<pid_t>(std::atoi(line.substr(0, bar).c_str())),
                         bar == std::string::npos ? std::string() : line.substr(bar + 1)});
    }
    return calls;
}

std::vector<ProgramStandIn::Call> ProgramStandIn::Calls(size_t count) const {
    const auto end = Clock::now() + kPatience;
    std::vector<Call> calls = Read();
    // Polls every kPause until count lines appear or kPatience passes; a shortfall fails the
    // check, but the calls found are still returned.
    while (calls.size() < count && Clock::now() < end) {
        std::this_thread::sleep_for(kPause);
        calls = Read();
    }
    EXPECT_GE(calls.size(), count) << "the stand-in was not called often enough";
    return calls;
}

std::vector<std::string> ProgramStandIn::Arguments(size_t count) const {
    std::vector<std::string> arguments;
    for (const Call& call : Calls(count)) arguments.push_back(call.arguments);
    return arguments;
}

bool ProgramStandIn::Reaped(pid_t pid) {
    const auto end = Clock::now() + kPatience;
    // Signal 0 only probes the pid. ESRCH means no such process is left, not even a zombie. Any
    // other result keeps the wait going, including success on an unreaped zombie or EPERM.
    while (kill(pid, 0) == 0 || errno != ESRCH) {
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(kPause);
    }
    return true;
}

bool ProgramStandIn::Running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    // Reads the first three space-separated fields of /proc/<pid>/stat; a missing file leaves the
    // stream failed, which counts as not running.
    for (int n = 0; n < 3 && stat >> field; ++n) {
    }
    return stat && field != "Z";  // the third field is the state
}

}  // namespace qrv::test
