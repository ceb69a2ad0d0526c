#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "editor/entry_table.h"
#include "training/base_file.h"

namespace qrv::editor {

// Larger files are no word base: the trainer uses 300 entries.
inline constexpr std::uintmax_t kMaxBaseBytes = 16u << 20;
// The trainer reads this many entries; the rest of a longer base is never asked.
inline constexpr int kTrainerEntries = 300;

enum class LoadProblem { None, Unreadable, TooLarge, Binary, NotAFile };

struct LoadedBase {
    LoadProblem problem = LoadProblem::None;
    std::string reason;          // the system's words for an unreadable file
    std::vector<Entry> entries;  // read exactly as the trainer reads them
    int64_t linesNotLoaded = 0;  // lines after the empty entry that ends the base
    int undecodableLines = 0;
};

struct FileContents {
    LoadProblem problem = LoadProblem::None;  // never Binary
    std::string reason;
    std::string data;
};
// A regular file of at most maxBytes, read without blocking on a pipe.
FileContents ReadWholeFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

// Reads a base file as the trainer does. Refuses what is not a regular file, more than kMaxBaseBytes, and
// files holding NUL bytes (no text file does).
LoadedBase LoadBaseFile(const std::filesystem::path& file);
LoadedBase ReadBaseData(std::string_view data);

// The texts of the rows, for the trainer's base writer (SerializeBase).
std::vector<BaseEntryCells> BaseCells(const std::vector<Entry>& rows);

// What the user is told before a save.
struct SaveCheck {
    int emptyEntries = 0;  // dropped on save
    int entriesWritten = 0;
    int incompleteEntries = 0;  // without word or translation
    int undecodableCells = 0;   // lines of the opened file that were not UTF-8: saved empty
    bool overTrainerLimit() const { return entriesWritten > kTrainerEntries; }
};
SaveCheck CheckBeforeSave(const std::vector<Entry>& entries);

}  // namespace qrv::editor
