// Settings writes killed at random moments: the file is always the old or the new content, and no
// temporary file outlives the next write (2 500 kills once left 1 017 of them behind).
#include "platform/ini_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

namespace qrv {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 200;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int TemporaryFilesIn(const fs::path& folder) {
    return static_cast<int>(std::count_if(
        fs::directory_iterator(folder), fs::directory_iterator(),
        [](const auto& entry) { return entry.path().filename().string().starts_with(".settings.ini."); }));
}

// The two contents a write can leave: "k" holds a long run of A or of B, after 64 KiB of other keys, so
// that a write takes long enough to be killed in the middle.
struct Versions {
    std::string bulk;
    std::string Of(char letter) const { return "[A]\r\n" + bulk + "k=" + std::string(4096, letter) + "\r\n"; }
};

// Tells the parent through `ready` once its first write is done, so that the kill finds it writing.
[[noreturn]] void WriteForever(const fs::path& file, int ready) {
    IniFile ini(file);
    for (int i = 0;; ++i) {
        try {
            ini.WriteString("A", "k", std::string(4096, i % 2 ? 'B' : 'A'));
        } catch (...) {
            std::_Exit(3);
        }
        if (i == 0 && ::write(ready, "w", 1) != 1) std::_Exit(4);
    }
}

TEST(IniKillTest, KilledWritesLeaveTheOldOrTheNewFileAndNoTemporaryFile) {
    // tmpfs where there is one: a kill must wait for a running fsync, which on a disk takes milliseconds.
    std::string pattern = (fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/qrv_ini_kill_XXXXXX");
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern, file = folder / "settings.ini";
    Versions versions;
    for (int i = 0; i < 2000; ++i) versions.bulk += "key" + std::to_string(i) + "=some value of thirty bytes\r\n";
    std::ofstream(file, std::ios::binary) << versions.Of('A');

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayUs(0, 1000);
    int mostTemporaryFiles = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) WriteForever(file, ready[1]);
        char written = 0;
        const bool started = ::read(ready[0], &written, 1) == 1;
        ::close(ready[0]);
        ::close(ready[1]);
        ASSERT_TRUE(started);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));  // a random moment, not a timer
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own, status " << status;
        const std::string now = ReadBytes(file);
        ASSERT_TRUE(now == versions.Of('A') || now == versions.Of('B')) << "kill " << kill << ": a broken file";
        mostTemporaryFiles = std::max(mostTemporaryFiles, TemporaryFilesIn(folder));
    }
    // A kill between naming the temporary file and the rename may leave one; the next write removes it.
    EXPECT_LE(mostTemporaryFiles, 1);
    IniFile(file).WriteString("A", "k", "done");
    EXPECT_EQ(TemporaryFilesIn(folder), 0);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace qrv
