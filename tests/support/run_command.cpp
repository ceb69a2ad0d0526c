#include "support/run_command.h"

#include <sys/wait.h>

#include <cstdio>

namespace qrv::test {

CommandResult RunCommand(const std::string& shellCommand) {
    CommandResult result{-1, {}};
    FILE* pipe = ::popen(shellCommand.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, got);
    const int status = ::pclose(pipe);
    if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace qrv::test
