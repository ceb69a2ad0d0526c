/*
 * Parses the editor's arguments into a CommandLine and runs the script jobs: import, export, help,
 * version and usage errors. An import goes through the shared Import, with CommandLineChoices
 * answering its questions from the options, and prints each written base on standard output. An
 * export loads a base as the trainer reads it and writes it in the format named by the output's
 * extension. Errors go out through Fail as one prefixed line. RunCommandLineJob flushes standard
 * output last, so a list that never reached its reader still changes the exit status.
 */
#include "editor/command_line.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "editor/anki_text.h"
#include "editor/base_io.h"
#include "editor/base_parts.h"
#include "editor/delimited.h"
#include "editor/editor_texts.h"
#include "editor/import.h"
#include "editor/import_outcome.h"
#include "editor/kvtml.h"
#include "platform/atomic_file.h"
#include "platform/text.h"

namespace qrv::editor {

namespace {

// Printed on the same line after a usage error's message, with exit status 2.
constexpr const char* kShortUsage =
    "usage: qrv_editor [BASE] | --import FILE --output BASE.qrv [OPTION...] | --export BASE.qrv --output FILE "
    "[--force] | --help | --version";
constexpr const char* kHelp =
    "Usage:\n"
    "  qrv_editor [BASE.qrv]                        edit a base in the window\n"
    "  qrv_editor --import FILE --output BASE.qrv   make a base of a word list\n"
    "  qrv_editor --export BASE.qrv --output FILE   write a base for other programs\n"
    "  qrv_editor --help | --version\n"
    "\n"
    "Import reads, recognised by their content: CSV and TSV; Anki's \"Notes in Plain Text\" (.txt, with or\n"
    "without its # header lines); KVTML 2 and 1 (KWordQuiz, Parley, KDE's word lists); Anki packages (.apkg,\n"
    ".colpkg). More than 300 entries are written as parts \"BASE 1.qrv\", \"BASE 2.qrv\", ... of 300 each.\n"
    "Every base written is printed on standard output, one a line, a backslash written \\\\ and a line\n"
    "break \\n or \\r. Entries without a word or a translation are left out, and so are entries with a NUL\n"
    "character or a cell over 16 KiB, which no base can hold; standard error says how many.\n"
    "  --word F, --transcription F, --translation F\n"
    "      the column to take: its number from 1, or its name (an Anki field such as Front, Back or IPA;\n"
    "      a KVTML language's name or locale such as German or de), ignoring case. A KVTML file's columns\n"
    "      are its languages' texts, then their pronunciations, then their comments. By default the first\n"
    "      column is the word and the second the translation; of KVTML the word's pronunciation is the\n"
    "      transcription, and of a list with one language the comment is the translation. A deck's notes of\n"
    "      every note type that has the chosen fields are imported.\n"
    "  --header, --no-header\n"
    "      whether the first row of a CSV or TSV file names the columns; otherwise guessed\n"
    "\n"
    "Export writes by the output's extension: .kvtml (KVTML 2 for KWordQuiz and Parley), .txt (Anki's\n"
    "\"Notes in Plain Text\": Front, Back, Transcription) or .csv. An entry holding a character the format\n"
    "cannot carry (a control character) is left out, and standard error says so.\n"
    "\n"
    "  --force\n"
    "      replace files that exist; without it a job that would replace one writes nothing\n"
    "\n"
    "No job writes over its input. Errors are one line on standard error, with a non-zero exit status, and\n"
    "then nothing is written. Messages follow the locale's language (English or Russian).\n";

// Every error line starts with the program's name. The return of 1 lets callers report and fail in
// one statement, while calls that only add a note drop it.
int Fail(std::ostream& errors, const std::u16string& line) {
    errors << "qrv_editor: " << ToStore(line) << '\n';
    return 1;
}

// A path on a line of its own, whatever it holds.
std::string EscapedLine(const std::filesystem::path& file) {
    // Backslashes are doubled so the escapes can be read back. A real line break becomes backslash
    // and n, while a backslash followed by the letter n becomes two backslashes and n.
    std::string line;
    for (const char c : file.string()) {
        if (c == '\\')
            line += "\\\\";
        else if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else
            line += c;
    }
    return line;
}

// The script's choices: its options, and what is guessed where it gives none.
class CommandLineChoices : public ImportChoices {
public:
    explicit CommandLineChoices(const CommandLine& command) : command_(command) {}

    // The guessed delimiter and columns stay; only the header row is overridden, and only when
    // --header or --no-header was given.
    std::optional<ImportOptions> DelimitedOptions(std::string_view, const ImportOptions& guess) override {
        ImportOptions options = guess;
        if (command_.headerRow) options.headerRow = *command_.headerRow;
        return options;
    }

