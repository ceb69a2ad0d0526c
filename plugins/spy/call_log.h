#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "spy/record_text.h"

namespace qrv::spy {

// The spy's log: every record numbered in order and indented by how deep it happened (a host service
// tried inside a notification is one level in), appended to spy.log with one write per record, and kept
// in memory for the options window. No clock time goes in, so that two runs alike log alike.
//
// Nothing reaches the disk before StartFile: a spy that is never switched on writes no file. What came
// before (the loading, the descriptions the Plug-ins page asked for) waits and goes first.
class CallLog {
public:
    static constexpr std::size_t kDefaultFileLimit = 32u << 20;
    static constexpr std::size_t kRecentLines = 5000;

    explicit CallLog(std::size_t fileLimit = kDefaultFileLimit) : fileLimit_(fileLimit) {}
    ~CallLog();
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    void Write(const Record& record);

    // Records written while one lives go one level deeper.
    class Nested {
    public:
        explicit Nested(CallLog& log) : log_(log) { ++log_.depth_; }
        ~Nested() { --log_.depth_; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        CallLog& log_;
    };

    // The first call of a run starts `file` afresh, keeping the last run's log beside it as
    // `previousFile`, and writes what waited; later calls do nothing.
    void StartFile(const std::filesystem::path& file, const std::filesystem::path& previousFile);

    enum class FileState {
        Waiting,  // not started yet
        Writing,
        Full,    // the run reached the limit; the rest is only kept in memory
        Failed,  // see FailReason
    };
    FileState State() const { return state_ == FileState::Writing && full_ ? FileState::Full : state_; }
    const std::string& FailReason() const { return failReason_; }  // the system's words

    // The last kRecentLines lines, oldest first.
    std::string RecentText() const;
    // Told each record as it is written, while set.
    std::function<void(const std::string&)> onRecord;

private:
    void Emit(const std::string& text);
    void Append(const std::string& text);
    void Fail(int error);
    void Remember(const std::string& text);

    std::size_t fileLimit_;
    uint64_t sequence_ = 0;
    int depth_ = 0;
    FileState state_ = FileState::Waiting;  // Waiting, Writing or Failed
    bool full_ = false;
    int fd_ = -1;
    std::size_t bytes_ = 0;  // of this run, waiting or written
    std::string waiting_;
    std::string failReason_;
    std::deque<std::string> recent_;  // one line each
};

// The text of a record as the log holds it: the number, the indented call, then its fields one level in.
std::string FormatRecord(uint64_t sequence, int depth, const Record& record);

}  // namespace qrv::spy
