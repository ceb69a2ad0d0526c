/*
 * Formats each record with its sequence number and nesting depth, then sends the text three ways:
 * to spy.log through Emit, to the list of recent lines in memory, and to onRecord. Until StartFile
 * runs, Emit keeps text in waiting_, and StartFile writes that backlog first. bytes_ counts
 * waiting and written text alike against fileLimit_. A failed open or write stops the file for the
 * run, while memory keeps recording.
 */
#include "spy/call_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qrv::spy {

namespace {

constexpr int kSequenceWidth = 5;
constexpr int kFieldIndent = 4;
const std::string kFullNotice = "spy.log is full: the rest of this run is not written\n";

std::string Indent(int depth) {
    return std::string(static_cast<size_t>(2 * depth), ' ');
}

}  // namespace

std::string FormatRecord(uint64_t sequence, int depth, const Record& record) {
    char number[32];
    std::snprintf(number, sizeof number, "%*llu ", kSequenceWidth, static_cast<unsigned long long>(sequence));
    std::string text = number + Indent(depth) + record.call + "\n";
    // Example: sequence 7 at depth 1 gives "    7 " and then two spaces before the call, and its
    // fields sit 5 + 1 + 2 + 4 = 12 spaces in.
    const std::string fieldIndent(static_cast<size_t>(kSequenceWidth + 1 + 2 * depth + kFieldIndent), ' ');
    for (const auto& [name, value] : record.fields) text += fieldIndent + name + " = " + value + "\n";
    return text;
}

CallLog::~CallLog() {
    if (fd_ >= 0) ::close(fd_);
}

void CallLog::Write(const Record& record) {
    // The sequence advances before formatting, so the first record is number 1.
    const std::string text = FormatRecord(++sequence_, depth_, record);
    Emit(text);
    Remember(text);
    if (onRecord) onRecord(text);
}

void CallLog::StartFile(const std::filesystem::path& file, const std::filesystem::path& previousFile) {
    if (state_ != FileState::Waiting) return;
    std::error_code error;
    std::filesystem::rename(file, previousFile, error);
    // Where the last run's log cannot be set aside, this run's goes after it rather than over it.
    const int truncate = error ? 0 : O_TRUNC;
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | truncate, 0644);
    std::string waiting;
    // The backlog is taken out before the open is checked, so if the open fails it is dropped
    // along with the file.
    waiting.swap(waiting_);
    if (fd_ < 0) {
        Fail(errno);
        return;
    }
    state_ = FileState::Writing;
    Append(waiting);
}

// Past the limit one notice says so, and the file grows no more this run.
void CallLog::Emit(const std::string& text) {
    if (full_ || state_ == FileState::Failed) return;
    // Example: with a limit of 100, 90 bytes so far and a 20-byte record, the record does not fit.
    // The notice goes in its place and counts toward bytes_, so the total can pass the limit by
    // the notice's length.
    const bool fits = bytes_ + text.size() <= fileLimit_;
    full_ = !fits;
    const std::string& piece = fits ? text : kFullNotice;
    bytes_ += piece.size();
    if (state_ == FileState::Waiting)
        waiting_ += piece;
    else
        Append(piece);
}

// One write per record, so that a record is whole on disk or not there, even when the program ends
// the moment after.
void CallLog::Append(const std::string& text) {
    size_t done = 0;
    while (fd_ >= 0 && done < text.size()) {
        const ssize_t written = ::write(fd_, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        // A write of zero bytes would loop forever, so it is reported as ENOSPC.
        if (written <= 0) {
            Fail(written < 0 ? errno : ENOSPC);
            return;
        }
        done += static_cast<size_t>(written);
    }
}

void CallLog::Fail(int error) {
    state_ = FileState::Failed;
    failReason_ = std::strerror(error);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void CallLog::Remember(const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        recent_.push_back(text.substr(start, end - start));
        // Text from FormatRecord always ends in a newline, so the find never misses and the loop
        // stops at the end.
        start = end + 1;
    }
    while (recent_.size() > kRecentLines) recent_.pop_front();
}

std::string CallLog::RecentText() const {
    std::string text;
    for (const std::string& line : recent_) text += line + "\n";
    return text;
}

}  // namespace qrv::spy
