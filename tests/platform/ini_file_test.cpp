/*
 * Tests IniFile's profile-style reading and writing, together with ParseIniInteger, SettledBefore
 * and CanStoreKey. Each test gets a fresh folder from mkdtemp, and FileWith writes raw bytes to
 * test.ini before opening it as an IniFile. Reads read the file again on each call, unless the
 * file settled long enough ago for a parse to be kept. Writes change only the affected line and
 * leave every other byte alone, and a refused write throws with "Unable to write to <path>:
 * <reason>" and leaves the old file in place. Several checks also require that no temporary file
 * is left next to the written file.
 */
#include "platform/ini_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <thread>
#include <vector>

#include "platform/file_version.h"
#include "support/file_size_limit.h"
#include "support/run_command.h"

namespace qrv {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Writes through write() with the view's size, so embedded NUL bytes reach the file. trunc empties
// any earlier content.
void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sorted, so ElementsAre can list names in a fixed order. Hidden dot files are included, which is
// how leftover temporary files are caught.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qrv_ini_test_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    // The error_code overload keeps a removal failure from throwing out of TearDown.
    void TearDown() override {
        std::error_code error;
        fs::remove_all(folder_, error);
    }

    fs::path Path(const std::string& name = "test.ini") const { return folder_ / name; }

    // A file holding `bytes`, read back through an IniFile.
    IniFile FileWith(std::string_view bytes) const {
        // Every call overwrites the same test.ini, so loops can reuse it case after case.
        WriteBytes(Path(), bytes);
        return IniFile(Path());
    }

    fs::path folder_;
};

// --- Whole numbers ---

TEST(ParseIniIntegerTest, FollowsTheFrameworkConversion) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Leading spaces are allowed but tabs are not, and anything after the digits, even a NUL,
    // makes the text no number. Decimal text must fit a signed 32-bit value. Hex text, with $ or
    // 0x, is read as unsigned 32-bit and reinterpreted, so $80000000 gives the minimum and
    // $FFFFFFFF gives -1, while $100000000 overflows. Leading zeros never count toward overflow.
    const struct {
        std::string_view text;
        std::optional<int32_t> expected;
    } cases[] = {
        {"12", 12},
        {" 12", 12},
        {"   -12", -12},
        {"+7", 7},
        {"0", 0},
        {"-0", 0},
        {"00000000000000000012", 12},
        {"2147483647", kMax},
        {"-2147483648", kMin},
        {"$FF", 255},
        {"$ff", 255},
        {"0x1f", 31},
        {"0X1F", 31},
        {"-$10", -16},
        {"+0x10", 16},
        {"$7FFFFFFF", kMax},
        {"$80000000", kMin},
        {"$FFFFFFFF", -1},
        {"0x00000000FFFFFFFF", -1},
        // Anything after the digits, and every overflow, is no number.
        {"12 ", std::nullopt},
        {"12abc", std::nullopt},
        {"1e3", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"- 1", std::nullopt},
        {"\t12", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$100000000", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"0x 1", std::nullopt},
        {"$G", std::nullopt},
        {"x10", std::nullopt},
        {"FF", std::nullopt},
        {"true", std::nullopt},
        {"12\0"sv, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text: \"") + std::string(c.text) + "\"");
        EXPECT_EQ(ParseIniInteger(c.text), c.expected);
    }
}

// --- Reading ---

