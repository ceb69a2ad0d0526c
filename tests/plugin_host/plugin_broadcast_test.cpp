/*
 * Checks how the host delivers broadcasts to switched-on plug-ins and to the test module. It
 * covers slot order, nested broadcasts that run to their end before the outer one resumes, and
 * commands issued from inside a delivery. It also checks the TTrInfo and TTrOptions records a
 * plug-in receives. Each test builds a PluginLab, loads scripted plug-ins according to settings,
 * and uses React handlers that run inside a delivery to start nested work. The heard log, read
 * through MessagesTo and EventsOf by the tag given to Scripted, is then compared with the expected
 * order.
 */
#include <gtest/gtest.h>

#include "plugin_lab.h"
#include "plugin_host/ole_string.h"
#include "u_module_msg.h"
#include "u_plug_msg.h"

namespace qrv::test {
namespace {

// Builds a TrInfo with only the word and position set, for tests that care about nothing else in
// the record.
TrInfo EntryState(std::u16string word, int32_t position = 0) {
    TrInfo info;
    info.word = std::move(word);
    info.position = position;
    return info;
}

// Three plug-ins in slots 0, 1 and 2, all switched on.
struct ThreeOn : PluginLab {
    // Clearing heard after LoadPlugins drops the PM_PLUGIN_START each plug-in got while loading,
    // so each test compares only what its own calls caused.
    ThreeOn() {
        WriteSettings("[Plugins]\na.so=1\nb.so=1\nc.so=1\n");
        Scripted("a.so", 0, u"A");
        Scripted("b.so", 1, u"B");
        Scripted("c.so", 2, u"C");
        LoadPlugins();
        heard.clear();
    }
};

TEST(PluginBroadcast, PluginsOffTellsEachLaterPluginOncePerEarlierOne) {
    ThreeOn lab;
    const std::string stored = lab.ReadSettings();
    IQRVCore* core = lab.Host().Core();
    // Slots 0, 1 and 2 are switched off in turn, and each switch-off tells every later slot still
    // on. Slot 0's reaches 1 and 2, slot 1's reaches 2, and slot 2's reaches nobody, giving 0, 1
    // and 2 PM_PLUGIN_STOP messages.
    core->lpVtbl->DoCommand(core, HC_PLUGINS_OFF);
    EXPECT_TRUE(lab.MessagesTo(0).empty());
    EXPECT_EQ(lab.MessagesTo(1), std::vector<int32_t>{PM_PLUGIN_STOP});
    EXPECT_EQ(lab.MessagesTo(2), (std::vector<int32_t>{PM_PLUGIN_STOP, PM_PLUGIN_STOP}));
    for (int row = 0; row < 3; ++row) EXPECT_EQ(lab.Host().RowText(row).substr(0, 4), u"Off ");
    // The plug-in controls switch once for the whole command, and the stored states are not
    // rewritten, so settings.ini reads exactly as before.
    EXPECT_EQ(lab.services.plugControlsSwitched, 1);
    EXPECT_TRUE(lab.services.commands.empty());  // the host's own command
    EXPECT_EQ(lab.ReadSettings(), stored);
}

// A broadcast started inside another runs to its end; the outer one then goes on with its next slot.
TEST(PluginBroadcast, NestedBroadcastRunsToItsEndAndTheOuterOneGoesOn) {
    ThreeOn lab;
    // Slot 0 answers PM_BASE_DONE by sending PM_BASE_OPENED, which reaches slots 0, 1 and 2 before
    // the outer PM_BASE_DONE moves on to slot 1, so slots 1 and 2 hear OPENED first.
    lab.React(0, SCRIPTED_MESSAGE, PM_BASE_DONE,
              [&](IQRVCore*, const void*) { lab.Host().SendMessage(PM_BASE_OPENED); });
    lab.Host().SendMessage(PM_BASE_DONE);
    EXPECT_EQ(lab.MessagesTo(0), (std::vector<int32_t>{PM_BASE_DONE, PM_BASE_OPENED}));
    EXPECT_EQ(lab.MessagesTo(1), (std::vector<int32_t>{PM_BASE_OPENED, PM_BASE_DONE}));
    EXPECT_EQ(lab.MessagesTo(2), (std::vector<int32_t>{PM_BASE_OPENED, PM_BASE_DONE}));
}

TEST(PluginBroadcast, PluginsOffFromInsideABroadcastStopsTheRestOfIt) {
    ThreeOn lab;
    // Slot 1 switches everything off while hearing PM_ANSWER_CHECKED. Slot 0 goes off, telling 1
    // and 2, then slot 1 goes off, telling 2. The outer broadcast then finds slot 2 off and skips
    // it.
    lab.React(1, SCRIPTED_MESSAGE, PM_ANSWER_CHECKED,
              [](IQRVCore* core, const void*) { core->lpVtbl->DoCommand(core, HC_PLUGINS_OFF); });
    lab.Host().SendMessage(PM_ANSWER_CHECKED);
    EXPECT_EQ(lab.MessagesTo(0), std::vector<int32_t>{PM_ANSWER_CHECKED});
    EXPECT_EQ(lab.MessagesTo(1), (std::vector<int32_t>{PM_ANSWER_CHECKED, PM_PLUGIN_STOP}));
    EXPECT_EQ(lab.MessagesTo(2), (std::vector<int32_t>{PM_PLUGIN_STOP, PM_PLUGIN_STOP}));  // off before its turn
}

// Closing or ending the program from inside a broadcast reaches the trainer; the broadcast finishes.
TEST(PluginBroadcast, CloseAndExitFromInsideABroadcastReachTheTrainer) {
    for (const int32_t command : {HC_CLOSE, HC_EXIT}) {
        ThreeOn lab;
        // Each command gets a fresh lab; the command reaches FakeServices exactly once, and slot 2
        // still hears the message after slot 0 issued it.
        lab.React(0, SCRIPTED_MESSAGE, PM_BASE_OPENED,
                  [command](IQRVCore* core, const void*) { core->lpVtbl->DoCommand(core, command); });
        lab.Host().SendMessage(PM_BASE_OPENED);
        EXPECT_EQ(lab.services.commands, std::vector<int32_t>{command});
        EXPECT_EQ(lab.MessagesTo(2), std::vector<int32_t>{PM_BASE_OPENED});
    }
}

TEST(PluginBroadcast, SwitchedOffPluginHearsNothing) {
    PluginLab lab;
    // off.so has no key in [Plugins], so it loads switched off.
    lab.WriteSettings("[Plugins]\non.so=1\n");
    lab.Scripted("off.so", 1, u"Off");
    lab.Scripted("on.so", 2, u"On");
    lab.LoadPlugins();
    lab.heard.clear();
    lab.Host().SendMessage(PM_BASE_OPENED);
    lab.Host().SendTrInfo(TrInfo{});
    lab.Host().SendTrOptions(TrOptions{});
    // Tag 1 records no event at all, not even the entry-state or option records sent directly to
    // the host.
    EXPECT_TRUE(lab.EventsOf(1).empty());
    EXPECT_EQ(lab.EventsOf(2), (std::vector<int>{SCRIPTED_MESSAGE, SCRIPTED_TR_INFO, SCRIPTED_TR_OPTIONS}));
}

TEST(PluginBroadcast, EntryStateReachesThePluginFieldByField) {
    PluginLab lab;
    lab.WriteSettings("[Plugins]\na.so=1\n");
    lab.Scripted("a.so", 1, u"A");
    lab.LoadPlugins();
    // Positional initialisation fills the six strings, the two flags and the seven numbers in
    // turn; the numbers are all distinct, so a swapped field shows up as a failed check.
    TrInfo info{u"b.qrv", u"/x/b.qrv", u"house", u"дом", u"дом", u"0:1:5", true, true, 3, 10, 2, 4, 5, 6, 7};
    TTrInfo seen{};
    std::u16string strings[6];
    // The handler copies the record and turns each QRV_BSTR into text while the delivery is still
    // running.
    lab.React(1, SCRIPTED_TR_INFO, 0, [&](IQRVCore*, const void* record) {
        seen = *static_cast<const TTrInfo*>(record);
        const QRV_BSTR fields[] = {seen.BaseName, seen.BasePath, seen.Word, seen.Translation, seen.Answer, seen.Clock};
        for (int n = 0; n < 6; ++n) strings[n] = Text(fields[n]);
    });
    lab.Host().SendTrInfo(info);
    EXPECT_EQ(strings[0], u"b.qrv");
    EXPECT_EQ(strings[1], u"/x/b.qrv");
    EXPECT_EQ(strings[2], u"house");
    EXPECT_EQ(strings[3], u"дом");
    EXPECT_EQ(strings[4], u"дом");
    EXPECT_EQ(strings[5], u"0:1:5");
    EXPECT_EQ(seen.Active, 1);
    EXPECT_EQ(seen.AnswerRight, 1);
    // Every reserved byte must arrive zeroed; OR-ing them gives 0 only if each one is 0.
    EXPECT_EQ(seen.Reserved1[0] | seen.Reserved1[1] | seen.Reserved1[2] | seen.Reserved2[0], 0);
    EXPECT_EQ(seen.Position, 3);
    EXPECT_EQ(seen.EntryCount, 10);
    EXPECT_EQ(seen.EntryIndex, 2);
    EXPECT_EQ(seen.CorrectWords, 4);
    EXPECT_EQ(seen.IncorrectWords, 5);
    EXPECT_EQ(seen.CorrectLetters, 6);
    EXPECT_EQ(seen.IncorrectLetters, 7);
    // The length counts UTF-16 units, so the three Cyrillic letters give 3.
    EXPECT_EQ(SysStringLen(seen.Translation), 3u);
}

TEST(PluginBroadcast, SentOptionsHaveNoPathAndNoFinishLock) {
    PluginLab lab;
    lab.WriteSettings("[Plugins]\na.so=1\n");
    lab.Scripted("a.so", 1, u"A");
    lab.LoadPlugins();
    // The first options carry a path and a set finish-lock flag, yet the record the plug-in
    // receives must still have BasePath null and FinishLocked 0, while the other flags pass
    // through as 1 or 0.
    lab.Host().SendTrOptions(TrOptions{u"/ignored.qrv", true, false, true, true, true});
    lab.Host().SendTrOptions(TrOptions{u"", false, true, false, false, false});
    std::vector<TTrOptions> sent;
    for (const Heard& h : lab.heard)
        if (h.event == SCRIPTED_TR_OPTIONS) sent.push_back(h.options);
    ASSERT_EQ(sent.size(), 2u);
    const TTrOptions& first = sent[0];
    EXPECT_EQ(first.BasePath, nullptr);
    EXPECT_EQ(first.RememberBase, 1);
    EXPECT_EQ(first.BlockNotices, 0);
    EXPECT_EQ(first.Statistics, 1);
    EXPECT_EQ(first.ShowLocked, 1);
    EXPECT_EQ(first.FinishLocked, 0);
    const TTrOptions& second = sent[1];
    EXPECT_EQ(second.BlockNotices, 1);
    EXPECT_EQ(second.Statistics, 0);
    EXPECT_EQ(second.Reserved[0] | second.Reserved[1] | second.Reserved[2], 0);
}

// A plug-in reads its record after a nested delivery refilled it: the strings it holds stay readable
// until its own call returns (the sanitizer build turns a freed string into a failure here).
TEST(PluginBroadcast, RecordStringsOutliveANestedRefill) {
    PluginLab lab;
    lab.WriteSettings("[Plugins]\na.so=1\n");
    lab.Scripted("a.so", 1, u"A");
    lab.LoadPlugins();
    std::u16string afterNested;
    // DoCommand is reached from inside the plug-in's delivery, and this hook starts a second
    // SendTrInfo there, refilling the record the outer call still points at.
    lab.services.onCommand = [&](int32_t) { lab.Host().SendTrInfo(EntryState(u"second")); };
    lab.React(1, SCRIPTED_TR_INFO, 0, [&](IQRVCore* core, const void* record) {
        const QRV_BSTR word = static_cast<const TTrInfo*>(record)->Word;
        // The nested delivery of "second" returns here at once, so only the outer call issues the
        // command.
        if (Text(word) != u"first") return;
        core->lpVtbl->DoCommand(core, HC_REOPEN_BASE);
        // word was read from the first record before the nested refill; it must still read
        // "first".
        afterNested = Text(word);
    });
    lab.Host().SendTrInfo(EntryState(u"first"));
    EXPECT_EQ(afterNested, u"first");
}

TEST(PluginBroadcast, TestModuleHearsEveryBroadcastAfterThePluginsButNoOptions) {
    PluginLab lab;
    lab.WriteSettings("[Plugins]\na.so=1\n");
    lab.Scripted("a.so", 1, u"A");
    // Tag 9 is the test module, which LoadTestModule must find after the plug-ins are loaded.
    lab.ScriptedModule(9);
    lab.LoadPlugins();
    ASSERT_TRUE(lab.Host().LoadTestModule());
    lab.heard.clear();
    lab.Host().SendMessage(PM_OPTIONS_CHANGED);
    lab.Host().SendTrInfo(EntryState(u"", 4));
    lab.Host().SendTrOptions(TrOptions{});
    std::vector<std::pair<int, int>> order;
    for (const Heard& h : lab.heard) order.push_back({h.tag, h.event});
    // For each broadcast the plug-in hears first and the module second; SendTrOptions reaches only
    // the plug-in, giving five entries rather than six.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{1, SCRIPTED_MESSAGE},
                                                       {9, SCRIPTED_MESSAGE},
                                                       {1, SCRIPTED_TR_INFO},
                                                       {9, SCRIPTED_TR_INFO},
                                                       {1, SCRIPTED_TR_OPTIONS}}));
    // heard[3] is the module's TR_INFO, whose position must be the 4 given to EntryState.
    EXPECT_EQ(lab.heard[3].position, 4);
}

}  // namespace
}  // namespace qrv::test
