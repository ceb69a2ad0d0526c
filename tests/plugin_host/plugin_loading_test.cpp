/*
 * Checks how PluginHost scans the Plugins folder when loading. It covers which files get slots,
 * which plug-ins load and become rows, the SDK version rule, the limit on libraries, and that only
 * a stored on state makes a plug-in hear PM_PLUGIN_START. Slots follow folder order and include
 * files that fail to load, while rows list only accepted plug-ins, and RowSlot maps a row back to
 * its slot. The last tests load libraries built outside the scripting fixtures and check the host
 * operations they reach through FakeServices.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "plugin_lab.h"
#include "u_plug_msg.h"

namespace qrv::test {
namespace {

// Reads every row's text in row order.
std::vector<std::u16string> Rows(PluginHost& host) {
    std::vector<std::u16string> rows;
    for (int row = 0; row < host.RowCount(); ++row) rows.push_back(host.RowText(row));
    return rows;
}

TEST(PluginLoading, FreshFolderListsEveryPluginOffAndTellsThemNothing) {
    PluginLab lab;
    lab.Scripted("b.so", 2, u"Beta");
    lab.Scripted("A.so", 1, u"Alpha");
    lab.LoadPlugins();
    EXPECT_EQ(Rows(lab.Host()), (std::vector<std::u16string>{u"Off Alpha", u"Off Beta"}));  // folder order
    EXPECT_TRUE(lab.MessagesTo(1).empty());
    EXPECT_TRUE(lab.MessagesTo(2).empty());
    // The reported folder ends with a separator.
    EXPECT_EQ(lab.Host().PluginsFolder(), (lab.Folder() / "Plugins" / "").string());
    EXPECT_TRUE(lab.services.messages.empty());
}

TEST(PluginLoading, StoredOnPluginAloneHearsPluginStart) {
    PluginLab lab;
    // Only a stored 1 switches a plug-in on at load; b.so=0 stays off and is told nothing.
    lab.WriteSettings("[Plugins]\na.so=1\nb.so=0\n");
    lab.Scripted("a.so", 1, u"Alpha");
    lab.Scripted("b.so", 2, u"Beta");
    lab.LoadPlugins();
    EXPECT_EQ(lab.MessagesTo(1), std::vector<int32_t>{PM_PLUGIN_START});
    EXPECT_TRUE(lab.MessagesTo(2).empty());
    EXPECT_EQ(Rows(lab.Host()), (std::vector<std::u16string>{u"On Alpha", u"Off Beta"}));
}

// Every broken library is passed over without a message, holds no reference of the host's, and the good
// plug-in after them all still loads.
TEST(PluginLoading, BrokenLibrariesAreSkippedSilentlyAndHoldNothing) {
    PluginLab lab;
    std::ofstream(lab.PluginsFolder() / "a_empty.so");
    std::ofstream(lab.PluginsFolder() / "b_garbage.so") << "\x7f"
                                                           "ELF this is not a library at all";
    std::filesystem::create_directory(lab.PluginsFolder() / "c_folder.so");
    lab.Install("scripted_plugin_i386.so", "Plugins/d_32bit.so");
    const auto foreign = lab.Install("scripted_plugin.so", "Plugins/e_aarch64.so");
    {
        std::fstream patch(foreign, std::ios::in | std::ios::out | std::ios::binary);
        patch.seekp(18);
        patch.write("\xb7\x00", 2);  // e_machine: AArch64
    }
    lab.Install("unresolved_symbol.so", "Plugins/f_unresolved.so");
    lab.Install("no_entry_point.so", "Plugins/g_no_entry.so");
    // h offers no plug-in and i gives no info; both open as libraries but produce no row.
    lab.Scripted("h_offers_nothing.so", 8, u"").offerNothing = 1;
    lab.Scripted("i_no_info.so", 9, u"No info").infoNull = 1;
    lab.Scripted("j_good.so", 10, u"Good");
    // Taken before loading, so the later comparison counts only references the plug-ins kept.
    const uint32_t before = lab.CoreReferences();

    lab.LoadPlugins();

    // Files a to j, apart from the folder, take slots 0 to 8 in order, so j_good lands in slot 8;
    // every other entry fails before becoming a row.
    EXPECT_EQ(Rows(lab.Host()), std::vector<std::u16string>{u"Off Good"});
    EXPECT_EQ(lab.Host().RowSlot(0), 8);  // the folder is not a file, so it takes no slot
    EXPECT_TRUE(lab.services.messages.empty());
    // i_no_info's plug-in must be freed, leaving no reference behind.
    EXPECT_EQ(lab.ReferencesHeld("Plugins/i_no_info.so"), 0u);
    EXPECT_EQ(lab.EventsOf(9).back(), SCRIPTED_FREED);
    EXPECT_EQ(lab.CoreReferences(), before + 1);  // only the good plug-in keeps one
    EXPECT_EQ(lab.Host().Slot(5).fileName, "g_no_entry.so");
    EXPECT_EQ(lab.Host().Slot(5).library, nullptr);  // the library without LoadPlugin was let go
    EXPECT_NE(lab.Host().Slot(6).library, nullptr);  // an empty variable keeps the library loaded
}

TEST(PluginLoading, SdkVersionRuleCountsTheMinorPartInTenths) {
    const struct {
        int32_t major, minor;
        bool accepted;
    } cases[] = {{1, 3, true},
                 {1, 2, true},
                 {1, 0, true},
                 {0, 9, true},
                 {0, 13, true},
                 {1, 4, false},
                 {0, 14, false},
                 {2, 0, false},
                 {1, 30, false},
                 {-5, 61, true},
                 {INT32_MAX, 0, false},
                 {0, INT32_MIN, true},
                 {INT32_MIN, INT32_MAX, true},
                 {INT32_MAX, INT32_MIN, false}};
    // The cases fit the rule major * 10 + minor <= 13 computed without overflow. For example, 1.3
    // gives 13 and passes, 1.4 gives 14 and fails, -5.61 gives 11 and passes, and INT32_MAX.0
    // fails instead of wrapping negative.
    for (const auto& c : cases)
        EXPECT_EQ(SdkVersionAccepted(c.major, c.minor), c.accepted) << c.major << "." << c.minor;
}

TEST(PluginLoading, PluginNeedingANewerSdkIsRefusedWithTheMessageAndReleased) {
    PluginLab lab;
    // a.so asks for 1.4, one tenth past the limit, and is refused; b.so's 0.13 sits exactly on it.
    lab.Scripted("a.so", 1, u"Newer", 1, 4);
    lab.Scripted("b.so", 2, u"Fine", 0, 13);
    lab.LoadPlugins();
    // The refusal is the only message shown, and it names the plug-in and the version it asked
    // for.
    EXPECT_EQ(lab.services.messages, std::vector<std::u16string>{u"Minimal Sdk Version for Newer is 1.4"});
    EXPECT_EQ(Rows(lab.Host()), std::vector<std::u16string>{u"Off Fine"});
    EXPECT_EQ(lab.ReferencesHeld("Plugins/a.so"), 0u);
    EXPECT_NE(lab.Host().Slot(0).library, nullptr);  // the library itself stays loaded
}

TEST(PluginLoading, RowsMapToTheSlotsTheyShow) {
    PluginLab lab;
    lab.Scripted("a.so", 1, u"First");
    // b.so asks for 2.0 and is refused, so it holds slot 1 but gets no row; the second row
    // therefore maps to c.so in slot 2.
    auto& refused = lab.Scripted("b.so", 2, u"Second", 2, 0);
    (void)refused;
    auto& third = lab.Scripted("c.so", 3, u"Third");
    third.info.VersionMajor = 4;
    third.info.VersionMinor = 7;
    third.info.Author = SysAllocString(u"Ann");
    third.info.Description = SysAllocString(u"Counts");
    lab.LoadPlugins();
    ASSERT_EQ(lab.Host().RowCount(), 2);
    EXPECT_EQ(lab.Host().RowSlot(1), 2);
    const auto shown = lab.Host().SelectRow(1);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->name, u"Third");
    // The version shows as major.minor from the info: 4 and 7 give "4.7".
    EXPECT_EQ(shown->version, u"4.7");
    EXPECT_EQ(shown->author, u"Ann");
    EXPECT_EQ(shown->description, u"Counts");
    // SwitchOn takes a row, not a slot: row 1 switches c.so on, tells it PM_PLUGIN_START and
    // stores c.so=1.
    lab.Host().SwitchOn(1, lab.Settings());
    EXPECT_EQ(lab.MessagesTo(3), std::vector<int32_t>{PM_PLUGIN_START});
    EXPECT_NE(lab.ReadSettings().find("c.so=1"), std::string::npos);
}

TEST(PluginLoading, NullStringsInTheDescriptionReadAsEmpty) {
    PluginLab lab;
    // A null name reads as empty, so the row text is the mark and a space, and the version reads
    // 0.0.
    lab.Scripted("a.so", 1, nullptr);
    lab.LoadPlugins();
    ASSERT_EQ(lab.Host().RowCount(), 1);
    EXPECT_EQ(lab.Host().RowText(0), u"Off ");
    const auto shown = lab.Host().SelectRow(0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->name, u"");
    EXPECT_EQ(shown->author, u"");
    EXPECT_EQ(shown->version, u"0.0");
}

TEST(PluginLoading, OnlyTheFirstHundredLibrariesAreConsidered) {
    PluginLab lab;
    // p000 to p099 fill slots 0 to 99 with libraries that lack an entry point.
    for (int n = 0; n < 100; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "p%03d.so", n);
        lab.Install("no_entry_point.so", std::string("Plugins/") + name);
    }
    lab.Scripted("p100.so", 1, u"Hundred and first");
    lab.Install("no_entry_point.so", "Plugins/p101.so");  // beyond the table
    lab.LoadPlugins();
    // p100.so still has its name in slot 100, but its plug-in is never loaded or told anything,
    // and no row appears.
    EXPECT_EQ(lab.Host().Slot(100).fileName, "p100.so");
    EXPECT_TRUE(lab.EventsOf(1).empty());
    EXPECT_EQ(lab.Host().RowCount(), 0);
}

TEST(PluginLoading, LibrariesComeOnlyFromThePluginsFolder) {
    PluginLab lab;
    // A library outside Plugins, one in a subfolder and a .txt file each get no slot.
    lab.Install("scripted_plugin.so", "elsewhere.so");
    lab.Install("scripted_plugin.so", "Plugins/sub/nested.so");
    lab.Install("scripted_plugin.so", "Plugins/not_a_library.txt");
    lab.LoadPlugins();
    EXPECT_EQ(lab.Host().RowCount(), 0);
    EXPECT_EQ(lab.Host().Slot(0).fileName, "");
    const auto working = std::filesystem::current_path();
    // Opening by bare name from the program folder must fail, which shows the loader never
    // searches the working folder.
    std::filesystem::current_path(lab.Folder());
    EXPECT_EQ(SharedLibrary::Open("elsewhere.so"), nullptr);  // never through the working folder
    // Restores the working folder so later tests are unaffected.
    std::filesystem::current_path(working);
}

TEST(PluginLoading, PluginWrittenFromTheTablesAloneUsesEveryHostOperation) {
    PluginLab lab;
    lab.WriteSettings("[Plugins]\ntables.so=1\n");
    lab.services.language = u"English";
    // Only entries 1 and 3 are set; the expected report lists just those two, by file name and
    // one-based position.
    lab.services.recentBases = {"/home/u/Bases/animals.qrv", "", "/b/colours.qrv", "", ""};
    lab.Install("tables_only_plugin.so", "Plugins/tables.so");
    lab.LoadPlugins();
    ASSERT_EQ(lab.Host().RowCount(), 1);
    EXPECT_EQ(lab.Host().RowText(0), u"On Tables only");
    const auto shown = lab.Host().SelectRow(0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->version, u"3.4");
    EXPECT_EQ(shown->description, u"Built without the SDK headers");
    // The report is read straight from the library's exported symbol and reflects the values the
    // plug-in fetched through the host.
    auto report = reinterpret_cast<const char* (*)()>(lab.Symbol("Plugins/tables.so", "tables_only_report"));
    EXPECT_EQ(std::string(report()),
              "language=English folder=" + lab.Host().PluginsFolder() + " shown=1 base1=animals.qrv base3=colours.qrv");
    ASSERT_EQ(lab.services.serviceTexts.size(), 1u);
    EXPECT_EQ(lab.services.serviceTexts[0].text, u"Hello from the tables");
    EXPECT_EQ(lab.services.serviceTexts[0].colour, 2);
    EXPECT_EQ(lab.services.serviceTexts[0].style, 1);
    // Loading the plug-in leads to one service text, one training lock and one HC_CLEAR_ANSWER,
    // each recorded by FakeServices.
    EXPECT_EQ(lab.services.locks, std::vector<bool>{true});
    EXPECT_EQ(lab.services.commands, std::vector<int32_t>{HC_CLEAR_ANSWER});
}

TEST(Examples, HelloPluginGreetsAndNamesWrongAnswers) {
    PluginLab lab;
    lab.WriteSettings("[Plugins]\nhello.so=1\n");
    lab.Install("hello_plugin.so", "Plugins/hello.so");
    lab.LoadPlugins();
    ASSERT_EQ(lab.Host().RowCount(), 1);
    EXPECT_EQ(lab.Host().RowText(0), u"On Hello");
    // The answer differs from the translation, making it a wrong answer.
    TrInfo wrong;
    wrong.word = u"house";
    wrong.translation = u"дом";
    wrong.answer = u"дым";
    lab.Host().SendTrInfo(wrong);
    // Two texts arrive in order: the greeting, then the word in colour 2.
    ASSERT_EQ(lab.services.serviceTexts.size(), 2u);
    EXPECT_EQ(lab.services.serviceTexts[0].text, u"Hello!");
    EXPECT_EQ(lab.services.serviceTexts[1].text, u"house");
    EXPECT_EQ(lab.services.serviceTexts[1].colour, 2);
}

}  // namespace
}  // namespace qrv::test