TEST_F(IniFileTest, ReadsByTheProfileRules) {
    // Names match without regard to ASCII case, and the last ] ends a section name, so "[a]b]
    // junk" names "a]b". Only the first section with a given name is searched, and the first
    // matching key wins. A semicolon after leading blanks starts a comment. One matching outer
    // pair of quotes is removed, so the value ""x"" reads as "x" with its quotes.
    const struct {
        const char* what;
        std::string_view content;
        std::string_view section;
        std::string_view key;
        std::string_view expected;
    } cases[] = {
        {"CR LF endings", "[A]\r\nk=v\r\nx=1\r\n", "A", "x", "1"},
        {"LF endings", "[A]\nk=v\nx=1\n", "A", "x", "1"},
        {"CR endings", "[A]\rk=v\rx=1\r", "A", "x", "1"},
        {"blanks trimmed, inner kept", "[A]\n \tk \v= \f va  lue \x1A\n", "A", "k", "va  lue"},
        {"section name trimmed", "[  My Sec  ]\nk=v\n", "my sec", "k", "v"},
        {"names asked are trimmed", "[A]\nk=v\n", " A\t", " k ", "v"},
        {"names ignore ASCII case", "[SeCtIoN]\nKeY=v\n", "section", "key", "v"},
        {"non-ASCII case differs", "[\xC3\x84]\nk=v\n", "\xC3\xA4", "k", "DEF"},
        {"text after last ] ignored", "[A] junk\nk=v\n", "A", "k", "v"},
        {"last ] ends the name", "[a]b] junk\nk=v\n", "a]b", "k", "v"},
        {"[ without ] is no section", "[A]\n[B\nk=v\n", "A", "k", "v"},
        {"[ without ] is no section 2", "[A]\n[B\nk=v\n", "B", "k", "DEF"},
        {"[ line with = is a key", "[A]\n[B=v\n", "A", "[B", "v"},
        {"only the first section", "[A]\nx=1\n[B]\n[a]\nk=v\n", "A", "k", "DEF"},
        {"first key wins", "[A]\nk=1\nK=2\n", "A", "k", "1"},
        {"keys before any section", "k=v\n[A]\n", "A", "k", "DEF"},
        {"line without = is no key", "[A]\nk\n", "A", "k", "DEF"},
        {"comment line", "[A]\n;k=v\n  ; k=w\n", "A", "k", "DEF"},
        {"# starts nothing", "[A]\n#k=v\n", "A", "#k", "v"},
        {"no comment after value", "[A]\nk=v ; note\n", "A", "k", "v ; note"},
        {"value holds =", "[A]\nk=a=b\n", "A", "k", "a=b"},
        {"double quotes", "[A]\nk=\"a b\"\n", "A", "k", "a b"},
        {"single quotes", "[A]\nk= ' x ' \n", "A", "k", " x "},
        {"unmatched quotes", "[A]\nk=\"x'\n", "A", "k", "\"x'"},
        {"lone quote", "[A]\nk=\"\n", "A", "k", "\""},
        {"only outer pair", "[A]\nk=\"\"x\"\"\n", "A", "k", "\"x\""},
        {"empty value is empty", "[A]\nk=\n", "A", "k", ""},
        {"blank value is empty", "[A]\nk=  \t\n", "A", "k", ""},
        {"missing key", "[A]\nk=v\n", "A", "other", "DEF"},
        {"missing section", "[A]\nk=v\n", "B", "k", "DEF"},
        {"empty file", "", "A", "k", "DEF"},
        {"UTF-8 BOM", "\xEF\xBB\xBF[A]\nk=v\n", "A", "k", "v"},
        {"UTF-8 value", "[A]\nk=\xC3\xA9t\xC3\xA9\n", "A", "k", "\xC3\xA9t\xC3\xA9"},
        {"NUL in another line", "[A]\nbad\0junk=1\nk=v\n"sv, "A", "k", "v"},
        {"no final line break", "[A]\nk=v", "A", "k", "v"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rewrites test.ini and opens a fresh IniFile, with "DEF" standing for "not
        // found".
        EXPECT_EQ(FileWith(c.content).ReadString(c.section, c.key, "DEF"), c.expected);
    }
}

TEST_F(IniFileTest, ReadsNumbersAndSwitchesFromValues) {
    // The value is unquoted before it is converted. " 12" in quotes gives 12, because a leading
    // space is allowed, while "12 " in quotes keeps a trailing blank and falls back to the
    // default. ReadBool is on for any nonzero number and returns its default for anything that is
    // no number.
    const struct {
        std::string_view value;
        int32_t number;  // with default 77
        bool onWhenDefaultOff;
        bool onWhenDefaultOn;
    } cases[] = {
        {"12", 12, true, true},          {"  12  ", 12, true, true},  // the value is trimmed before the conversion
        {"\" 12\"", 12, true, true},     {"\"12 \"", 77, false, true}, {"$FFFFFFFF", -1, true, true},
        {"0x10", 16, true, true},        {"0", 0, false, false},       {"-1", -1, true, true},
        {"", 77, false, true},           {"true", 77, false, true},    {"1e3", 77, false, true},
        {"2147483648", 77, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("value: ") + std::string(c.value));
        const IniFile ini = FileWith("[A]\nk=" + std::string(c.value) + "\n");
        EXPECT_EQ(ini.ReadInteger("A", "k", 77), c.number);
        EXPECT_EQ(ini.ReadBool("A", "k", false), c.onWhenDefaultOff);
        EXPECT_EQ(ini.ReadBool("A", "k", true), c.onWhenDefaultOn);
    }
    const IniFile ini = FileWith("[A]\n");
    EXPECT_EQ(ini.ReadInteger("A", "missing", 77), 77);
    EXPECT_TRUE(ini.ReadBool("A", "missing", true));
    EXPECT_FALSE(ini.ReadBool("A", "missing", false));
}

TEST_F(IniFileTest, CutsLongValuesWithoutSplittingACharacter) {
    const std::string e = "\xC3\xA9";              // 2 bytes
    const std::string euro = "\xE2\x82\xAC";       // 3 bytes
    const std::string smile = "\xF0\x9F\x98\x80";  // 4 bytes
    // Values are cut to 2047 bytes, never inside a UTF-8 sequence. With 2046 a's and a two-byte
    // character, the cut would fall between its bytes, so the whole character goes, leaving 2046
    // bytes. The quotes are removed before the cut, so 2047 q's inside quotes survive whole.
    const struct {
        const char* what;
        std::string value;
        std::string expected;
    } cases[] = {
        {"ASCII", std::string(3000, 'a'), std::string(2047, 'a')},
        {"exactly 2047", std::string(2047, 'a'), std::string(2047, 'a')},
        {"2-byte ends at 2047", std::string(2045, 'a') + e + "b", std::string(2045, 'a') + e},
        {"2-byte across the cut", std::string(2046, 'a') + e, std::string(2046, 'a')},
        {"3-byte across the cut", std::string(2045, 'a') + euro, std::string(2045, 'a')},
        {"4-byte across the cut", std::string(2044, 'a') + smile, std::string(2044, 'a')},
        {"quotes go first", "\"" + std::string(2047, 'q') + "\"", std::string(2047, 'q')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FileWith("[A]\nk=" + c.value + "\n").ReadString("A", "k", "DEF"), c.expected);
    }
}

TEST_F(IniFileTest, ReadsEveryCallAfresh) {
    IniFile writer(Path());
    const IniFile reader(Path());
    EXPECT_EQ(reader.ReadString("A", "k", "DEF"), "DEF");
    writer.WriteString("A", "k", "1");
    // The file was written moments ago and is not settled, so no parse is kept and the reader sees
    // the change at once.
    EXPECT_EQ(reader.ReadString("A", "k", "DEF"), "1");
    WriteBytes(Path(), "[A]\nk=edited by hand\n");
    EXPECT_EQ(reader.ReadString("A", "k", "DEF"), "edited by hand");
}

// A parse is kept only for a file that has not changed for a while; then every way another program can
// change it between two reads must still be seen, the sneaky ones included: same size, the old
// modification time put back, a new file renamed over it, a link pointed elsewhere.
TEST_F(IniFileTest, ChangesBetweenReadsAreSeenWhenTheFirstParseIsKept) {
    const std::string before = "[A]\r\nk=old value\r\n", after = "[A]\r\nk=new value\r\n";
    // Saves the access and modification times, runs the change, then puts the times back, so only
    // the change time, which cannot be set, still shows that the file changed.
    const auto keepTimes = [](const fs::path& file, const std::function<void()>& change) {
        struct stat old {};
        ASSERT_EQ(::stat(file.c_str(), &old), 0);
        change();
        const timespec times[] = {old.st_atim, old.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    };
    const struct {
        const char* name;
        std::function<void(const fs::path&)> change;
        const char* expected;
    } cases[] = {
        {"same size, time put back", [&](const fs::path& file) { keepTimes(file, [&] { WriteBytes(file, after); }); },
         "new value"},
        {"renamed over, time put back",
         [&](const fs::path& file) {
             // The renamed file has a new inode but carries the old times.
             const fs::path other = file.string() + ".new";
             WriteBytes(other, after);
             keepTimes(other, [] {});
             fs::rename(other, file);
         },
         "new value"},
        {"emptied", [&](const fs::path& file) { WriteBytes(file, ""); }, "DEF"},
        {"removed", [&](const fs::path& file) { fs::remove(file); }, "DEF"},
        {"link pointed elsewhere",
         [&](const fs::path& file) {
             const fs::path target = file.string() + ".target";
             WriteBytes(target, after);
             fs::remove(file);
             fs::create_symlink(target, file);
         },
         "new value"},
    };
    // All files are made first, so one sleep serves every case.
    std::vector<IniFile> files;
    for (size_t i = 0; i < std::size(cases); ++i) {
        WriteBytes(Path("case" + std::to_string(i) + ".ini"), before);
        files.emplace_back(Path("case" + std::to_string(i) + ".ini"));
    }
    // Past the coarsest time step of file systems, so that the first reads' parses are kept.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_EQ(files[i].ReadString("A", "k", "DEF"), "old value");
        // The second read may come from the kept parse, so a change made after it tests that the
        // kept parse is checked against the file.
        ASSERT_EQ(files[i].ReadString("A", "k", "DEF"), "old value");
        cases[i].change(files[i].FileName());
        EXPECT_EQ(files[i].ReadString("A", "k", "DEF"), cases[i].expected);
        // Reading twice after the change catches a stale value that comes back only on the second
        // read.
        EXPECT_EQ(files[i].ReadString("A", "k", "DEF"), cases[i].expected);
    }
}

TEST(FileVersionTest, OnlyTimesWellBeforeTheReadAreSettled) {
    // The read started at 1000 s plus 500 ns. 997.999999999 is just over two seconds earlier and
    // counts as settled, while 998 s plus 500 ns is exactly two seconds earlier and does not.
    const timespec read{1000, 500};
    const struct {
        timespec modified, changed;
        bool settled;
    } cases[] = {
        {{990, 0}, {990, 0}, true},    {{997, 999999999}, {997, 999999999}, true},
        {{998, 500}, {990, 0}, false},  // within two seconds of the read: a write in the same step looks alike
        {{990, 0}, {998, 500}, false},  // old contents put back under an old time: the change time tells
        {{1001, 0}, {1001, 0}, false},  // stamped after the read began
    };
    for (const auto& c : cases) {
        FileVersion version;
        version.modified = c.modified;
        version.changed = c.changed;
        EXPECT_EQ(SettledBefore(version, read), c.settled) << c.modified.tv_sec << " " << c.changed.tv_sec;
    }
}

TEST_F(IniFileTest, UnreadableFilesReadAsDefaults) {
    fs::create_directory(Path("folder.ini"));
    ASSERT_EQ(::mkfifo(Path("fifo.ini").c_str(), 0644), 0);
    WriteBytes(Path("regular"), "x");
    std::string junk;
    // Stepping by an odd number modulo 256 visits every byte value, so NUL, line breaks and
    // brackets all occur in the file.
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919 + 13) % 256);
    WriteBytes(Path("junk.ini"), junk);

    // Each of these paths must give the defaults for strings, numbers and switches alike, without
    // throwing.
    for (const fs::path& file :
         {Path("folder.ini"), Path("fifo.ini"), Path("regular") / "below.ini", Path("junk.ini"), Path("missing.ini")}) {
        SCOPED_TRACE(file.string());
        const IniFile ini(file);
        EXPECT_EQ(ini.ReadString("A", "k", "DEF"), "DEF");
        EXPECT_EQ(ini.ReadInteger("A", "k", 5), 5);
        EXPECT_TRUE(ini.ReadBool("A", "k", true));
    }
}