    Columns ChooseColumns(const SourceTable& table, const ColumnMapping& guess, SourceFormat) override {
        ColumnMapping mapping = guess;
        // The three options in the order of mapping.source (word, transcription, translation), so
        // one index serves both.
        const std::array<const std::optional<std::string>*, kColumns> choices{&command_.word, &command_.transcription,
                                                                              &command_.translation};
        for (size_t cell = 0; cell < choices.size(); ++cell) {
            if (!*choices[cell]) continue;
            const int column = FindColumn(table, FromStore(**choices[cell]));
            // An unknown column name or number stops the choice and hands back the option's text
            // in place of a mapping.
            if (column < 0) return {std::nullopt, **choices[cell]};
            mapping.source[cell] = column;
        }
        // A KVTML language chosen as the word brings its own pronunciation along.
        const int word = mapping.source[static_cast<size_t>(Column::Word)];
        // This applies only when --word chose the column and --transcription did not. A delimited
        // table's transcriptionOf is all -1, so there the guess stays.
        if (command_.word && !command_.transcription && word >= 0 &&
            table.transcriptionOf[static_cast<size_t>(word)] >= 0)
            mapping.source[static_cast<size_t>(Column::Transcription)] =
                table.transcriptionOf[static_cast<size_t>(word)];
        return {mapping, {}};
    }

    // The entry count is ignored: every command-line import goes to bases at --output.
    Destination ChooseDestination(size_t) override { return {Destination::Kind::Bases, command_.output}; }

