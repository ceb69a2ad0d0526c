#pragma once
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace qrv::editor {

// The editor's command line. Without --import or --export it is the window, maybe with a base to open.
struct CommandLine {
    enum class Job { Window, Import, Export, Usage };
    Job job = Job::Window;
    std::optional<std::filesystem::path> file;  // the window's base, or the job's input
    std::filesystem::path output;
    std::optional<bool> headerRow;  // --header / --no-header; unset: guessed
    std::string error;              // Job::Usage: what is wrong
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Runs an import or export job for scripts: exit status 0 on success; otherwise one line on `errors`.
// Warnings (entries beyond the trainer's 300) also go to `errors` as single lines, with status 0.
int RunCommandLineJob(const CommandLine& command, std::ostream& errors);

}  // namespace qrv::editor
