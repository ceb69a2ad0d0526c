#include "platform/program_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace qrv {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every entry under a folder with its kind and, for files, its content: a whole-tree fingerprint.
std::vector<std::string> Tree(const fs::path& folder) {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink())
            entries.push_back(name + " -> " + fs::read_symlink(entry.path()).string());
        else if (entry.is_regular_file())
            entries.push_back(name + " = " + ReadText(entry.path()));
        else
            entries.push_back(name + "/");
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

constexpr uid_t kNobody = 65534;

// Root may write anywhere, so as root the check runs in a child that has become an ordinary user.
bool SharedAsOrdinaryUser(const fs::path& folder) {
    if (geteuid() != 0) return IsSharedInstallation(folder);
    const pid_t child = fork();
    if (child == 0) {
        const bool dropped = setgid(kNobody) == 0 && setuid(kNobody) == 0;
        _exit(!dropped ? 2 : IsSharedInstallation(folder) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 2) throw std::runtime_error("cannot become an ordinary user");
    return WEXITSTATUS(status) == 1;
}

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quorvel-folder-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        installed_ = root_ / "usr/lib/quorvel";
        user_ = root_ / "home/.local/share/quorvel";
        WriteText(installed_ / "quorvel", "program");
        WriteText(installed_ / kSharedInstallMarker, "");
        WriteText(installed_ / "Langs/English.dll", "english pack");
        WriteText(installed_ / "Langs/Russian.dll", "russian pack");
        WriteText(installed_ / "Langs/notes.txt", "not a pack");
        WriteText(installed_ / "Plugins/clock.so", "clock plug-in");
        WriteText(installed_ / "Plugins/clock.ini", "the plug-in's own file");
        WriteText(installed_ / "qrv_editor", "editor");
        WriteText(installed_ / "Bases/Food.qrv", "food");
        WriteText(installed_ / "Bases/Travel.qrv", "travel");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(root_ / "locked", fs::perms::owner_all, ignored);
        fs::remove_all(root_, ignored);
    }

    fs::path root_, installed_, user_;
};

TEST(PerUserProgramFolder, FollowsTheXdgRules) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        fs::path expected;
    };
    const Case cases[] = {
        {"/data", "/home/ann", "/data/quorvel"},
        {nullptr, "/home/ann", "/home/ann/.local/share/quorvel"},
        {"", "/home/ann", "/home/ann/.local/share/quorvel"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/quorvel"},
        {nullptr, "relative/home", ""},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PerUserProgramFolder(c.xdgDataHome, c.home), c.expected)
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
}

TEST_F(ProgramFolderTest, AWritableUnmarkedFolderStaysTheProgramFolderAndNothingIsMadeForTheUser) {
    fs::remove(installed_ / kSharedInstallMarker);
    const auto choice = ChooseProgramFolder(installed_, (root_ / "data").c_str(), (root_ / "home").c_str());
    EXPECT_EQ(choice.folder, installed_);
    EXPECT_THAT(choice.report.problems, IsEmpty());
    EXPECT_FALSE(fs::exists(root_ / "data"));
    EXPECT_FALSE(fs::exists(root_ / "home"));
}

TEST_F(ProgramFolderTest, WhetherTheUserMayWriteToTheFolderDecides) {
    const auto readAndEnter = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(root_, readAndEnter | fs::perms::owner_write);
    const fs::path locked = root_ / "locked", own = root_ / "own";
    fs::create_directories(locked);
    fs::create_directories(own);
    fs::permissions(locked, readAndEnter);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(own.c_str(), kNobody, kNobody), 0);
    }

    EXPECT_TRUE(SharedAsOrdinaryUser(locked));
    EXPECT_FALSE(SharedAsOrdinaryUser(own));
}

TEST_F(ProgramFolderTest, AMarkedInstallationUsesThePreparedUserFolderAndIsNeverWritten) {
    const auto before = Tree(installed_);
    const auto choice = ChooseProgramFolder(installed_, nullptr, (root_ / "home").c_str());

    EXPECT_EQ(choice.folder, user_);
    EXPECT_THAT(choice.report.problems, IsEmpty());
    EXPECT_THAT(Tree(user_),
                ElementsAre("Bases/", "Bases/Food.qrv = food", "Bases/Travel.qrv = travel", "Langs/",
                            "Langs/English.dll -> " + (installed_ / "Langs/English.dll").string(),
                            "Langs/Russian.dll -> " + (installed_ / "Langs/Russian.dll").string(), "Plugins/",
                            "Plugins/clock.so -> " + (installed_ / "Plugins/clock.so").string(),
                            "qrv_editor -> " + (installed_ / "qrv_editor").string()));
    EXPECT_EQ(Tree(installed_), before);
}

