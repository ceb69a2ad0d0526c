/*
 * Drives the trainer's main form through TrainerFixture to check what opening a base does to a
 * session: the word shown, counters, index, timer and message boxes. Each test starts from
 * settings that train forward and do not reopen a remembered base. Open sets BaseFileName and then
 * runs openbase through Guarded. Cases cover a fresh session, a backward pass, partial entries,
 * missing or unreadable files, the 300-entry cut with its single message, and hostile contents.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "plugins/u_plug_msg.h"
#include "platform/text.h"
#include "support/trainer_fixture.h"

namespace qrv::test {
namespace {

class BaseLoading : public ::testing::Test {
protected:
    void SetUp() override {
        f.WriteSettings("[QRV Configuration]\r\nRemembering opened base=0\r\nTraining from the end=0\r\n"
                        "Language=English\r\n");
        f.Start();
    }
    // BaseFileName must be set before openbase, which reads the file from it.
    void Open(const std::filesystem::path& path) {
        m().BaseFileName = path.string();
        m().Guarded([this] { m().openbase(); });
    }
    Tf_main& m() { return f.Main(); }
    TrainerFixture f;
};

TEST_F(BaseLoading, OpeningStartsAFreshSession) {
    // The clock moves 3 seconds before opening, yet the timer shows zero, so opening resets it.
    f.clock.Advance(3000);
    Open(f.WriteFile("Bases/a.qrv", "apple\r\n[ˈæpl]\r\nяблоко\r\npear\n[peə]\nгруша\n"));
    EXPECT_EQ(m().word.text, u"apple");
    EXPECT_EQ(m().trscr.text, u"[ˈæpl]");
    EXPECT_EQ(m().WordCountN(), 2);
    EXPECT_EQ(m().CurrentIndex, 1);
    EXPECT_EQ(m().timer.text, u"0:0:0");
    EXPECT_TRUE(m().iword.enabled);
    EXPECT_EQ(m().ActivePage(), 0);
    ASSERT_EQ(f.trInfos.size(), 1u);
    EXPECT_EQ(f.trInfos[0].word, u"apple");
    EXPECT_EQ(f.trInfos[0].baseName, u"a.qrv");
}

TEST_F(BaseLoading, BackwardPassStartsAtTheLastEntry) {
    // With backtrain checked, the first word shown is the last entry: BackIndex 4 while
    // CurrentIndex still starts at 1.
    m().backtrain.checked = true;
    Open(f.WriteBase("b.qrv", {{"1", "t1", "a"}, {"2", "t2", "b"}, {"3", "t3", "c"}, {"4", "t4", "d"}}));
    EXPECT_EQ(m().word.text, u"4");
    EXPECT_EQ(m().trscr.text, u"t4");
    EXPECT_EQ(m().BackIndex, 4);
    EXPECT_EQ(m().CurrentIndex, 1);
}

TEST_F(BaseLoading, SevenLinesGiveTwoEntries) {
    Open(f.WriteFile("Bases/seven.qrv", "a\nb\nc\nd\ne\nf\ng"));
    // WordCount is lines divided by 3, here 7/3, while WordCountN keeps whole entries only, 2. The
    // lists still hold the partial third entry's "g".
    EXPECT_NEAR(static_cast<double>(m().WordCount), 7.0 / 3, 1e-12);
    EXPECT_EQ(m().WordCountN(), 2);
    EXPECT_EQ(m().Lists.Word(3), u"g");
}

TEST_F(BaseLoading, MissingFileKeepsTheRunningTraining) {
    Open(f.WriteBase("ok.qrv", {{"house", "[h]", "Haus"}, {"tree", "[t]", "Baum"}}));
    f.Answer(u"Haus");
    const auto before = m().Counters.CorrectWords;
    // The open fails after one answer, so index 2, the word shown and the counters must all stay
    // as they were. The message names the file but not its folder path.
    Open(f.Folder() / "Bases" / "gone.qrv");
    ASSERT_EQ(f.shell.boxes.size(), 1u);
    EXPECT_NE(f.shell.boxes[0].text.find("gone.qrv"), std::string::npos);
    EXPECT_EQ(f.shell.boxes[0].text.find("Bases/"), std::string::npos);
    EXPECT_EQ(m().CurrentIndex, 2);
    EXPECT_EQ(m().word.text, u"tree");
    EXPECT_EQ(m().Counters.CorrectWords, before);
}

TEST_F(BaseLoading, UnreadableFileIsReportedAndChangesNoCounters) {
    const auto folderAsBase = f.Folder() / "Bases" / "folder.qrv";
    // A directory at the base's path cannot be read as a file, so the message appears and no
    // training starts: the index stays 0.
    std::filesystem::create_directories(folderAsBase);
    Open(folderAsBase);
    ASSERT_EQ(f.shell.boxes.size(), 1u);
    EXPECT_NE(f.shell.boxes[0].text.find("folder.qrv"), std::string::npos);
    EXPECT_EQ(m().CurrentIndex, 0);
}

TEST_F(BaseLoading, LongBaseIsCutAtThreeHundredEntriesWithOneMessage) {
    std::string bytes;
    // 450 entries whose translations are x1 to x450, so answering xi is right for entry i.
    for (int i = 1; i <= 450; ++i) bytes += "w" + std::to_string(i) + "\r\nt\r\nx" + std::to_string(i) + "\r\n";
    Open(f.WriteFile("Bases/long.qrv", bytes));
    EXPECT_EQ(m().WordCountN(), 300);
    EXPECT_EQ(m().Lists.Word(300), u"w300");
    EXPECT_TRUE(m().Lists.Word(301).empty());
    ASSERT_EQ(f.shell.boxes.size(), 1u);
    EXPECT_NE(f.shell.boxes[0].text.find("300"), std::string::npos);
    for (int i = 1; i < 300; ++i) m().iword.SetText(u"x" + IntToText(i)), m().okbtnClick();
    EXPECT_EQ(m().CurrentIndex, 300);
    m().iword.SetText(u"x300");
    m().okbtnClick();
    // The 300th right answer ends the pass, with no entry 301 to go to.
    EXPECT_EQ(m().CurrentIndex, 0);  // the pass ends at the cut
    EXPECT_EQ(m().Counters.CorrectWords, 300);
}

TEST_F(BaseLoading, TheLongBaseMessageNeedsEntriesLeftOut) {
    struct Case {
        const char* name;
        int emptyEntryAt;  // 0: none
        int entries;
        bool message;
    };
    // The message depends on content past slot 300. A blank entry at 301 ends the reading right at
    // the limit, with no message, while a blank at 302 leaves entry 301 with content, so the
    // message appears.
    const Case cases[] = {
        {"301 entries", 0, 301, true},
        {"exactly 300 entries", 0, 300, false},
        {"an empty entry at 5 of 400", 5, 400, false},
        {"an empty entry at 301 of 400", 301, 400, false},
        {"an empty entry at 302 of 400", 302, 400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        for (int i = 1; i <= c.entries; ++i)
            bytes += i == c.emptyEntryAt ? "\r\n\r\n\r\n" : "w" + std::to_string(i) + "\r\nt\r\nx\r\n";
        f.shell.boxes.clear();
        Open(f.WriteFile("Bases/long.qrv", bytes));
        EXPECT_EQ(f.shell.boxes.size(), c.message ? 1u : 0u);
        EXPECT_LE(m().WordCountN(), 300);
    }
}

TEST_F(BaseLoading, HostileFilesNeverCrash) {
    const std::pair<const char*, std::string> files[] = {
        {"empty", ""},
        {"binary", std::string("\0\xff\xfe\x80\x01\r\r\n\0", 9)},
        {"truncated utf8", "слово\r\n[x]\r\nпере\xd0"},
        {"huge line", std::string(10 * 1024 * 1024, 'a')},
        {"only line ends", std::string(9000, '\n')},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        Open(f.WriteFile(std::string("Bases/") + name + ".qrv", bytes));
        // Each hostile file still starts training at entry 1, and answering a wrong and an empty
        // text must not crash.
        EXPECT_EQ(m().CurrentIndex, 1);
        f.Answer(u"x");
        f.Answer(u"");
    }
}

}  // namespace
}  // namespace qrv::test