TEST_F(IniFileTest, FileWithoutReadPermissionReadsAsDefaults) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    const IniFile ini = FileWith("[A]\nk=v\n");
    // The rights are taken away after the IniFile is made, so the failure happens when the read
    // opens the file.
    fs::permissions(Path(), fs::perms::none);
    EXPECT_EQ(ini.ReadString("A", "k", "DEF"), "DEF");
}

// An existing empty file counts, while a missing path and a folder do not.
TEST_F(IniFileTest, FileExistsForFilesOnly) {
    EXPECT_FALSE(IniFile(Path()).FileExists());
    EXPECT_TRUE(FileWith("").FileExists());
    fs::create_directory(Path("folder.ini"));
    EXPECT_FALSE(IniFile(Path("folder.ini")).FileExists());
}

// --- Writing ---

TEST_F(IniFileTest, WritesChangeOnlyWhatTheyMust) {
    // New lines end with CR LF, but a replaced line keeps its own ending and key spelling, without
    // its blanks. A new key goes after the section's last non-blank line, comments included, and
    // before any blank lines. A new section goes at the end, preceded by CR LF when the file lacks
    // a final line break, so "[A]\nx=1" plus [B] gives "[A]\nx=1\r\n[B]\r\nk=v\r\n". A BOM and NUL
    // bytes elsewhere are kept.
    const struct {
        const char* what;
        std::optional<std::string_view> before;  // nullopt: no file yet
        std::string_view section, key, value;
        std::string_view after;
    } cases[] = {
        {"missing file is created", std::nullopt, "Sec", "Key", "v", "[Sec]\r\nKey=v\r\n"},
        {"names are trimmed, a value with blanks at its ends is quoted", std::nullopt, " Sec ", "\tKey ", " v w ",
         "[Sec]\r\nKey=\" v w \"\r\n"},
        {"replace keeps the line break and the key's spelling", "; top\n[A]\r\n  KeY = old  \r\nother=1\n\n[B]\nx=y",
         "a", "key", "new", "; top\n[A]\r\nKeY=new\r\nother=1\n\n[B]\nx=y"},
        {"replace a last line without line break", "[A]\nk=1", "A", "k", "2", "[A]\nk=2"},
        {"replace with empty value", "[A]\nk=1\n", "A", "k", "", "[A]\nk=\n"},
        {"replace only the first key", "[A]\nk=1\nK=2\n", "A", "k", "3", "[A]\nk=3\nK=2\n"},
        {"only the first section", "[A]\nx=1\n[a]\nk=old\n", "A", "k", "new", "[A]\nx=1\nk=new\r\n[a]\nk=old\n"},
        {"new key after the section's comment, before its blank lines", "[A]\nx=1\n; note\n\n \t\n[B]\nz=0\n", "A", "y",
         "2", "[A]\nx=1\n; note\ny=2\r\n\n \t\n[B]\nz=0\n"},
        {"new key in the last section", "[A]\nx=1\n\n", "A", "y", "2", "[A]\nx=1\ny=2\r\n\n"},
        {"new key in an empty section", "[A]\n\n[B]\n", "A", "k", "v", "[A]\nk=v\r\n\n[B]\n"},
        {"new key after a section at the end without line break", "[A]", "A", "k", "v", "[A]\r\nk=v\r\n"},
        {"keys before any section are not the section's", "k=1\n[A]\n", "A", "k", "2", "k=1\n[A]\nk=2\r\n"},
        {"new section after a final line break", "[A]\nx=1\n", "B", "k", "v", "[A]\nx=1\n[B]\r\nk=v\r\n"},
        {"new section after blank lines", "[A]\nx=1\n\n", "B", "k", "v", "[A]\nx=1\n\n[B]\r\nk=v\r\n"},
        {"new section gets a line break first", "[A]\nx=1", "B", "k", "v", "[A]\nx=1\r\n[B]\r\nk=v\r\n"},
        {"new section in an empty file", "", "B", "k", "v", "[B]\r\nk=v\r\n"},
        {"CR endings kept", "[A]\rk=1\r[B]\rz=0\r", "A", "n", "5", "[A]\rk=1\rn=5\r\n[B]\rz=0\r"},
        {"BOM kept", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "2", "\xEF\xBB\xBF[A]\nk=2\n"},
        {"BOM only", "\xEF\xBB\xBF", "A", "k", "v", "\xEF\xBB\xBF[A]\r\nk=v\r\n"},
        {"NUL bytes elsewhere kept", "[A]\nj\0unk\nk=1\n"sv, "A", "k", "2", "[A]\nj\0unk\nk=2\n"sv},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code error;
        // The error_code overload ignores the missing file that the first case expects.
        fs::remove(Path(), error);
        if (c.before) WriteBytes(Path(), *c.before);
        IniFile(Path()).WriteString(c.section, c.key, c.value);
        EXPECT_EQ(ReadBytes(Path()), c.after);
    }
}

