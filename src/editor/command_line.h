#pragma once
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace qrv::editor {

// The editor's command line. Without --import or --export it is the window, maybe with a base to open.
struct CommandLine {
    enum class Job { Window, Import, Export, Help, Version, Usage };
    Job job = Job::Window;
    std::optional<std::filesystem::path> file;  // the window's base, or the job's input
    std::filesystem::path output;
    std::optional<bool> headerRow;  // --header / --no-header; unset: guessed
    bool force = false;             // --force: files that exist may be replaced
    // --word, --transcription, --translation: a column's 1-based number or name; unset: the usual one.
    std::optional<std::string> word, transcription, translation;
    std::string error;  // Job::Usage: what is wrong
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Runs a job for scripts: exit status 0 on success; otherwise one line on `errors`. An import prints the path
// of every base it writes on `out`, one a line (line breaks and backslashes escaped); notes (entries left
// out) go to `errors` with status 0. An `out` that cannot be written makes the status 1.
int RunCommandLineJob(const CommandLine& command, std::ostream& out, std::ostream& errors);

}  // namespace qrv::editor
