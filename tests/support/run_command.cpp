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

CommandResult PythonIniDump(const std::string& file) {
    const std::string script = R"(
import configparser, sys
parser = configparser.RawConfigParser()
parser.optionxform = str
parser.read(sys.argv[1], encoding="utf-8")
for section in parser.sections():
    for key, value in parser.items(section):
        print(section + "|" + key + "|" + value)
)";
    return RunCommand("/usr/bin/python3 -c '" + script + "' '" + file + "' 2>&1");
}

}  // namespace qrv::test
