/*
 * Drives a TrainerFixture through the trainer's first start and checks the resulting main window,
 * settings.ini, message boxes and plug-in messages. Each test builds its own fixture, arranges
 * files in the fixture's folder before calling Start, then inspects Main(), shell.boxes and the
 * messages plug-ins received. The cases cover a missing language pack, a remembered base, the
 * overall totals file, closing, and a folder or settings file that cannot be written.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <set>

#include "platform/ini_file.h"
#include "support/as_ordinary_user.h"
#include "support/trainer_fixture.h"
#include "u_plug_msg.h"

namespace qrv::test {
namespace {

// The Russian pack is copied into the fixture's Langs folder and the locale names Russian, so the
// start should choose that pack and write Language=Russian.
TEST(Startup, FirstStartWritesEveryKeyAndComesUpWithoutABase) {
    TrainerFixture f;
    std::filesystem::copy_file(std::filesystem::path(QRV_PROGRAM_DIR) / "Langs" / "Russian.dll",
                               f.Folder() / "Langs" / "Russian.dll");
    f.locale.lang = "ru_RU.UTF-8";
    f.Start();
    const std::string settings = f.ReadFile("settings.ini");
    const char* keysInOrder[] = {"Language=Russian",
                                 "Hiding translation time=10",
                                 "Automatic word changing=0",
                                 "Changing interval=0",
                                 "Blocking notifications=1",
                                 "Remembering opened base=0",
                                 "Last opened base=",
                                 "Showing transcription=1",
                                 "Orphography statistics=1",
                                 "Training from the end=0",
                                 "Repeat input=0",
                                 "Overall orphography statistics=0",
                                 "Showing notification panel=1",
                                 "[Last Bases]",
                                 "Base1=",
                                 "Base5="};
    // Each search starts at the previous match, so the keys must appear in the listed order; a key
    // that is missing or out of order fails with its own text in the message.
    size_t at = 0;
    for (const char* key : keysInOrder) {
        const size_t found = settings.find(key, at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }
    Tf_main& m = f.Main();
    EXPECT_EQ(m.f_main.text, u"QRV 26");
    EXPECT_EQ(m.ActivePage(), 0);
    EXPECT_EQ(m.lbl_counter.text, u"№0:");
    // Without a base, the answer field and every training button stay disabled.
    for (Control* c : {&m.iword, &m.resetbtn, &m.okbtn, &m.fintrain, &m.showbtn}) EXPECT_FALSE(c->enabled) << c->name;
    EXPECT_TRUE(f.shell.boxes.empty());
    // A start with no base sends only PM_OPTIONS_CHANGED and no PM_BASE_OPENED.
    EXPECT_EQ(f.messages, std::vector<int32_t>{PM_OPTIONS_CHANGED});
}

// The list the front end builds widgets from is the window's tree: 77 declared controls and 20 letter cells.
TEST(Startup, ControlListHoldsEveryControlOnceParentsFirst) {
    TrainerFixture f;
    f.Start();
    const std::vector<Control*> all = f.Main().AllControls();
    EXPECT_EQ(all.size(), 97u);
    std::set<std::string> names;
    std::set<const Control*> seen;
    for (const Control* control : all) {
        // insert returns false in second on a repeated name, so a duplicate name fails and is
        // reported.
        EXPECT_TRUE(names.insert(control->name).second) << control->name;
        if (control->parent) {
            // A parent must already have been seen, so it must come before its child in the list.
            EXPECT_TRUE(seen.count(control->parent)) << control->name;
        }
        seen.insert(control);
    }
    for (const char* name : {"f_main", "plug_desc", "lbl_url", "Panel1", "Panel20", "set_defbtn"})
        EXPECT_TRUE(names.count(name)) << name;
}

// With the fixture's folder left as it is, English is chosen and written to settings.ini,
// remembering is written as off, and no box appears.
TEST(Startup, ALonePackIsChosenAndNoErrorGreetsTheFirstStart) {
    TrainerFixture f;
    f.Start();
    IniFile ini(f.Folder() / "settings.ini");
    EXPECT_EQ(ini.ReadString("QRV Configuration", "Language", ""), "English");
    EXPECT_EQ(ini.ReadString("QRV Configuration", "Remembering opened base", ""), "0");
    EXPECT_TRUE(f.shell.boxes.empty());
    EXPECT_EQ(f.Main().LanguageName, u"English");
}

TEST(Startup, NoLanguagePackEndsTheProgramBeforeTheWindowShows) {
    TrainerFixture f;
    // Without any pack, Start shows one box and ends the program with exit status 1 before the
    // window becomes visible; PM_PLUGIN_STOP is the only message sent.
    f.RemoveLanguagePacks();
    f.Start();
    ASSERT_EQ(f.shell.boxes.size(), 1u);
    EXPECT_EQ(f.shell.boxes[0].text, "Current language or Langs folder not found!");
    EXPECT_TRUE(f.Main().Ended());
    EXPECT_TRUE(f.shell.ended);
    EXPECT_EQ(f.shell.exitStatus, 1);  // a start that failed says so
    EXPECT_FALSE(f.Main().f_main.visible);
    EXPECT_EQ(f.messages, std::vector<int32_t>{PM_PLUGIN_STOP});
}

TEST(Startup, RememberedBaseIsReopenedAndAnnouncedBeforeTheOptions) {
    TrainerFixture f;
    // With remembering on, the base's path in Last opened base is reopened at start, its only word
    // "cat" is shown and the answer field gets focus; PM_BASE_OPENED comes before
    // PM_OPTIONS_CHANGED.
    const auto base = f.WriteBase("r.qrv", {{"cat", "[kæt]", "кошка"}});
    f.WriteSettings("[QRV Configuration]\r\nLanguage=English\r\nRemembering opened base=1\r\nLast opened base=" +
                    base.string() + "\r\n");
    f.Start();
    EXPECT_EQ(f.Main().word.text, u"cat");
    EXPECT_EQ(f.Main().FocusedControl(), &f.Main().iword);
    EXPECT_EQ(f.messages, (std::vector<int32_t>{PM_BASE_OPENED, PM_OPTIONS_CHANGED}));
}

TEST(Startup, RememberedBaseThatIsEmptyOrGoneStartsWithoutABase) {
    struct Case {
        const char* name;
        const char* lastOpened;
        size_t boxes;
        std::vector<int32_t> messages;
    };
    // In all three cases plug-ins get PM_BASE_OPENED and then PM_OPTIONS_CHANGED and CurrentIndex
    // stays 0; only the path to a missing file shows a box.
    const Case cases[] = {
        {"empty: nothing to open and no box, but the plug-ins hear of it",
         "Last opened base=\r\n",
         0,
         {PM_BASE_OPENED, PM_OPTIONS_CHANGED}},
        {"absent key", "", 0, {PM_BASE_OPENED, PM_OPTIONS_CHANGED}},
        {"a file that is gone", "Last opened base=/nonexistent/gone.qrv\r\n", 1, {PM_BASE_OPENED, PM_OPTIONS_CHANGED}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrainerFixture f;
        f.WriteSettings(std::string("[QRV Configuration]\r\nLanguage=English\r\nRemembering opened base=1\r\n") +
                        c.lastOpened);
        f.Start();
        EXPECT_EQ(f.shell.boxes.size(), c.boxes) << f.BoxTexts();
        EXPECT_EQ(f.Main().CurrentIndex, 0);
        EXPECT_EQ(f.messages, c.messages);
    }
}

// The same start runs with the option off and on; ovstats.ini survives only when it is on.
TEST(Startup, OverallTotalsFileIsDeletedOnlyWhenTheOptionIsOff) {
    for (const bool on : {false, true}) {
        TrainerFixture f;
        f.WriteFile("ovstats.ini", "[Overall statistics]\r\nCorrect words=40\r\n");
        f.WriteSettings(std::string("[QRV Configuration]\r\nLanguage=English\r\nRemembering opened base=0\r\n") +
                        "Overall orphography statistics=" + (on ? "1" : "0") + "\r\n");
        f.Start();
        EXPECT_EQ(std::filesystem::exists(f.Folder() / "ovstats.ini"), on);
    }
}

TEST(Startup, AltAloneIsDiscarded) {
    TrainerFixture f;
    f.Start();
    // FormKeyDown returns false for Alt pressed alone, which drops the key, but true for a letter.
    EXPECT_FALSE(f.Main().FormKeyDown(kKeyAlt));
    EXPECT_TRUE(f.Main().FormKeyDown('A'));
}

TEST(Startup, ClosingSendsStopOnceAndWritesNothing) {
    TrainerFixture f;
    f.Start();
    // settings.ini is captured after start and the messages are cleared, so the checks see only
    // what closing does: one PM_PLUGIN_STOP and an unchanged file.
    const std::string before = f.ReadFile("settings.ini");
    f.messages.clear();
    f.Main().FormClose();
    EXPECT_EQ(f.messages, std::vector<int32_t>{PM_PLUGIN_STOP});
    EXPECT_TRUE(f.shell.ended);
    EXPECT_EQ(f.ReadFile("settings.ini"), before);
}

TEST(Startup, AFirstStartInAFolderThatCannotBeWrittenComesUpAsAFirstStart) {
    TrainerFixture f;
    namespace fs = std::filesystem;
    // The folder loses every write bit and the start runs inside AsOrdinaryUser, so the write of
    // settings.ini fails.
    fs::permissions(f.Folder(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    AsOrdinaryUser user;
    f.Start();
    Tf_main& m = f.Main();
    // The single box must name the folder and say the settings cannot be saved; the window then
    // shows the first-start defaults.
    ASSERT_EQ(f.shell.boxes.size(), 1u) << f.BoxTexts();
    EXPECT_NE(f.shell.boxes[0].text.find("cannot be saved"), std::string::npos);
    EXPECT_NE(f.shell.boxes[0].text.find(f.Folder().string()), std::string::npos);
    EXPECT_EQ(m.LanguageName, u"English");
    EXPECT_EQ(m.tab_tr.text, EnglishText(3));
    for (const Control* off : {&m.remopbase, &m.auchword, &m.backtrain, &m.reinput, &m.ovstatsmod})
        EXPECT_FALSE(off->checked) << off->name;
    for (const Control* on : {&m.blocknotif, &m.showtrs, &m.statorph, &m.shownpanel})
        EXPECT_TRUE(on->checked) << on->name;
    EXPECT_EQ(m.hidetr_ud.position, 10);
    EXPECT_FALSE(m.Timer8.Enabled());

    // Unchecking blocknotif and pressing OK keeps the new value for the run, but settings.ini is
    // never created and no second box appears even after 5 s.
    m.blocknotif.checked = false;
    m.Guarded([&] { m.ok_setbtnClick(); });  // the page's values hold for the run
    f.clock.Advance(5000);
    EXPECT_EQ(f.shell.boxes.size(), 1u) << f.BoxTexts();
    EXPECT_FALSE(m.blocknotif.checked);
    EXPECT_FALSE(fs::exists(f.Folder() / "settings.ini"));
}

TEST(Startup, UnwritableSettingsFileStillComesUp) {
    TrainerFixture f;
    // With a directory where settings.ini should be, the start still succeeds, and only pressing
    // OK reports "Unable to write to".
    std::filesystem::create_directories(f.Folder() / "settings.ini");  // refuses every write, even root's
    f.Start();
    EXPECT_FALSE(f.Main().Ended());
    f.Main().Guarded([&] { f.Main().ok_setbtnClick(); });
    ASSERT_FALSE(f.shell.boxes.empty());
    EXPECT_NE(f.shell.boxes.back().text.find("Unable to write to"), std::string::npos);
}

}  // namespace
}  // namespace qrv::test
