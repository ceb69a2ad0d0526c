/*
 * Death tests for recovery after a plug-in crash. A scripted library is made to raise SIGSEGV
 * inside the trainer, and EXPECT_EXIT checks that the process dies with the fatal-signal status
 * and output. A second Start of the same fixture then shows what the trainer did with the crash
 * record left behind. The checks cover the box shown once, which plug-in row is switched off, what
 * the surviving plug-in hears, the rewritten settings and the record's removal. A third test
 * writes a crash record by hand through FormatCrashRecord, and checks that a plug-in or the test
 * module is left out for one start only.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>
#include <vector>

#include "plugin_host/crash_record.h"
#include "support/scripted_libraries.h"
#include "support/fatal_signals.h"
#include "support/trainer_fixture.h"
#include "u_plug_msg.h"

namespace qrv::test {
namespace {

// Fixture whose ScriptedLibraries writes its scripted libraries into the fixture's folder, where
// each Start finds them.
struct PluginTrainer : TrainerFixture {
    ScriptedLibraries libs{Folder()};
};

// Prefixes the plug-in list puts before a switched-on and a switched-off plug-in's name.
const std::u16string kOn = EnglishText(86), kOff = EnglishText(87);

// The whole round: a plug-in dies as the program starts it; the next start switches it off, says so once,
// and leaves the other plug-in as it was.
TEST(CrashedPluginDeathTest, NextStartSwitchesItOffAndSaysSoOnce) {
    PluginTrainer f;
    // Both plug-ins are stored as switched on, so only the crash can turn crasher.so off.
    f.WriteSettings(QuietSettings() + "[Plugins]\r\ncalm.so=1\r\ncrasher.so=1\r\n");
    f.libs.Scripted("calm.so", 1, u"Calm");
    auto& crasher = f.libs.Scripted("crasher.so", 2, u"Crasher");
    // crasher.so segfaults when it receives the PM_PLUGIN_START message, that is, while the
    // program is starting it.
    crasher.fault = SCRIPTED_SEGFAULT;
    crasher.faultEvent = SCRIPTED_MESSAGE;
    crasher.faultCode = PM_PLUGIN_START;
    const FatalEnd end = EndOfFatalSignal(SIGSEGV, "SEGV");
    // EXPECT_EXIT runs Start in a child process, which must die by SIGSEGV with the status and
    // output EndOfFatalSignal gives. Files the child writes stay on disk for the parent's next
    // Start.
    EXPECT_EXIT(f.Start(), end.status, end.output);

    // The parent's first start reads the crash record the child left.
    f.Start();
    EXPECT_EQ(f.BoxTexts(),
              "The plug-in Crasher (Plugins/crasher.so) stopped the program the last time it ran, and has been "
              "switched off. You can switch it on again on the Plug-ins page.\n");
    EXPECT_EQ(f.Main().pluglist.items, (std::vector<std::u16string>{kOn + u" Calm", kOff + u" Crasher"}));
    // Calm still hears its start and the options-changed notice, while Crasher, switched off,
    // hears nothing at all.
    EXPECT_EQ(f.libs.MessagesTo(1), (std::vector<int32_t>{PM_PLUGIN_START, PM_OPTIONS_CHANGED}));
    EXPECT_TRUE(f.libs.MessagesTo(2).empty());
    const std::string settings = f.ReadFile("settings.ini");
    EXPECT_NE(settings.find("calm.so=1"), std::string::npos);
    EXPECT_NE(settings.find("crasher.so=0"), std::string::npos);
    // The record is removed once acted on; the third start below shows no box again.
    EXPECT_FALSE(std::filesystem::exists(f.Folder() / kCrashRecordFile));

    f.Stop();
    f.shell.boxes.clear();
    // A third start with the boxes cleared shows none, and crasher.so stays off because settings
    // now hold crasher.so=0.
    f.Start();
    EXPECT_TRUE(f.shell.boxes.empty());
    EXPECT_TRUE(f.Main().pluglist.items[1].starts_with(kOff));  // the fixture forgot its name at its last release
}

// Stands for the trainer's own code that a plug-in's call runs: the timers and handlers its options
// window's event loop dispatches.
void FaultInTrainerCode() {
    // Writes through a small invalid address to raise SIGSEGV; volatile makes the store happen as
    // written.
    int* volatile nowhere = reinterpret_cast<int*>(16);
    *nowhere = 1;
}

// The next start switches off the plug-in whose code crashed, and only that one.
TEST(CrashedPluginDeathTest, NextStartBlamesThePluginWhoseCodeCrashed) {
    const std::string kSwitchedOff =
        "The plug-in Crasher (Plugins/crasher.so) stopped the program the last time it ran, and has been "
        "switched off. You can switch it on again on the Plug-ins page.\n";
    // Each case names where the crash happens, runs it in the child, and gives the box and rows
    // expected at the next start.
    const struct {
        const char* name;
        std::function<void(PluginTrainer&)> crash;
        std::string box;
        std::vector<std::u16string> rows;
    } cases[] = {
        {"the trainer's code, while the plug-in's options window is open",
         [](PluginTrainer& f) {
             // Showing crasher's options window runs a fault in the trainer's own code. The case
             // expects no box and both rows still on, so this crash is not blamed on the plug-in.
             f.libs.React(2, SCRIPTED_SHOW_OPTIONS, 0, [](IQRVCore*, const void*) { FaultInTrainerCode(); });
             f.Main().pluglist.itemIndex = 1;
             f.Main().pluglistClick();
             f.Main().plugs_optClick();
         },
         "",
         {kOn + u" Calm", kOn + u" Crasher"}},
        {"a thread the plug-in started, while the trainer waits for the learner",
         [](PluginTrainer& f) {
             // Looks up scripted_fault_now in crasher.so and calls it directly; this crash is
             // expected to be blamed on crasher.so.
             reinterpret_cast<void (*)()>(f.libs.Symbol("Plugins/crasher.so", "scripted_fault_now"))();
         },
         kSwitchedOff,
         {kOn + u" Calm", kOff + u" Crasher"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginTrainer f;
        f.WriteSettings(QuietSettings() + "[Plugins]\r\ncalm.so=1\r\ncrasher.so=1\r\n");
        f.libs.Scripted("calm.so", 1, u"Calm");
        auto& crasher = f.libs.Scripted("crasher.so", 2, u"Crasher");
        crasher.fault = SCRIPTED_SEGFAULT_ON_THREAD;
        const FatalEnd end = EndOfFatalSignal(SIGSEGV, "SEGV");
        // Start and the crash both run inside the child, so the parent's fixture first starts
        // after the child has died.
        EXPECT_EXIT(
            {
                f.Start();
                c.crash(f);
            },
            end.status, end.output);

        f.Start();
        EXPECT_EQ(f.BoxTexts(), c.box);
        EXPECT_EQ(f.Main().pluglist.items, c.rows);
    }
}

// A crash record written by hand stands for the crash: at this start the named library is left
// out, and at the next it returns.
TEST(CrashedPlugin, WhatIsLeftOutAtThisStartIsSaidAndComesBackAtTheNext) {
    const struct {
        const char* name;
        CrashedLibrary record;
        const char* box;
        bool testMode;  // at the start after
        // One row means crasher.so is missing from the list; two means both plug-ins are listed
        // because only the test module was left out.
        size_t rows;    // at this start
    } cases[] = {
        {"a plug-in that died while loading",
         {"Plugins/crasher.so", u"", true},
         "The plug-in crasher.so (Plugins/crasher.so) stopped the program while it was being loaded the last "
         "time. It has been switched off, and is not loaded at this start.\n",
         false,
         1},
        {"the test module",
         {"testmodule/testmodule.so", u"", false},
         "The test module (testmodule/testmodule.so) stopped the program the last time it ran. It is not loaded "
         "at this start, so the trainer runs without it.\n",
         true,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginTrainer f;
        f.libs.Scripted("calm.so", 1, u"Calm");
        f.libs.Scripted("crasher.so", 2, u"Crasher");
        // The test module exists only in the case that expects TestMode at the following start, so
        // TestMode false now shows it was left out.
        if (c.testMode) f.libs.ScriptedModule(9);
        f.WriteFile(kCrashRecordFile, FormatCrashRecord(c.record));
        f.StartQuietly();
        EXPECT_EQ(f.BoxTexts(), c.box);
        EXPECT_FALSE(f.Main().TestMode);
        EXPECT_TRUE(f.Main().tab_plug.visible);
        EXPECT_EQ(f.Main().pluglist.items.size(), c.rows);
        // The module tagged 9 is neither loaded nor started at this start.
        EXPECT_TRUE(f.libs.EventsOf(9).empty());

        f.Stop();
        f.shell.boxes.clear();
        // With the record gone, the next start shows no box, and a present test module takes over
        // again.
        f.Start();
        EXPECT_TRUE(f.shell.boxes.empty());
        EXPECT_EQ(f.Main().TestMode, c.testMode);
    }
}

}  // namespace
}  // namespace qrv::test
