/*
 * Checks the plug-in page operations of PluginHost: switching rows on and off, which buttons a row
 * enables, showing options, keeping states for names the settings file cannot store, and
 * rebuilding the list after the folder changed. Rows are addressed by row number. SwitchOn and
 * SwitchOff write the new state to the IniFile passed in, so ReadSettings shows exactly what was
 * stored.
 */
#include <gtest/gtest.h>

#include "plugin_lab.h"
#include "u_plug_msg.h"

namespace qrv::test {
namespace {

TEST(PluginPage, SwitchingOneOffTellsTheOthersThatAreStillOn) {
    PluginLab lab;
    lab.WriteSettings("[Plugins]\na.so=1\nb.so=1\n");
    lab.Scripted("a.so", 1, u"A");
    lab.Scripted("b.so", 2, u"B");
    lab.LoadPlugins();
    lab.heard.clear();
    // The plug-in switched off is not told; the one still on hears PM_PLUGIN_STOP, and only a.so's
    // value is rewritten.
    lab.Host().SwitchOff(0, lab.Settings());
    EXPECT_TRUE(lab.MessagesTo(1).empty());
    EXPECT_EQ(lab.MessagesTo(2), std::vector<int32_t>{PM_PLUGIN_STOP});
    EXPECT_EQ(lab.Host().RowText(0), u"Off A");
    EXPECT_EQ(lab.Host().Slot(1).state, 1);
    EXPECT_EQ(lab.ReadSettings(), "[Plugins]\na.so=0\nb.so=1\n");
}

TEST(PluginPage, ButtonsFollowTheSelectedRowsState) {
    PluginLab lab;
    // odd.so=2 is neither 0 nor 1; off.so has no key at all.
    lab.WriteSettings("[Plugins]\non.so=1\nodd.so=2\n");
    lab.Scripted("odd.so", 1, u"Odd");
    lab.Scripted("off.so", 2, u"Off");
    lab.Scripted("on.so", 3, u"On");
    lab.LoadPlugins();
    PluginHost& host = lab.Host();
    EXPECT_EQ(host.RowText(0), u"Off Odd");  // a stored 2 lists as off and is told nothing
    EXPECT_TRUE(lab.MessagesTo(1).empty());
    EXPECT_FALSE(host.ButtonsFor(0).has_value());  // and leaves the buttons as they were
    const struct {
        int row;
        bool on, off, options;
    } cases[] = {{-1, false, false, false}, {1, true, false, false}, {2, false, true, true}, {7, false, false, false}};
    for (const auto& c : cases) {
        const auto buttons = host.ButtonsFor(c.row);
        ASSERT_TRUE(buttons) << c.row;
        EXPECT_EQ(buttons->on, c.on) << c.row;
        EXPECT_EQ(buttons->off, c.off) << c.row;
        EXPECT_EQ(buttons->options, c.options) << c.row;
    }
}

TEST(PluginPage, OptionsReachOnlyASwitchedOnPlugin) {
    PluginLab lab;
    lab.Scripted("a.so", 1, u"A");
    lab.LoadPlugins();
    // Row 0 is still off and row 5 does not exist, so neither call reaches the plug-in.
    lab.Host().ShowOptions(0);
    lab.Host().ShowOptions(5);
    EXPECT_EQ(lab.Count(1, SCRIPTED_SHOW_OPTIONS), 0);
    lab.Host().SwitchOn(0, lab.Settings());
    lab.Host().ShowOptions(0);
    EXPECT_EQ(lab.EventsOf(1).back(), SCRIPTED_SHOW_OPTIONS);
}

// Names the settings file cannot hold as keys of their own still work for the run; nothing is written.
TEST(PluginPage, NamesThatCannotBeKeysKeepTheirStateInMemory) {
    for (const std::string name : {"a=b.so", ";c.so", "[d.so", " e.so", "f\xff.so"}) {
        PluginLab lab;
        lab.WriteSettings("[Plugins]\n");
        // The plug-in still loads and switches on in memory, while settings.ini stays as written
        // and a rebuild keeps the row on.
        lab.Scripted(name, 1, u"Odd name");
        lab.LoadPlugins();
        ASSERT_EQ(lab.Host().RowCount(), 1) << name;
        lab.Host().SwitchOn(0, lab.Settings());
        EXPECT_EQ(lab.Host().Slot(0).state, 1) << name;
        EXPECT_EQ(lab.MessagesTo(1), std::vector<int32_t>{PM_PLUGIN_START}) << name;
        EXPECT_EQ(lab.ReadSettings(), "[Plugins]\n") << name;
        lab.Host().RebuildPluginList(lab.Settings());
        EXPECT_EQ(lab.Host().RowText(0), u"On Odd name") << name;
    }
}

TEST(PluginPage, NamesDifferingOnlyInCaseDoNotShareAStoredState) {
    PluginLab lab;
    lab.WriteSettings("[Plugins]\nfoo.so=1\n");
    // The stored foo.so=1 switches neither row on, and switching Foo.so on leaves the file with
    // its single original key.
    lab.Scripted("Foo.so", 1, u"Upper");
    lab.Scripted("foo.so", 2, u"Lower");
    lab.LoadPlugins();
    EXPECT_EQ(lab.Host().RowText(0), u"Off Upper");
    EXPECT_EQ(lab.Host().RowText(1), u"Off Lower");
    lab.Host().SwitchOn(0, lab.Settings());
    EXPECT_EQ(lab.ReadSettings(), "[Plugins]\nfoo.so=1\n");
}

TEST(PluginPage, RebuildListsEveryLibraryAndRereadsTheStates) {
    PluginLab lab;
    lab.Scripted("a.so", 1, u"Alpha");
    // b.so asks for 9.0 and is refused, so after loading it has no row.
    lab.Scripted("b.so", 2, u"Refused", 9, 0);
    lab.LoadPlugins();
    lab.Host().SelectRow(0);
    lab.Install("no_entry_point.so", "Plugins/c.so");  // added since start-up
    lab.WriteSettings("[Plugins]\na.so=1\nc.so=1\n");
    lab.heard.clear();

    // The rebuild lists every file as a row in slot order, with refused and entry-less ones shown
    // with an empty name, and it rereads the states so that a.so and c.so come up On.
    lab.Host().RebuildPluginList(lab.Settings());

    PluginHost& host = lab.Host();
    ASSERT_EQ(host.RowCount(), 3);
    EXPECT_EQ(host.RowText(0), u"On Alpha");
    EXPECT_EQ(host.RowText(1), u"Off ");
    EXPECT_EQ(host.RowText(2), u"On ");
    for (int row = 0; row < 3; ++row) EXPECT_EQ(host.RowSlot(row), row);
    EXPECT_TRUE(lab.heard.empty());     // a rebuild loads nothing and tells nothing
    host.SwitchOff(2, lab.Settings());  // a slot without a plug-in still switches and stores
    EXPECT_EQ(host.RowText(2), u"Off ");
    EXPECT_NE(lab.ReadSettings().find("c.so=0"), std::string::npos);
    // Switching c.so off still tells the on plug-in a.so PM_PLUGIN_STOP.
    EXPECT_EQ(lab.MessagesTo(1), std::vector<int32_t>{PM_PLUGIN_STOP});
}

// A library added before an old one moves the old one's plug-in along with its file, so the row named
// after a file acts on that file's plug-in.
TEST(PluginPage, PluginFollowsItsFileWhenTheFolderChanged) {
    PluginLab lab;
    lab.WriteSettings("[Plugins]\nm.so=1\n");
    lab.Scripted("m.so", 1, u"Middle");
    lab.LoadPlugins();
    lab.Install("no_entry_point.so", "Plugins/a.so");
    // a.so sorts before m.so, so after the rebuild slot 0 holds a.so with no plug-in, and m.so's
    // plug-in shows in the second row.
    lab.Host().RebuildPluginList(lab.Settings());
    ASSERT_EQ(lab.Host().RowCount(), 2);
    EXPECT_EQ(lab.Host().RowText(0), u"Off ");
    EXPECT_EQ(lab.Host().RowText(1), u"On Middle");
    EXPECT_EQ(lab.Host().Slot(0).plugin, nullptr);
    lab.heard.clear();
    lab.Host().SendMessage(PM_BASE_OPENED);
    // The broadcast still reaches m.so's plug-in in its new position.
    EXPECT_EQ(lab.MessagesTo(1), std::vector<int32_t>{PM_BASE_OPENED});
}

}  // namespace
}  // namespace qrv::test
