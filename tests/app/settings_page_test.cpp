/*
 * Tests the trainer's settings page by writing settings.ini into a TrainerFixture folder, starting
 * the main form, and then either re-applying the file by showing the page (tab_setShow) or
 * pressing the save and restore-defaults buttons. Each test then checks controls, timers, the
 * bytes written back, the shell message boxes and the plug-in messages collected in f.messages.
 * The SettingsPage fixture bundles the usual steps: StartWith writes a full file and starts, Begin
 * starts and hooks the options callback, and Save and RestoreDefaults run their handlers inside
 * Guarded, after which errors are read from f.shell.boxes. Tests whose cases each need a fresh
 * start build their own TrainerFixture g inside the loop. Most tests rewrite the file between
 * steps, because the page reads it afresh every time it is applied.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/ini_file.h"
#include "platform/settings_keys.h"
#include "platform/text.h"
#include "support/trainer_fixture.h"
#include "u_plug_msg.h"

namespace qrv::test {
namespace {

namespace fs = std::filesystem;

// Recorded among the plug-in messages whenever the training options are sent, so that their order shows.
constexpr int32_t kOptionsSent = -1;

// Four entries of word, transcription and translation: a forward training starts at "one", a
// training from the end at "four", so the answers "eins" and "vier" belong to the first and last
// entry.
const std::vector<Entry> kFour = {
    {"one", "[wʌn]", "eins"}, {"two", "[tuː]", "zwei"}, {"three", "[θriː]", "drei"}, {"four", "[fɔː]", "vier"}};

// Every key set, none to its first-run value where that is avoidable.
const std::string kQuietKeys =
    "Hiding translation time=20\r\nAutomatic word changing=0\r\nChanging interval=0\r\n"
    "Blocking notifications=0\r\nRemembering opened base=0\r\nLast opened base=\r\nShowing transcription=1\r\n"
    "Orphography statistics=1\r\nTraining from the end=0\r\nRepeat input=0\r\n"
    "Overall orphography statistics=0\r\nShowing notification panel=1\r\n";

// Shares one fixture per test. Between cases, tests rewrite the file and re-apply it rather than
// restart.
class SettingsPage : public ::testing::Test {
protected:
    // The first key of a name wins, so the overrides go before the quiet keys.
    void StartWith(const std::string& overrides = "") {
        // The file is written before Start, so the settings read at startup already see the
        // overrides. The CRLF endings match what the program writes itself, as the expected files
        // below show.
        f.WriteSettings("[QRV Configuration]\r\nLanguage=English\r\n" + overrides + kQuietKeys);
        Begin();
    }
    void Begin() {
        // Start runs first and the hook is installed afterwards, so an options message sent during
        // startup is never recorded.
        f.Start();
        m().Plugins.onTrOptions = [this](const TrOptions&) { f.messages.push_back(kOptionsSent); };
        // Clearing here means a test only sees the messages caused by its own steps.
        f.messages.clear();
    }
    Tf_main& m() { return f.Main(); }
    std::string Key(const char* key) const {
        // "<missing>" as the fallback keeps an absent key apart from a key written with an empty
        // value.
        return IniFile(f.Folder() / "settings.ini").ReadString(keys::kConfig, key, "<missing>");
    }
    void ShowSettingsPage() {
        // Selecting page 0 first makes the selection of page 1 a change each time, even when the
        // settings page is already in front.
        m().SetActivePage(0);
        m().SetActivePage(1);
    }
    void Save() {
        // Guarded wraps the handler; a failed write shows up as a box in f.shell.boxes, which the
        // tests inspect afterwards.
        m().Guarded([this] { m().ok_setbtnClick(); });
    }
    void RestoreDefaults() {
        m().Guarded([this] { m().set_defbtnClick(); });
    }
    void SelectLanguage(const std::u16string& name) {
        const auto& items = m().langch.items;
        // The index is the name's position in items; a name that is absent gives items.size(), one
        // past the last item.
        m().langch.itemIndex = static_cast<int>(std::find(items.begin(), items.end(), name) - items.begin());
    }
    void OpenFour() {
        // The base is kept in the fixture so later checks can compare panel texts and saved paths
        // against its path.
        base = f.WriteBase("four.qrv", kFour);
        f.OpenThroughDialog(base);
        // Opening the base sends plug-in messages of its own; they are cleared so only later steps
        // count.
        f.messages.clear();
    }
    // The reason follows the path.
    std::string UnableToWrite(const std::string& reason) const {
        // Example: reason "Is a directory" gives "Unable to write to <folder>/settings.ini: Is a
        // directory".
        return "Unable to write to " + (f.Folder() / "settings.ini").string() + ": " + reason;
    }

    TrainerFixture f;
    fs::path base;
};

// ---- Applying the file ----

TEST_F(SettingsPage, EmptySectionAtStartupTurnsEveryOptionOn) {
    // With only one pack present the language would have a single choice, so a second copy is
    // added under another name.
    f.WriteFile("Langs/Russian.dll", f.ReadFile("Langs/English.dll"));  // two packs: nothing is written
    // A section header with no keys, so every key below is read as missing.
    f.WriteSettings("[QRV Configuration]\r\n");
    Begin();
    Tf_main& w = m();
    // A missing on/off key reads as on (the nullopt row of
    // OnOffKeysReadAsNumbersComparedWithZero), so all nine boxes come up checked.
    for (Control* box : {&w.remopbase, &w.auchword, &w.blocknotif, &w.backtrain, &w.reinput, &w.shownpanel, &w.showtrs,
                         &w.statorph, &w.ovstatsmod})
        EXPECT_TRUE(box->checked) << box->name;
    EXPECT_TRUE(w.servbar.visible);
    EXPECT_TRUE(w.Timer6.Enabled());
    // The orthography tally timer runs at its half-second interval whenever its box is on.
    EXPECT_EQ(w.Timer6.Interval(), 500);
    EXPECT_TRUE(w.Timer8.Enabled());
    // With no hiding time in the file the field shows 10, which is also the lowest value the clamp
    // allows.
    EXPECT_EQ(w.hidetrtime.text, u"10");
    EXPECT_EQ(w.chafter.text, u"0");
    EXPECT_TRUE(w.chafter.enabled);
    EXPECT_EQ(w.Timer3.Interval(), 0);
    // No Language key is given, so no item of the language list is chosen.
    EXPECT_EQ(w.langch.itemIndex, -1);
    // The file keeps only its header: startup did not add the first-run keys here.
    EXPECT_EQ(f.ReadFile("settings.ini"), "[QRV Configuration]\r\n");
}

TEST_F(SettingsPage, SettingsFileThatCannotBeLookedAtStillComesUpOnDefaults) {
    f.WriteFile("Langs/Russian.dll", f.ReadFile("Langs/English.dll"));
    // The link points at itself, so any attempt to resolve the path fails with too many levels of
    // links.
    fs::create_symlink("settings.ini", f.Folder() / "settings.ini");  // a loop: every look fails, even root's
    Begin();
    // Startup survives the failed read and the failed write and keeps running on defaults.
    EXPECT_FALSE(m().Ended());
    ASSERT_EQ(f.shell.boxes.size(), 1u) << f.BoxTexts();  // the first-run write; an empty path is no base
    EXPECT_EQ(f.shell.boxes[0].text, UnableToWrite("Too many levels of symbolic links"));
    // Both checks show that the built-in defaults were applied even though the file could not be
    // read.
    EXPECT_EQ(m().hidetrtime.text, u"10");
    EXPECT_TRUE(m().ovstatsmod.checked);
    EXPECT_EQ(m().f_main.text, u"QRV 26");
}

// Ties an on/off key to the checkbox it drives, with an optional probe of a second control that
// follows the box.
struct OnOffKey {
    const char* key;
    Control Tf_main::*box;
    // Returns the state of the follower, for example whether the interval field is enabled, so the
    // test can check it against the box.
    bool (*effect)(Tf_main&);  // what else follows the box, or null
};

// Nine keys; four have followers: auto change enables chafter, orthography stats runs Timer6, the
// notice panel shows servbar, and overall stats runs Timer8.
const OnOffKey kOnOffKeys[] = {
    {keys::kRememberBase, &Tf_main::remopbase, nullptr},
    {keys::kAutoChange, &Tf_main::auchword, [](Tf_main& w) { return w.chafter.enabled; }},
    {keys::kShowTranscription, &Tf_main::showtrs, nullptr},
    {keys::kBlockNotices, &Tf_main::blocknotif, nullptr},
    {keys::kFromTheEnd, &Tf_main::backtrain, nullptr},
    {keys::kOrthographyStats, &Tf_main::statorph, [](Tf_main& w) { return w.Timer6.Enabled(); }},
    {keys::kShowNoticePanel, &Tf_main::shownpanel, [](Tf_main& w) { return w.servbar.visible; }},
    {keys::kOverallStats, &Tf_main::ovstatsmod, [](Tf_main& w) { return w.Timer8.Enabled(); }},
    {keys::kRepeatInput, &Tf_main::reinput, nullptr},
};

TEST_F(SettingsPage, OnOffKeysReadAsNumbersComparedWithZero) {
    // Only a value that parses to zero clears a box: decimal "0", hex "0x0", "$0" and "-0". Text,
    // an empty value, "1.0", "0 0" and a missing key all turn it on.
    const std::pair<std::optional<std::string>, bool> values[] = {
        {"0", false},  {"0x0", false}, {"$0", false}, {"-0", false}, {"1", true},   {"-1", true},        {"0x10", true},
        {"abc", true}, {"true", true}, {"", true},    {"1.0", true}, {"0 0", true}, {std::nullopt, true}};
    // StartWith runs once. Each case then replaces the whole file with Language and at most one
    // key, so every other on/off key is missing and therefore on.
    StartWith();
    for (const auto& [key, box, effect] : kOnOffKeys) {
        for (const auto& [value, on] : values) {
            f.WriteSettings("[QRV Configuration]\r\nLanguage=English\r\n" +
                            (value ? std::string(key) + "=" + *value + "\r\n" : std::string()));
            // Showing the page re-reads settings.ini, which is how each rewritten file takes
            // effect without a restart.
            m().tab_setShow();
            const std::string label = std::string(key) + "=" + value.value_or("<missing>");
            EXPECT_EQ((m().*box).checked, on) << label;
            // Keys without a follower only have the box itself to check.
            if (effect) {
                EXPECT_EQ(effect(m()), on) << label;
            }
        }
    }
}

// Unlike the other on/off keys, an answer rule that is missing or no number is off: the exact check stays.
TEST_F(SettingsPage, AnswerRulesReadAsNumbersAndMissingIsOff) {
    const std::pair<const char*, Control Tf_main::*> rules[] = {{keys::kIgnoreCase, &Tf_main::igncase},
                                                                {keys::kIgnoreAccents, &Tf_main::ignaccents},
                                                                {keys::kIgnoreExtraBlanks, &Tf_main::ignblanks},
                                                                {keys::kAlternatives, &Tf_main::alternatives}};
    // Same parsing as above, but here the default differs: text, an empty value and a missing key
    // are all off, while any nonzero number, hex included, is on.
    const std::pair<std::optional<std::string>, bool> values[] = {
        {"1", true},    {"-1", true},    {"0x10", true}, {"0", false},          {"$0", false},
        {"abc", false}, {"true", false}, {"", false},    {std::nullopt, false},
    };
    StartWith();
    for (const auto& [key, box] : rules) {
        for (const auto& [value, on] : values) {
            // The rules live in their own [Answer rules] section, separate from the main
            // configuration section.
            f.WriteSettings("[QRV Configuration]\r\nLanguage=English\r\n[Answer rules]\r\n" +
                            (value ? std::string(key) + "=" + *value + "\r\n" : std::string()));
            m().tab_setShow();
            const std::string label = std::string(key) + "=" + value.value_or("<missing>");
            // Only the written rule may be on; the other three are missing and must be off.
            // Example: "Ignore case=1" gives igncase checked and the other three cleared.
            for (const auto& [otherKey, other] : rules) EXPECT_EQ((m().*other).checked, on && other == box) << label;
        }
    }
}

// The first start writes the file it always wrote: no answer rules, and every rule off.
TEST_F(SettingsPage, FirstStartWritesNoAnswerRulesAndLeavesThemOff) {
    f.WriteFile("Langs/Russian.dll", f.ReadFile("Langs/English.dll"));
    // No settings file is written first, so startup writes the first-run file itself.
    Begin();  // no locale: the English pack
    // The first-run file has a [Last Bases] section with five empty entries but no [Answer rules]
    // section at all.
    EXPECT_EQ(f.ReadFile("settings.ini"),
              "[QRV Configuration]\r\nLanguage=English\r\nHiding translation time=10\r\nAutomatic word changing=0\r\n"
              "Changing interval=0\r\nBlocking notifications=1\r\nRemembering opened base=0\r\nLast opened base=\r\n"
              "Showing transcription=1\r\nOrphography statistics=1\r\nTraining from the end=0\r\nRepeat input=0\r\n"
              "Overall orphography statistics=0\r\nShowing notification panel=1\r\n[Last Bases]\r\n"
              "Base1=\r\nBase2=\r\nBase3=\r\nBase4=\r\nBase5=\r\n");
    // Because the section is absent, the missing-means-off rule leaves every answer rule cleared.
    EXPECT_FALSE(m().ChosenAnswerRules().AnyOn());
}

TEST_F(SettingsPage, NumbersAreKeptWithinTheRangeOfTheirField) {
    struct Case {
        const char* key;
        const char* value;
        Control Tf_main::*field;
        const char16_t* shown;
    };
    // Hiding time is clamped to 10..90 and the change interval to 0..90. Hex "0x1E" is read as 30.
    // A value that is no number leaves the field's text unchanged.
    const Case cases[] = {
        {keys::kHidingTime, "5", &Tf_main::hidetrtime, u"10"},
        {keys::kHidingTime, "200", &Tf_main::hidetrtime, u"90"},
        {keys::kHidingTime, "-3", &Tf_main::hidetrtime, u"10"},
        {keys::kHidingTime, "45", &Tf_main::hidetrtime, u"45"},
        {keys::kHidingTime, "0x1E", &Tf_main::hidetrtime, u"30"},
        {keys::kHidingTime, "abc", &Tf_main::hidetrtime, u"33"},  // no number: the position stays
        {keys::kHidingTime, "", &Tf_main::hidetrtime, u"33"},
        {keys::kChangeInterval, "5", &Tf_main::chafter, u"5"},
        {keys::kChangeInterval, "200", &Tf_main::chafter, u"90"},
        {keys::kChangeInterval, "-1", &Tf_main::chafter, u"0"},
        {keys::kChangeInterval, "abc", &Tf_main::chafter, u"33"},
    };
    StartWith();
    for (const auto& [key, value, field, shown] : cases) {
        // Automatic changing is switched on so that the interval field is enabled and its value is
        // used.
        f.WriteSettings("[QRV Configuration]\r\nLanguage=English\r\nAutomatic word changing=1\r\n" + std::string(key) +
                        "=" + value + "\r\n");
        // Both fields are seeded with 33, so a value that is no number shows up as 33 instead of a
        // default.
        m().hidetrtime.SetText(u"33");
        m().chafter.SetText(u"33");
        m().tab_setShow();
        EXPECT_EQ((m().*field).text, shown) << key << "=" << value;
        if (field == &Tf_main::chafter) {
            // The change timer runs at the shown seconds times 1000; for example "90" gives 90000,
            // and the kept "33" gives 33000.
            EXPECT_EQ(m().Timer3.Interval(), std::stoi(ToStore(shown)) * 1000) << key << "=" << value;
        }
    }
}

TEST_F(SettingsPage, AutomaticChangingDecidesWhetherTheIntervalCounts) {
    struct Case {
        const char* on;
        const char16_t* shown;
        bool enabled;
        int timer3;
    };
    // The third case repeats the first to show that switching back on restores 7 from the file
    // rather than keeping the 0 left by the off case.
    const Case cases[] = {{"1", u"7", true, 7000}, {"0", u"0", false, 0}, {"1", u"7", true, 7000}};
    StartWith();
    for (const auto& [on, shown, enabled, timer3] : cases) {
        f.WriteSettings(std::string("[QRV Configuration]\r\nLanguage=English\r\nChanging interval=7\r\n") +
                        "Automatic word changing=" + on + "\r\n");
        m().tab_setShow();
        EXPECT_EQ(m().chafter.text, shown) << on;
        EXPECT_EQ(m().chafter.enabled, enabled) << on;
        // The up-down control beside the interval field is enabled and disabled together with it.
        EXPECT_EQ(m().chafter_ud.enabled, enabled) << on;
        EXPECT_EQ(m().Timer3.Interval(), timer3) << on;
    }
}

TEST_F(SettingsPage, ApplyingDropsAPendingHideAndRestartsTheAutomaticChange) {
    // A 5 s automatic change, with no remembered base, so opening through the dialog is the only
    // way a base is loaded.
    StartWith("Automatic word changing=1\r\nChanging interval=5\r\nRemembering opened base=0\r\n");
    OpenFour();
    m().resetbtnClick();  // arms the automatic change
    // Shows the translation, which is followed by a pending hide.
    m().showbtnClick();
    f.clock.Advance(3000);
    // Applying three seconds later drops that pending hide; Timer2 reads 0.
    m().tab_setShow();
    EXPECT_EQ(m().Timer2.Interval(), 0);
    // The change timer restarted at the apply, so 4999 ms later nothing has happened yet.
    f.clock.Advance(4999);
    EXPECT_TRUE(m().servbar.text.empty());
    EXPECT_EQ(m().trword.text, u"eins");
    // One more millisecond is exactly 5000 ms after tab_setShow, and the automatic change checks
    // the empty answer.
    f.clock.Advance(1);
    EXPECT_EQ(m().servbar.text, EnglishText(69));  // the empty answer was checked, 5 s after the showing
    f.clock.Advance(30000);
    // Even 30 s later the translation is still shown.
    EXPECT_EQ(m().trword.text, u"eins");  // the hiding never came
}

TEST_F(SettingsPage, BaseNamePanelShowsTheNoBaseTextOnlyWithoutABase) {
    StartWith();
    // With no base open the panel shows the pack's no-base text.
    EXPECT_EQ(m().basename.text, EnglishText(32));
    OpenFour();
    m().tab_setShow();
    // Re-applying after the open replaces that text with the base's full path.
    EXPECT_EQ(m().basename.text, base.u16string());
}

TEST_F(SettingsPage, FromTheEndDecidesTheWordShownDuringATraining) {
    struct Case {
        const char* passFromTheEnd;
        bool answerOnce;
        const char* fileValue;
        const char16_t* word;
    };
    const Case cases[] = {
        {"0", false, "1", u"four"},  // at the first position the last entry
        {"1", true, "1", u"three"},  // later the backward position
        {"1", true, "0", u"two"},    // forward: entry number CurrentIndex
    };
    for (const auto& [passFromTheEnd, answerOnce, fileValue, word] : cases) {
        // Each case needs its own fresh training, so it builds its own fixture instead of using f.
        TrainerFixture g;
        g.WriteSettings(std::string("[QRV Configuration]\r\nLanguage=English\r\nRemembering opened base=0\r\n") +
                        "Training from the end=" + passFromTheEnd + "\r\n");
        g.Start();
        g.OpenThroughDialog(g.WriteBase("four.qrv", kFour));
        // "vier" answers entry four, which comes first when training from the end.
        if (answerOnce) g.Answer(u"vier");
        // The direction is changed in the file after the training has started, and is then applied
        // by showing the page.
        g.WriteSettings(std::string("[QRV Configuration]\r\nLanguage=English\r\nRemembering opened base=0\r\n") +
                        "Training from the end=" + fileValue + "\r\n");
        g.Main().tab_setShow();
        EXPECT_EQ(g.Main().word.text, word) << passFromTheEnd << answerOnce << fileValue;
    }
}

TEST_F(SettingsPage, OrthographyStatisticsFillsTheTallyEveryHalfSecond) {
    // The file turns the tally off at startup, so Timer6 stays off and the first status panel is
    // empty.
    StartWith("Orphography statistics=0\r\n");
    EXPECT_FALSE(m().Timer6.Enabled());
    EXPECT_TRUE(m().statbar.panels[0].empty());
    f.WriteSettings("[QRV Configuration]\r\nLanguage=English\r\nOrphography statistics=1\r\n");
    m().tab_setShow();
    // After the apply the panel holds three labels, each followed by a zero count, separated by
    // three spaces.
    EXPECT_EQ(m().statbar.panels[0], EnglishText(78) + u" 0   " + EnglishText(79) + u" 0   " + EnglishText(80) + u" 0");
    EXPECT_TRUE(m().Timer6.Enabled());
    EXPECT_EQ(m().Timer6.Interval(), 500);
}

TEST_F(SettingsPage, OverallStatisticsReadsTheTotalsWithoutTouchingTheWriterInterval) {
    StartWith();
    // The five totals are read in this order into OverallBaseline, as the next check shows.
    f.WriteFile("ovstats.ini",
                "[Overall statistics]\r\nWords in base=3\r\nCorrect words=40\r\nIncorrect words=2\r\n"
                "Correct letters=170\r\nIncorrect letters=9\r\n");
    f.WriteSettings("[QRV Configuration]\r\nLanguage=English\r\nOverall orphography statistics=1\r\n");
    m().tab_setShow();
    EXPECT_EQ(m().OverallBaseline, (std::array<int32_t, 5>{3, 40, 2, 170, 9}));
    EXPECT_TRUE(m().Timer8.Enabled());
    // Showing the page leaves Timer8 at 1000 ms, while a save leaves it at 100 ms
    // (SaveWritesEveryKeyInOrderThenAppliesAndAnnounces).
    EXPECT_EQ(m().Timer8.Interval(), 1000);
}

TEST_F(SettingsPage, ShowingThePageDuringATrainingStopsTheClockUnlessTheBaseIsRemembered) {
    for (const char* remember : {"0", "1"}) {
        TrainerFixture g;
        const auto path = g.WriteBase("four.qrv", kFour);
        g.WriteSettings(std::string("[QRV Configuration]\r\nLanguage=English\r\nLast opened base=") + path.string() +
                        "\r\nRemembering opened base=" + remember + "\r\n");
        g.Start();
        g.OpenThroughDialog(path);
        // The settings page is brought in front during the training, and the clock is then left to
        // run for 3 s.
        g.Main().SetActivePage(1);
        g.clock.Advance(3000);
        // The timer text is hours:minutes:seconds without padding; it reaches 0:0:3 only when the
        // base is remembered.
        EXPECT_EQ(g.Main().timer.text, remember == std::string("1") ? u"0:0:3" : u"0:0:0") << remember;
    }
}

// ---- Save ----

struct PageState {
    const char* name;
    int language;  // item index, -1 for none
    // Typed hiding time, typed interval, and the hiding time shown after the save re-applies the
    // file. For example, 500 is saved as typed but shown as 90.
    const char16_t *hidingTime, *interval, *hidingShownAfter;
    // The state of each checkbox on the page; rules sets all four answer rules at once.
    bool autoChange, block, transcription, orthography, fromTheEnd, remember, panel, repeat, overall, rules;
    std::string file;  // the sections as the save writes them into an empty file
};

// Two extreme pages. In the cleared page the interval is saved as 0 because automatic changing is
// off, and "Last opened base=" is written empty because remembering is off. The checked page
// writes no Last opened base, since no base is known.
const PageState kPages[] = {
    {"every box checked", 0, u"25", u"7", u"25", true, true, true, true, true, true, true, true, true, true,
     "[QRV Configuration]\r\nLanguage=English\r\nHiding translation time=25\r\nAutomatic word changing=1\r\n"
     "Changing interval=7\r\nBlocking notifications=1\r\nShowing transcription=1\r\nOrphography statistics=1\r\n"
     "Training from the end=1\r\nRemembering opened base=1\r\nShowing notification panel=1\r\nRepeat input=1\r\n"
     "Overall orphography statistics=1\r\n[Answer rules]\r\nIgnore case=1\r\nIgnore accents=1\r\n"
     "Ignore extra blanks=1\r\nAlternatives=1\r\n"},
    {"every box cleared", -1, u"500", u"7", u"90", false, false, false, false, false, false, false, false, false, false,
     "[QRV Configuration]\r\nLanguage=\r\nHiding translation time=500\r\nAutomatic word changing=0\r\n"
     "Changing interval=0\r\nBlocking notifications=0\r\nShowing transcription=0\r\nOrphography statistics=0\r\n"
     "Training from the end=0\r\nRemembering opened base=0\r\nLast opened base=\r\nShowing notification panel=0\r\n"
     "Repeat input=0\r\nOverall orphography statistics=0\r\n[Answer rules]\r\nIgnore case=0\r\n"
     "Ignore accents=0\r\nIgnore extra blanks=0\r\nAlternatives=0\r\n"},
};

TEST_F(SettingsPage, SaveWritesEveryKeyInOrderThenAppliesAndAnnounces) {
    for (const PageState& page : kPages) {
        SCOPED_TRACE(page.name);
        // A fresh fixture per page, so no state from the previous page can reach the next save.
        TrainerFixture g;
        g.WriteSettings("[QRV Configuration]\r\nLanguage=English\r\n" + kQuietKeys);
        g.Start();
        Tf_main& w = g.Main();
        w.Plugins.onTrOptions = [&g](const TrOptions&) { g.messages.push_back(kOptionsSent); };
        w.SetActivePage(1);
        w.langch.itemIndex = page.language;
        w.hidetrtime.SetText(page.hidingTime);
        w.chafter.SetText(page.interval);
        w.auchword.checked = page.autoChange;
        w.blocknotif.checked = page.block;
        w.showtrs.checked = page.transcription;
        w.statorph.checked = page.orthography;
        w.backtrain.checked = page.fromTheEnd;
        w.remopbase.checked = page.remember;
        w.shownpanel.checked = page.panel;
        w.reinput.checked = page.repeat;
        w.ovstatsmod.checked = page.overall;
        for (Control* rule : {&w.igncase, &w.ignaccents, &w.ignblanks, &w.alternatives}) rule->checked = page.rules;
        // A shown translation is set so the test can see that the save clears it.
        w.trword.text = u"shown";
        g.WriteSettings("[QRV Configuration]\r\n");  // new keys are added in the order they are written
        g.messages.clear();
        w.Guarded([&] { w.ok_setbtnClick(); });

        EXPECT_TRUE(g.shell.boxes.empty()) << g.BoxTexts();
        EXPECT_EQ(g.ReadFile("settings.ini"), page.file);
        // The options reach the plug-ins first, then PM_OPTIONS_CHANGED follows, in that order.
        EXPECT_EQ(g.messages, (std::vector<int32_t>{kOptionsSent, PM_OPTIONS_CHANGED}));
        // A successful save brings page 0 back in front.
        EXPECT_EQ(w.ActivePage(), 0);
        EXPECT_TRUE(w.trword.text.empty());
        EXPECT_EQ(w.hidetrtime.text, page.hidingShownAfter);  // applied again from the file
        EXPECT_EQ(w.Timer3.Enabled(), page.autoChange);
        // With automatic changing on, the saved interval of 7 s becomes 7000 ms; with it off, the
        // timer reads 0.
        EXPECT_EQ(w.Timer3.Interval(), page.autoChange ? 7000 : 0);
        EXPECT_EQ(w.Timer6.Enabled(), page.orthography);
        EXPECT_EQ(w.servbar.visible, page.panel);
        EXPECT_EQ(w.Timer8.Enabled(), page.overall);
        EXPECT_EQ(w.ChosenAnswerRules().AnyOn(), page.rules);
        if (page.overall) {
            // After a save the overall-statistics timer runs at 100 ms, not the 1000 ms that
            // showing the page alone gives.
            EXPECT_EQ(w.Timer8.Interval(), 100);
        }
    }
}

TEST_F(SettingsPage, HidingTimeThatIsNoNumberStopsTheSaveAfterTheLanguage) {
    // Empty, letters, a trailing letter, exponent notation, and a number too large for a 32-bit
    // integer are all rejected.
    for (const char16_t* typed : {u"", u"abc", u"12a", u"1e3", u"99999999999"}) {
        TrainerFixture g;
        // A second pack is copied in so that index 1 names Russian in the language list.
        g.WriteFile("Langs/Russian.dll", g.ReadFile("Langs/English.dll"));
        g.WriteSettings("[QRV Configuration]\r\nLanguage=English\r\n" + kQuietKeys);
        g.Start();
        Tf_main& w = g.Main();
        w.Plugins.onTrOptions = [&g](const TrOptions&) { g.messages.push_back(kOptionsSent); };
        w.SetActivePage(1);
        w.langch.itemIndex = 1;  // Russian
        w.blocknotif.checked = true;
        w.hidetrtime.SetText(typed);
        g.messages.clear();
        w.Guarded([&] { w.ok_setbtnClick(); });

        const std::string label = ToStore(typed);
        ASSERT_EQ(g.shell.boxes.size(), 1u) << label;
        EXPECT_EQ(g.shell.boxes[0].text, "'" + label + "' is not a valid integer value");
        IniFile ini(g.Folder() / "settings.ini");
        // The language was already written before the hiding time failed, so Russian is kept in
        // the file.
        EXPECT_EQ(ini.ReadString(keys::kConfig, keys::kLanguage, ""), "Russian") << label;
        // The hiding time and blocking keys keep their old quiet values, 20 and 0, because the
        // save stopped before writing them.
        EXPECT_EQ(ini.ReadString(keys::kConfig, keys::kHidingTime, ""), "20") << label;
        EXPECT_EQ(ini.ReadString(keys::kConfig, keys::kBlockNotices, ""), "0") << label;
        EXPECT_EQ(w.ActivePage(), 1) << label;
        EXPECT_TRUE(g.messages.empty()) << label;
        // The pack in use is still English: the written language is not applied after the failure.
        EXPECT_EQ(w.LanguageName, u"English") << label;
    }
}

TEST_F(SettingsPage, WriteRefusedHalfWayKeepsTheKeysWrittenBeforeIt) {
    StartWith();
    base = f.WriteBase("four.qrv", kFour);
    // With a known base and no training running, the save reopens the base partway through.
    m().BaseFileName = base.string();  // known, no training: the save reopens it in step 7
    ShowSettingsPage();
    m().hidetrtime.SetText(u"30");
    m().auchword.checked = true;
    m().chafter.SetText(u"9");
    m().blocknotif.checked = true;
    m().showtrs.checked = false;
    m().statorph.checked = false;
    m().backtrain.checked = true;
    m().remopbase.checked = true;
    m().shownpanel.checked = false;
    m().reinput.checked = true;
    m().ovstatsmod.checked = true;
    // Opening the base tells the plug-ins; at that moment a folder takes the file's place, which refuses
    // every write, even root's.
    const fs::path settings = f.Folder() / "settings.ini";
    // Opening the base tells the plug-ins through onTrInfo; this hook swaps the file for a
    // directory at that moment.
    m().Plugins.onTrInfo = [&](const TrInfo&) {
        // Guards against a second call, which would otherwise rename the directory that now stands
        // in the file's place.
        if (fs::is_directory(settings)) return;
        fs::rename(settings, f.Folder() / "settings.written");
        fs::create_directory(settings);
    };
    f.messages.clear();
    Save();

    ASSERT_EQ(f.shell.boxes.size(), 1u);
    EXPECT_EQ(f.shell.boxes[0].text, UnableToWrite("Is a directory"));
    IniFile written(f.Folder() / "settings.written");
    // Keys up to Training from the end carry the page's new values. The later keys keep the old
    // quiet values, so the base was reopened between those two writes.
    const std::pair<const char*, const char*> expected[] = {
        {keys::kLanguage, "English"},   {keys::kHidingTime, "30"},   {keys::kAutoChange, "1"},
        {keys::kChangeInterval, "9"},   {keys::kBlockNotices, "1"},  {keys::kShowTranscription, "0"},
        {keys::kOrthographyStats, "0"}, {keys::kFromTheEnd, "1"},  // the last key written
        {keys::kRememberBase, "0"},     {keys::kLastOpenedBase, ""}, {keys::kShowNoticePanel, "1"},
        {keys::kRepeatInput, "0"},      {keys::kOverallStats, "0"}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(written.ReadString(keys::kConfig, key, "<missing>"), value) << key;
    // The reopened base starts from the end, because Training from the end was saved as 1 just
    // before.
    EXPECT_EQ(m().CurrentIndex, 1);
    EXPECT_EQ(m().word.text, u"four");
    EXPECT_TRUE(m().servbar.visible);       // step 9 never ran
    EXPECT_FALSE(m().Timer8.Enabled());     // nor step 11
    EXPECT_EQ(m().hidetrtime.text, u"30");  // nor the applying
    // The failed save announces nothing, neither to the plug-ins nor as an options message.
    EXPECT_TRUE(f.messages.empty());
}

TEST_F(SettingsPage, FirstRefusedWriteEndsSaveAndRestoreWithThePageInFront) {
    const std::pair<const char*, void (Tf_main::*)()> handlers[] = {{"save", &Tf_main::ok_setbtnClick},
                                                                    {"restore", &Tf_main::set_defbtnClick}};
    for (const auto& [name, handler] : handlers) {
        TrainerFixture g;
        g.WriteSettings("[QRV Configuration]\r\nLanguage=English\r\n" + kQuietKeys);
        g.Start();
        Tf_main& w = g.Main();
        w.Plugins.onTrOptions = [&g](const TrOptions&) { g.messages.push_back(kOptionsSent); };
        w.SetActivePage(1);
        // Replacing the file with a directory makes the very first write fail for both handlers.
        fs::remove(g.Folder() / "settings.ini");
        fs::create_directory(g.Folder() / "settings.ini");
        g.messages.clear();
        w.Guarded([&w, handler] { (w.*handler)(); });
        ASSERT_EQ(g.shell.boxes.size(), 1u) << name;
        EXPECT_EQ(g.shell.boxes[0].text,
                  "Unable to write to " + (g.Folder() / "settings.ini").string() + ": Is a directory")
            << name;
        // On failure the settings page stays in front instead of returning to page 0.
        EXPECT_EQ(w.ActivePage(), 1) << name;
        EXPECT_TRUE(g.messages.empty()) << name;
    }
}

TEST_F(SettingsPage, SaveRestartsAKnownBaseOnlyWhenNoTrainingRuns) {
    struct Case {
        const char* name;
        bool known, training, fromTheEnd;
        int index;
        const char16_t* word;
        int correct;
    };
    // A known base without a training restarts at index 1, forward or from the end. A running
    // training keeps its position and its one correct answer. With no base, nothing is opened.
    const Case cases[] = {
        {"known base, no training", true, false, false, 1, u"one", 0},
        {"known base, no training, from the end", true, false, true, 1, u"four", 0},
        {"training at entry 2", true, true, false, 2, u"two", 1},
        {"no base known", false, false, false, 0, u"", 0},
    };
    for (const auto& [name, known, training, fromTheEnd, index, word, correct] : cases) {
        TrainerFixture g;
        g.WriteSettings("[QRV Configuration]\r\nLanguage=English\r\n" + kQuietKeys);
        g.Start();
        Tf_main& w = g.Main();
        const auto path = g.WriteBase("four.qrv", kFour);
        if (training) {
            g.OpenThroughDialog(path);
            // One correct answer moves the training to entry 2 and counts one correct word, so the
            // test can see whether the save kept or reset the training.
            g.Answer(u"eins");
        } else if (known) {
            // Setting the name alone makes the base known without starting a training.
            w.BaseFileName = path.string();
        }
        w.SetActivePage(1);
        w.backtrain.checked = fromTheEnd;
        w.Guarded([&w] { w.ok_setbtnClick(); });
        EXPECT_TRUE(g.shell.boxes.empty()) << name << g.BoxTexts();
        EXPECT_EQ(w.CurrentIndex, index) << name;
        EXPECT_EQ(w.word.text, word) << name;
        EXPECT_EQ(w.Counters.CorrectWords, correct) << name;
    }
}

TEST_F(SettingsPage, SaveKeepsTheRememberedBaseUnlessItKnowsABetterOne) {
    struct Case {
        bool remember, known;
        const char* expected;  // "base" stands for the known base's path
    };
    // Remembering keeps the earlier path when no base is known, and stores the known base when
    // there is one. Not remembering always saves an empty path.
    const Case cases[] = {
        {true, false, "/earlier/base.qrv"}, {true, true, "base"}, {false, true, ""}, {false, false, ""}};
    for (const auto& [remember, known, expected] : cases) {
        TrainerFixture g;
        // The file already holds an earlier path, so the test can tell whether the save kept it or
        // replaced it.
        g.WriteSettings(
            "[QRV Configuration]\r\nLanguage=English\r\nRemembering opened base=0\r\n"
            "Last opened base=/earlier/base.qrv\r\n");
        g.Start();
        Tf_main& w = g.Main();
        const auto path = g.WriteBase("four.qrv", kFour);
        if (known) w.BaseFileName = path.string();
        w.SetActivePage(1);
        w.remopbase.checked = remember;
        w.Guarded([&w] { w.ok_setbtnClick(); });
        // The "base" marker is turned into the path of the base written just above.
        const std::string want = expected == std::string("base") ? path.string() : expected;
        EXPECT_EQ(IniFile(g.Folder() / "settings.ini").ReadString(keys::kConfig, keys::kLastOpenedBase, "<missing>"),
                  want)
            << remember << known;
    }
}

TEST_F(SettingsPage, ClearedTranscriptionBoxFreezesTheTranscriptionOfTheCurrentEntry) {
    struct Case {
        const char* name;
        bool showTranscription, training, fromTheEnd, answerOnce;
        const char16_t* shown;
    };
    // A checked box or no training leaves the field empty. A cleared box shows the current entry's
    // transcription: entry two going forward, entry four at the first position from the end, and
    // entry three after one answer from the end.
    const Case cases[] = {
        {"box checked", true, true, false, true, u""},
        {"no training", false, false, false, false, u""},
        {"forward at entry 2", false, true, false, true, u"[tuː]"},
        {"from the end at position 1", false, true, true, false, u"[fɔː]"},
        {"from the end after one answer", false, true, true, true, u"[θriː]"},
    };
    for (const auto& [name, showTranscription, training, fromTheEnd, answerOnce, shown] : cases) {
        TrainerFixture g;
        g.WriteSettings(std::string("[QRV Configuration]\r\nLanguage=English\r\nRemembering opened base=0\r\n") +
                        "Training from the end=" + (fromTheEnd ? "1" : "0") + "\r\n");
        g.Start();
        Tf_main& w = g.Main();
        if (training) g.OpenThroughDialog(g.WriteBase("four.qrv", kFour));
        if (answerOnce) g.Answer(fromTheEnd ? u"vier" : u"eins");
        w.SetActivePage(1);
        w.showtrs.checked = showTranscription;
        // The stale text shows that the save overwrites the field in every case.
        w.trscr.text = u"stale";
        w.Guarded([&w] { w.ok_setbtnClick(); });
        EXPECT_EQ(w.trscr.text, shown) << name;
    }
}

// ---- Restore defaults, page shown, key filters, the automatic-changing box ----

TEST_F(SettingsPage, RestoreDefaultsWritesTheFirstRunValuesInTheLanguageOfTheLocale) {
    // A Russian pack is built, and the locale names Russian, so the defaults choose it even though
    // the file says English.
    AddBuiltPack(f.Folder(), "Russian");
    f.locale = {"", "", "ru_RU.UTF-8"};
    // Every key starts away from its first-run value, the answer rules included, so each one the
    // restore writes can be checked.
    f.WriteSettings(
        "[QRV Configuration]\r\nLanguage=English\r\nHiding translation time=40\r\n"
        "Automatic word changing=1\r\nChanging interval=5\r\nBlocking notifications=0\r\n"
        "Remembering opened base=0\r\nLast opened base=/some/base.qrv\r\nShowing transcription=0\r\n"
        "Orphography statistics=0\r\nTraining from the end=1\r\nRepeat input=1\r\n"
        "Overall orphography statistics=1\r\nShowing notification panel=0\r\n[Answer rules]\r\nIgnore case=1\r\n"
        "Ignore accents=1\r\nIgnore extra blanks=1\r\nAlternatives=1\r\n[Last Bases]\r\n"
        "Base1=/a.qrv\r\nBase2=/b.qrv\r\nBase3=/c.qrv\r\nBase4=/d.qrv\r\nBase5=/e.qrv\r\n");
    Begin();
    // Confirms that the rules from the file were applied before the restore, so clearing them
    // shows in the checks below.
    EXPECT_TRUE(m().ChosenAnswerRules().AnyOn());
    ShowSettingsPage();
    f.messages.clear();
    RestoreDefaults();
    // The restore writes the full first-run file, this time with the answer rules all set to 0 and
    // the recent bases emptied.
    EXPECT_EQ(f.ReadFile("settings.ini"),
              "[QRV Configuration]\r\nLanguage=Russian\r\nHiding translation time=10\r\nAutomatic word changing=0\r\n"
              "Changing interval=0\r\nBlocking notifications=1\r\nRemembering opened base=0\r\nLast opened base=\r\n"
              "Showing transcription=1\r\nOrphography statistics=1\r\nTraining from the end=0\r\nRepeat input=0\r\n"
              "Overall orphography statistics=0\r\nShowing notification panel=1\r\n[Answer rules]\r\n"
              "Ignore case=0\r\nIgnore accents=0\r\nIgnore extra blanks=0\r\nAlternatives=0\r\n[Last Bases]\r\n"
              "Base1=\r\nBase2=\r\nBase3=\r\nBase4=\r\nBase5=\r\n");
    for (const Control* rule : {&m().igncase, &m().ignaccents, &m().ignblanks, &m().alternatives})
        EXPECT_FALSE(rule->checked) << rule->name;
    EXPECT_EQ(m().langch.ItemText(), u"Russian");
    EXPECT_EQ(m().LanguageName, u"Russian");
    EXPECT_EQ(m().hidetrtime.text, u"10");
    EXPECT_FALSE(m().auchword.checked);
    EXPECT_TRUE(m().servbar.visible);
    EXPECT_EQ(m().ActivePage(), 0);
    // Only the options reach the plug-ins; unlike a save, no options-changed message follows.
    EXPECT_EQ(f.messages, std::vector<int32_t>{kOptionsSent});  // applied once; nothing else announced
    EXPECT_TRUE(f.shell.boxes.empty());
}

TEST_F(SettingsPage, ShowingThePageAgainThrowsUnsavedEditsAway) {
    // A second pack is needed so that choosing Russian is a real change.
    f.WriteFile("Langs/Russian.dll", f.ReadFile("Langs/English.dll"));
    StartWith(
        "Hiding translation time=25\r\nAutomatic word changing=1\r\nChanging interval=7\r\n"
        "Remembering opened base=0\r\nShowing transcription=0\r\nRepeat input=1\r\n");
    ShowSettingsPage();
    const std::string fileBefore = f.ReadFile("settings.ini");
    SelectLanguage(u"Russian");
    m().hidetrtime.SetText(u"60");
    m().chafter.SetText(u"3");
    m().showtrs.checked = true;
    m().reinput.checked = false;
    m().auchword.checked = false;
    // Clearing the box and clicking it sets the interval field to 0 and disables it. The re-show
    // must restore both.
    m().auchwordClick();
    // Showing the page again re-reads the file, so every unsaved edit is lost.
    ShowSettingsPage();
    EXPECT_EQ(m().langch.ItemText(), u"English");
    EXPECT_EQ(m().hidetrtime.text, u"25");
    EXPECT_EQ(m().chafter.text, u"7");
    EXPECT_TRUE(m().chafter.enabled);
    EXPECT_TRUE(m().auchword.checked);
    EXPECT_FALSE(m().showtrs.checked);
    EXPECT_TRUE(m().reinput.checked);
    // The file is untouched, because only a save writes it.
    EXPECT_EQ(f.ReadFile("settings.ini"), fileBefore);
}

TEST_F(SettingsPage, NumericFieldsTakeDigitsAndBackspaceAndShowTheSavedValueOtherwise) {
    struct Field {
        bool (Tf_main::*filter)(char16_t);
        Control Tf_main::*field;
        std::string keys;
        const char16_t* shownAfterDrop;
    };
    // When a key is refused, the field shows the saved value clamped: 200 becomes 90. A missing
    // key or a value that is no number leaves the field at "44".
    const Field fields[] = {
        {&Tf_main::hidetrtimeKeyPress, &Tf_main::hidetrtime, "Hiding translation time=25\r\n", u"25"},
        {&Tf_main::hidetrtimeKeyPress, &Tf_main::hidetrtime, "Hiding translation time=200\r\n", u"90"},
        {&Tf_main::hidetrtimeKeyPress, &Tf_main::hidetrtime, "", u"44"},  // nothing saved: the position stays
        {&Tf_main::chafterKeyPress, &Tf_main::chafter, "Changing interval=7\r\n", u"7"},
        {&Tf_main::chafterKeyPress, &Tf_main::chafter, "Changing interval=x\r\n", u"44"},
    };
    // Only ASCII digits and backspace pass; letters, signs, punctuation, CR, and digits from other
    // scripts are refused.
    const char16_t passing[] = {u'0', u'5', u'9', kBackspace};
    const char16_t dropped[] = {u'a', u'Z', u' ', u'-', u'+', u'.', u'/', u':', u'\r', u'\u0663', u'\uFF10'};
    StartWith();
    for (const auto& [filter, field, keys, shown] : fields) {
        // Automatic changing is on so the interval value counts. Each entry's keys are added after
        // it.
        f.WriteSettings("[QRV Configuration]\r\nLanguage=English\r\nAutomatic word changing=1\r\n" + keys);
        for (char16_t ch : passing) {
            (m().*field).SetText(u"44");
            // An accepted key returns true and leaves the field's text as it was.
            EXPECT_TRUE((m().*filter)(ch)) << keys << int(ch);
            EXPECT_EQ((m().*field).text, u"44") << keys << int(ch);
        }
        for (char16_t ch : dropped) {
            (m().*field).SetText(u"44");
            // A refused key returns false and resets the field from the file.
            EXPECT_FALSE((m().*filter)(ch)) << keys << int(ch);
            EXPECT_EQ((m().*field).text, shown) << keys << int(ch);
        }
    }
}

TEST_F(SettingsPage, AutomaticChangingBoxOnlyPreparesTheIntervalField) {
    StartWith("Automatic word changing=1\r\nChanging interval=7\r\nRemembering opened base=0\r\n");
    ShowSettingsPage();
    const std::string fileBefore = f.ReadFile("settings.ini");
    m().auchword.checked = false;
    // The click only prepares the field. The timer keeps its 7000 ms, and the file is not written.
    m().auchwordClick();
    EXPECT_EQ(m().chafter.text, u"0");
    EXPECT_FALSE(m().chafter.enabled);
    EXPECT_FALSE(m().chafter_ud.enabled);
    EXPECT_EQ(m().Timer3.Interval(), 7000);
    EXPECT_EQ(f.ReadFile("settings.ini"), fileBefore);

    m().auchword.checked = true;
    m().auchwordClick();
    // Checking the box again brings back the interval saved in the file.
    EXPECT_EQ(m().chafter.text, u"7");
    EXPECT_TRUE(m().chafter.enabled);
    EXPECT_TRUE(m().chafter_ud.enabled);

    m().auchword.checked = false;
    m().auchwordClick();
    // Saving with the box cleared writes both the flag and the interval as 0.
    Save();
    EXPECT_EQ(Key(keys::kAutoChange), "0");
    EXPECT_EQ(Key(keys::kChangeInterval), "0");
}

TEST_F(SettingsPage, TestModeLeavesThePageAndTheFileAlone) {
    StartWith();
    ShowSettingsPage();
    // Test mode is switched on after the page is shown; the file is rewritten afterwards to hold
    // values the page must ignore.
    m().TestMode = true;
    f.messages.clear();
    f.WriteSettings(
        "[QRV Configuration]\r\nLanguage=English\r\nRepeat input=1\r\nHiding translation time=50\r\n"
        "[Answer rules]\r\nIgnore case=1\r\n");
    const std::string fileBefore = f.ReadFile("settings.ini");
    // In test mode showing the page does not apply the file: repeat input, ignore case and the
    // hiding time keep their earlier values (20 from the quiet keys).
    m().tab_setShow();
    EXPECT_FALSE(m().reinput.checked);
    EXPECT_FALSE(m().igncase.checked);
    EXPECT_EQ(m().hidetrtime.text, u"20");
    RestoreDefaults();
    // The restore returns nothing to page 0 in test mode, which shows it did no work.
    EXPECT_EQ(m().ActivePage(), 1);
    m().auchword.checked = true;
    m().auchwordClick();
    // The click does not enable the interval field in test mode.
    EXPECT_FALSE(m().chafter.enabled);
    Save();
    EXPECT_EQ(m().ActivePage(), 0);  // the save's last step still runs
    EXPECT_EQ(f.ReadFile("settings.ini"), fileBefore);
    // Nothing is sent to the plug-ins, and the file stays byte for byte the same.
    EXPECT_TRUE(f.messages.empty());
}

}  // namespace
}  // namespace qrv::test
