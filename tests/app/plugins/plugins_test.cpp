/*
 * Tests of the plug-in host as seen from the trainer window. They cover the Plug-ins page list and
 * buttons, and the core interface a plug-in calls (commands, service text, training options,
 * locking, bases). They also cover what plug-ins still hear when a plug-in ends the program from
 * inside a call, the record a plug-in gets after an answer, and test mode, where a module tagged 9
 * takes over. Each test registers scripted libraries before Start, drives the window or calls the
 * core's vtable directly. It then reads back what each library heard through MessagesTo, EventsOf
 * and heard, along with settings.ini and control state.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "plugin_host/ole_string.h"
#include "support/scripted_libraries.h"
#include "support/trainer_fixture.h"
#include "u_module_msg.h"
#include "u_plug_msg.h"

namespace qrv::test {
namespace {

// The trainer with real plug-in libraries in its program folder.
struct PluginTrainer : TrainerFixture {
    ScriptedLibraries libs{Folder()};
    // Core interface of the plug-in host; the helpers below call through its lpVtbl the way a
    // plug-in would.
    IQRVCore* Core() { return Main().Plugins.Core(); }
    void Command(int32_t code) { Core()->lpVtbl->DoCommand(Core(), code); }
    // Sends a temporary service text and reports whether the core returned 1; the string is
    // allocated for the call and freed after it, whatever the result.
    bool ServiceText(const char16_t* text, int32_t colour, int32_t style) {
        TSvcTextInfo info{SysAllocString(text), colour, style};
        const bool shown = Core()->lpVtbl->SetServiceText(Core(), &info) == 1;
        SysFreeString(info.Text);
        return shown;
    }
    // Asks the core for its extended interface by IID and returns false without sending if
    // QueryInterface fails; otherwise it sets a lasting service text.
    bool LastingText(const char16_t* text, int32_t colour, int32_t style) {
        const QRV_GUID iid = QRV_IID_QRV_CORE_EX_INIT;
        IQRVCoreEx* ex = nullptr;
        if (Core()->lpVtbl->QueryInterface(Core(), &iid, reinterpret_cast<void**>(&ex)) != QRV_S_OK) return false;
        TSvcTextInfo info{SysAllocString(text), colour, style};
        const bool shown = ex->lpVtbl->SetLastingServiceText(ex, &info) == 1;
        SysFreeString(info.Text);
        // The interface obtained by QueryInterface holds a reference, so it is released before
        // returning.
        ex->lpVtbl->Release(ex);
        return shown;
    }
};

const std::u16string kOn = EnglishText(86), kOff = EnglishText(87);

TEST(PluginsPage, StartUpListsPluginsAndStartsTheStoredOnesBeforeTheLastNotification) {
    PluginTrainer f;
    f.WriteSettings("[Plugins]\nb.so=1\n");
    f.libs.Scripted("a.so", 1, u"Alpha");
    f.libs.Scripted("b.so", 2, u"Beta");
    f.Start();
    Tf_main& main = f.Main();
    // a.so has no stored key and is listed off, b.so=1 is listed on, and the rows come in the
    // order a.so, b.so.
    EXPECT_EQ(main.pluglist.items, (std::vector<std::u16string>{kOff + u" Alpha", kOn + u" Beta"}));
    // Remembering is on (the key is missing) with no base remembered: nothing opens, yet the attempt is announced.
    EXPECT_EQ(f.libs.MessagesTo(2), (std::vector<int32_t>{PM_PLUGIN_START, PM_BASE_OPENED, PM_OPTIONS_CHANGED}));
    // A switched-off plug-in hears no message at all.
    EXPECT_EQ(f.libs.MessagesTo(1), std::vector<int32_t>{});
    // With no row selected, all three buttons are disabled.
    EXPECT_FALSE(main.plug_on.enabled);
    EXPECT_FALSE(main.plug_off.enabled);
    EXPECT_FALSE(main.plugs_opt.enabled);
    EXPECT_TRUE(main.tab_plug.visible);
}

TEST(PluginsPage, SelectingAndSwitchingActOnTheRowsPlugin) {
    PluginTrainer f;
    auto& script = f.libs.Scripted("a.so", 1, u"Alpha");
    script.info.VersionMajor = 2;
    script.info.VersionMinor = 5;
    script.info.Author = SysAllocString(u"Ann");
    script.info.Description = SysAllocString(u"Counts words");
    f.Start();
    Tf_main& main = f.Main();
    main.pluglist.itemIndex = 0;
    main.pluglistClick();
    EXPECT_EQ(main.plug_name.text, u"Alpha");
    // The version is shown as major.minor: 2 and 5 give "2.5".
    EXPECT_EQ(main.plug_ver.text, u"2.5");
    EXPECT_EQ(main.plug_author.text, u"Ann");
    EXPECT_EQ(main.plug_desc.text, u"Counts words");
    // The selected row is off, so only switching on is offered, and options stay disabled.
    EXPECT_TRUE(main.plug_on.enabled);
    EXPECT_FALSE(main.plugs_opt.enabled);

    // Switching on flips the row prefix and the button states, and writes a.so=1 to settings at
    // once.
    main.plug_onClick();
    EXPECT_EQ(main.pluglist.items[0], kOn + u" Alpha");
    EXPECT_FALSE(main.plug_on.enabled);
    EXPECT_TRUE(main.plug_off.enabled);
    EXPECT_TRUE(main.plugs_opt.enabled);
    EXPECT_NE(f.ReadFile("settings.ini").find("a.so=1"), std::string::npos);
    main.plugs_optClick();
    EXPECT_EQ(f.libs.Count(1, SCRIPTED_SHOW_OPTIONS), 1);

    main.plug_offClick();
    EXPECT_EQ(main.pluglist.items[0], kOff + u" Alpha");
    EXPECT_NE(f.ReadFile("settings.ini").find("a.so=0"), std::string::npos);
    // Only PM_PLUGIN_START is heard: neither showing options nor switching off sends a message to
    // it.
    EXPECT_EQ(f.libs.MessagesTo(1), std::vector<int32_t>{PM_PLUGIN_START});
}

TEST(PluginsPage, SavingTheSettingsRebuildsTheListBeforeTellingThePlugins) {
    PluginTrainer f;
    f.WriteSettings("[Plugins]\na.so=1\n");
    f.libs.Scripted("a.so", 1, u"Alpha");
    // b.so is scripted with two extra arguments, 3 and 0; it is left out at start (one row) and
    // listed with an empty name after saving.
    f.libs.Scripted("b.so", 2, u"Refused", 3, 0);
    f.Start();
    Tf_main& main = f.Main();
    EXPECT_EQ(main.pluglist.items.size(), 1u);
    main.pluglist.itemIndex = 0;
    // Clears what was heard, so only the save's calls are checked.
    f.libs.heard.clear();
    main.ok_setbtnClick();
    // After saving, the list holds both libraries, the refused one with no name, and the selection
    // is reset to -1.
    EXPECT_EQ(main.pluglist.items, (std::vector<std::u16string>{kOn + u" Alpha", kOff + u" "}));
    EXPECT_EQ(main.pluglist.itemIndex, -1);
    // a.so gets the new training options before its message, and PM_OPTIONS_CHANGED is the only
    // message.
    EXPECT_EQ(f.libs.EventsOf(1), (std::vector<int>{SCRIPTED_TR_OPTIONS, SCRIPTED_MESSAGE}));
    EXPECT_EQ(f.libs.MessagesTo(1), std::vector<int32_t>{PM_OPTIONS_CHANGED});
}

TEST(PluginsPage, PluginsOffFromAPluginSwitchesEveryRowOffAndTheButtons) {
    PluginTrainer f;
    f.WriteSettings("[Plugins]\na.so=1\n");
    f.libs.Scripted("a.so", 1, u"Alpha");
    f.Start();
    Tf_main& main = f.Main();
    main.pluglist.itemIndex = 0;
    main.pluglistClick();
    ASSERT_TRUE(main.plug_off.enabled);
    // The plug-in asks the core to switch every plug-in off.
    f.Command(HC_PLUGINS_OFF);
    EXPECT_EQ(main.pluglist.items[0], kOff + u" Alpha");
    // The buttons follow the selected row, which is now off.
    EXPECT_TRUE(main.plug_on.enabled);
    EXPECT_FALSE(main.plug_off.enabled);
    EXPECT_NE(f.ReadFile("settings.ini").find("a.so=1"), std::string::npos);  // stored state kept
}

TEST(PluginServiceText, RedBoldTextGivesWayToTheEarlierNoticeAfterEightSeconds) {
    PluginTrainer f;
    f.Start();
    Tf_main& main = f.Main();
    // The earlier notice uses colour 3 and style 2, which come back below as green italic; the
    // plug-in's 2 and 1 show as red bold.
    main.ProgramNotice = {u"program", 3, 2};
    main.ShowProgramNotice();
    ASSERT_TRUE(f.ServiceText(u"plug-in", 2, 1));
    EXPECT_EQ(main.servbar.text, u"plug-in");
    EXPECT_EQ(main.servbar.font.colour, colour::Red);
    EXPECT_TRUE(main.servbar.font.bold);
    main.ProgramNotice = {u"newer", 0, 0};  // arrives during the eight seconds
    // At 7999 ms the plug-in text still shows. The 8000th ms restores the notice shown before it,
    // not the newer ProgramNotice set meanwhile.
    f.clock.Advance(7999);
    EXPECT_EQ(main.servbar.text, u"plug-in");
    f.clock.Advance(1);
    EXPECT_EQ(main.servbar.text, u"program");
    EXPECT_EQ(main.servbar.font.colour, colour::Green);
    EXPECT_TRUE(main.servbar.font.italic);
    // Timer9 is expected off once the text has been restored.
    EXPECT_FALSE(main.Timer9.Enabled());
}

TEST(PluginServiceText, AfterEightSecondsThePluginTextGivesWayToALastingTextOrToNothing) {
    PluginTrainer f;
    f.Start();
    Tf_main& main = f.Main();
    ASSERT_TRUE(f.ServiceText(u"for a moment", 1, 0));
    f.clock.Advance(8000);
    EXPECT_EQ(main.servbar.text, u"");  // no notice beneath it: it goes all the same
    // An empty text is refused: ServiceText returns false.
    EXPECT_FALSE(f.ServiceText(u"", 1, 0));

    // The lasting text sits beneath the temporary one and is what the 8000 ms timeout falls back
    // to, with colour 3 shown green.
    ASSERT_TRUE(f.LastingText(u"lasting", 3, 0));
    ASSERT_TRUE(f.ServiceText(u"for a moment", 1, 0));
    EXPECT_EQ(main.servbar.text, u"for a moment");
    f.clock.Advance(8000);
    EXPECT_EQ(main.servbar.text, u"lasting");
    EXPECT_EQ(main.servbar.font.colour, colour::Green);
    EXPECT_FALSE(main.Timer9.Enabled());
}

TEST(PluginHostServices, OptionsFromAPluginChangeControlsWithoutHandlersOrWrites) {
    PluginTrainer f;
    const auto base = f.WriteBase("pets.qrv", {{"cat", "[kæt]", "кот"}, {"dog", "[dɒɡ]", "пёс"}});
    f.Start();
    Tf_main& main = f.Main();
    // Unchecked here so the test can see that SetTrOptions leaves this box as it was.
    main.statorph.checked = false;
    // Snapshot compared at the end: options from a plug-in write nothing to settings.
    const std::string settings = f.ReadFile("settings.ini");
    f.messages.clear();
    // Base path followed by flags all set to 1; the checks below show remopbase and blocknotif
    // checked.
    TTrOptions options{SysAllocString(base.u16string().c_str()), 1, 1, 1, 1, 1, {0, 0, 0}};
    // Returns 1 when applied, and the base opens at entry 1 with its first word shown.
    EXPECT_EQ(f.Core()->lpVtbl->SetTrOptions(f.Core(), &options), 1);
    SysFreeString(options.BasePath);
    EXPECT_EQ(main.CurrentIndex, 1);
    EXPECT_EQ(main.word.text, u"cat");
    EXPECT_TRUE(f.messages.empty());  // no PM_BASE_OPENED
    EXPECT_FALSE(main.showbtn.enabled);
    EXPECT_FALSE(main.fintrain.enabled);
    EXPECT_TRUE(main.remopbase.checked);
    EXPECT_TRUE(main.blocknotif.checked);
    EXPECT_FALSE(main.statorph.checked);
    EXPECT_EQ(main.statbar.panels[0], main.WordTallyText());
    EXPECT_TRUE(main.Timer6.Enabled());
    EXPECT_EQ(f.ReadFile("settings.ini"), settings);
}

TEST(PluginHostServices, LockingTheTrainingStopsTheClockAndTheControls) {
    PluginTrainer f;
    const auto base = f.WriteBase("pets.qrv", {{"cat", "[kæt]", "кот"}, {"dog", "[dɒɡ]", "пёс"}});
    f.Start();
    f.OpenThroughDialog(base);
    Tf_main& main = f.Main();
    // A non-zero argument locks: Timer7 stops and the five training controls are disabled.
    f.Core()->lpVtbl->LockTraining(f.Core(), 0x301);
    EXPECT_FALSE(main.Timer7.Enabled());
    for (Control* control : {&main.iword, &main.resetbtn, &main.okbtn, &main.fintrain, &main.showbtn})
        EXPECT_FALSE(control->enabled) << control->name;
    // Passing 0 unlocks: Timer7 runs again, and the answer field is enabled and gets the focus.
    f.Core()->lpVtbl->LockTraining(f.Core(), 0);
    EXPECT_TRUE(main.Timer7.Enabled());
    EXPECT_TRUE(main.iword.enabled);
    EXPECT_EQ(main.FocusedControl(), &main.iword);
}

TEST(PluginHostServices, CommandsReopenClearShowAndReadBases) {
    PluginTrainer f;
    const auto base = f.WriteBase("pets.qrv", {{"cat", "[kæt]", "кот"}, {"dog", "[dɒɡ]", "пёс"}});
    f.Start();
    Tf_main& main = f.Main();
    f.OpenThroughDialog(base);
    // A right answer moves on to entry 2.
    f.Answer(u"кот");
    EXPECT_EQ(main.CurrentIndex, 2);
    main.iword.SetText(u"draft");
    f.Command(HC_CLEAR_ANSWER);
    EXPECT_EQ(main.iword.text, u"");
    // Reopening the base goes back to entry 1.
    f.Command(HC_REOPEN_BASE);
    EXPECT_EQ(main.CurrentIndex, 1);
    // GetBases gives the open base's file name in Base1 and null for an unused Base2.
    TBases* bases = f.Core()->lpVtbl->GetBases(f.Core());
    EXPECT_EQ(Text(bases->Base1), u"pets.qrv");
    EXPECT_EQ(bases->Base2, nullptr);
    main.f_main.visible = false;
    f.Command(HC_SHOW);
    EXPECT_TRUE(main.f_main.visible);
    // An unknown command code is ignored and does not end the program.
    f.Command(12345);
    EXPECT_FALSE(main.Ended());
}

TEST(PluginHostServices, CloseFromInsideTheStopBroadcastDoesNotCloseTwice) {
    PluginTrainer f;
    f.WriteSettings("[Plugins]\na.so=1\n");
    f.libs.Scripted("a.so", 1, u"Alpha");
    // a.so answers both PM_PLUGIN_STOP and PM_BASE_DONE with HC_CLOSE. The close started at
    // PM_BASE_DONE sends the stop broadcast, whose own HC_CLOSE comes in while closing is under
    // way.
    f.libs.React(1, SCRIPTED_MESSAGE, PM_PLUGIN_STOP,
                 [](IQRVCore* core, const void*) { core->lpVtbl->DoCommand(core, HC_CLOSE); });
    f.libs.React(1, SCRIPTED_MESSAGE, PM_BASE_DONE,
                 [](IQRVCore* core, const void*) { core->lpVtbl->DoCommand(core, HC_CLOSE); });
    f.Start();
    f.Main().SendPlugMsg(PM_BASE_DONE);
    EXPECT_TRUE(f.Main().Ended());
    EXPECT_TRUE(f.shell.ended);
    // PM_PLUGIN_STOP appears once, after PM_BASE_DONE: the nested HC_CLOSE led to no second
    // broadcast.
    EXPECT_EQ(f.libs.MessagesTo(1), (std::vector<int32_t>{PM_PLUGIN_START, PM_BASE_OPENED, PM_OPTIONS_CHANGED,
                                                          PM_BASE_DONE, PM_PLUGIN_STOP}));
}

// Two switched-on plug-ins (tags 1 and 2), one of which ends the program from inside a call.
struct EndingTrainer : PluginTrainer {
    // Both libraries are registered and a one-entry base is written before any case runs.
    EndingTrainer() {
        libs.Scripted("a.so", 1, u"Alpha");
        libs.Scripted("b.so", 2, u"Beta");
        base = WriteBase("pet.qrv", {{"cat", "[kæt]", "кот"}});
    }
    // Switches both plug-ins on; overrides go into QuietSettings ahead of the [Plugins] section.
    void StartWith(const std::string& overrides = "") {
        WriteSettings(QuietSettings(overrides) + "[Plugins]\r\na.so=1\r\nb.so=1\r\n");
        Start();
    }
    // The plug-in or module `tag` gives `command` the first time it hears `event` (and `code`, when not 0).
    void EndWhen(int tag, int event, int32_t code, int32_t command) {
        libs.React(tag, event, code, [this, command](IQRVCore* core, const void*) {
            // Only the first trigger counts; later ones, including any the command itself causes,
            // do nothing.
            if (endedAt) return;
            // endedAt is the size of heard when the command is given, and HeardAfterTheEnd lists
            // the calls from there on.
            endedAt = libs.heard.size();
            core->lpVtbl->DoCommand(core, command);
        });
    }
    // Every call heard after the command, as (tag, message code); a call other than a message as (tag, -event).
    std::vector<std::pair<int, int32_t>> HeardAfterTheEnd() const {
        std::vector<std::pair<int, int32_t>> after;
        // With no command given yet, the loop starts at the end and the list is empty.
        for (size_t n = endedAt.value_or(libs.heard.size()); n < libs.heard.size(); ++n) {
            const Heard& h = libs.heard[n];
            // A message is kept by its code, and any other event by its event number negated.
            after.emplace_back(h.tag, h.event == SCRIPTED_MESSAGE ? h.code : -h.event);
        }
        return after;
    }

    std::filesystem::path base;
    // Empty until EndWhen's reaction first fires.
    std::optional<size_t> endedAt;
};

TEST(EndingFromAPlugin, NothingReachesAPluginOrTheModuleAfterTheLastMessages) {
    using Heards = std::vector<std::pair<int, int32_t>>;
    const struct Case {
        const char* when;
        void (*run)(EndingTrainer&, int32_t command);
        Heards afterClose;  // on HC_CLOSE; on HC_EXIT only the test module's PM_HOST_EXIT
    } cases[] = {
        // Start-up goes no further: neither the second plug-in nor the test module is loaded.
        {"PM_PLUGIN_START of the first plug-in, with a test module to come",
         [](EndingTrainer& f, int32_t command) {
             // The module is registered but, as the expected list shows, never hears anything,
             // since start-up ends at the first plug-in.
             f.libs.ScriptedModule(9);
             f.EndWhen(1, SCRIPTED_MESSAGE, PM_PLUGIN_START, command);
             f.StartWith();
         },
         {{1, PM_PLUGIN_STOP}}},
        {"the entry state of the base reopened at start-up",
         [](EndingTrainer& f, int32_t command) {
             f.EndWhen(1, SCRIPTED_TR_INFO, 0, command);
             // Remembering is on and the last base is set, so start-up reopens the base and a.so's
             // record of its entry state triggers the command.
             f.StartWith("Remembering opened base=1\r\nLast opened base=" + f.base.string() + "\r\n");
         },
         {{1, PM_PLUGIN_STOP}, {2, PM_PLUGIN_STOP}}},
        {"the entry state of a checked answer",
         [](EndingTrainer& f, int32_t command) {
             f.StartWith();
             f.OpenThroughDialog(f.base);
             // The reaction is hooked after opening, so the opening's own record does not trigger
             // it.
             f.EndWhen(1, SCRIPTED_TR_INFO, 0, command);
             f.Answer(u"кот");
         },
         {{1, PM_PLUGIN_STOP}, {2, PM_PLUGIN_STOP}}},
        {"PM_ANSWER_CHECKED",
         [](EndingTrainer& f, int32_t command) {
             f.EndWhen(1, SCRIPTED_MESSAGE, PM_ANSWER_CHECKED, command);
             f.StartWith();
             f.OpenThroughDialog(f.base);
             f.Answer(u"кот");
         },
         {{1, PM_PLUGIN_STOP}, {2, PM_PLUGIN_STOP}}},
        {"PM_BASE_DONE",
         [](EndingTrainer& f, int32_t command) {
             f.EndWhen(1, SCRIPTED_MESSAGE, PM_BASE_DONE, command);
             f.StartWith();
             f.OpenThroughDialog(f.base);
             f.Answer(u"кот");
         },
         {{1, PM_PLUGIN_STOP}, {2, PM_PLUGIN_STOP}}},
        {"the test module's Start",
         [](EndingTrainer& f, int32_t command) {
             f.libs.ScriptedModule(9);
             f.EndWhen(9, SCRIPTED_START, 0, command);
             f.StartWith();
         },
         {{9, PM_HOST_EXIT}, {1, PM_PLUGIN_STOP}, {2, PM_PLUGIN_STOP}, {9, PM_PLUGIN_STOP}}},
    };
    for (const Case& c : cases) {
        // Each case runs twice, once with HC_CLOSE and once with HC_EXIT, each time in a fresh
        // fixture.
        for (const int32_t command : {HC_CLOSE, HC_EXIT}) {
            SCOPED_TRACE(std::string(c.when) + (command == HC_CLOSE ? ", HC_CLOSE" : ", HC_EXIT"));
            EndingTrainer f;
            c.run(f, command);
            // Stops if the trigger never fired, since an empty list after it would prove nothing.
            ASSERT_TRUE(f.endedAt);
            Heards expected = c.afterClose;
            // HC_EXIT skips the stop broadcast, so only PM_HOST_EXIT stays expected. In cases
            // without a started module, nothing is heard after the command.
            if (command == HC_EXIT) std::erase_if(expected, [](const auto& h) { return h.second != PM_HOST_EXIT; });
            EXPECT_EQ(f.HeardAfterTheEnd(), expected);
            EXPECT_TRUE(f.shell.ended);
            EXPECT_EQ(f.shell.exitStatus, 0);
            EXPECT_FALSE(f.Main().f_main.visible);
        }
    }
}

// A plug-in hears the trainer's verdict: an answer the rules accepted is right, and the answer is as typed.
TEST(PluginRecords, AnswerRightFollowsTheAnswerRules) {
    // Each case pairs a rules line with the AnswerRight expected for hAUS against Haus: 1 only
    // with Ignore case=1, and no key behaves as 0.
    const std::pair<const char*, uint8_t> cases[] = {{"", 0}, {"Ignore case=0\r\n", 0}, {"Ignore case=1\r\n", 1}};
    for (const auto& [rules, right] : cases) {
        SCOPED_TRACE(rules);
        PluginTrainer f;
        f.WriteSettings(QuietSettings() + "[Answer rules]\r\n" + rules + "[Plugins]\r\na.so=1\r\n");
        f.libs.Scripted("a.so", 1, u"Alpha");
        std::vector<std::pair<std::u16string, uint8_t>> heard;
        f.libs.React(1, SCRIPTED_TR_INFO, 0, [&heard](IQRVCore*, const void* record) {
            const auto* info = static_cast<const TTrInfo*>(record);
            heard.emplace_back(Text(info->Answer), info->AnswerRight);
        });
        f.Start();
        f.OpenThroughDialog(f.WriteBase("base.qrv", {{"house", "[h]", "Haus"}, {"tree", "[t]", "Baum"}}));
        // Drops the records from opening the base, so only the answer's record is checked.
        heard.clear();
        f.Answer(u"hAUS");
        ASSERT_EQ(heard.size(), 1u);
        // The answer reaches the plug-in as typed, with its case kept.
        EXPECT_EQ(heard[0].first, u"hAUS");
        EXPECT_EQ(heard[0].second, right);
    }
}

TEST(TestMode, ModuleTakesOverHidesTwoPagesAndHearsStartBeforeOptionsChanged) {
    PluginTrainer f;
    f.libs.ScriptedModule(9);
    f.Start();
    Tf_main& main = f.Main();
    EXPECT_TRUE(main.TestMode);
    EXPECT_FALSE(main.tab_set.visible);
    EXPECT_FALSE(main.tab_plug.visible);
    EXPECT_FALSE(main.Timer6.Enabled());
    EXPECT_EQ(main.statbar.panels[0], u"");
    // The module is loaded, then started, and hears its first message only after Start.
    EXPECT_EQ(f.libs.EventsOf(9), (std::vector<int>{SCRIPTED_LOAD, SCRIPTED_START, SCRIPTED_MESSAGE}));
    EXPECT_EQ(f.libs.MessagesTo(9), std::vector<int32_t>{PM_OPTIONS_CHANGED});
}

TEST(TestMode, EnterIsReportedAndClosingSendsHostExitThenStop) {
    PluginTrainer f;
    f.libs.ScriptedModule(9);
    f.Start();
    f.libs.heard.clear();
    f.Answer(u"whatever");
    f.Main().FormClose();
    // Enter reaches the module as PM_ANSWER_ENTERED, and closing the window sends PM_HOST_EXIT
    // before PM_PLUGIN_STOP.
    EXPECT_EQ(f.libs.MessagesTo(9), (std::vector<int32_t>{PM_ANSWER_ENTERED, PM_HOST_EXIT, PM_PLUGIN_STOP}));
}

TEST(TestMode, ExitSendsHostExitAndEndsWithoutTheStopBroadcast) {
    PluginTrainer f;
    f.libs.ScriptedModule(9);
    f.Start();
    f.libs.heard.clear();
    f.Command(HC_EXIT);
    // Only PM_HOST_EXIT is heard: exiting skips the stop broadcast, yet the shell ends and the
    // window hides.
    EXPECT_EQ(f.libs.MessagesTo(9), std::vector<int32_t>{PM_HOST_EXIT});
    EXPECT_TRUE(f.shell.ended);
    EXPECT_FALSE(f.Main().f_main.visible);
}

TEST(TestMode, ModuleWithoutInterfaceLeavesNormalMode) {
    PluginTrainer f;
    // offerNothing is 1: the module offers no interface, so it is never started and the trainer
    // stays in normal mode.
    f.libs.ScriptedModule(9).offerNothing = 1;
    f.Start();
    EXPECT_FALSE(f.Main().TestMode);
    EXPECT_TRUE(f.Main().tab_set.visible);
    EXPECT_TRUE(f.Main().tab_plug.visible);
    EXPECT_EQ(f.libs.Count(9, SCRIPTED_START), 0);
}

TEST(TestMode, NextEntryShowsNothingUntilAPositionIsSet) {
    PluginTrainer f;
    const auto base = f.WriteBase("pets.qrv", {{"cat", "[kæt]", "кот"}, {"dog", "[dɒɡ]", "пёс"}});
    auto& script = f.libs.ScriptedModule(9);
    // The module answers HC_NEXT_ENTRY with this entry: the word лиса at position 0 of 5 entries.
    TModuleEntry entry{};
    entry.Word = SysAllocString(u"лиса");
    entry.Position = 0;
    entry.EntryCount = 5;
    script.entry = &entry;
    f.Start();
    Tf_main& main = f.Main();
    main.iword.SetText(u"typed");
    f.trInfos.clear();
    f.Command(HC_NEXT_ENTRY);  // no training: asked, field emptied, nothing else
    EXPECT_EQ(f.libs.Count(9, SCRIPTED_NEXT_ENTRY), 1);
    EXPECT_EQ(main.iword.text, u"");
    EXPECT_TRUE(f.trInfos.empty());

    // Opening the base through SetTrOptions starts training at entry 1.
    TTrOptions open{SysAllocString(base.u16string().c_str()), 0, 0, 0, 0, 0, {0, 0, 0}};
    f.Core()->lpVtbl->SetTrOptions(f.Core(), &open);
    SysFreeString(open.BasePath);
    ASSERT_EQ(main.CurrentIndex, 1);
    f.trInfos.clear();
    f.Command(HC_NEXT_ENTRY);  // position 0: shown and reported, then nothing until a base opens again
    EXPECT_EQ(main.word.text, u"лиса");
    EXPECT_EQ(main.CurrentIndex, 0);
    // EntryCount 5 becomes the word count.
    EXPECT_EQ(main.WordCountN(), 5);
    ASSERT_EQ(f.trInfos.size(), 1u);
    // The record sent for this entry carries an empty word.
    EXPECT_EQ(f.trInfos[0].word, u"");
    f.Command(HC_NEXT_ENTRY);
    // A second request adds no record.
    EXPECT_EQ(f.trInfos.size(), 1u);
    // The word is freed and script.entry is cleared before this stack frame, which holds the
    // entry, goes away.
    SysFreeString(entry.Word);
    script.entry = nullptr;
}

TEST(TestMode, NullEntryShowsNothingNewButReportsTheState) {
    PluginTrainer f;
    const auto base = f.WriteBase("pets.qrv", {{"cat", "[kæt]", "кот"}, {"dog", "[dɒɡ]", "пёс"}});
    // script.entry is left unset, so HC_NEXT_ENTRY receives no entry.
    f.libs.ScriptedModule(9);
    f.Start();
    Tf_main& main = f.Main();
    TTrOptions open{SysAllocString(base.u16string().c_str()), 0, 0, 0, 0, 0, {0, 0, 0}};
    f.Core()->lpVtbl->SetTrOptions(f.Core(), &open);
    SysFreeString(open.BasePath);
    main.iword.SetText(u"typed");
    f.trInfos.clear();
    f.Command(HC_NEXT_ENTRY);
    // The current entry stays (cat at index 1), the answer field is emptied, and one record
    // reports cat.
    EXPECT_EQ(main.word.text, u"cat");
    EXPECT_EQ(main.CurrentIndex, 1);
    EXPECT_EQ(main.iword.text, u"");
    ASSERT_EQ(f.trInfos.size(), 1u);
    EXPECT_EQ(f.trInfos[0].word, u"cat");
}

}  // namespace
}  // namespace qrv::test
