/*
 * Tests how the host takes up a test module from testmodule/testmodule.so under a PluginLab
 * folder. A scripted module tagged 9 records each call it receives. Loading must call it to load
 * and then to start, and afterwards it receives module messages and plug-in messages. Every faulty
 * install leaves the host in normal mode without showing a message, and NextModuleEntry hands back
 * a copy of the module's entry.
 */
#include <gtest/gtest.h>

#include "plugin_lab.h"
#include "u_module_msg.h"
#include "u_plug_msg.h"

namespace qrv::test {
namespace {

TEST(TestModule, TakesOverAfterStartWhenItOffersItsInterface) {
    PluginLab lab;
    lab.ScriptedModule(9);
    EXPECT_TRUE(lab.Host().LoadTestModule());
    EXPECT_TRUE(lab.Host().HasTestModule());
    EXPECT_EQ(lab.EventsOf(9), (std::vector<int>{SCRIPTED_LOAD, SCRIPTED_START}));
    lab.Host().SendModuleMessage(PM_HOST_EXIT);
    lab.Host().SendMessage(PM_PLUGIN_STOP);
    EXPECT_EQ(lab.MessagesTo(9), (std::vector<int32_t>{PM_HOST_EXIT, PM_PLUGIN_STOP}));
}

TEST(TestModule, NoModuleMeansNormalModeWithoutAMessage) {
    const struct {
        const char* name;
        std::function<void(PluginLab&)> install;
    } cases[] = {
        {"no file", [](PluginLab&) {}},
        {"a folder",
         [](PluginLab& lab) { std::filesystem::create_directories(lab.Folder() / "testmodule/testmodule.so"); }},
        {"no LoadModule", [](PluginLab& lab) { lab.Install("no_entry_point.so", "testmodule/testmodule.so"); }},
        {"a plug-in, not a module",
         [](PluginLab& lab) { lab.Install("scripted_plugin.so", "testmodule/testmodule.so"); }},
        {"in the working folder", [](PluginLab& lab) { lab.Install("scripted_module.so", "testmodule.so"); }},
        {"empty variable", [](PluginLab& lab) { lab.ScriptedModule(9).offerNothing = 1; }},
    };
    // Each case builds a fresh lab, so no earlier install is left in the folder; the
    // working-folder case puts the module at the top of the folder rather than under testmodule/.
    for (const auto& c : cases) {
        PluginLab lab;
        c.install(lab);
        EXPECT_FALSE(lab.Host().LoadTestModule()) << c.name;
        EXPECT_FALSE(lab.Host().HasTestModule()) << c.name;
        // A module that cannot be used is passed over silently: ShowMessage is never reached.
        EXPECT_TRUE(lab.services.messages.empty()) << c.name;
        EXPECT_EQ(lab.Count(9, SCRIPTED_START), 0) << c.name;
    }
}

TEST(TestModule, NextEntryIsCopiedWhileTheModulesRecordIsValid) {
    PluginLab lab;
    auto& script = lab.ScriptedModule(9);
    TModuleEntry entry{};
    entry.Word = SysAllocString(u"кот");
    entry.Position = 3;
    entry.EntryCount = 12;
    script.entry = &entry;
    // Before LoadTestModule there is no module to ask, so the call yields nothing.
    EXPECT_FALSE(lab.Host().NextModuleEntry());  // not loaded yet
    ASSERT_TRUE(lab.Host().LoadTestModule());
    const auto next = lab.Host().NextModuleEntry();
    // The word is freed before the result is read, so the checks below pass only if the host
    // copied the text.
    SysFreeString(entry.Word);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->word, u"кот");
    EXPECT_EQ(next->position, 3);
    EXPECT_EQ(next->entryCount, 12);
    script.entry = nullptr;
    EXPECT_FALSE(lab.Host().NextModuleEntry());
    // Two calls reached the module, the one after loading and the one that saw a null entry; the
    // call made before loading never reached it.
    EXPECT_EQ(lab.Count(9, SCRIPTED_NEXT_ENTRY), 2);
}

}  // namespace
}  // namespace qrv::test