TEST_F(ProgramFolderTest, NoFolderWithoutAnAbsoluteHomeOrDataFolder) {
    const auto choice = ChooseProgramFolder(installed_, nullptr, nullptr);
    EXPECT_TRUE(choice.folder.empty());
    EXPECT_THAT(choice.report.problems, ElementsAre(HasSubstr("XDG_DATA_HOME")));
}

TEST_F(ProgramFolderTest, TheUsersOwnFilesAndLinksAreNeverReplaced) {
    WriteText(user_ / "Langs/Russian.dll", "my own russian");
    WriteText(user_ / "qrv_editor", "my own editor");
    fs::create_directories(user_ / "Plugins");
    fs::create_symlink(root_ / "elsewhere/clock.so", user_ / "Plugins/clock.so");  // dangling, but the user's

    const auto report = PrepareUserFolder(installed_, user_);

    EXPECT_THAT(report.linked, ElementsAre("Langs/English.dll"));
    EXPECT_THAT(report.pruned, IsEmpty());
    EXPECT_EQ(ReadText(user_ / "Langs/Russian.dll"), "my own russian");
    EXPECT_FALSE(fs::is_symlink(user_ / "Langs/Russian.dll"));
    EXPECT_EQ(ReadText(user_ / "qrv_editor"), "my own editor");
    EXPECT_EQ(fs::read_symlink(user_ / "Plugins/clock.so"), root_ / "elsewhere/clock.so");
}

TEST_F(ProgramFolderTest, SampleBasesAreCopiedOnTheFirstStartOnly) {
    const auto first = PrepareUserFolder(installed_, user_);
    EXPECT_THAT(first.copied, ElementsAre("Bases/Food.qrv", "Bases/Travel.qrv"));
    EXPECT_FALSE(fs::is_symlink(user_ / "Bases/Food.qrv"));

    fs::remove(user_ / "Bases/Food.qrv");
    WriteText(user_ / "Bases/Travel.qrv", "my travel words");
    WriteText(installed_ / "Bases/Animals.qrv", "a sample added by an update");
    const auto second = PrepareUserFolder(installed_, user_);

    EXPECT_THAT(second.copied, IsEmpty());
    EXPECT_THAT(second.linked, IsEmpty());
    EXPECT_THAT(Tree(user_ / "Bases"), ElementsAre("Travel.qrv = my travel words"));
}

TEST_F(ProgramFolderTest, PartsAddedOrRemovedByAnUpdateAreFollowedAtTheNextStart) {
    PrepareUserFolder(installed_, user_);
    fs::remove(installed_ / "Langs/Russian.dll");
    fs::remove(installed_ / "qrv_editor");
    WriteText(installed_ / "Langs/German.dll", "german pack");

    const auto report = PrepareUserFolder(installed_, user_);

    EXPECT_THAT(report.pruned, ElementsAre("Langs/Russian.dll", "qrv_editor"));
    EXPECT_THAT(report.linked, ElementsAre("Langs/German.dll"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(user_ / "Langs/Russian.dll")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(user_ / "qrv_editor")));
}

TEST_F(ProgramFolderTest, AFileInTheWayOfAFolderIsReportedAndTheRestStillPrepared) {
    WriteText(user_ / "Langs", "a file where the packs folder belongs");

    const auto report = PrepareUserFolder(installed_, user_);

    EXPECT_THAT(report.problems, ElementsAre(HasSubstr("Langs/English.dll"), HasSubstr("Langs/Russian.dll")));
    EXPECT_EQ(ReadText(user_ / "Langs"), "a file where the packs folder belongs");
    EXPECT_TRUE(fs::is_symlink(user_ / "Plugins/clock.so"));
    EXPECT_TRUE(fs::is_regular_file(user_ / "Bases/Food.qrv"));
}

}  // namespace
}  // namespace qrv