TEST_F(IniFileTest, WritesNumbersAndSwitches) {
    IniFile ini(Path());
    // -2147483647 - 1 is written this way because the literal 2147483648 does not fit in an int
    // before it is negated.
    ini.WriteInteger("A", "n", -2147483647 - 1);
    ini.WriteInteger("A", "m", 42);
    ini.WriteBool("A", "on", true);
    ini.WriteBool("A", "off", false);
    // Each new key goes after the last one written, and switches are stored as 1 and 0.
    EXPECT_EQ(ReadBytes(Path()), "[A]\r\nn=-2147483648\r\nm=42\r\non=1\r\noff=0\r\n");
    EXPECT_EQ(ini.ReadInteger("A", "n", 0), -2147483647 - 1);
    EXPECT_TRUE(ini.ReadBool("A", "on", false));
    EXPECT_FALSE(ini.ReadBool("A", "off", true));
}

TEST_F(IniFileTest, WritingTheSameValueLeavesTheFileUntouched) {
    const struct {
        const char* what;
        std::string_view line;
        std::string_view value;
    } cases[] = {
        {"same text", "k=v", "v"},
        {"blanks around", "  K =  v  ", "v"},
        {"quotes around the value there", "k='v'", "v"},
        {"blanks inside the quotes there", "k=\" v \"", " v "},
        {"empty", "k=", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // "  K =  v  " already reads as "v", so writing "v" must change nothing, blanks and
        // spelling included.
        const std::string before = "[A]\n" + std::string(c.line) + "\n";
        IniFile ini = FileWith(before);
        struct stat old {};
        ASSERT_EQ(::stat(Path().c_str(), &old), 0);
        ini.WriteString("A", "k", c.value);
        struct stat now {};
        ASSERT_EQ(::stat(Path().c_str(), &now), 0);
        // A replacing write gives the file a new inode, so an unchanged inode shows that no write
        // happened.
        EXPECT_EQ(now.st_ino, old.st_ino) << "the file was replaced";
        EXPECT_EQ(ReadBytes(Path()), before);
    }
}

TEST_F(IniFileTest, RefusesLineBreaksAndKeepsTheFile) {
    const std::string before = "[A]\nk=1\n";
    const struct {
        std::string_view section, key, value;
    } cases[] = {
        {"A", "k", "1\r\n[B]\r\nx=2"},
        {"A", "k", "one\ntwo"},
        {"A", "k", "one\rtwo"},
        {"A", "k\nx", "1"},
        {"A\r", "k", "1"},
        {"A]\n[B", "k", "1"},
    };
    // One IniFile serves every case, and each refusal must leave the same bytes behind.
    IniFile ini = FileWith(before);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "|" + std::string(c.key) + "|" + std::string(c.value));
        try {
            ini.WriteString(c.section, c.key, c.value);
            ADD_FAILURE() << "no error";
        } catch (const IniLineBreakError& error) {
            EXPECT_THAT(error.what(), HasSubstr(Path().string()));
            EXPECT_THAT(error.what(), HasSubstr("line break"));
        }
        EXPECT_EQ(ReadBytes(Path()), before);
    }
    // The line-break refusal is also an IniWriteError, so callers can catch both with one handler.
    EXPECT_THROW(ini.WriteString("A", "k", "x\ny"), IniWriteError);
    // No temporary file may be left behind by any refused write.
    EXPECT_THAT(FilesIn(folder_), ElementsAre("test.ini"));
}