    // One answer for all paths: with --force every existing file may be replaced, without it none.
    bool MayReplace(const std::vector<std::filesystem::path>&) override { return command_.force; }

private:
    const CommandLine& command_;
};

int RunImport(const CommandLine& command, std::ostream& out, std::ostream& errors) {
    const EditorTexts texts = EditorTexts::ForLocale();
    CommandLineChoices choices(command);
    const ImportOutcome outcome = Import({*command.file, false, {}}, choices);
    const OutcomeWords words = WordOutcome(outcome, texts, Teller::CommandLine);
    // A failed import prints no paths; its wording comes from WordOutcome in the locale's
    // language.
    if (words.failed) return Fail(errors, words.text);
    for (const std::filesystem::path& base : outcome.written) out << EscapedLine(base) << '\n';
    // Entries left out and joined line breaks are only a note on standard error. The job still
    // returns 0, so Fail's status is dropped.
    if (outcome.LeftOut() > 0 || outcome.rows.joinedLineBreaks > 0) Fail(errors, words.text);
    return 0;
}

std::u16string Quoted(const std::filesystem::path& file) {
    return u"\"" + FromStore(file.string()) + u"\"";
}

// None gives an empty line; RunExport asks only for a problem it has.
std::u16string ProblemLine(LoadProblem problem, const std::string& reason, const std::filesystem::path& file) {
    switch (problem) {
        case LoadProblem::Unreadable: return u"cannot read " + Quoted(file) + u": " + FromStore(reason);
        case LoadProblem::TooLarge: return Quoted(file) + u" is too large";
        case LoadProblem::Binary: return Quoted(file) + u" is not a word base (it is not a text file)";
        case LoadProblem::NotAFile: return Quoted(file) + u" is not a regular file";
        case LoadProblem::None: break;
    }
    return {};
}

// What the output's extension asks for, and the format's name.
std::optional<std::pair<Exported, std::u16string>> ExportBytes(const std::filesystem::path& output,
                                                               const std::vector<Entry>& entries) {
    // The extension is compared ignoring case, so "words.KVTML" counts as KVTML; FormatKvtml also
    // gets the output's stem.
    const std::u16string extension = FromStore(output.extension().string());
    if (SameIgnoringCase(extension, u".kvtml"))
        return std::pair(FormatKvtml(entries, FromStore(output.stem().string())), std::u16string(u"KVTML"));
    if (SameIgnoringCase(extension, u".txt")) return std::pair(FormatAnkiText(entries), std::u16string(u"Anki text"));
    if (SameIgnoringCase(extension, u".csv")) return std::pair(FormatCsv(entries), std::u16string(u"CSV"));
    return std::nullopt;
}

int RunExport(const CommandLine& command, std::ostream& errors) {
    const EditorTexts texts = EditorTexts::ForLocale();
    const LoadedBase base = LoadBaseFile(*command.file);
    // Loading comes first, so a missing or non-text input is reported before the output's name is
    // looked at.
    if (base.problem != LoadProblem::None) return Fail(errors, ProblemLine(base.problem, base.reason, *command.file));
    const auto exported = ExportBytes(command.output, base.entries);
    if (!exported)
        return Fail(errors, u"cannot tell the format of " + Quoted(command.output) + u": name it .kvtml, .txt or .csv");
    std::error_code error;
    // equivalent compares the files themselves, so another path or a link to the input is caught.
    // When the output does not exist yet, the answer is false and the export goes on.
    if (std::filesystem::equivalent(*command.file, command.output, error))
        return Fail(errors, texts.Format(Text::ExportIsInput, {Quoted(command.output)}));
    // symlink_status makes a dangling symbolic link at the output count as existing, so without
    // --force it is not replaced.
    if (!command.force && std::filesystem::exists(std::filesystem::symlink_status(command.output, error)))
        return Fail(errors, texts.Format(Text::ExportWouldReplace, {Quoted(command.output)}));
    if (const auto failure = WriteFileAtomically(command.output, exported->first.bytes))
        return Fail(errors, u"cannot write " + Quoted(command.output) + u": " + FromStore(*failure));
    // Refused entries are only a note: the file has been written and the status stays 0.
    if (exported->first.refused > 0) Fail(errors, ExportRefusal(exported->first.refused, exported->second, texts));
    return 0;
}

CommandLine Usage(std::string error) {
    CommandLine command;
    command.job = CommandLine::Job::Usage;
    command.error = std::move(error);
    return command;
}

// Gives where a column option's value goes, so one branch parses all three options; any other
// argument gives nullptr.
std::optional<std::string>* ColumnOption(CommandLine& command, const std::string& argument) {
    if (argument == "--word") return &command.word;
    if (argument == "--transcription") return &command.transcription;
    if (argument == "--translation") return &command.translation;
    return nullptr;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine command;
    bool outputGiven = false, columnsGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        auto* column = ColumnOption(command, argument);
        // This is checked before the option is handled, so an option that needs a value but ends
        // the line is a usage error and never reads past the arguments.
        const bool takesValue =
            argument == "--import" || argument == "--export" || argument == "--output" || column != nullptr;
        if (takesValue && i + 1 == arguments.size())
            return Usage(argument + (column ? " needs a column" : " needs a file name"));
        // --help and --version end parsing where they stand and ignore later arguments; an error
        // earlier on the line has already returned.
        if (argument == "--help" || argument == "-h") {
            command.job = CommandLine::Job::Help;
            return command;
        } else if (argument == "--version") {
            command.job = CommandLine::Job::Version;
            return command;
        } else if (argument == "--import" || argument == "--export") {
            // A base named before --import also fills file, so "qrv_editor a.qrv --import b.csv"
            // is refused as a second job.
            if (command.job != CommandLine::Job::Window || command.file) return Usage("one job at a time");
            command.job = argument == "--import" ? CommandLine::Job::Import : CommandLine::Job::Export;
            command.file = arguments[++i];
        } else if (argument == "--output") {
            command.output = arguments[++i];
            outputGiven = true;
        } else if (column) {
            *column = arguments[++i];
            columnsGiven = true;
        } else if (argument == "--force") {
            command.force = true;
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
    // Window here means neither --import nor --export was given; Help, Version and Usage have
    // already returned.
    const bool job = command.job != CommandLine::Job::Window;
    if (job && !outputGiven) return Usage("--output is missing");
    // A plain window launch takes at most a base to open; any job option without a job is refused.
    if (!job && (outputGiven || command.headerRow || columnsGiven || command.force))
        return Usage("--output, --force, --header and the column options need --import or --export");
    // --output and --force are shared by both jobs; only the header and column options are limited
    // to imports.
    if ((command.headerRow || columnsGiven) && command.job == CommandLine::Job::Export)
        return Usage("--header and the column options belong to --import");
    return command;
}

namespace {

int RunJob(const CommandLine& command, std::ostream& out, std::ostream& errors) {
    switch (command.job) {
        case CommandLine::Job::Import: return RunImport(command, out, errors);
        case CommandLine::Job::Export: return RunExport(command, errors);
        case CommandLine::Job::Help: out << kHelp; return 0;
        case CommandLine::Job::Version: out << "qrv_editor " << QRV_VERSION << '\n'; return 0;
        // Usage errors exit with 2, set apart from the 1 of other failures.
        case CommandLine::Job::Usage: Fail(errors, FromStore(command.error + "; " + kShortUsage)); return 2;
        // Window has no job to run here and returns 0.
        case CommandLine::Job::Window: break;
    }
    return 0;
}

}  // namespace

int RunCommandLineJob(const CommandLine& command, std::ostream& out, std::ostream& errors) {
    const int status = RunJob(command, out, errors);
    // A list of bases that never reached its reader is a failure, whatever else went well.
    errno = 0;
    if (out.flush().fail()) {
        const std::string reason = errno != 0 ? std::strerror(errno) : "write error";
        Fail(errors, EditorTexts::ForLocale().Format(Text::StandardOutputFailed, {FromStore(reason)}));
        // A job that already failed keeps its own status, so a usage error stays 2.
        return status == 0 ? 1 : status;
    }
    return status;
}

}  // namespace qrv::editor
