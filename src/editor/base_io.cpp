/*
 * Loads a base file into editor entries and checks entries before saving. ReadWholeFile reads a
 * regular file into memory under a size limit, then ReadBaseData turns its text into Entry rows
 * through the training module's base reader and counts the lines it could not use. CheckBeforeSave
 * tallies what a save would write. Problems come back as a LoadProblem, with the system's message
 * where there is one.
 */
#include "editor/base_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_descriptor.h"
#include "platform/text.h"
#include "training/base_file.h"

namespace qrv::editor {

namespace {

std::string SystemReason(int error) {
    return std::strerror(error);
}

}  // namespace

FileContents ReadWholeFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    FileContents result;
    // Non-blocking, so that a named pipe given as a file cannot hang the editor.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!fd.Valid() || ::fstat(fd.Get(), &status) != 0) {
        result.problem = LoadProblem::Unreadable;
        result.reason = SystemReason(errno);
        return result;
    }
    // Directories, devices and pipes are refused as NotAFile before anything is read.
    if (!S_ISREG(status.st_mode)) {
        result.problem = LoadProblem::NotAFile;
        return result;
    }
    // The size is first checked from fstat, before reading; the loop below checks it again.
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        result.problem = LoadProblem::TooLarge;
        return result;
    }
    result.data.reserve(static_cast<size_t>(status.st_size));
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), chunk, sizeof chunk);
        if (got == 0) break;
        // A read interrupted by a signal is retried.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            result.problem = LoadProblem::Unreadable;
            result.reason = SystemReason(errno);
            return result;
        }
        result.data.append(chunk, static_cast<size_t>(got));
        if (result.data.size() > maxBytes) {  // the file grew while being read
            result.problem = LoadProblem::TooLarge;
            return result;
        }
    }
    return result;
}

LoadedBase ReadBaseData(std::string_view data) {
    LoadedBase result;
    // A NUL byte anywhere marks the data as binary, and nothing is read.
    if (data.find('\0') != std::string_view::npos) {
        result.problem = LoadProblem::Binary;
        return result;
    }
    for (DecodedBaseEntry& read : ReadAllBaseEntries(data)) {
        Entry entry;
        // Cells are kept in the order word, transcription, translation.
        entry.cells = {std::move(read.word), std::move(read.transcription), std::move(read.translation)};
        entry.undecodable = read.undecodable;
        for (bool bad : read.undecodable) result.undecodableLines += bad ? 1 : 0;
        result.entries.push_back(std::move(entry));
    }
    // Reading is counted as three lines per entry plus three more, and lines beyond that are not
    // loaded, never fewer than zero: with 10 entries, 33 lines are read, so a 35-line file leaves
    // 2.
    const int64_t linesRead = 3 * (static_cast<int64_t>(result.entries.size()) + 1);
    result.linesNotLoaded = std::max<int64_t>(0, CountBaseLines(data) - linesRead);
    return result;
}

LoadedBase LoadBaseFile(const std::filesystem::path& file) {
    FileContents contents = ReadWholeFile(file, kMaxBaseBytes);
    if (contents.problem == LoadProblem::None) return ReadBaseData(contents.data);
    LoadedBase failed;
    failed.problem = contents.problem;
    failed.reason = std::move(contents.reason);
    return failed;
}

std::vector<BaseEntryCells> BaseCells(const std::vector<Entry>& rows) {
    std::vector<BaseEntryCells> cells;
    cells.reserve(rows.size());
    for (const Entry& row : rows) cells.push_back(row.cells);
    return cells;
}

// Empty entries are not counted as written, and an entry is counted as incomplete whether or not
// it is empty.
SaveCheck CheckBeforeSave(const std::vector<Entry>& entries) {
    SaveCheck check;
    for (const Entry& entry : entries) {
        if (entry.IsEmpty())
            ++check.emptyEntries;
        else
            ++check.entriesWritten;
        if (entry.IsIncomplete()) ++check.incompleteEntries;
        for (bool undecodable : entry.undecodable) check.undecodableCells += undecodable ? 1 : 0;
    }
    return check;
}

}  // namespace qrv::editor
