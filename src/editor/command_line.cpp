#include "editor/command_line.h"

#include "editor/base_io.h"
#include "editor/delimited.h"
#include "platform/atomic_file.h"

namespace qrv::editor {

namespace {

constexpr std::uintmax_t kMaxImportBytes = 256u << 20;
constexpr const char* kUsage =
    "usage: qrv_editor [BASE] | --import FILE.csv --output BASE.qrv [--header|--no-header] | "
    "--export BASE.qrv --output FILE.csv";

int Fail(std::ostream& errors, const std::string& line) {
    errors << "qrv_editor: " << line << '\n';
    return 1;
}

std::string Quoted(const std::filesystem::path& file) {
    return "\"" + file.string() + "\"";
}

std::string ProblemLine(LoadProblem problem, const std::string& reason, const std::filesystem::path& file) {
    switch (problem) {
        case LoadProblem::Unreadable: return "cannot read " + Quoted(file) + ": " + reason;
        case LoadProblem::TooLarge: return Quoted(file) + " is too large";
        case LoadProblem::Binary: return Quoted(file) + " is not a word base (it is not a text file)";
        case LoadProblem::NotAFile: return Quoted(file) + " is not a regular file";
        case LoadProblem::None: break;
    }
    return {};
}

int Write(const std::filesystem::path& output, const std::string& bytes, std::ostream& errors) {
    if (const auto failure = WriteFileAtomically(output, bytes))
        return Fail(errors, "cannot write " + Quoted(output) + ": " + *failure);
    return 0;
}

int Import(const CommandLine& command, std::ostream& errors) {
    const FileContents contents = ReadWholeFile(*command.file, kMaxImportBytes);
    if (contents.problem != LoadProblem::None)
        return Fail(errors, ProblemLine(contents.problem, contents.reason, *command.file));
    if (!LooksLikeUtf8Text(contents.data))
        return Fail(errors, Quoted(*command.file) +
                                " is not text in UTF-8 (a binary file, or text saved as UTF-16): nothing imported");
    ImportOptions options = GuessImportOptions(contents.data);
    if (command.headerRow) options.headerRow = *command.headerRow;
    const ImportResult imported = ImportDelimited(contents.data, options);
    if (imported.entries.empty()) return Fail(errors, Quoted(*command.file) + " holds no rows to import");
    const SaveCheck check = CheckBeforeSave(imported.entries);
    if (check.overTrainerLimit())
        errors << "qrv_editor: warning: " << check.entriesWritten
               << " entries written; the trainer uses only the first " << kTrainerEntries << '\n';
    return Write(command.output, SerializeBase(BaseCells(imported.entries)), errors);
}

int Export(const CommandLine& command, std::ostream& errors) {
    const LoadedBase base = LoadBaseFile(*command.file);
    if (base.problem != LoadProblem::None) return Fail(errors, ProblemLine(base.problem, base.reason, *command.file));
    return Write(command.output, FormatCsv(base.entries), errors);
}

CommandLine Usage(std::string error) {
    CommandLine command;
    command.job = CommandLine::Job::Usage;
    command.error = std::move(error);
    return command;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine command;
    bool outputGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool takesValue = argument == "--import" || argument == "--export" || argument == "--output";
        if (takesValue && i + 1 == arguments.size()) return Usage(argument + " needs a file name");
        if (argument == "--import" || argument == "--export") {
            if (command.job != CommandLine::Job::Window || command.file) return Usage("one job at a time");
            command.job = argument == "--import" ? CommandLine::Job::Import : CommandLine::Job::Export;
            command.file = arguments[++i];
        } else if (argument == "--output") {
            command.output = arguments[++i];
            outputGiven = true;
        } else if (argument == "--header" || argument == "--no-header") {
            command.headerRow = argument == "--header";
        } else if (argument.starts_with("-")) {
            return Usage("unknown option " + argument);
        } else if (command.file) {
            return Usage("more than one file given: " + argument);
        } else {
            command.file = argument;
        }
    }
    const bool job = command.job != CommandLine::Job::Window;
    if (job && !outputGiven) return Usage("--output is missing");
    if (!job && (outputGiven || command.headerRow)) return Usage("--output and --header need --import or --export");
    if (command.headerRow && command.job == CommandLine::Job::Export) return Usage("--header belongs to --import");
    return command;
}

int RunCommandLineJob(const CommandLine& command, std::ostream& errors) {
    switch (command.job) {
        case CommandLine::Job::Import: return Import(command, errors);
        case CommandLine::Job::Export: return Export(command, errors);
        case CommandLine::Job::Usage: Fail(errors, command.error + "; " + kUsage); return 2;
        case CommandLine::Job::Window: break;
    }
    return 0;
}

}  // namespace qrv::editor
