// The language pack compiler, run as the build runs it; its output is read back by our reader and by an
// independent one (Python's pefile).
#include "i18n/builtin_texts.h"
#include "i18n/text_ids.h"
#include "platform/pe_strings.h"
#include "support/run_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include <unistd.h>

namespace qrv {
namespace {

#ifdef QRVRC_PATH
constexpr const char* kCompiler = QRVRC_PATH;
#else
constexpr const char* kCompiler = nullptr;
#endif

constexpr uint16_t kEnglishUs = 0x0409;
constexpr uint16_t kRussian = 0x0419;
constexpr uint16_t kUkrainian = 0x0422;

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::u16string FromUtf16LeHex(const std::string& hex) {
    std::u16string text;
    for (std::size_t i = 0; i + 4 <= hex.size(); i += 4)
        text.push_back(static_cast<char16_t>(std::stoul(hex.substr(i + 2, 2) + hex.substr(i, 2), nullptr, 16)));
    return text;
}

class QrvrcTest : public testing::Test {
protected:
    void SetUp() override {
        if (kCompiler == nullptr) GTEST_SKIP() << "QRVRC_PATH is not defined";
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        folder_ =
            std::filesystem::temp_directory_path() / ("qrvrc_test_" + std::to_string(getpid()) + "_" + info->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    test::CommandResult Compile(const std::filesystem::path& rc) {
        return test::RunCommand(std::string(kCompiler) + " " + Quoted(rc) + " " + Quoted(Dll()) + " 2>&1");
    }
    test::CommandResult CompileText(const std::string& script) {
        WriteText(Rc(), script);
        return Compile(Rc());
    }
    std::filesystem::path Rc() const { return folder_ / "input.rc"; }
    std::filesystem::path Dll() const { return folder_ / "output.dll"; }

    std::filesystem::path folder_;
};

// ---- A script using every accepted form; what each id must read back as. ----

const std::string kLongText = [] {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "Word" + std::to_string(i % 10) + "-long ";  // 11 chars each
    return text.substr(0, 300);
}();

std::string RoundTripScript() {
    return "// Round-trip pack\n"
           "#pragma code_page(65001)\n"
           "#include \"resource.h\"\n"
           "STRINGTABLE\n"
           "BEGIN\n"
           "    0, \"Zero\"\n"
           "    1, \"Settings\"   // a comment after an entry\n"
           "    2 \"Настройки\"\n"
           "    3, \"ˈwɜːd tɹænˈskɹɪpʃən\"\n"
           "    4, \"😀 outside the BMP\"\n"
           "    5, \"line\\nbreak\\ttab \\\\ back \\\"quoted\\\" and \"\"doubled\"\"\"\n"
           "    6, \"hex \\x263a octal \\101\"\n"
           "    7, \"\"\n"
           "    15, \"last of block 1\"\n"
           "    /* a block comment\n"
           "       over two lines */\n"
           "    16, \"first of block 2\"\n"
           "    33, \"" +
           kLongText +
           "\"\n"
           "    94, \"Cannot open the base %s\"\n"
           "    65535, \"Highest id\"\n"
           "END\n"
           "\n"
           "LANGUAGE LANG_RUSSIAN, SUBLANG_DEFAULT\n"
           "STRINGTABLE\n"
           "{\n"
           "    1 \"Настройки (второй язык)\"\n"
           "    4000, L\"Только по-русски\"\n"
           "}\n"
           "STRINGTABLE DISCARDABLE LANGUAGE 0x22, 0x01\n"
           "BEGIN\n"
           "    5000, \"Тільки українською\"\n"
           "END\n";
}

using LanguageAndId = std::pair<uint16_t, uint32_t>;

const std::map<LanguageAndId, std::u16string> kScriptTexts{
    {{kEnglishUs, 0}, u"Zero"},
    {{kEnglishUs, 1}, u"Settings"},
    {{kEnglishUs, 2}, u"Настройки"},
    {{kEnglishUs, 3}, u"ˈwɜːd tɹænˈskɹɪpʃən"},
    {{kEnglishUs, 4}, u"😀 outside the BMP"},
    {{kEnglishUs, 5}, u"line\nbreak\ttab \\ back \"quoted\" and \"doubled\""},
    {{kEnglishUs, 6}, u"hex \u263a octal A"},
    {{kEnglishUs, 15}, u"last of block 1"},
    {{kEnglishUs, 16}, u"first of block 2"},
    {{kEnglishUs, 33}, std::u16string(kLongText.begin(), kLongText.end())},
    {{kEnglishUs, 94}, u"Cannot open the base %s"},
    {{kEnglishUs, 65535}, u"Highest id"},
    {{kRussian, 1}, u"Настройки (второй язык)"},
    {{kRussian, 4000}, u"Только по-русски"},
    {{kUkrainian, 5000}, u"Тільки українською"},
};

TEST_F(QrvrcTest, CompiledPackReadsBackEveryText) {
    const auto run = CompileText(RoundTripScript());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto table = StringTable::FromFile(Dll());
    ASSERT_TRUE(table.has_value());
    for (const auto& [key, text] : kScriptTexts) {
        // Id 1 also exists in Russian; the English block comes first in the directory.
        if (key.first == kRussian && key.second == 1) continue;
        EXPECT_EQ(table->Load(key.second), text) << "id " << key.second;
    }
    ASSERT_EQ(table->Load(33).size(), 300u);
    for (uint32_t absent : {7u, 8u, 17u, 30u, 95u, 4001u, 5001u, 65534u})
        EXPECT_EQ(table->Load(absent), u"") << "id " << absent;
}

// pefile walks our output with its own PE and resource parser.
constexpr const char* kPefileScript = R"PY(
import sys, pefile
pe = pefile.PE(sys.argv[1])
oh, fh = pe.OPTIONAL_HEADER, pe.FILE_HEADER
last = pe.sections[-1]
align = lambda v, a: (v + a - 1) // a * a
checks = {
    "Machine": fh.Machine, "Dll": int(bool(fh.Characteristics & 0x2000)), "Magic": oh.Magic,
    "ImageBase": oh.ImageBase, "SectionAlignment": oh.SectionAlignment, "FileAlignment": oh.FileAlignment,
    "Subsystem": oh.Subsystem, "Sections": fh.NumberOfSections,
    "SizeOfImageRight":
        int(oh.SizeOfImage == align(last.VirtualAddress + last.Misc_VirtualSize, oh.SectionAlignment)),
    "SizeOfHeadersRight":
        int(oh.SizeOfHeaders == align(pe.sections[0].get_file_offset() + 40 * fh.NumberOfSections, oh.FileAlignment)),
    "RawDataInFile": int(all(s.PointerToRawData + s.SizeOfRawData <= len(pe.__data__) for s in pe.sections)),
    "ChecksumRight": int(oh.CheckSum == pe.generate_checksum()),
}
for name, value in checks.items():
    print("header", name, value)
for rtype in pe.DIRECTORY_ENTRY_RESOURCE.entries:
    for block in rtype.directory.entries:
        for lang in block.directory.entries:
            strings = {}
            data = pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size)
            pefile.parse_strings(data, (block.id - 1) * 16, strings)
            for sid, text in sorted(strings.items()):
                print("string", rtype.id, lang.id, sid, text.encode("utf-16-le").hex())
)PY";

bool PefileAvailable() {
    return test::RunCommand("/usr/bin/python3 -c 'import pefile' 2>&1").exitCode == 0;
}

TEST_F(QrvrcTest, PefileSeesAWellFormedDllWithTheSameTexts) {
    if (!PefileAvailable()) GTEST_SKIP() << "/usr/bin/python3 with pefile is not installed";
    ASSERT_EQ(CompileText(RoundTripScript()).exitCode, 0);
    WriteText(folder_ / "read.py", kPefileScript);
    const auto run =
        test::RunCommand("/usr/bin/python3 " + Quoted(folder_ / "read.py") + " " + Quoted(Dll()) + " 2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.out;

    std::map<std::string, long long> headers;
    std::map<LanguageAndId, std::u16string> texts;
    std::istringstream lines(run.out);
    for (std::string kind; lines >> kind;) {
        if (kind == "header") {
            std::string name;
            long long value = 0;
            lines >> name >> value;
            headers[name] = value;
        } else {
            int type = 0, language = 0;
            uint32_t id = 0;
            std::string hex;
            lines >> type >> language >> id >> hex;
            EXPECT_EQ(type, 6);
            texts[{static_cast<uint16_t>(language), id}] = FromUtf16LeHex(hex);
        }
    }
    const std::map<std::string, long long> expectedHeaders{{"Machine", 0x14C},
                                                           {"Dll", 1},
                                                           {"Magic", 0x10B},
                                                           {"ImageBase", 0x10000000},
                                                           {"SectionAlignment", 0x1000},
                                                           {"FileAlignment", 0x200},
                                                           {"Subsystem", 2},
                                                           {"Sections", 1},
                                                           {"SizeOfImageRight", 1},
                                                           {"SizeOfHeadersRight", 1},
                                                           {"RawDataInFile", 1},
                                                           {"ChecksumRight", 1}};
    EXPECT_EQ(headers, expectedHeaders);
    EXPECT_EQ(texts, kScriptTexts);
}

bool WindresAvailable() {
    return test::RunCommand("i686-w64-mingw32-windres --version 2>&1").exitCode == 0;
}

// GNU windres decompiles our pack into a script of its own; compiling that again gives the same bytes.
TEST_F(QrvrcTest, WindresDecompiledPackRecompilesToTheSameBytes) {
    if (!WindresAvailable()) GTEST_SKIP() << "i686-w64-mingw32-windres is not installed";
    ASSERT_EQ(CompileText(RoundTripScript()).exitCode, 0);
    const std::string original = ReadText(Dll());
    const auto decompile = test::RunCommand("i686-w64-mingw32-windres -J coff -O rc -i " + Quoted(Dll()) + " -o " +
                                            Quoted(folder_ / "decompiled.rc") + " 2>&1");
    ASSERT_EQ(decompile.exitCode, 0) << decompile.out;
    const auto recompile = Compile(folder_ / "decompiled.rc");
    ASSERT_EQ(recompile.exitCode, 0) << recompile.out;
    EXPECT_TRUE(ReadText(Dll()) == original);
}

// ---- Bad scripts: a message naming the line, a non-zero exit, and the old pack left alone. ----

struct BadScript {
    const char* name;
    std::string script;
    int line;
    const char* message;
};

const BadScript kBadScripts[] = {
    {"missing closing quote", "STRINGTABLE\nBEGIN\n  1, \"Settings\n  2, \"About\"\nEND\n", 3, "missing closing quote"},
    {"quote missing at the end of the file", "STRINGTABLE\nBEGIN\n  1, \"Settings", 3, "missing closing quote"},
    {"id is a name", "STRINGTABLE\nBEGIN\n  1, \"a\"\n  IDS_TWO, \"b\"\nEND\n", 4, "not a valid string id"},
    {"id too large", "STRINGTABLE\nBEGIN\n  65536, \"a\"\nEND\n", 3, "not a valid string id"},
    {"negative id", "STRINGTABLE\nBEGIN\n\n  -1, \"a\"\nEND\n", 4, "unexpected character '-'"},
    {"text missing after the id", "STRINGTABLE\nBEGIN\n  1,\nEND\n", 4, "expected a quoted text after string id 1"},
    {"unknown keyword", "// pack\nSTRINGTABLES\nBEGIN\nEND\n", 2, "unknown keyword 'STRINGTABLES'"},
    {"other resource type", "1 ICON \"app.ico\"\n", 1, "expected STRINGTABLE or LANGUAGE"},
    {"unknown header option", "STRINGTABLE CODEPAGE 1\nBEGIN\nEND\n", 1, "unknown keyword 'CODEPAGE'"},
    {"no END", "STRINGTABLE\nBEGIN\n  1, \"a\"\n", 4, "STRINGTABLE from line 1 has no END"},
    {"duplicate id", "STRINGTABLE\nBEGIN\n  1, \"a\"\n  1, \"b\"\nEND\n", 4, "already defined on line 3"},
    {"unknown escape", "STRINGTABLE\nBEGIN\n  1, \"a\\qb\"\nEND\n", 3, "unknown escape sequence '\\q'"},
    {"invalid UTF-8", "STRINGTABLE\nBEGIN\n  1, \"a\xC3\x28\"\nEND\n", 3, "invalid UTF-8"},
    {"UTF-8 surrogate", "STRINGTABLE\nBEGIN\n\n  1, \"\xED\xA0\x80\"\nEND\n", 4, "invalid UTF-8"},
    {"other code page", "#pragma code_page(1251)\nSTRINGTABLE\nBEGIN\nEND\n", 1, "code_page(1251) is not supported"},
    {"unknown language name", "LANGUAGE LANG_KLINGON, 1\n", 1, "expected a primary language"},
    {"comment not closed", "STRINGTABLE\nBEGIN\n /* open\n\nEND\n", 3, "comment is not closed"},
    {"other code page in a CRLF file", "#pragma code_page(1251)\r\nSTRINGTABLE\r\nBEGIN\r\nEND\r\n", 1,
     "code_page(1251) is not supported"},
    {"line over 256 KiB", "STRINGTABLE\nBEGIN\n  1, \"" + std::string(256 * 1024, 'a') + "\"\nEND\n", 3,
     "the line is longer than 262144 bytes"},
};

TEST_F(QrvrcTest, BadScriptsFailWithTheLineAndKeepTheOldPack) {
    for (const BadScript& bad : kBadScripts) {
        SCOPED_TRACE(bad.name);
        WriteText(Dll(), "previous pack");
        const auto run = CompileText(bad.script);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.out.find("input.rc:" + std::to_string(bad.line) + ": error: "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(bad.message), std::string::npos) << run.out;
        EXPECT_EQ(ReadText(Dll()), "previous pack");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 2) << "a temporary file was left";
}

// A long directive line overflowed the stack of the regular expression that read it (33 000 characters).
TEST_F(QrvrcTest, LongDirectiveLinesAreReadWithoutRecursion) {
    const std::string tail(200 * 1024, ' ');
    const auto fine = CompileText("#pragma code_page(65001)" + tail + "x\nSTRINGTABLE\nBEGIN\n  1, \"a\"\nEND\n");
    EXPECT_EQ(fine.exitCode, 0) << fine.out;
    const auto foreign = CompileText("#pragma code_page(1251)" + tail + "\n");
    EXPECT_NE(foreign.out.find("input.rc:1: error: code_page(1251) is not supported"), std::string::npos)
        << foreign.out;
    const auto other = CompileText("#pragma" + tail + "other(1251)\n#pragma code_page (" + tail + "65001 )\n");
    EXPECT_EQ(other.exitCode, 0) << other.out;
}

// The built-in texts: a C++ table of the script's texts by id, every unit beyond plain ASCII escaped.
TEST_F(QrvrcTest, CppTableHoldsEveryTextOfOneLanguage) {
    WriteText(Rc(), "STRINGTABLE\nBEGIN\n  7, \"\u0436a1\"\n  2, \"q\\\"b\\\\\"\nEND\n");
    const std::string command =
        std::string(kCompiler) + " --cpp-table Texts " + Quoted(Rc()) + " " + Quoted(folder_ / "table.cpp") + " 2>&1";
    const auto run = test::RunCommand(command);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string table = ReadText(folder_ / "table.cpp");
    EXPECT_NE(table.find("std::span<const BuiltInText> Texts()"), std::string::npos) << table;
    EXPECT_NE(table.find("{2, u\"q\\x0022\" u\"b\\x005C\"},\n        {7, u\"\\x0436\" u\"a1\"}"), std::string::npos)
        << table;

    WriteText(Rc(),
              "STRINGTABLE\nBEGIN\n 1, \"a\"\nEND\nLANGUAGE LANG_RUSSIAN, SUBLANG_DEFAULT\n"
              "STRINGTABLE\nBEGIN\n 1, \"b\"\nEND\n");
    const auto mixed = test::RunCommand(command);
    EXPECT_NE(mixed.exitCode, 0);
    EXPECT_NE(mixed.out.find("input.rc:8: error: a built-in table takes the texts of one language only"),
              std::string::npos)
        << mixed.out;
}

TEST_F(QrvrcTest, WrongCommandLinesFail) {
    const std::string compiler = kCompiler;
    EXPECT_NE(test::RunCommand(compiler + " 2>&1").exitCode, 0);
    EXPECT_NE(test::RunCommand(compiler + " " + Quoted(Rc()) + " 2>&1").exitCode, 0);
    const auto missing = Compile(folder_ / "missing.rc");
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.out.find("missing.rc: error: cannot read"), std::string::npos) << missing.out;
    EXPECT_FALSE(std::filesystem::exists(Dll()));
}

// ---- The packs we ship. ----

constexpr uint32_t kFirstId = 1, kLastId = 94, kUnusedId = 30;

class ShippedPackTest : public QrvrcTest, public testing::WithParamInterface<const char*> {};

TEST_P(ShippedPackTest, HoldsEveryTextTheProgramUses) {
    const auto run = Compile(std::filesystem::path(QRV_SOURCE_DIR) / "langs" / GetParam());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto table = StringTable::FromFile(Dll());
    ASSERT_TRUE(table.has_value());
    for (uint32_t id = kFirstId; id <= kLastId; ++id) {
        if (id == kUnusedId) continue;
        EXPECT_FALSE(table->Load(id).empty()) << "id " << id;
        EXPECT_LE(table->Load(id).size(), 256u) << "id " << id << " would be cut";
    }
    EXPECT_EQ(table->Load(kUnusedId), u"");
    EXPECT_EQ(table->Load(kLastId + 1), u"");
    EXPECT_EQ(table->Load(0), u"");

    // The base name is formatted into 94; no other text is a format.
    const std::u16string cannotOpen = table->Load(94);
    EXPECT_EQ(std::count(cannotOpen.begin(), cannotOpen.end(), u'%'), 1);
    EXPECT_NE(cannotOpen.find(u"%s"), std::u16string::npos);
    for (uint32_t id = kFirstId; id < kLastId; ++id)
        EXPECT_EQ(table->Load(id).find(u'%'), std::u16string::npos) << "id " << id;

    // The texts from 100 up: every pack we ship holds them all, each a format with as many "%s" as the
    // English one (a name, a plug-in's name and its file, or a translation goes there) and no "%" elsewhere.
    int later = 0;
    for (const BuiltInText& english : BuiltInEnglishTexts()) {
        if (english.id < 100) continue;
        const std::u16string text = table->Load(english.id);
        long places = 0;
        for (size_t at = english.text.find(u"%s"); at != std::u16string_view::npos; at = english.text.find(u"%s", at + 2))
            ++places;
        long placeholders = 0;
        for (size_t at = text.find(u"%s"); at != std::u16string::npos; at = text.find(u"%s", at + 2)) ++placeholders;
        EXPECT_FALSE(text.empty()) << "id " << english.id;
        EXPECT_LE(text.size(), 256u) << "id " << english.id;
        EXPECT_EQ(std::count(text.begin(), text.end(), u'%'), places) << "id " << english.id;
        EXPECT_EQ(placeholders, places) << "id " << english.id;
        ++later;
    }
    EXPECT_GE(later, 16);
}

INSTANTIATE_TEST_SUITE_P(Langs, ShippedPackTest, testing::Values("English.rc", "Russian.rc"));

TEST(ShippedPacksTest, StartWithACommentNamingTheLanguage) {
    for (const char* language : {"English", "Russian"}) {
        const auto file = std::filesystem::path(QRV_SOURCE_DIR) / "langs" / (std::string(language) + ".rc");
        const std::string text = ReadText(file);
        const std::string firstLine = text.substr(0, text.find('\n'));
        EXPECT_TRUE(firstLine.starts_with("//")) << language;
        EXPECT_NE(firstLine.find(language), std::string::npos) << language;
    }
}

}  // namespace
}  // namespace qrv