// A base path ending in a blank, a pack named "English .dll", a quoted name: each must read back as written.
TEST_F(IniFileTest, ValuesReadBackExactlyAndQuotedOnlyWhenNeeded) {
    // A value is put in double quotes only when reading would otherwise change it: when it starts
    // or ends with a blank, or starts and ends with a matching quote. So "quoted" in quotes is
    // written with a second pair, while a lone quote or a value with quotes only in the middle is
    // written bare.
    const struct {
        std::string_view value;
        std::string_view line;
    } cases[] = {
        {"/home/user/Bases/words.qrv ", "k=\"/home/user/Bases/words.qrv \""},
        {"English ", "k=\"English \""},
        {" lead", "k=\" lead\""},
        {"\tboth\x1A", "k=\"\tboth\x1A\""},
        {"\v", "k=\"\v\""},
        {"\"quoted\"", "k=\"\"quoted\"\""},
        {"'single'", "k=\"'single'\""},
        {"\"", "k=\""},
        {"'", "k='"},
        {"\"'", "k=\"'"},
        {"\"a\" b \"c\"", "k=\"\"a\" b \"c\"\""},
        {"in \"the\" middle", "k=in \"the\" middle"},
        {"a = b ; c", "k=a = b ; c"},
        {"", "k="},
        {"plain", "k=plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("value: [") + std::string(c.value) + "]");
        IniFile ini = FileWith("[A]\r\nk=old\r\nnext=1\r\n");
        ini.WriteString("A", "k", c.value);
        EXPECT_EQ(ini.ReadString("A", "k", "default"), c.value);
        EXPECT_EQ(ReadBytes(Path()), "[A]\r\n" + std::string(c.line) + "\r\nnext=1\r\n");
        const std::string before = ReadBytes(Path());
        // Writing the same value again must be recognised through the quoting and leave the file
        // alone.
        ini.WriteString("A", "k", c.value);
        EXPECT_EQ(ReadBytes(Path()), before) << "the same value again changed the file";
    }
}

TEST(IniKeyTest, TellsWhichKeysCanBeStored) {
    // A key is refused when it contains =, CR, LF or NUL, when it is empty or blank, or when its
    // first non-blank character is ; or [. So "a;b[c]" and "#hash" are storable, while "[x" is
    // refused even without a closing ].
    const struct {
        std::string_view key;
        bool storable;
    } cases[] = {
        {"spell.so", true},
        {" spaced name.so ", true},
        {"a;b[c]", true},
        {"#hash", true},
        {"quote\"s", true},
        {"a=b.so", false},
        {"=", false},
        {";comment.so", false},
        {"  ;comment.so", false},
        {"[Last Bases]", false},
        {"[x", false},
        {"line\nbreak", false},
        {"cr\r", false},
        {std::string_view("nul\0.so", 7), false},
        {"", false},
        {" \t", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("key: [") + std::string(c.key) + "]");
        EXPECT_EQ(IniFile::CanStoreKey(c.key), c.storable);
    }
}

// "[Last Bases]" as a key would hide the real section; "a=b" would read back as "a".
TEST_F(IniFileTest, RefusesKeysThatWouldNotReadBackAndKeepsTheFile) {
    const std::string before = "[Plugins]\r\nok.so=1\r\n[Last Bases]\r\nBase1=/b.qrv\r\n";
    IniFile ini = FileWith(before);
    // The last key is a four-byte view with a NUL inside, which a plain C string could not hold.
    const std::string_view keys[] = {"[Last Bases]", "a=b.so", ";x.so", "", std::string_view("n\0ul", 4)};
    for (const std::string_view key : keys) {
        SCOPED_TRACE(std::string("key: [") + std::string(key) + "]");
        try {
            ini.WriteBool("Plugins", key, true);
            ADD_FAILURE() << "no error";
        } catch (const IniKeyError& error) {
            EXPECT_THAT(error.what(), ::testing::StartsWith("Unable to write to " + Path().string() + ": "));
        }
        EXPECT_EQ(ReadBytes(Path()), before);
    }
    // NUL bytes in a value or in a section name are refused with the same error as bad keys.
    EXPECT_THROW(ini.WriteString("Plugins", "ok.so", std::string_view("1\0", 2)), IniKeyError);
    EXPECT_THROW(ini.WriteString(std::string_view("P\0", 2), "ok.so", "1"), IniKeyError);
    EXPECT_EQ(ReadBytes(Path()), before);
    // The refused "[Last Bases]" key did not get in the way of the real section.
    EXPECT_EQ(ini.ReadString("Last Bases", "Base1", ""), "/b.qrv");
}

TEST_F(IniFileTest, WriteBelowARegularFileOrIntoAMissingFolderFails) {
    WriteBytes(Path("regular"), "x");
    const fs::path file = Path("regular") / "settings.ini";
    IniFile ini(file);
    try {
        ini.WriteString("A", "k", "v");
        ADD_FAILURE() << "no error";
    } catch (const IniWriteError& error) {
        // The message is the fixed prefix, the path, then the system's text for the failure.
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + file.string() + ": Not a directory");
    }
    // A folder that does not exist is refused the same way.
    EXPECT_THROW(IniFile(Path("no such folder") / "settings.ini").WriteString("A", "k", "v"), IniWriteError);
    EXPECT_EQ(ReadBytes(Path("regular")), "x");
}

