/*
 * Turns stat data into a comparable file version and judges whether a version was stamped early
 * enough before a read that a later change would show up as other times. Of and CurrentVersion
 * produce versions, and SettledBefore tests both times against the read start.
 */
#include "platform/file_version.h"

#include <tuple>

namespace qrv {

namespace {

constexpr time_t kCoarsestTimeStepSeconds = 2;

bool Before(const timespec& a, const timespec& b) {
    return std::tie(a.tv_sec, a.tv_nsec) < std::tie(b.tv_sec, b.tv_nsec);
}

bool Same(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

FileVersion FileVersion::Of(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

bool FileVersion::operator==(const FileVersion& other) const {
    return device == other.device && inode == other.inode && size == other.size && Same(modified, other.modified) &&
           Same(changed, other.changed);
}

std::optional<FileVersion> CurrentVersion(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return FileVersion::Of(info);
}

timespec FileClockNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

bool SettledBefore(const FileVersion& version, timespec readStart) {
    timespec limit = readStart;
    // Example: a read starting at 100.5 s gives a limit of 98.5 s; a file modified at 99.0 s is
    // not settled, while one whose two times are both 98.4 s is.
    limit.tv_sec -= kCoarsestTimeStepSeconds;
    return Before(version.modified, limit) && Before(version.changed, limit);
}

}  // namespace qrv
