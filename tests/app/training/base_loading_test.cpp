/*
 * Checks openbase as driven by Open, which sets BaseFileName and runs it under m().Guarded. It
 * covers how a base file becomes entries of three lines each, the cut at 300 entries, and the
 * first shown entry and session state after opening. It also checks that a file which is missing,
 * unreadable or not a word base is reported in a box while the running training goes on.
 * PipeWatchdog guards the case that opens a named pipe, and RandomBytes, Utf16Le and
 * FormatWithName build inputs and expected message texts. BaseLoading tests take their settings
 * from SetUp, with backward training off unless a test ticks backtrain.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include "platform/text.h"
#include "support/trainer_fixture.h"
#include "u_plug_msg.h"

namespace qrv::test {
namespace {

class BaseLoading : public ::testing::Test {
protected:
    void SetUp() override {
        f.WriteSettings(
            "[QRV Configuration]\r\nRemembering opened base=0\r\nTraining from the end=0\r\n"
            "Language=English\r\n");
        f.Start();
    }
    void Open(const std::filesystem::path& path) {
        m().BaseFileName = path.string();
        m().Guarded([this] { m().openbase(); });
    }
    Tf_main& m() { return f.Main(); }
    TrainerFixture f;
};

TEST_F(BaseLoading, OpeningStartsAFreshSession) {
    f.clock.Advance(3000);
    // Line ends in both the \r\n and \n forms must split lines. The three seconds passed before
    // opening must not show, since the clock starts again at 0:0:0.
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
    m().backtrain.checked = true;
    // Four entries read backward: BackIndex starts at 4 while CurrentIndex counts the step as 1.
    Open(f.WriteBase("b.qrv", {{"1", "t1", "a"}, {"2", "t2", "b"}, {"3", "t3", "c"}, {"4", "t4", "d"}}));
    EXPECT_EQ(m().word.text, u"4");
    EXPECT_EQ(m().trscr.text, u"t4");
    EXPECT_EQ(m().BackIndex, 4);
    EXPECT_EQ(m().CurrentIndex, 1);
}

TEST_F(BaseLoading, SevenLinesGiveTwoEntries) {
    Open(f.WriteFile("Bases/seven.qrv", "a\nb\nc\nd\ne\nf\ng"));
    // Seven lines give a WordCount of 7/3 and two whole entries; the leftover seventh line is
    // still kept as Word(3).
    EXPECT_NEAR(static_cast<double>(m().WordCount), 7.0 / 3, 1e-12);
    EXPECT_EQ(m().WordCountN(), 2);
    EXPECT_EQ(m().Lists.Word(3), u"g");
}

TEST_F(BaseLoading, MissingFileKeepsTheRunningTraining) {
    Open(f.WriteBase("ok.qrv", {{"house", "[h]", "Haus"}, {"tree", "[t]", "Baum"}}));
    f.Answer(u"Haus");
    const auto before = m().Counters.CorrectWords;
    Open(f.Folder() / "Bases" / "gone.qrv");
    ASSERT_EQ(f.shell.boxes.size(), 1u);
    EXPECT_NE(f.shell.boxes[0].text.find("gone.qrv"), std::string::npos);
    // The box names the file without its folder.
    EXPECT_EQ(f.shell.boxes[0].text.find("Bases/"), std::string::npos);
    EXPECT_EQ(m().CurrentIndex, 2);
    EXPECT_EQ(m().word.text, u"tree");
    EXPECT_EQ(m().Counters.CorrectWords, before);
}

TEST_F(BaseLoading, UnreadableFileIsReportedAndChangesNoCounters) {
    const auto folderAsBase = f.Folder() / "Bases" / "folder.qrv";
    std::filesystem::create_directories(folderAsBase);
    Open(folderAsBase);
    ASSERT_EQ(f.shell.boxes.size(), 1u);
    EXPECT_NE(f.shell.boxes[0].text.find("folder.qrv"), std::string::npos);
    EXPECT_EQ(m().CurrentIndex, 0);
}

TEST_F(BaseLoading, LongBaseIsCutAtThreeHundredEntriesWithOneMessage) {
    std::string bytes;
    // 450 entries of three lines each, of which only 300 are kept.
    for (int i = 1; i <= 450; ++i) bytes += "w" + std::to_string(i) + "\r\nt\r\nx" + std::to_string(i) + "\r\n";
    Open(f.WriteFile("Bases/long.qrv", bytes));
    EXPECT_EQ(m().WordCountN(), 300);
    EXPECT_EQ(m().Lists.Word(300), u"w300");
    EXPECT_TRUE(m().Lists.Word(301).empty());
    ASSERT_EQ(f.shell.boxes.size(), 1u);
    EXPECT_NE(f.shell.boxes[0].text.find("300"), std::string::npos);
    // Answers entries 1 to 299 right; the comma runs both calls in each step.
    for (int i = 1; i < 300; ++i) m().iword.SetText(u"x" + IntToText(i)), m().okbtnClick();
    EXPECT_EQ(m().CurrentIndex, 300);
    m().iword.SetText(u"x300");
    m().okbtnClick();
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
    // An empty entry is three empty lines. At 302 of 400, entry 301 is a real entry past the cut
    // and brings the message; at 301 of 400, the first entry past the cut is the empty one.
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
        // Boxes are cleared for each case because one fixture opens every file.
        f.shell.boxes.clear();
        Open(f.WriteFile("Bases/long.qrv", bytes));
        EXPECT_EQ(f.shell.boxes.size(), c.message ? 1u : 0u);
        EXPECT_LE(m().WordCountN(), 300);
    }
}

TEST_F(BaseLoading, HostileFilesNeverCrash) {
    const std::pair<const char*, std::string> files[] = {
        {"empty", ""},
        {"binary without NUL bytes", std::string("\xff\xfe\x80\x01\r\r\n\x02", 8)},
        {"truncated utf8", "слово\r\n[x]\r\nпере\xd0"},
        {"huge line", std::string(10 * 1024 * 1024, 'a')},
        {"only line ends", std::string(9000, '\n')},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        Open(f.WriteFile(std::string("Bases/") + name + ".qrv", bytes));
        // Each of these files must still open at position 1 and then take a wrong answer and an
        // empty one.
        EXPECT_EQ(m().CurrentIndex, 1);
        f.Answer(u"x");
        f.Answer(u"");
    }
}

// Opens a named pipe for writing if the test is still stuck after a while, which frees a reader blocked in
// open(); whether it had to is the finding.
class PipeWatchdog {
public:
    // thread_ is declared last, so the mutex, the condition variable and the flags exist before
    // the thread starts.
    explicit PipeWatchdog(std::filesystem::path pipe)
        : thread_([this, pipe] {
              std::unique_lock lock(mutex_);
              // Waits up to five seconds; Stop setting stopped_ ends the wait at once.
              if (done_.wait_for(lock, std::chrono::seconds(5), [this] { return stopped_; })) return;
              fired_ = true;
              // With O_NONBLOCK, opening a pipe for writing fails at once when no reader is
              // waiting, so this only frees a reader already blocked and never blocks itself.
              const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
              if (fd >= 0) ::close(fd);
          }) {}
    ~PipeWatchdog() { Stop(); }
    bool Stop() {
        {
            std::lock_guard lock(mutex_);
            // Set under the lock so the thread's wait cannot miss it between checking and
            // sleeping.
            stopped_ = true;
        }
        done_.notify_all();
        if (thread_.joinable()) thread_.join();
        // fired_ is read after join, so the thread's write to it is seen.
        return fired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool stopped_ = false;
    bool fired_ = false;
    std::thread thread_;
};

std::string RandomBytes(size_t size) {
    // A fixed seed gives the same bytes on every run; each 32-bit draw keeps only its low byte.
    std::mt19937 generator(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator());
    return bytes;
}

std::string Utf16Le(const std::u16string& text) {
    // A little-endian byte-order mark, then each unit low byte first, so u'h' gives 0x68 then
    // 0x00.
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    return bytes;
}

std::string FormatWithName(const std::u16string& format, const std::string& name) {
    std::string text = ToStore(format);
    // Replaces only the first "%s"; a format without one makes find return npos and replace throw
    // std::out_of_range.
    text.replace(text.find("%s"), 2, name);
    return text;
}

class RefusedBase : public BaseLoading {
protected:
    void StartTraining() {
        Open(f.WriteBase("ok.qrv", {{"house", "[h]", "Haus"}, {"tree", "[t]", "Baum"}}));
        f.Answer(u"Haus");
        // Three seconds on the clock give the timer text 0:0:3 that ExpectTrainingUntouched
        // checks.
        f.clock.Advance(3000);
        f.shell.boxes.clear();
    }
    // The base shown, the lists, the position, the counters and the clock are those of the running training.
    void ExpectTrainingUntouched() {
        EXPECT_EQ(m().CurrentIndex, 2);
        EXPECT_EQ(m().word.text, u"tree");
        EXPECT_EQ(m().WordCountN(), 2);
        EXPECT_EQ(m().Lists.Word(1), u"house");
        EXPECT_EQ(m().Counters.CorrectWords, 1);
        EXPECT_EQ(m().timer.text, u"0:0:3");
        EXPECT_TRUE(m().Timer7.Enabled());
        // basename shows the full path of the running base.
        EXPECT_EQ(m().basename.text, FromStore((f.Folder() / "Bases" / "ok.qrv").string()));
    }
};

// A named pipe blocked the program in open(), /dev/zero read until memory ran out, a random file started a
// pass of empty words: each is now refused with a message naming it, and the training goes on.
TEST_F(RefusedBase, FilesThatAreNoWordBaseAreRefusedAndTheTrainingGoesOn) {
    // mkfifo makes a pipe with no writer, so a plain open for reading would wait for one.
    const auto fifo = f.Folder() / "Bases" / "pipe.qrv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // For the NUL case, the explicit length 15 keeps the embedded NUL byte and ends the text just
    // before the closing line feed.
    const struct {
        const char* what;
        std::filesystem::path path;
        // Pipe, device and folder share text 100, the bad contents share 102, and the over-long
        // line gets 101.
        int textId;
    } cases[] = {
        {"named pipe", fifo, 100},
        {"character device", "/dev/zero", 100},
        {"folder",
         std::filesystem::create_directories(f.Folder() / "Bases" / "dir.qrv") ? f.Folder() / "Bases" / "dir.qrv" : "",
         100},
        {"random bytes", f.WriteFile("Bases/random.qrv", RandomBytes(1 << 20)), 102},
        {"UTF-16 text", f.WriteFile("Bases/utf16.qrv", Utf16Le(u"house\r\n[h]\r\nHaus\r\n")), 102},
        {"one NUL byte", f.WriteFile("Bases/nul.qrv", std::string("house\n[h]\nHa\0us\n", 15)), 102},
        {"over 16 MiB without a line feed", f.WriteFile("Bases/big.qrv", std::string((16 << 20) + 1, 'a')), 101},
    };
    StartTraining();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        f.shell.boxes.clear();
        // A fresh watchdog for each case frees the program if opening this path blocks on the
        // pipe.
        PipeWatchdog watchdog(fifo);
        Open(c.path);
        EXPECT_FALSE(watchdog.Stop()) << "opening the base blocked";
        ASSERT_EQ(f.shell.boxes.size(), 1u) << f.BoxTexts();
        EXPECT_EQ(f.shell.boxes[0].text, FormatWithName(EnglishText(c.textId), c.path.filename().string()));
        EXPECT_EQ(f.shell.boxes[0].icon, BoxIcon::Error);
        // Open replaced BaseFileName with the refused path, so it is set back before the check.
        m().BaseFileName = (f.Folder() / "Bases" / "ok.qrv").string();
        ExpectTrainingUntouched();
    }
}

TEST(RefusedBaseInRussian, MessageIsInThePacksLanguage) {
    TrainerFixture g;
    // Copies the Russian pack from the program folder into the fixture's Langs folder.
    std::filesystem::copy_file(std::filesystem::path(QRV_PROGRAM_DIR) / "Langs" / "Russian.dll",
                               g.Folder() / "Langs" / "Russian.dll");
    g.WriteSettings("[QRV Configuration]\r\nRemembering opened base=0\r\nLanguage=Russian\r\n");
    g.Start();
    g.Main().BaseFileName = g.WriteFile("Bases/random.qrv", RandomBytes(4096)).string();
    g.Main().Guarded([&g] { g.Main().openbase(); });
    ASSERT_EQ(g.shell.boxes.size(), 1u);
    // The whole text is compared, so the pack's own wording must carry the file name.
    EXPECT_EQ(g.shell.boxes[0].text, "Не удаётся открыть базу random.qrv: это не база слов (в файле двоичные данные).");
}

// A 64 MiB file (sparse, NUL bytes after its entries) is read only as far as its first 903 line feeds, which
// decide its 300 entries and its count; the NUL bytes further on are never seen.
TEST_F(BaseLoading, LargeBaseIsReadOnlyAsFarAsItsEntriesAndCountReach) {
    std::string entries;
    for (int i = 1; i <= 1000; ++i) entries += "w" + std::to_string(i) + "\nt\nx" + std::to_string(i) + "\n";
    const auto path = f.WriteFile("Bases/large.qrv", entries);
    // resize_file pads the file up to 64 MiB with zero bytes without writing them.
    std::filesystem::resize_file(path, 64 << 20);
    Open(path);
    EXPECT_EQ(m().CurrentIndex, 1);
    EXPECT_EQ(m().WordCountN(), 300);
    EXPECT_EQ(m().Lists.Word(300), u"w300");
    // One box, text 103 with the file name, for the entries past the cut.
    ASSERT_EQ(f.shell.boxes.size(), 1u);
    EXPECT_EQ(f.shell.boxes[0].text, FormatWithName(EnglishText(103), "large.qrv"));
    EXPECT_EQ(ReadBaseFile(path.string()).bytes.size(), DecidingLength(entries));
}

}  // namespace
}  // namespace qrv::test
