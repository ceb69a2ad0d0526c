/*
 * Tests how the trainer lists the packs in Langs/, picks one on a first start by the user's
 * locale, fills captions, hints and kept texts from the chosen pack, and falls back to the
 * built-in English. Packs are compiled from scripts by the resource compiler given as QRVRC_PATH,
 * or copied from the built ones. Each test works in a TrainerFixture's own folder, and loops make
 * a fresh fixture per case. Choose writes the language into settings.ini; Start reads it, and
 * tab_setShow reads it again when a test switches packs in a running window.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <thread>

#include "i18n/builtin_texts.h"
#include "i18n/locale_language.h"
#include "i18n/pack_language.h"
#include "i18n/text_ids.h"
#include "platform/ini_file.h"
#include "platform/settings_keys.h"
#include "platform/text.h"
#include "support/run_command.h"
#include "support/trainer_fixture.h"

namespace qrv::test {
namespace {

namespace fs = std::filesystem;

#ifdef QRVRC_PATH
// Set when the build knows the resource compiler; without it every LanguagePacks test skips, while
// the plain BuiltInEnglish test still runs.
constexpr const char* kCompiler = QRVRC_PATH;
#else
constexpr const char* kCompiler = nullptr;
#endif

// The caption tab_set shows when no pack's text has been loaded.
constexpr const char16_t* kBuiltInSettingsCaption = u"Settings";  // the built-in English

class LanguagePacks : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp skips the test's body too, so no test of this fixture reaches MakePack
        // without a compiler.
        if (kCompiler == nullptr) GTEST_SKIP() << "QRVRC_PATH is not defined";
    }

    // Compiles a pack holding exactly these texts into Langs/<fileName>, filed under the language given
    // ("LANG_GERMAN, SUBLANG_DEFAULT"), or the compiler's default, English.
    void MakePack(TrainerFixture& g, const std::string& fileName, const std::map<int, std::string>& texts,
                  const std::string& language = "") {
        // The compiler is told the script is UTF-8, so texts such as "ж" or "Français" reach the
        // pack intact.
        std::string script = "#pragma code_page(65001)\n";
        // An empty language leaves out the LANGUAGE line, and the pack is filed under the
        // compiler's default.
        if (!language.empty()) script += "LANGUAGE " + language + "\n";
        script += "STRINGTABLE\nBEGIN\n";
        // Texts go into the script between quotes as given: {1, "Doubled"} becomes the entry 1,
        // "Doubled", indented four spaces.
        for (const auto& [id, text] : texts) script += "    " + std::to_string(id) + ", \"" + text + "\"\n";
        script += "END\n";
        // The script is kept apart under rc/, so Langs/ gets only the compiled file, named
        // independently of the language inside it.
        const fs::path rc = g.WriteFile("rc/" + fileName + ".rc", script);
        // Paths are single-quoted for the shell, and 2>&1 puts the compiler's errors into run.out,
        // which is printed when the exit code is not 0.
        const auto run = RunCommand(std::string(kCompiler) + " '" + rc.string() + "' '" +
                                    (g.Folder() / "Langs" / fileName).string() + "' 2>&1");
        ASSERT_EQ(run.exitCode, 0) << run.out;
    }
    // Remembering opened base=0 keeps start-up from opening a base, so only the language matters.
    void Choose(TrainerFixture& g, const std::string& language) {
        g.WriteSettings("[QRV Configuration]\r\nRemembering opened base=0\r\nLanguage=" + language + "\r\n");
    }
    // Numbered(17) is "T17"; NumberedText gives the same in UTF-16, for comparison with control
    // texts.
    static std::string Numbered(int id) { return "T" + std::to_string(id); }
    static std::u16string NumberedText(int id) { return FromStore(Numbered(id)); }

    TrainerFixture f;
};

// ---- Scan ----

TEST_F(LanguagePacks, ScanListsFilesOnlyInTheOrderOfTheirUpperCaseNames) {
    // Only files whose names end in .dll, in any case, are listed: notes.txt and x.dllx are not,
    // and neither is the Dir.dll folder made below.
    for (const char* name :
         {"beta.dll", "Alpha.dll", "_extra.dll", "gamma.DLL", "a.dll.dll", "Zulu.Dll", "notes.txt", "x.dllx"})
        f.WriteFile(std::string("Langs/") + name, "");
    fs::create_directories(f.Folder() / "Langs" / "Dir.dll");
    f.Start();
    // Sorted by upper-case names: A.DLL, ALPHA, BETA, ENGLISH, GAMMA.DLL, ZULU.DLL, _EXTRA, since
    // '_' comes after 'Z' though it would precede every lower-case letter. Only a lower-case .dll
    // is cut, and only once: a.dll.dll shows as a.dll, while gamma.DLL and Zulu.Dll keep theirs.
    // English is the fixture's own pack.
    EXPECT_EQ(f.Main().langch.items, (std::vector<std::u16string>{u"a.dll", u"Alpha", u"beta", u"English", u"gamma.DLL",
                                                                  u"Zulu.Dll", u"_extra"}));
}

TEST_F(LanguagePacks, FolderWithoutAPackFileEndsTheProgram) {
    // Each layout leaves Langs/ without a file that can be listed: a folder named like a pack, a
    // file of another extension, or Langs itself as a file.
    const std::pair<const char*, void (*)(TrainerFixture&)> layouts[] = {
        {"only a folder named x.dll",
         [](TrainerFixture& g) { fs::create_directories(g.Folder() / "Langs" / "x.dll"); }},
        {"only other files", [](TrainerFixture& g) { g.WriteFile("Langs/English.txt", "MZ"); }},
        {"Langs is a file", [](TrainerFixture& g) { g.WriteFile("Langs", "MZ"); }},
    };
    for (const auto& [name, arrange] : layouts) {
        TrainerFixture g;
        // The fixture's built packs are removed first, so only the layout's own files remain.
        g.RemoveLanguagePacks();
        arrange(g);
        g.Start();
        // One message box, and then the main window has ended.
        ASSERT_EQ(g.shell.boxes.size(), 1u) << name;
        EXPECT_EQ(g.shell.boxes[0].text, "Current language or Langs folder not found!") << name;
        EXPECT_TRUE(g.Main().Ended()) << name;
    }
}

TEST_F(LanguagePacks, LonePackIsWrittenAsTheLanguageBeforeTheSettingsAreApplied) {
    // Russian is stored, but only English.dll exists.
    Choose(f, "Russian");
    f.Start();
    // The lone pack's name has replaced the stored one in settings.ini, so the window loads
    // English.
    EXPECT_EQ(IniFile(f.Folder() / "settings.ini").ReadString(keys::kConfig, keys::kLanguage, ""), "English");
    EXPECT_EQ(f.Main().langch.ItemText(), u"English");
    EXPECT_EQ(f.Main().LanguageName, u"English");
    EXPECT_EQ(f.Main().tab_set.text, EnglishText(1));
}

TEST_F(LanguagePacks, UpperCaseExtensionStaysInTheNameAndLoadsNothing) {
    // A .DLL in upper case is listed, but its name keeps the extension.
    fs::rename(f.Folder() / "Langs" / "English.dll", f.Folder() / "Langs" / "English.DLL");
    f.Start();
    EXPECT_EQ(f.Main().langch.items, std::vector<std::u16string>{u"English.DLL"});
    // The name with its extension is stored and no pack loads: LanguageName stays empty and
    // tab_set shows the built-in caption, with no message.
    EXPECT_EQ(IniFile(f.Folder() / "settings.ini").ReadString(keys::kConfig, keys::kLanguage, ""), "English.DLL");
    EXPECT_EQ(f.Main().langch.ItemText(), u"English.DLL");
    EXPECT_TRUE(f.Main().LanguageName.empty());
    EXPECT_EQ(f.Main().tab_set.text, kBuiltInSettingsCaption);
    EXPECT_TRUE(f.shell.boxes.empty()) << f.BoxTexts();
}

TEST_F(LanguagePacks, DoubledExtensionLosesOnlyTheFirstDll) {
    // The pack lands as Langs/a.dll.dll and is listed as a.dll.
    MakePack(f, "a.dll.dll", {{1, "Doubled"}});
    // Stored in another case, A.DLL still selects the a.dll item, so names are compared ignoring
    // case.
    Choose(f, "A.DLL");
    f.Start();
    EXPECT_EQ(f.Main().langch.ItemText(), u"a.dll");
    EXPECT_EQ(f.Main().LanguageName, u"a.dll");
    EXPECT_EQ(f.Main().tab_set.text, u"Doubled");
}

// ---- The language of a first start ----

// A built pack copied into Langs/ under another name.
void CopyBuiltPack(TrainerFixture& g, const std::string& pack, const std::string& fileName) {
    // The copy keeps the built pack's texts under the new file name, so the name and the language
    // of the texts can disagree.
    fs::copy_file(fs::path(QRV_PROGRAM_DIR) / "Langs" / (pack + ".dll"), g.Folder() / "Langs" / fileName);
}

// Packs are matched by the language of their texts, whatever their file names say.
TEST_F(LanguagePacks, FirstStartChoosesThePackInTheUsersLanguage) {
    using Packs = std::vector<std::pair<std::string, std::string>>;  // file name, language of its texts
    const Packs both{{"English.dll", "English"}, {"Russian.dll", "Russian"}};
    // chosen is the language written to settings.ini.
    const struct {
        const char* name;
        LocaleVariables locale;  // LC_ALL, LC_MESSAGES, LANG
        Packs packs;
        const char* chosen;
    } cases[] = {
        {"ru_RU.UTF-8", {"", "", "ru_RU.UTF-8"}, both, "Russian"},
        {"en_GB.UTF-8", {"", "", "en_GB.UTF-8"}, both, "English"},
        {"de_DE.UTF-8 without a German pack", {"", "", "de_DE.UTF-8"}, both, "English"},
        {"C", {"", "", "C"}, both, "English"},
        {"POSIX", {"POSIX", "", ""}, both, "English"},
        {"no locale at all", {}, both, "English"},
        {"LC_ALL over LC_MESSAGES and LANG", {"en_US.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8"}, both, "English"},
        {"LC_MESSAGES over LANG, an empty LC_ALL counting as unset", {"", "ru_UA", "en_GB.UTF-8"}, both, "Russian"},
        {"Deutsch.dll holding the Russian texts",
         {"", "", "ru_RU.UTF-8"},
         {{"Deutsch.dll", "Russian"}, {"English.dll", "English"}},
         "Deutsch"},
        {"Russian.dll holding the English texts",
         {"", "", "ru_RU.UTF-8"},
         {{"Russian.dll", "English"}, {"Zeta.dll", "Russian"}},
         "Zeta"},
        {"a German pack for a German locale",
         {"de_AT.UTF-8@euro", "", ""},
         {{"Deutsch.dll", "German"}, {"English.dll", "English"}, {"Russian.dll", "Russian"}},
         "Deutsch"},
        {"neither the user's language nor English: the first-run value",
         {"", "", "fr_FR.UTF-8"},
         {{"Deutsch.dll", "German"}, {"Russe.dll", "Russian"}},
         "Russian"},
    };
    // In the case "Russian.dll holding the English texts", the Russian texts sit in Zeta.dll, so
    // Zeta is chosen. In the last case no pack matches French or English, and Russian is written
    // although no Russian.dll exists.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrainerFixture g;
        // The built packs are removed and Langs/ is recreated, so each case sees only its own
        // packs.
        g.RemoveLanguagePacks();
        fs::create_directories(g.Folder() / "Langs");
        bool chosenExists = false;
        for (const auto& [file, language] : c.packs) {
            // No built German pack exists, so one is compiled with a single text under a German
            // LANGUAGE line.
            if (language == "German")
                MakePack(g, file, {{1, "Einstellungen"}}, "LANG_GERMAN, SUBLANG_DEFAULT");
            else
                CopyBuiltPack(g, language, file);
            // True when a file named after the chosen language plus .dll was made; false only in
            // the last case.
            chosenExists = chosenExists || file == std::string(c.chosen) + ".dll";
        }
        g.locale = c.locale;
        g.Start();
        EXPECT_EQ(IniFile(g.Folder() / "settings.ini").ReadString(keys::kConfig, keys::kLanguage, ""), c.chosen);
        // A written language without its file leaves LanguageName empty.
        EXPECT_EQ(g.Main().LanguageName, chosenExists ? FromStore(c.chosen) : u"");
    }
}

// The language the editor and the bundled plug-ins speak under a pack: that of its texts, else of its name.
TEST_F(LanguagePacks, APackSpeaksTheLanguageOfItsTextsElseOfItsName) {
    // Compared with what SpokenLanguageIn returns, like the kLang constants of the other cases.
    constexpr uint16_t kLangGerman = 0x07;
    const struct {
        const char* file;     // in Langs/
        const char* texts;    // a built pack it is a copy of, or the LANGUAGE line it is compiled with
        const char* chosen;   // the language name looked for
        // nullopt means no language at all.
        std::optional<uint16_t> spoken;
    } cases[] = {
        {"Deutsch.dll", "Russian", "deutsch", kLangRussian},
        {"Russian.dll", "English", "Russian", kLangEnglish},
        {"Russian.dll", "LANG_NEUTRAL, SUBLANG_NEUTRAL", "russian", kLangRussian},  // neutral texts: the name
        {"Русский.dll", "LANG_NEUTRAL, SUBLANG_NEUTRAL", "рУССКИЙ", kLangRussian},
        {"Klingon.dll", "LANG_NEUTRAL, SUBLANG_NEUTRAL", "Klingon", std::nullopt},
        {"Other.dll", "Russian", "German", kLangGerman},  // no pack of that name
        {"Other.dll", "Russian", "", std::nullopt},       // no pack loaded
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " of " + c.texts + ", looking for " + c.chosen);
        TrainerFixture g;
        g.RemoveLanguagePacks();
        fs::create_directories(g.Folder() / "Langs");
        // A LANGUAGE line is compiled into a one-text pack; a language name copies the built pack.
        if (std::string(c.texts).starts_with("LANG_"))
            MakePack(g, c.file, {{1, "Einstellungen"}}, c.texts);
        else
            CopyBuiltPack(g, c.texts, c.file);
        // The file name is matched ignoring case, Cyrillic included, so "рУССКИЙ" finds
        // Русский.dll. Texts filed under a language win over the name, so Deutsch.dll holding
        // Russian texts speaks Russian. Neutral texts fall back to the name. A language looked for
        // with no such file, like German, still gives its language, while Klingon and an empty
        // name give none.
        EXPECT_EQ(SpokenLanguageIn(g.Folder() / "Langs", FromStore(c.chosen)), c.spoken);
    }
}

// Only the language differs from one first start to another; every other byte stays as it was.
TEST_F(LanguagePacks, FirstRunSettingsDifferOnlyInTheLanguage) {
    // The exact first-run file, with CRLF lines and five empty [Last Bases] entries, differing
    // only in the Language value.
    const auto firstRunFile = [](const std::string& language) {
        return "[QRV Configuration]\r\nLanguage=" + language +
               "\r\nHiding translation time=10\r\nAutomatic word changing=0\r\nChanging interval=0\r\n"
               "Blocking notifications=1\r\nRemembering opened base=0\r\nLast opened base=\r\n"
               "Showing transcription=1\r\nOrphography statistics=1\r\nTraining from the end=0\r\n"
               "Repeat input=0\r\nOverall orphography statistics=0\r\nShowing notification panel=1\r\n"
               "[Last Bases]\r\nBase1=\r\nBase2=\r\nBase3=\r\nBase4=\r\nBase5=\r\n";
    };
    for (const auto& [locale, language] : {std::pair{"ru_RU.UTF-8", "Russian"}, std::pair{"en_GB.UTF-8", "English"}}) {
        SCOPED_TRACE(locale);
        TrainerFixture g;
        // Russian.dll is added beside the fixture's English pack, so either language can be
        // chosen.
        CopyBuiltPack(g, "Russian", "Russian.dll");
        g.locale.lang = locale;
        g.Start();
        // The whole file is compared, so changing any default or the order of keys fails both
        // cases.
        EXPECT_EQ(g.ReadFile("settings.ini"), firstRunFile(language));
    }
}

// ---- Load ----

TEST_F(LanguagePacks, StoredLanguageSelectsItsPackIgnoringCase) {
    // Three packs beside the fixture's English: one with a Latin name, one accented, one Cyrillic.
    MakePack(f, "Russian.dll", {{1, "Russian one"}});
    MakePack(f, "Français.dll", {{1, "French one"}});
    MakePack(f, "Русский.dll", {{1, "Cyrillic one"}});
    Choose(f, "English");
    f.Start();
    Tf_main& m = f.Main();
    struct Case {
        const char* stored;
        const char16_t* selected;  // empty: none
        const char16_t* caption;   // of the pack selected
    };
    const Case cases[] = {
        {"russian", u"Russian", u"Russian one"},
        {"RUSSIAN", u"Russian", u"Russian one"},
        {"english", u"English", nullptr},
        {"FRANÇAIS", u"Français", u"French one"},
        {"русский", u"Русский", u"Cyrillic one"},
        {" Russian ", u"Russian", u"Russian one"},
        {"Russ", u"", nullptr},
        {"Russian.dll", u"", nullptr},
        {"", u"", nullptr},
    };
    // The cases run in order on one window. A stored name that matches no pack leaves the
    // selection empty (itemIndex -1) and keeps LanguageName and the caption as the previous case
    // left them, so "Russ" after " Russian " keeps Russian.
    for (const auto& [stored, selected, caption] : cases) {
        const std::u16string nameBefore = m.LanguageName;
        const std::u16string captionBefore = m.tab_set.text;
        // A name stored with blanks around it still selects its pack, while "Russ" and
        // "Russian.dll" match nothing.
        Choose(f, stored);
        m.tab_setShow();
        EXPECT_EQ(m.langch.ItemText(), selected) << stored;
        if (*selected) {
            EXPECT_EQ(m.LanguageName, selected) << stored;
            // A null caption, for English, is checked against EnglishText(1).
            EXPECT_EQ(m.tab_set.text, caption ? std::u16string(caption) : EnglishText(1)) << stored;
        } else {
            EXPECT_EQ(m.langch.itemIndex, -1) << stored;
            EXPECT_EQ(m.LanguageName, nameBefore) << stored;
            EXPECT_EQ(m.tab_set.text, captionBefore) << stored;
        }
    }
}

TEST_F(LanguagePacks, EveryTextGoesToItsCaptionHintMenuItemOrKeptCopy) {
    std::map<int, std::string> texts;
    // Every id from 1 to 94 except 30 gets the text T<id>, so each target below can be traced to
    // the id it came from.
    for (int id = 1; id <= 94; ++id)
        if (id != 30) texts[id] = Numbered(id);
    MakePack(f, "Numbered.dll", texts);
    Choose(f, "Numbered");
    f.Start();
    Tf_main& m = f.Main();

    // Caption ids per control; id 11 serves both okbtn and ok_setbtn.
    const std::pair<int, Control Tf_main::*> captions[] = {
        {1, &Tf_main::tab_set},        {2, &Tf_main::tab_ab},           {3, &Tf_main::tab_tr},
        {4, &Tf_main::langs},          {5, &Tf_main::lbl_word},         {6, &Tf_main::lbl_iword},
        {7, &Tf_main::lbl_tr},         {8, &Tf_main::lbl_trscr},        {9, &Tf_main::showbtn},
        {10, &Tf_main::fintrain},      {11, &Tf_main::okbtn},           {11, &Tf_main::ok_setbtn},
        {12, &Tf_main::resetbtn},      {13, &Tf_main::editorbtn},       {14, &Tf_main::set_defbtn},
        {15, &Tf_main::updcheck},      {16, &Tf_main::basech},          {17, &Tf_main::advstats},
        {18, &Tf_main::hidetr},        {19, &Tf_main::auchword},        {20, &Tf_main::chafterlbl},
        {21, &Tf_main::blocknotif},    {22, &Tf_main::backtrain},       {23, &Tf_main::showtrs},
        {24, &Tf_main::statorph},      {25, &Tf_main::remopbase},       {26, &Tf_main::shownpanel},
        {27, &Tf_main::reinput},       {28, &Tf_main::ovstatsmod},      {57, &Tf_main::lbl_basename},
        {77, &Tf_main::tab_plug},      {83, &Tf_main::pluginfo},        {84, &Tf_main::plug_on},
        {85, &Tf_main::plug_off},      {88, &Tf_main::lbl_plug_name},   {89, &Tf_main::lbl_plug_ver},
        {90, &Tf_main::lbl_plug_desc}, {91, &Tf_main::lbl_plug_author}, {92, &Tf_main::load_plug},
        {93, &Tf_main::plugs_opt},
    };
    // (m.*control) reads the member through its pointer, so one loop checks every pair.
    for (const auto& [id, control] : captions) EXPECT_EQ((m.*control).text, NumberedText(id)) << (m.*control).name;

    // Hint ids 33 to 56, one per control.
    const std::pair<int, Control Tf_main::*> hints[] = {
        {33, &Tf_main::showbtn},    {34, &Tf_main::word},       {35, &Tf_main::trword},   {36, &Tf_main::trscr},
        {37, &Tf_main::iword},      {38, &Tf_main::fintrain},   {39, &Tf_main::resetbtn}, {40, &Tf_main::editorbtn},
        {41, &Tf_main::ok_setbtn},  {42, &Tf_main::set_defbtn}, {43, &Tf_main::updcheck}, {44, &Tf_main::basech},
        {45, &Tf_main::advstats},   {46, &Tf_main::hidetr},     {47, &Tf_main::auchword}, {48, &Tf_main::chafterlbl},
        {49, &Tf_main::blocknotif}, {50, &Tf_main::backtrain},  {51, &Tf_main::showtrs},  {52, &Tf_main::statorph},
        {53, &Tf_main::remopbase},  {54, &Tf_main::shownpanel}, {55, &Tf_main::reinput},  {56, &Tf_main::ovstatsmod},
    };
    for (const auto& [id, control] : hints) EXPECT_EQ((m.*control).hint, NumberedText(id)) << (m.*control).name;

    // Text 29 goes to both copy menu items, and text 31 to otherb.
    EXPECT_EQ(m.copytobuf_w.caption, u"T29");
    EXPECT_EQ(m.copytobuf_t.caption, u"T29");
    EXPECT_EQ(m.otherb.caption, u"T31");
    // Kept texts, read back through LanguageText; 32 is also basename's text.
    for (int id : {32, 69, 70, 71, 72, 73, 74, 75, 76, 78, 79, 80, 81, 82, 86, 87, 94})
        EXPECT_EQ(m.LanguageText(id), NumberedText(id)) << id;
    EXPECT_EQ(m.basename.text, u"T32");
    // The status bar joins texts 78, 79 and 80, each followed by its count (here 0), with three
    // blanks between the parts.
    EXPECT_EQ(m.statbar.panels[0], u"T78 0   T79 0   T80 0");
    EXPECT_EQ(m.LanguageName, u"Numbered");
    EXPECT_TRUE(m.word.text.empty());  // not a caption of any text
    // No text has the id 30, so its kept text is empty.
    EXPECT_TRUE(m.LanguageText(30).empty());
}

// Start-up reads the pack once for both windows; a pack changed since, even to the same size under its old
// time, is read afresh.
TEST_F(LanguagePacks, PackChangedAfterStartUpIsReadAfresh) {
    // The texts of the new pack below have the same lengths as these (7 and 9 characters), so the
    // file keeps its size.
    MakePack(f, "A.dll", {{1, "Old one"}, {17, "Old title"}});
    Choose(f, "A");
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));  // settled: the first read is kept
    f.Start();
    EXPECT_EQ(f.Main().tab_set.text, u"Old one");
    EXPECT_EQ(f.Stats().f_stats.text, u"Old title");

    const fs::path pack = f.Folder() / "Langs" / "A.dll";
    // The old size and times, restored onto the new file below.
    struct stat old {};
    ASSERT_EQ(::stat(pack.c_str(), &old), 0);
    MakePack(f, "A.dll", {{1, "New one"}, {17, "New title"}});
    // utimensat takes the access time first, then the modification time.
    const timespec times[] = {old.st_atim, old.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, pack.c_str(), times, 0), 0);
    // Same size and same times, so only the content tells the new pack apart.
    ASSERT_EQ(fs::file_size(pack), static_cast<uintmax_t>(old.st_size));

    // Refilling the statistics window and showing the settings page each read the pack afresh.
    f.Stats().ShowRefilled();
    EXPECT_EQ(f.Stats().f_stats.text, u"New title");
    f.Main().tab_setShow();
    EXPECT_EQ(f.Main().tab_set.text, u"New one");
}

TEST_F(LanguagePacks, TextMissingFromTheNewPackKeepsTheOldOne) {
    // A holds texts 1, 29, 41, 81 and 94; B holds 29, 94 and an empty text 1.
    MakePack(f, "A.dll", {{1, "A one"}, {29, "A copy"}, {41, "A save hint"}, {81, "A no editor"}, {94, "A %s"}});
    MakePack(f, "B.dll", {{1, ""}, {29, "B copy"}, {94, "B %s"}});
    Choose(f, "A");
    f.Start();
    Tf_main& m = f.Main();
    // Switching to B in the running window: texts B lacks keep A's, and texts B has replace them.
    Choose(f, "B");
    m.tab_setShow();
    EXPECT_EQ(m.LanguageName, u"B");
    EXPECT_EQ(m.tab_set.text, u"A one");  // an empty text counts as missing
    EXPECT_EQ(m.copytobuf_w.caption, u"B copy");
    EXPECT_EQ(m.ok_setbtn.hint, u"A save hint");
    EXPECT_EQ(m.LanguageText(81), u"A no editor");
    EXPECT_EQ(m.LanguageText(94), u"B %s");
    EXPECT_EQ(m.LanguageText(70), EnglishText(70));  // never loaded: the built-in English
}

// Texts from 100 up came after the first packs: a pack that lacks one shows the built-in English, and
// unlike the first texts it does not keep the text of the pack loaded before.
TEST_F(LanguagePacks, TextsFromHundredUpFallBackToTheBuiltInEnglish) {
    // A has texts 100 and 101, B only 101; text 102 is in neither.
    MakePack(f, "A.dll", {{1, "A one"}, {100, "A not a file %s"}, {101, "A too large %s"}});
    MakePack(f, "B.dll", {{1, "B one"}, {101, "B too large %s"}});
    Choose(f, "A");
    f.Start();
    Tf_main& m = f.Main();
    EXPECT_EQ(m.LanguageText(100), u"A not a file %s");
    // A text from 100 up that the loaded pack lacks is the built-in English at once.
    EXPECT_EQ(m.LanguageText(102), EnglishText(102));
    Choose(f, "B");
    m.tab_setShow();
    // A's text 100 is not kept after switching to B, unlike the texts below 100 in the test above.
    EXPECT_EQ(m.LanguageText(100), EnglishText(100));
    EXPECT_EQ(m.LanguageText(101), u"B too large %s");
    EXPECT_FALSE(m.LanguageText(100).empty());
    // Ids without any text, just below 100 or far above, stay empty.
    EXPECT_TRUE(m.LanguageText(99).empty());
    EXPECT_TRUE(m.LanguageText(65535).empty());
}

// The answer rules' captions and hints came after the first packs: a pack that lacks them shows the English.
TEST_F(LanguagePacks, AnswerRuleTextsComeFromThePackOrTheBuiltInEnglish) {
    std::map<int, std::string> texts;
    // Every id of the answer rules range goes into A; B has only text 1.
    for (int id = text::kAnswerRulesGroup; id <= text::kRightAsWritten; ++id) texts[id] = Numbered(id);
    MakePack(f, "A.dll", texts);
    MakePack(f, "B.dll", {{1, "B one"}});
    Choose(f, "A");
    f.Start();
    Tf_main& m = f.Main();
    const std::pair<int, Control Tf_main::*> captions[] = {{text::kAnswerRulesGroup, &Tf_main::set_gbrules},
                                                           {text::kIgnoreCaseOption, &Tf_main::igncase},
                                                           {text::kIgnoreAccentsOption, &Tf_main::ignaccents},
                                                           {text::kIgnoreBlanksOption, &Tf_main::ignblanks},
                                                           {text::kAlternativesOption, &Tf_main::alternatives}};
    const std::pair<int, Control Tf_main::*> hints[] = {{text::kIgnoreCaseHint, &Tf_main::igncase},
                                                        {text::kIgnoreAccentsHint, &Tf_main::ignaccents},
                                                        {text::kIgnoreBlanksHint, &Tf_main::ignblanks},
                                                        {text::kAlternativesHint, &Tf_main::alternatives}};
    // A first, then B in the same window: after B, every caption and hint is the English again
    // rather than A's.
    for (const char* language : {"A", "B"}) {
        SCOPED_TRACE(language);
        Choose(f, language);
        m.tab_setShow();
        const bool own = language == std::string("A");
        for (const auto& [id, control] : captions)
            EXPECT_EQ((m.*control).text, own ? NumberedText(id) : EnglishText(id)) << (m.*control).name;
        for (const auto& [id, control] : hints)
            EXPECT_EQ((m.*control).hint, own ? NumberedText(id) : EnglishText(id)) << (m.*control).name;
        // The hint stays on under both packs.
        EXPECT_TRUE(m.igncase.showHint);
    }
}

// The table built into the program holds every text of English.rc, as the compiled pack does.
TEST(BuiltInEnglish, HoldsEveryTextOfTheEnglishPack) {
    // Counts the table's entries, so an empty table cannot pass.
    int ids = 0;
    for (const BuiltInText& text : BuiltInEnglishTexts()) {
        EXPECT_EQ(std::u16string(text.text), EnglishText(text.id)) << text.id;
        EXPECT_EQ(BuiltInEnglishText(text.id), text.text) << text.id;
        ++ids;
    }
    EXPECT_GT(ids, 90);
    // Ids 1 to 999 missing from the table must be missing from the English pack too, so both hold
    // the same ids in that range.
    for (int id = 1; id < 1000; ++id) {
        if (BuiltInEnglishText(id).empty()) {
            EXPECT_TRUE(EnglishText(id).empty()) << id;
        }
    }
}

TEST_F(LanguagePacks, LongTextsAreCutToTwoHundredFiftySixUnits) {
    // Three hundred Latin letters, of which the first 256 remain; text 2 is exactly 256 letters
    // and is kept whole.
    const std::string latin = std::string(256, 'a') + std::string(44, 'b');
    std::string cyrillic;
    // Three hundred Cyrillic letters take two bytes each in UTF-8, yet 256 letters remain, so the
    // limit counts UTF-16 units, not bytes.
    for (int i = 0; i < 300; ++i) cyrillic += "ж";
    MakePack(f, "Long.dll", {{1, latin}, {2, std::string(256, 'c')}, {3, cyrillic}, {94, latin}});
    Choose(f, "Long");
    f.Start();
    Tf_main& m = f.Main();
    EXPECT_EQ(m.tab_set.text, std::u16string(256, u'a'));
    EXPECT_EQ(m.tab_ab.text, std::u16string(256, u'c'));
    EXPECT_EQ(m.tab_tr.text, std::u16string(256, u'ж'));
    // Kept texts are cut the same way.
    EXPECT_EQ(m.LanguageText(94), std::u16string(256, u'a'));
}

TEST_F(LanguagePacks, PackWithoutTheBaseErrorTextShowsTheBuiltInEnglish) {
    MakePack(f, "Bare.dll", {{1, "Bare"}});
    // Remembers a base that does not exist, so start-up reports it.
    f.WriteSettings("[QRV Configuration]\r\nLanguage=Bare\r\nRemembering opened base=1\r\nLast opened base=" +
                    (f.Folder() / "Bases" / "gone.qrv").string() + "\r\n");
    f.Start();
    EXPECT_EQ(f.Main().LanguageName, u"Bare");
    ASSERT_EQ(f.shell.boxes.size(), 1u);
    // The pack lacks this text, so the message is in the built-in English and names only the file,
    // not its folder.
    EXPECT_EQ(f.shell.boxes[0].text, "Cannot open the base gone.qrv");
}

// Sixty-four bytes that start with the MZ mark and have bytes 60 to 63 set; the test below expects
// the program to refuse it.
std::string FarHeader() {
    std::string bytes(64, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[60] = bytes[61] = bytes[62] = '\xF0';
    bytes[63] = '\x7F';
    return bytes;
}

TEST_F(LanguagePacks, BrokenPackLoadsNothingAndSaysNothing) {
    std::string garbage;
    // 4096 fixed bytes: i=0 gives 7, i=1 gives 138, and so on modulo 256.
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 131 + 7) % 256);
    // The fixture's English pack, read so that a pack of its first 512 bytes can be made.
    const std::string english = f.ReadFile("Langs/English.dll");
    struct Pack {
        const char* name;
        std::string bytes;
        bool refused;  // no library at all; a cut one may pass as a library without texts
    };
    const Pack packs[] = {{"Garbage", garbage, true},
                          {"Empty", "", true},
                          {"Stub", "MZ", true},
                          {"FarHeader", FarHeader(), true},
                          {"Headers", english.substr(0, 512), false}};
    // All are written before Start, so each one is listed.
    for (const auto& [name, bytes, refused] : packs) f.WriteFile(std::string("Langs/") + name + ".dll", bytes);
    Choose(f, "English");
    f.Start();
    Tf_main& m = f.Main();
    // Each pack is chosen in turn in the same window; refused ones leave LanguageName as the
    // English from before, and the shown texts stay English.
    for (const auto& [name, bytes, refused] : packs) {
        Choose(f, name);
        m.tab_setShow();
        EXPECT_EQ(m.langch.ItemText(), FromStore(name));
        EXPECT_EQ(m.tab_set.text, EnglishText(1)) << name;
        EXPECT_EQ(m.LanguageText(94), EnglishText(94)) << name;
        if (refused) {
            EXPECT_EQ(m.LanguageName, u"English") << name;
        }
    }
    // No broken pack brings up a message.
    EXPECT_TRUE(f.shell.boxes.empty()) << f.BoxTexts();
}

TEST_F(LanguagePacks, BrokenLonePackLeavesTheBuiltInEnglish) {
    f.RemoveLanguagePacks();
    // A single pack that is no library.
    f.WriteFile("Langs/X.dll", "this is no library");
    f.Start();
    // Unlike a Langs/ without any pack, the program goes on.
    EXPECT_FALSE(f.Main().Ended());
    EXPECT_EQ(f.Main().langch.ItemText(), u"X");
    EXPECT_TRUE(f.Main().LanguageName.empty());
    EXPECT_EQ(f.Main().tab_set.text, kBuiltInSettingsCaption);
    EXPECT_TRUE(f.shell.boxes.empty()) << f.BoxTexts();
}

// Without a loaded pack every caption, hint and kept text is the built-in English, never blank.
TEST_F(LanguagePacks, WithoutALoadedPackTheWindowSpeaksTheBuiltInEnglish) {
    const std::pair<const char*, std::function<void(TrainerFixture&)>> cases[] = {
        {"a mistyped language",
         [](TrainerFixture& g) {
             // Russian.dll holds the English pack, so two packs are listed and the stored Rusian
             // matches neither.
             g.WriteFile("Langs/Russian.dll", g.ReadFile("Langs/English.dll"));
             g.WriteSettings("[QRV Configuration]\r\nRemembering opened base=0\r\nLanguage=Rusian\r\n");
         }},
        {"a broken pack",
         [](TrainerFixture& g) {
             g.RemoveLanguagePacks();
             g.WriteFile("Langs/X.dll", "this is no library");
         }},
    };
    for (const auto& [name, arrange] : cases) {
        SCOPED_TRACE(name);
        TrainerFixture g;
        arrange(g);
        g.Start();
        Tf_main& m = g.Main();
        ASSERT_TRUE(m.LanguageName.empty());
        // None of these captions may be blank.
        for (const Control* control : {&m.tab_tr, &m.tab_set, &m.tab_plug, &m.tab_ab, &m.basech, &m.advstats,
                                       &m.editorbtn, &m.showbtn, &m.okbtn, &m.resetbtn, &m.fintrain, &m.updcheck,
                                       &m.remopbase, &m.ovstatsmod, &m.ok_setbtn, &m.set_defbtn, &m.plug_on})
            EXPECT_FALSE(control->text.empty()) << control->name;
        EXPECT_EQ(m.tab_tr.text, EnglishText(3));
        EXPECT_EQ(m.basech.hint, EnglishText(44));
        EXPECT_EQ(m.otherb.caption, EnglishText(31));
        // Every kept text below text::kCount is the built-in English.
        for (int id = 1; id < text::kCount; ++id) {
            if (id == 30) continue;  // no text has this id
            EXPECT_EQ(m.LanguageText(id), EnglishText(id)) << id;
        }
        g.Stats().ShowRefilled();
        EXPECT_EQ(g.Stats().exitbtn.text, EnglishText(68));
        EXPECT_EQ(g.Stats().lbl_count.text, EnglishText(60));
        // A base that does not exist, opened through Guarded, must be reported in the built-in
        // English.
        m.BaseFileName = (g.Folder() / "gone.qrv").string();
        m.Guarded([&] { m.openbase(); });
        ASSERT_EQ(g.shell.boxes.size(), 1u);
        EXPECT_EQ(g.shell.boxes[0].text, "Cannot open the base gone.qrv");
    }
}

}  // namespace
}  // namespace qrv::test
