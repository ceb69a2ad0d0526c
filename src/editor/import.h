#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/delimited.h"
#include "editor/entry_table.h"
#include "editor/read_failure.h"
#include "editor/source_table.h"

namespace qrv::editor {

// Larger files are not imported: far beyond any word list or deck.
inline constexpr uintmax_t kMaxImportBytes = 256u << 20;
// A cell longer than this leaves its entry out: 300 entries of such cells still make a base the trainer
// reads (16 MiB), and no word to learn is that long.
inline constexpr size_t kMaxCellBytes = 16u << 10;

enum class SourceFormat { Delimited, AnkiText, Kvtml, AnkiPackage, NotAPackage, NotText };

// The format the content shows; the file name only tells a package that is not one ("words.apkg" holding
// text) from text.
SourceFormat RecogniseFormat(std::string_view bytes, const std::filesystem::path& name);

// The table a reader makes of the bytes in that format; CSV and TSV with the options' delimiter and header.
SourceTable ReadSource(SourceFormat format, std::string_view bytes, const ImportOptions& options,
                       const ProgressReport& progress = {});

// The rows as entries: one loop for the window and the command line. Without `storeEntries` it only counts
// and says which rows make entries.
struct MappedRows {
    std::vector<Entry> entries;
    std::vector<uint32_t> sourceRows;  // per entry, its row of the table (whose cells name its sounds)
    size_t incomplete = 0;             // without a word or a translation: left out unless kept
    size_t emptyRows = 0;              // no chosen cell holds text
    size_t unwritable = 0;             // a cell holds a NUL, which no base can: left out
    size_t tooLong = 0;                // a cell over kMaxCellBytes: left out
    size_t lackingFields = 0;          // of a kind without every chosen column (another note type): left out
    size_t joinedLineBreaks = 0;
    bool translationEmpty = true;  // the chosen translation column holds no text in any row
};
MappedRows MapRows(const SourceTable& table, const ColumnMapping& mapping, bool keepIncomplete,
                   bool storeEntries = true);
// A row's entry; nothing when a cell no base can hold (a NUL, over kMaxCellBytes) leaves it out. `joined`
// counts the cells whose line breaks became spaces.
std::optional<Entry> EntryOf(const SourceTable& table, const ColumnMapping& mapping, size_t row, size_t& joined);

// Where an import's entries go.
struct Destination {
    enum class Kind { Cancel, NewBase, OpenBase, Bases };
    Kind kind = Kind::Cancel;
    std::filesystem::path base;  // Bases: the base to write, in parts "<name> 1.qrv"... beyond 300 entries
};

// What the learner or the script decides as an import goes on.
class ImportChoices {
public:
    virtual ~ImportChoices() = default;
    // CSV or TSV: how to read it and which columns to take, `guess` first. Nothing: stop.
    virtual std::optional<ImportOptions> DelimitedOptions(std::string_view bytes, const ImportOptions& guess) = 0;
    // Which columns become the word, transcription and translation of the table read, `guess` first (for CSV,
    // what DelimitedOptions chose). Nothing: stop; a name the table lacks goes to `unknown`.
    struct Columns {
        std::optional<ColumnMapping> mapping;
        std::string unknown;
    };
    virtual Columns ChooseColumns(const SourceTable& table, const ColumnMapping& guess, SourceFormat format) = 0;
    // Where `entries` entries go.
    virtual Destination ChooseDestination(size_t entries) = 0;
    // Whether these files, which the bases would replace, may be replaced.
    virtual bool MayReplace(const std::vector<std::filesystem::path>& files) = 0;
};

// Everything an import came to, for the one place that words it (import_outcome.h).
struct ImportOutcome {
    enum class End {
        Done,             // entries for the table, or bases written
        Cancelled,        // nothing said
        ReadFailed,       // `failure`
        UnknownColumn,    // `unknownColumn` of `columns`
        NothingToImport,  // no entry with a word and a translation
        OutputIsInput,
        NotABaseName,  // the base's name does not end in .qrv
        WouldReplace,  // `existing` were not to be replaced
        WriteFailed,   // `failedFile`, `reason`
    };
    End end = End::Cancelled;
    std::filesystem::path source;
    SourceFormat format = SourceFormat::Delimited;
    ReadFailure failure;
    std::string unknownColumn, columns;
    std::u16string translationColumn;  // its name, when the chosen translation column was empty
    MappedRows rows;
    size_t otherTypeNotes = 0;  // left out by the reader itself
    Destination destination;
    std::vector<std::filesystem::path> written, existing;
    std::filesystem::path failedFile;
    std::string reason;
    // The source's bytes and table stay, so that a later step can fetch what the entries' cells name (an Anki
    // package's media: ReadAnkiMedia).
    std::shared_ptr<const std::string> bytes;
    std::shared_ptr<const SourceTable> table;

    // Entries left out, of every kind.
    size_t LeftOut() const {
        return rows.incomplete + rows.unwritable + rows.tooLong + rows.lackingFields + otherTypeNotes;
    }
};

struct ImportRequest {
    std::filesystem::path source;
    bool keepIncomplete = false;  // a CSV or TSV file's rows without a word or a translation come in, to be completed
    ProgressReport progress;      // a long CSV read; may stop it
};

// The one import: reads the file once, recognises its format once, has its reader make the table, lets
// `choices` pick the columns and where the entries go, maps the rows, and writes the bases (all of them or,
// after a failure, none).
ImportOutcome Import(const ImportRequest& request, ImportChoices& choices);

}  // namespace qrv::editor