TEST_F(IniFileTest, WriteOverAFolderFailsAndKeepsIt) {
    fs::create_directory(Path("folder.ini"));
    WriteBytes(Path("folder.ini") / "inside", "x");
    EXPECT_THROW(IniFile(Path("folder.ini")).WriteString("A", "k", "v"), IniWriteError);
    // Neither the folder nor its contents may be touched, and no temporary file is left in the
    // parent.
    EXPECT_EQ(ReadBytes(Path("folder.ini") / "inside"), "x");
    EXPECT_THAT(FilesIn(folder_), ElementsAre("folder.ini"));
}

TEST_F(IniFileTest, WriteToAReadOnlyFileOrFolderFails) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes despite permission bits";
    const std::string before = "[A]\nk=1\n";
    IniFile ini = FileWith(before);
    // A file that only its owner can read refuses the write.
    fs::permissions(Path(), fs::perms::owner_read);
    EXPECT_THROW(ini.WriteString("A", "k", "2"), IniWriteError);
    EXPECT_EQ(ReadBytes(Path()), before);

    fs::permissions(Path(), fs::perms::owner_read | fs::perms::owner_write);
    // The file can be written, but the folder cannot take a new file, so the write must fail.
    // Owner rights are then restored so the following steps and TearDown can work.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(ini.WriteString("A", "k", "2"), IniWriteError);
    fs::permissions(folder_, fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(Path()), before);

    fs::permissions(Path(), fs::perms::owner_write);
    // A file that can be written but not read must refuse the write, because reading it as empty
    // and replacing it would lose its content.
    EXPECT_THROW(ini.WriteString("A", "k", "2"), IniWriteError) << "an unreadable file would be emptied";
    fs::permissions(Path(), fs::perms::owner_read);
    EXPECT_EQ(ReadBytes(Path()), before);
}

