/*
 * Tests WriteFileAtomically by snapshotting a scratch folder's whole tree before and after each
 * write. For a write that succeeds, the expected tree is the before-tree with only the holder
 * file's entry replaced by its new mode and bytes. Any leftover temporary file, replaced link or
 * changed mode therefore shows up as a difference. Refusals run the write in a forked child that
 * gives up root, then compare the reason it sends back and check that the tree is unchanged. Every
 * case calls Clear first, so all cases share the fixture's folder but none sees another's files.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "support/file_size_limit.h"

namespace qrv {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, so cases can place files several levels down. The stream is a
// temporary that is flushed and closed at the end of its statement, and the mode is set
// afterwards, so the umask never decides it.
void WriteBytes(const fs::path& file, std::string_view bytes, fs::perms mode = fs::perms(0644)) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    fs::permissions(file, mode);
}

// Reads the whole file as raw bytes; a file that cannot be opened reads as empty.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a folder holds, every entry by its path inside it: a file's mode and bytes, a link's target, a
// folder's mode. A write may change one file's entry and nothing else, above all no link and no leftover.
using Snapshot = std::map<std::string, std::string>;

// The mode is printed as a plain decimal int, so 0644 appears as "420". Both sides of every
// comparison are built by this function, so only consistency matters.
std::string FileEntry(fs::perms mode, std::string_view bytes) {
    return "file " + std::to_string(static_cast<int>(mode)) + " " + std::string(bytes);
}

// Keys are paths relative to the folder, such as "deep/er/real.qrv", and the std::map keeps them
// sorted, so two snapshots compare equal whatever order the folder was walked in. The symlink test
// comes first, and the iterator does not follow links into folders. A link is therefore recorded
// once, as a link, and never as the file or folder it points to.
Snapshot Take(const fs::path& folder) {
    Snapshot snapshot;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink())
            snapshot[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            snapshot[name] = "folder " + std::to_string(static_cast<int>(entry.status().permissions()));
        else if (entry.is_regular_file())
            snapshot[name] = FileEntry(entry.status().permissions(), ReadBytes(entry.path()));
        else
            snapshot[name] = "other";
    }
    return snapshot;
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in the array itself, so folder_ takes the name that was
        // actually made.
        char pattern[] = "/tmp/qrv_atomic_test_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        // Open to the unprivileged user the refusals run as.
        fs::permissions(folder_, fs::perms(0777));
    }
    // Clear must run first, because fs::remove deletes only an empty folder.
    void TearDown() override {
        Clear();
        fs::remove(folder_);
    }

    // Empty again, whatever permissions a case took away.
    void Clear() const {
        // The iterator opens a folder only after yielding it, so owner rights are restored before
        // its contents are read. symlink_status keeps a link to a folder from being treated as a
        // folder.
        for (const auto& entry : fs::recursive_directory_iterator(folder_))
            if (entry.symlink_status().type() == fs::file_type::directory)
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        // Only the top-level entries are removed, so folder_ itself stays for the next case.
        for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
    }

    fs::path folder_;
};

// One successful write: setUp builds the files under the given folder, and target and holder
// differ only when links lie between them.
struct Written {
    const char* name;
    std::function<void(const fs::path&)> setUp;
    const char* target;  // what the write names
    const char* holder;  // the file that must hold the new content afterwards
    fs::perms mode;      // its permission bits afterwards (new files under umask 022)
};

// "a chain of links" goes from link.qrv to the relative deep/hop.qrv, then to the absolute path of
// deep/er/real.qrv. The write must land in real.qrv, mode 0664, and both links must remain.
TEST_F(AtomicFileTest, WritesTheFileALinkLeadsToAndKeepsItsPermissions) {
    const Written cases[] = {
        {"a new file", [](const fs::path&) {}, "base.qrv", "base.qrv", fs::perms(0644)},
        {"an existing file keeps its mode",
         [](const fs::path& f) { WriteBytes(f / "base.qrv", "old", fs::perms(0640)); }, "base.qrv", "base.qrv",
         fs::perms(0640)},
        {"a link is written through and stays",
         [](const fs::path& f) {
             WriteBytes(f / "real.qrv", "old", fs::perms(0600));
             fs::create_symlink("real.qrv", f / "link.qrv");
         },
         "link.qrv", "real.qrv", fs::perms(0600)},
        {"a chain of links, relative and absolute, into other folders",
         [](const fs::path& f) {
             WriteBytes(f / "deep/er/real.qrv", "old", fs::perms(0664));
             fs::create_symlink(f / "deep/er/real.qrv", f / "deep/hop.qrv");
             fs::create_symlink("deep/hop.qrv", f / "link.qrv");
         },
         "link.qrv", "deep/er/real.qrv", fs::perms(0664)},
        {"a link to a missing file makes that file",
         [](const fs::path& f) { fs::create_symlink("made.qrv", f / "link.qrv"); }, "link.qrv", "made.qrv",
         fs::perms(0644)},
    };
    for (const Written& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        c.setUp(folder_);
        // The snapshot is taken after setUp, so the write itself may change only the holder's
        // entry.
        Snapshot expected = Take(folder_);
        // The umask is fixed at 022 so a newly made file has a predictable mode, then the caller's
        // mask is put back. A nullopt result means success.
        const mode_t mask = ::umask(022);
        const std::optional<std::string> failure = WriteFileAtomically(folder_ / c.target, "new\r\n");
        ::umask(mask);
        EXPECT_EQ(failure, std::nullopt);
        // For a new file this adds a key that was not in the snapshot. The CR LF in the content
        // checks that the bytes are written without line-ending translation.
        expected[c.holder] = FileEntry(c.mode, "new\r\n");
        EXPECT_EQ(Take(folder_), expected);
    }
}

// Root writes anywhere: the write runs in a child that has given up root, as a user's would, and sends
// back what it returned ("" for success).
std::string WriteAsUser(const fs::path& file, bool fullDisk) {
    // The child writes its reply into channel[1], and the parent reads channel[0] until end of
    // file.
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // Only a root process drops its ids, and it sets the group before the user, because after
        // setuid it could no longer change its group. Failing to drop exits with 3, which the
        // parent reports as "child failed".
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        std::optional<std::string> failure;
        if (fullDisk) {
            test::FileSizeLimit limit(16);  // stands in for a full disk, which fails the same write with ENOSPC
            failure = WriteFileAtomically(file, std::string(4096, 'x'));
        } else {
            failure = WriteFileAtomically(file, "new\r\n");
        }
        // Success sends an empty reply, which matches no refusal reason, so an unexpected success
        // fails the case visibly.
        const std::string reply = failure.value_or("");
        ::_exit(::write(channel[1], reply.data(), reply.size()) == static_cast<ssize_t>(reply.size()) ? 0 : 4);
    }
    ::close(channel[1]);
    std::string reply;
    char buffer[256];
    // The loop ends on end of file or on a read error.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) reply.append(buffer, got);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A crash, a nonzero exit or a failure to drop root all turn into "child failed", which
    // matches no expected reason.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? reply : "child failed";
}

// fullDisk defaults to false, so most cases list only four fields.
struct Refused {
    const char* name;
    std::function<void(const fs::path&)> setUp;
    const char* target;
    const char* reason;
    bool fullDisk = false;
};

TEST_F(AtomicFileTest, ARefusedWriteSaysWhyAndChangesNothing) {
    // Mode 0666 lets the unprivileged child write the file, so only the condition each case sets
    // up can refuse the write.
    const auto writableFile = [](const fs::path& f) { WriteBytes(f / "base.qrv", "old", fs::perms(0666)); };
    const Refused cases[] = {
        {"a full disk", writableFile, "base.qrv", "File too large", true},
        {"a full disk, behind a link",
         [&](const fs::path& f) {
             writableFile(f);
             fs::create_symlink("base.qrv", f / "link.qrv");
         },
         "link.qrv", "File too large", true},
        {"a read-only file", [](const fs::path& f) { WriteBytes(f / "base.qrv", "old", fs::perms(0444)); }, "base.qrv",
         "Permission denied"},
        {"a read-only file behind a link",
         [](const fs::path& f) {
             WriteBytes(f / "base.qrv", "old", fs::perms(0444));
             fs::create_symlink("base.qrv", f / "link.qrv");
         },
         "link.qrv", "Permission denied"},
        {"a read-only folder",
         [](const fs::path& f) {
             WriteBytes(f / "ro/base.qrv", "old", fs::perms(0666));
             fs::permissions(f / "ro", fs::perms(0555));
         },
         "ro/base.qrv", "Permission denied"},
        {"a folder in the way", [](const fs::path& f) { fs::create_directory(f / "base.qrv"); }, "base.qrv",
         "Is a directory"},
        {"a named pipe in the way", [](const fs::path& f) { ::mkfifo((f / "base.qrv").c_str(), 0666); }, "base.qrv",
         "it is not a regular file"},
        {"a missing folder", [](const fs::path&) {}, "none/base.qrv", "No such file or directory"},
        {"a link into a missing folder", [](const fs::path& f) { fs::create_symlink("none/base.qrv", f / "link.qrv"); },
         "link.qrv", "No such file or directory"},
        {"below a regular file", writableFile, "base.qrv/x.qrv", "Not a directory"},
        {"a link loop", [](const fs::path& f) { fs::create_symlink("base.qrv", f / "base.qrv"); }, "base.qrv",
         "Too many levels of symbolic links"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        c.setUp(folder_);
        // The snapshot is taken after setUp, so a leftover temporary file or a partly written file
        // from a refused write shows as a difference.
        const Snapshot before = Take(folder_);
        EXPECT_EQ(WriteAsUser(folder_ / c.target, c.fullDisk), c.reason);
        EXPECT_EQ(Take(folder_), before);
    }
}

}  // namespace
}  // namespace qrv
