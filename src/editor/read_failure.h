#pragma once
#include <cstdint>
#include <string>

namespace qrv::editor {

// Why a reader gave no table. The user's words for each are the editor's texts (import_outcome.h); a
// reader adds only what a library said, or a number.
enum class ReadProblem {
    None,
    // The file itself.
    Unreadable,  // detail: the system's reason
    NotAFile,
    TooLarge,  // number: the limit in MiB
    // Text: CSV and TSV, Anki's notes in plain text, KVTML.
    NotText,
    InvalidUtf8,       // number: the line
    TooManyColumns,    // number: the limit
    UnknownSeparator,  // detail: the separator the header names
    // Anki packages.
    NotAPackage,
    DamagedZip,  // detail: libzip's words
    NoCollection,
    CollectionTooLarge,  // number: the limit in MiB
    NotZstd,
    DamagedZstd,  // detail: zstd's words
    NotSqlite,
    DamagedCollection,  // detail: SQLite's words
    UnusualNotes,       // a notes table of a shape Anki never writes (computed columns, a view...)
    SqliteLimit,        // detail: SQLite's words when its limit on a value's length or on memory held
    OnlyPlaceholder,
    InvalidUtf8InNote,  // number: the note, counted from 1 in id order
    // KVTML.
    NotWellFormed,  // number: the line; detail: libxml2's words
    OutsideDtd,
    Entities,
    NotKvtml,
    NoLanguages,
    UnknownEncoding,  // detail: the encoding declared
    NotInEncoding,    // number: the line; detail: the encoding declared
    // The user stopped a long read.
    Cancelled,
};

struct ReadFailure {
    ReadProblem problem = ReadProblem::None;
    std::string detail;   // one line, as a library said it, or a name
    uint64_t number = 0;  // a line, a note or a limit, as the problem says

    explicit operator bool() const { return problem != ReadProblem::None; }
};

}  // namespace qrv::editor