TEST_F(IniFileTest, FailedWriteKeepsTheOldFileAndRemovesTheTemporaryFile) {
    const std::string before = "[A]\r\nk=1\r\n";
    IniFile ini = FileWith(before);
    {
        // The 200-byte value pushes the new file past 64 bytes. The limit ends with the block, so
        // the checks that follow run without it.
        test::FileSizeLimit limit(64);
        EXPECT_THROW(ini.WriteString("A", "k", std::string(200, 'x')), IniWriteError);
    }
    EXPECT_EQ(ReadBytes(Path()), before);
    EXPECT_THAT(FilesIn(folder_), ElementsAre("test.ini"));
}

// Returns "no error" when nothing was thrown, so a missing refusal shows as a mismatched string.
std::string WriteErrorText(IniFile& ini) {
    try {
        ini.WriteString("A", "k", std::string(200, 'x'));
    } catch (const IniWriteError& error) {
        return error.what();
    }
    return "no error";
}

// A full disk, a read-only file or a folder in the way: the box says which, after the file's path.
TEST_F(IniFileTest, RefusedWriteSaysWhy) {
    const std::string unable = "Unable to write to " + Path().string() + ": ";
    IniFile ini = FileWith("[A]\r\nk=1\r\n");
    {
        test::FileSizeLimit limit(64);  // stands in for a full disk, which fails the same write with ENOSPC
        EXPECT_EQ(WriteErrorText(ini), unable + "File too large");
    }
    fs::remove(Path());
    // A folder now stands where the file was.
    fs::create_directory(Path());
    EXPECT_EQ(WriteErrorText(ini), unable + "Is a directory");
    fs::remove(Path());
    // The link points to its own name, so resolving it loops.
    fs::create_symlink(Path().filename(), Path());
    EXPECT_EQ(WriteErrorText(ini), unable + "Too many levels of symbolic links");
    if (::geteuid() != 0) {
        fs::remove(Path());
        WriteBytes(Path(), "[A]\r\nk=1\r\n");
        fs::permissions(Path(), fs::perms::owner_read);
        EXPECT_EQ(WriteErrorText(ini), unable + "Permission denied");
    }
}

