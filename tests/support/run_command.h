#pragma once

#include <string>

namespace qrv::test {

struct CommandResult {
    int exitCode;     // the shell's exit status; -1 when it could not be started or did not exit normally
    std::string out;  // everything the command wrote to standard output
};

// Runs the command through /bin/sh and waits for it. Append "2>&1" to capture errors as well.
CommandResult RunCommand(const std::string& shellCommand);

// Every "section|key|value" of an INI file, one a line, as Python's configparser reads it.
CommandResult PythonIniDump(const std::string& file);

}  // namespace qrv::test
