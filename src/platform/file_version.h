#pragma once
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <optional>

namespace qrv {

// One version of a file's contents, as far as the system tells: device, inode, size, and the modification
// and change times to the nanosecond. Any write, rename over, truncation or change of mode gives another.
struct FileVersion {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static FileVersion Of(const struct stat& info);
    bool operator==(const FileVersion& other) const;
};

// The version of the file under the path now (links followed); nullopt when there is no such regular file.
std::optional<FileVersion> CurrentVersion(const std::filesystem::path& file);

// The system clock, as file times are stamped.
timespec FileClockNow();

// True when the version's times lie so far before `readStart` (when its contents were read) that any later
// change must stamp other times: file systems keep times in steps of up to two seconds (FAT), and within a
// step two writes of the same size would look alike. Only such a version may stand for a later read.
bool SettledBefore(const FileVersion& version, timespec readStart);

}  // namespace qrv