// A write killed after naming its temporary file leaves it behind; the next write removes it, but never
// the file of a writer that still runs (it holds a lock) nor files that are not ours.
TEST_F(IniFileTest, NextWriteRemovesTemporaryFilesOfKilledWrites) {
    IniFile ini = FileWith("[A]\r\nk=1\r\n");
    WriteBytes(Path(".test.ini.0123abcd.tmp"), "[A]\r\nk=2\r\n");
    WriteBytes(Path(".test.ini.fedcba98.tmp"), "");
    WriteBytes(Path(".test.ini.live0000.tmp"), "");
    WriteBytes(Path(".test.ini.0123abcd.tmp.keep"), "");
    WriteBytes(Path(".other.ini.0123abcd.tmp"), "");
    WriteBytes(Path(".test.ini.00000001.tmp"), "");
    // An exclusive flock on this file stands for a writer that is still running. Read-only access
    // is enough for flock.
    const int liveWriter = ::open(Path(".test.ini.00000001.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(liveWriter, 0);
    ASSERT_EQ(::flock(liveWriter, LOCK_EX), 0);
    ini.WriteString("A", "k", "3");
    ::close(liveWriter);
    EXPECT_EQ(ini.ReadString("A", "k", ""), "3");
    // Only the two stale files with eight hex digits are removed. The locked file, the name that
    // is not hex, the longer suffix and the other file's name all stay.
    EXPECT_THAT(FilesIn(folder_), ElementsAre(".other.ini.0123abcd.tmp", ".test.ini.00000001.tmp",
                                              ".test.ini.0123abcd.tmp.keep", ".test.ini.live0000.tmp", "test.ini"));
}

TEST_F(IniFileTest, ReplacingKeepsPermissionBits) {
    IniFile ini = FileWith("[A]\nk=1\n");
    // Mode 0640 must survive the replacing write.
    fs::permissions(Path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ini.WriteString("A", "k", "2");
    EXPECT_EQ(fs::status(Path()).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(ReadBytes(Path()), "[A]\nk=2\n");
}

TEST_F(IniFileTest, NewFileGetsTheUsualPermissions) {
    const mode_t mask = ::umask(022);
    IniFile(Path()).WriteString("A", "k", "v");
    ::umask(mask);
    // Under umask 022, a new file gets 0644.
    EXPECT_EQ(fs::status(Path()).permissions(), static_cast<fs::perms>(0644));
}

TEST_F(IniFileTest, WritesThroughASymbolicLink) {
    WriteBytes(Path("real.ini"), "[A]\nk=1\n");
    fs::create_symlink("real.ini", Path("link.ini"));
    IniFile(Path("link.ini")).WriteString("A", "k", "2");
    // The link stays a link and only the file it points to changes.
    EXPECT_TRUE(fs::is_symlink(Path("link.ini")));
    EXPECT_EQ(ReadBytes(Path("real.ini")), "[A]\nk=2\n");
    EXPECT_THAT(FilesIn(folder_), ElementsAre("link.ini", "real.ini"));
}

TEST_F(IniFileTest, PythonConfigParserReadsWhatWeWrote) {
    if (::access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "no /usr/bin/python3";
    IniFile ini(Path());
    ini.WriteString("QRV Configuration", "Language", "English.dll");
    ini.WriteInteger("QRV Configuration", "Hiding time", 30);
    ini.WriteString("Last Bases", "Base1", "/home/user/Bases/\xC3\xA9t\xC3\xA9 words.qrv");
    ini.WriteString("Last Bases", "Base2", "");
    ini.WriteBool("Plugins", "spell.so", true);
    ini.WriteBool("QRV Configuration", "Sound", false);  // goes into the first section
    // Writing the same key again replaces it in place, so it stays second in the dump.
    ini.WriteInteger("QRV Configuration", "Hiding time", 45);

    // The dump prints one section|key|value line per entry in file order, so it also checks that
    // Python's parser sees the same sections and keys.
    const test::CommandResult result = test::PythonIniDump(Path().string());
    ASSERT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(result.out,
              "QRV Configuration|Language|English.dll\n"
              "QRV Configuration|Hiding time|45\n"
              "QRV Configuration|Sound|0\n"
              "Last Bases|Base1|/home/user/Bases/\xC3\xA9t\xC3\xA9 words.qrv\n"
              "Last Bases|Base2|\n"
              "Plugins|spell.so|1\n");
}

}  // namespace
}  // namespace qrv
