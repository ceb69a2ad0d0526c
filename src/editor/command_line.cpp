#include "editor/command_line.h"

#include <array>

#include "editor/anki_text.h"
#include "editor/base_io.h"
#include "editor/base_parts.h"
#include "editor/delimited.h"
#include "editor/import_source.h"
#include "editor/kvtml.h"
#include "platform/atomic_file.h"
#include "platform/text.h"

namespace qrv::editor {

namespace {

constexpr std::uintmax_t kMaxImportBytes = 256u << 20;
constexpr const char* kShortUsage =
    "usage: qrv_editor [BASE] | --import FILE --output BASE.qrv [OPTION...] | --export BASE.qrv --output FILE "
    "| --help | --version";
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
    "Every base written is printed, one a line. Entries without a word or a translation are left out.\n"
    "  --word F, --transcription F, --translation F\n"
    "      the column to take: its number from 1, or its name (an Anki field such as Front, Back or IPA;\n"
    "      a KVTML language's name or locale such as German or de), ignoring case. A KVTML file's columns\n"
    "      are its languages' texts, then their pronunciations, then their comments. By default the first\n"
    "      column is the word and the second the translation; of KVTML the word's pronunciation is the\n"
    "      transcription, and of a list with one language the comment is the translation.\n"
    "  --header, --no-header\n"
    "      whether the first row of a CSV or TSV file names the columns; otherwise guessed\n"
    "\n"
    "Export writes by the output's extension: .kvtml (KVTML 2 for KWordQuiz and Parley), .txt (Anki's\n"
    "\"Notes in Plain Text\": Front, Back, Transcription) or .csv.\n"
    "\n"
    "Errors are one line on standard error, with a non-zero exit status.\n";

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

std::string ColumnList(const SourceTable& table) {
    std::string list;
    for (size_t column = 0; column < table.columns.size(); ++column) {
        if (column > 0) list += ", ";
        list += std::to_string(column + 1);
        if (!table.columns[column].name.empty()) list += " " + ToStore(table.columns[column].name);
    }
    return list;
}

// The columns the options name, or the failure line.
std::optional<std::string> ChooseColumns(const CommandLine& command, const SourceTable& table, ColumnMapping& mapping) {
    const std::array<const std::optional<std::string>*, kColumns> choices{&command.word, &command.transcription,
                                                                          &command.translation};
    for (size_t cell = 0; cell < choices.size(); ++cell) {
        if (!*choices[cell]) continue;
        const int column = FindColumn(table, FromStore(**choices[cell]));
        if (column < 0)
            return Quoted(*command.file) + " has no column \"" + **choices[cell] +
                   "\"; its columns: " + ColumnList(table);
        mapping.source[cell] = column;
    }
    // A KVTML language chosen as the word brings its own pronunciation along.
    const int word = mapping.source[static_cast<size_t>(Column::Word)];
    if (command.word && !command.transcription && word >= 0 && table.transcriptionOf[static_cast<size_t>(word)] >= 0)
        mapping.source[static_cast<size_t>(Column::Transcription)] = table.transcriptionOf[static_cast<size_t>(word)];
    return std::nullopt;
}

void ReportLeftOut(const TableImport& imported, const SourceTable& table, std::ostream& errors) {
    if (imported.leftOut > 0)
        errors << "qrv_editor: " << imported.leftOut << " entries without a word or a translation left out\n";
    if (table.otherTypeNotes > 0)
        errors << "qrv_editor: " << table.otherTypeNotes << " notes of other note types left out\n";
}

int Import(const CommandLine& command, std::ostream& out, std::ostream& errors) {
    const FileContents contents = ReadWholeFile(*command.file, kMaxImportBytes);
    if (contents.problem != LoadProblem::None)
        return Fail(errors, ProblemLine(contents.problem, contents.reason, *command.file));
    if (RecogniseFormat(contents.data, *command.file) == SourceFormat::NotText)
        return Fail(errors, Quoted(*command.file) +
                                " is not text in UTF-8 (a binary file, or text saved as UTF-16): nothing imported");
    const SourceTable table = ReadSource(contents.data, *command.file, command.headerRow);
    if (!table.error.empty())
        return Fail(errors, Quoted(*command.file) + " cannot be imported: " + table.error + "; nothing imported");
    ColumnMapping mapping = table.mapping;
    if (const auto failure = ChooseColumns(command, table, mapping)) return Fail(errors, *failure);
    const TableImport imported = ImportTable(table, mapping);
    if (imported.entries.empty())
        return Fail(errors, Quoted(*command.file) + " holds no entries with a word and a translation" +
                                (imported.leftOut > 0 ? " (" + std::to_string(imported.leftOut) + " without)" : ""));
    const WrittenParts written = WriteBaseParts(command.output, imported.entries);
    for (const std::filesystem::path& part : written.parts) out << part.string() << '\n';
    if (!written.error.empty()) return Fail(errors, written.error);
    ReportLeftOut(imported, table, errors);
    return 0;
}

// What the output's extension asks for.
std::optional<std::string> ExportBytes(const std::filesystem::path& output, const std::vector<Entry>& entries) {
    const std::u16string extension = FromStore(output.extension().string());
    if (SameIgnoringCase(extension, u".kvtml")) return FormatKvtml(entries, FromStore(output.stem().string()));
    if (SameIgnoringCase(extension, u".txt")) return FormatAnkiText(entries);
    if (SameIgnoringCase(extension, u".csv")) return FormatCsv(entries);
    return std::nullopt;
}

int Export(const CommandLine& command, std::ostream& errors) {
    const LoadedBase base = LoadBaseFile(*command.file);
    if (base.problem != LoadProblem::None) return Fail(errors, ProblemLine(base.problem, base.reason, *command.file));
    const auto bytes = ExportBytes(command.output, base.entries);
    if (!bytes)
        return Fail(errors, "cannot tell the format of " + Quoted(command.output) + ": name it .kvtml, .txt or .csv");
    if (const auto failure = WriteFileAtomically(command.output, *bytes))
        return Fail(errors, "cannot write " + Quoted(command.output) + ": " + *failure);
    return 0;
}

CommandLine Usage(std::string error) {
    CommandLine command;
    command.job = CommandLine::Job::Usage;
    command.error = std::move(error);
    return command;
}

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
        const bool takesValue =
            argument == "--import" || argument == "--export" || argument == "--output" || column != nullptr;
        if (takesValue && i + 1 == arguments.size())
            return Usage(argument + (column ? " needs a column" : " needs a file name"));
        if (argument == "--help" || argument == "-h") {
            command.job = CommandLine::Job::Help;
            return command;
        } else if (argument == "--version") {
            command.job = CommandLine::Job::Version;
            return command;
        } else if (argument == "--import" || argument == "--export") {
            if (command.job != CommandLine::Job::Window || command.file) return Usage("one job at a time");
            command.job = argument == "--import" ? CommandLine::Job::Import : CommandLine::Job::Export;
            command.file = arguments[++i];
        } else if (argument == "--output") {
            command.output = arguments[++i];
            outputGiven = true;
        } else if (column) {
            *column = arguments[++i];
            columnsGiven = true;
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
    if (!job && (outputGiven || command.headerRow || columnsGiven))
        return Usage("--output, --header and the column options need --import or --export");
    if ((command.headerRow || columnsGiven) && command.job == CommandLine::Job::Export)
        return Usage("--header and the column options belong to --import");
    return command;
}

int RunCommandLineJob(const CommandLine& command, std::ostream& out, std::ostream& errors) {
    switch (command.job) {
        case CommandLine::Job::Import: return Import(command, out, errors);
        case CommandLine::Job::Export: return Export(command, errors);
        case CommandLine::Job::Help: out << kHelp; return 0;
        case CommandLine::Job::Version: out << "qrv_editor " << QRV_VERSION << '\n'; return 0;
        case CommandLine::Job::Usage: Fail(errors, command.error + "; " + kShortUsage); return 2;
        case CommandLine::Job::Window: break;
    }
    return 0;
}

}  // namespace qrv::editor
