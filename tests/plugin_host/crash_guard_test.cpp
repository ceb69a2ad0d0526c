/*
 * Death tests for the crash guard. EXPECT_EXIT runs each scenario in a child process, where a
 * scripted plug-in or test module faults in a chosen call or on its own thread. The parent then
 * checks how the child ended and which library the record file in the lab folder names, or that no
 * record was written. Later tests plant records to check what the host does at the next start. The
 * rest cover the record's text format and the table of noted code ranges that ties a faulting
 * address to its library.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "plugin_host/crash_guard.h"
#include "plugin_host/noted_code.h"
#include "plugin_lab.h"
#include "support/fatal_signals.h"
#include "u_module_msg.h"
#include "u_plug_msg.h"

namespace qrv::test {
namespace {

// Every check plants or reads the record at this one path inside the lab folder.
std::filesystem::path RecordFile(const PluginLab& lab) {
    return lab.Folder() / kCrashRecordFile;
}

// A fault in the host's own code, which a plug-in's fault stands for everywhere else.
void FaultInHostCode() {
    // volatile keeps the store from being removed. The write to address 16 faults with SIGSEGV in
    // code belonging to the test program itself, not to any loaded library.
    int* volatile nowhere = reinterpret_cast<int*>(16);
    *nowhere = 1;
}

// The crashing plug-in, on, between two calm ones that are on too.
struct CrashLab : PluginLab {
    // All three are switched on. The numbers given to Scripted are the tags that React, Count and
    // MessagesTo take, so tag 2 is the crasher wherever a test uses CrashLab.
    CrashLab() {
        WriteSettings("[Plugins]\na.so=1\ncrasher.so=1\nz.so=1\n");
        Scripted("a.so", 1, u"Calm before");
        Scripted("crasher.so", 2, u"Crasher");
        Scripted("z.so", 3, u"Calm after");
    }
    // scripted_config is a variable inside the loaded crasher, so fields written through this
    // reference change how that copy of the library behaves from then on.
    ScriptedConfig& Crasher() { return *static_cast<ScriptedConfig*>(Symbol("Plugins/crasher.so", "scripted_config")); }
    // Arms one fault: its kind, the scripted call it fires in and, for broadcasts, the message
    // code. The default 0 suits calls that carry no code.
    void DieAt(int fault, int event, int32_t code = 0) {
        Crasher().fault = fault;
        Crasher().faultEvent = event;
        Crasher().faultCode = code;
    }
    // Runs the crasher's fault from wherever the caller is.
    void CrasherFaultsNow() { reinterpret_cast<void (*)()>(Symbol("Plugins/crasher.so", "scripted_fault_now"))(); }
};

// Expected records: the crasher with its display name, and the test module with an empty name.
// Neither died while loading.
const CrashedLibrary kCrasher{"Plugins/crasher.so", u"Crasher", false};
const CrashedLibrary kTestModule{"testmodule/testmodule.so", u"", false};

// One way to die. sanitizerReport is null where no sanitizer text is expected, for example on
// abort or an illegal instruction. whileLoading marks a fault inside LoadPlugin, which the guard
// records with an empty name and the loading flag set.
struct Crash {
    const char* name;
    int fault;
    int signal;
    const char* sanitizerReport;  // when the sanitizer's handler takes it
    int event;                    // the call the plug-in dies in
    int32_t code;
    std::function<void(PluginLab&)> afterLoading;  // what makes the host call it
    bool whileLoading;
};

// The illegal-instruction row needs no follow-up call because loading alone reaches the fault. The
// last row faults inside the C library, so only the call the host is making can tie the fault to
// the crasher.
const Crash kCrashes[] = {
    {"segmentation fault in a broadcast", SCRIPTED_SEGFAULT, SIGSEGV, "SEGV", SCRIPTED_MESSAGE, PM_ANSWER_CHECKED,
     [](PluginLab& lab) { lab.Host().SendMessage(PM_ANSWER_CHECKED); }, false},
    {"abort in an entry state", SCRIPTED_ABORT, SIGABRT, nullptr, SCRIPTED_TR_INFO, 0,
     [](PluginLab& lab) { lab.Host().SendTrInfo({}); }, false},
    {"illegal instruction in LoadPlugin", SCRIPTED_ILLEGAL_INSTRUCTION, SIGILL, nullptr, SCRIPTED_LOAD, 0,
     [](PluginLab&) {}, true},
    {"stack overflow in the options", SCRIPTED_STACK_OVERFLOW, SIGSEGV, "stack-overflow", SCRIPTED_TR_OPTIONS, 0,
     [](PluginLab& lab) { lab.Host().SendTrOptions({}); }, false},
    // Known by the call alone: the fault lies in code that is no plug-in's.
    {"segmentation fault inside the C library", SCRIPTED_SEGFAULT_IN_LIBC, SIGSEGV, "SEGV", SCRIPTED_MESSAGE,
     PM_ANSWER_CHECKED, [](PluginLab& lab) { lab.Host().SendMessage(PM_ANSWER_CHECKED); }, false},
};

// The record names the plug-in; the signal then ends the child as it ends any process of this build (the
// sanitizer's handler, found before the guard, still reports it), or, with the system's own actions, kills it.
TEST(CrashGuardDeathTest, PluginDyingInACallIsRecordedAndTheSignalStillEndsTheProgram) {
    // Every crash runs twice. The first run keeps the signal actions the build installs, where
    // EndOfFatalSignal describes the end. The second restores the defaults, where the signal
    // itself must kill the child.
    for (const bool systemActions : {false, true}) {
        for (const Crash& c : kCrashes) {
            SCOPED_TRACE(std::string(c.name) + (systemActions ? ", system's actions" : ", as the build has them"));
            // A fresh lab for each run, so the record checked afterwards can come only from this
            // child.
            CrashLab lab;
            lab.DieAt(c.fault, c.event, c.code);
            const FatalEnd end =
                systemActions ? KilledByFatalSignal(c.signal) : EndOfFatalSignal(c.signal, c.sanitizerReport);
            // The block runs in a child process; the record file it leaves behind in the lab
            // folder is how the parent learns what the guard wrote.
            EXPECT_EXIT(
                {
                    if (systemActions) {
                        // The defaults go first and the guard after, so the guard sits in front of
                        // the default action, which then ends the child.
                        UseDefaultFatalActions();
                        InstallCrashGuard();
                    }
                    lab.LoadPlugins();
                    c.afterLoading(lab);
                },
                end.status, end.output);
            // A fault while loading is recorded with no name and the loading flag; any other fault
            // carries the plug-in's display name.
            const std::u16string name = c.whileLoading ? u"" : u"Crasher";
            EXPECT_EQ(TakeCrashRecordFile(RecordFile(lab)),
                      (CrashedLibrary{"Plugins/crasher.so", name, c.whileLoading}));
        }
    }
}

// A SIGSEGV handler installed before the guard must still run once the guard has written its
// record. Its exit code of 42 proves the handler ran, and the record file proves the guard acted
// before that _exit.
TEST(CrashGuardDeathTest, HandlerFoundBeforeTheGuardStillRuns) {
    CrashLab lab;
    // LoadPlugins alone sends PM_PLUGIN_START, so the crasher dies during loading without the
    // record counting as "while loading".
    lab.DieAt(SCRIPTED_SEGFAULT, SCRIPTED_MESSAGE, PM_PLUGIN_START);
    EXPECT_EXIT(
        {
            signal(SIGSEGV, [](int) {
                // Only write and _exit are called, both async-signal-safe. sizeof counts the
                // terminating NUL, hence the minus one.
                constexpr char kSaid[] = "the program's own handler ran\n";
                (void)!write(STDERR_FILENO, kSaid, sizeof kSaid - 1);
                _exit(42);
            });
            InstallCrashGuard();
            lab.LoadPlugins();
        },
        ::testing::ExitedWithCode(42), "the program's own handler ran");
    EXPECT_EQ(TakeCrashRecordFile(RecordFile(lab)), (CrashedLibrary{"Plugins/crasher.so", u"Crasher", false}));
}

// The program's own code, run from inside a call into a library (a window's event loop, a callback), is
// not the library's.
TEST(CrashGuardDeathTest, FaultInTheProgramsOwnCodeRecordsNothing) {
    // In each case host code faults while a plug-in or the test module is somewhere on the call
    // stack. The faulting address lies in no library's code, so no record may appear.
    const struct {
        const char* name;
        std::function<void(PluginLab&)> fault;
    } cases[] = {
        {"in the host, between calls",
         [](PluginLab& lab) {
             lab.Host().SendMessage(PM_BASE_OPENED);
             FaultInHostCode();
         }},
        {"in a host service a plug-in called",
         [](PluginLab& lab) {
             // The fault lies in the host's command service, which tag 2 reaches by calling
             // DoCommand from inside its broadcast handler.
             lab.services.onCommand = [](int32_t) { FaultInHostCode(); };
             lab.React(2, SCRIPTED_MESSAGE, PM_BASE_OPENED,
                       [](IQRVCore* core, const void*) { core->lpVtbl->DoCommand(core, HC_CLEAR_ANSWER); });
             lab.Host().SendMessage(PM_BASE_OPENED);
         }},
        {"while a plug-in's options window runs",
         [](PluginLab& lab) {
             // ShowOptions takes a row, and row 1 is the crasher, whose script tag is 2.
             lab.React(2, SCRIPTED_SHOW_OPTIONS, 0, [](IQRVCore*, const void*) { FaultInHostCode(); });
             lab.Host().ShowOptions(1);
         }},
        {"while the test module gives its next entry",
         [](PluginLab& lab) {
             // Tag 9 is the scripted test module; it must be set up before LoadTestModule can find
             // it.
             lab.ScriptedModule(9);
             lab.React(9, SCRIPTED_NEXT_ENTRY, 0, [](IQRVCore*, const void*) { FaultInHostCode(); });
             lab.Host().LoadTestModule();
             lab.Host().NextModuleEntry();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CrashLab lab;
        const FatalEnd end = EndOfFatalSignal(SIGSEGV, "SEGV");
        EXPECT_EXIT(
            {
                lab.LoadPlugins();
                c.fault(lab);
            },
            end.status, end.output);
        // The check is that the file was never created, so existence is tested rather than parsing
        // a record.
        EXPECT_FALSE(std::filesystem::exists(RecordFile(lab)));
    }
}

// Host -> plug-in A -> host service -> broadcast -> plug-in B: B is the one running; once the nested
// broadcast is over, A is again.
TEST(CrashGuardDeathTest, NestedCallsNameThePluginRunning) {
    // In both rows a.so, tag 1, answers PM_ANSWER_CHECKED by calling DoCommand, and the service
    // then broadcasts PM_BASE_DONE to all plug-ins. In the first row z.so dies during that nested
    // broadcast. In the second row a.so dies on PM_ANSWER_CHECKED itself, after its reaction and
    // the nested broadcast have returned.
    const struct {
        const char* name;
        int dyingTag;
        int32_t dyingCode;
        const char* file;
        const char16_t* plugin;
    } cases[] = {
        {"the plug-in the nested broadcast reached", 3, PM_BASE_DONE, "Plugins/z.so", u"Calm after"},
        {"the outer plug-in, after the nested broadcast", 1, PM_ANSWER_CHECKED, "Plugins/a.so", u"Calm before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CrashLab lab;
        // Every DoCommand made through the service starts a nested PM_BASE_DONE broadcast while
        // a.so is still inside its own call.
        lab.services.onCommand = [&lab](int32_t) { lab.Host().SendMessage(PM_BASE_DONE); };
        lab.React(1, SCRIPTED_MESSAGE, PM_ANSWER_CHECKED,
                  [](IQRVCore* core, const void*) { core->lpVtbl->DoCommand(core, HC_CLEAR_ANSWER); });
        // The fault is armed through the dying library's own scripted_config, looked up by file,
        // because here the dying plug-in is not the crasher.
        auto& dying = *static_cast<ScriptedConfig*>(lab.Symbol(std::string(c.file), "scripted_config"));
        dying.fault = SCRIPTED_SEGFAULT;
        dying.faultEvent = SCRIPTED_MESSAGE;
        dying.faultCode = c.dyingCode;
        const FatalEnd end = EndOfFatalSignal(SIGSEGV, "SEGV");
        EXPECT_EXIT(
            {
                lab.LoadPlugins();
                lab.Host().SendMessage(PM_ANSWER_CHECKED);
            },
            end.status, end.output);
        EXPECT_EQ(TakeCrashRecordFile(RecordFile(lab)), (CrashedLibrary{c.file, c.plugin, false}));
    }
}

// A library's code answers for its faults on every thread, whatever the host is calling then.
TEST(CrashGuardDeathTest, FaultInALibrarysCodeNamesThatLibraryWhateverTheHostCalls) {
    // The faulting code lies in a library, so the record must name that library even when the host
    // is calling another one, or nothing at all, and even when the fault comes on a thread the
    // library started.
    const struct {
        const char* name;
        std::function<void(CrashLab&)> fault;
        CrashedLibrary recorded;
    } cases[] = {
        {"a thread the plug-in started, while the host calls it",
         [](CrashLab& lab) {
             lab.DieAt(SCRIPTED_SEGFAULT_ON_THREAD, SCRIPTED_SHOW_OPTIONS);
             lab.Host().ShowOptions(1);
         },
         kCrasher},
        {"a thread the plug-in started, while the host calls another plug-in",
         [](CrashLab& lab) {
             // With event 0 no host call triggers the fault; CrasherFaultsNow fires it from inside
             // a.so's broadcast handler, so the crasher's thread dies while the host is calling
             // a.so.
             lab.DieAt(SCRIPTED_SEGFAULT_ON_THREAD, 0);
             lab.React(1, SCRIPTED_MESSAGE, PM_BASE_OPENED, [&lab](IQRVCore*, const void*) { lab.CrasherFaultsNow(); });
             lab.Host().SendMessage(PM_BASE_OPENED);
         },
         kCrasher},
        {"a thread the plug-in started, while the host calls nothing",
         [](CrashLab& lab) {
             lab.DieAt(SCRIPTED_SEGFAULT_ON_THREAD, 0);
             lab.CrasherFaultsNow();
         },
         kCrasher},
        {"the plug-in's code, run while the host calls another plug-in",
         [](CrashLab& lab) {
             // Here the crasher's code runs on a.so's stack. The record still names the crasher,
             // because where the faulting code lies decides, not which call is under way.
             lab.DieAt(SCRIPTED_SEGFAULT, 0);
             lab.React(1, SCRIPTED_MESSAGE, PM_BASE_OPENED, [&lab](IQRVCore*, const void*) { lab.CrasherFaultsNow(); });
             lab.Host().SendMessage(PM_BASE_OPENED);
         },
         kCrasher},
        {"a thread the test module started",
         [](CrashLab& lab) {
             // The module's config is armed directly, since CrashLab's DieAt only reaches the
             // crasher.
             auto& module = lab.ScriptedModule(9);
             module.fault = SCRIPTED_SEGFAULT_ON_THREAD;
             module.faultEvent = SCRIPTED_NEXT_ENTRY;
             lab.Host().LoadTestModule();
             lab.Host().NextModuleEntry();
         },
         kTestModule},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CrashLab lab;
        const FatalEnd end = EndOfFatalSignal(SIGSEGV, "SEGV");
        EXPECT_EXIT(
            {
                lab.LoadPlugins();
                c.fault(lab);
            },
            end.status, end.output);
        EXPECT_EQ(TakeCrashRecordFile(RecordFile(lab)), c.recorded);
    }
}

// A plain lab with no plug-ins: the test module alone dies by abort and is recorded with its path
// and an empty name.
TEST(CrashGuardDeathTest, TestModuleDyingIsRecorded) {
    PluginLab lab;
    auto& module = lab.ScriptedModule(9);
    module.fault = SCRIPTED_ABORT;
    module.faultEvent = SCRIPTED_NEXT_ENTRY;
    const FatalEnd end = EndOfFatalSignal(SIGABRT, nullptr);
    EXPECT_EXIT(
        {
            lab.Host().LoadTestModule();
            lab.Host().NextModuleEntry();
        },
        end.status, end.output);
    EXPECT_EQ(TakeCrashRecordFile(RecordFile(lab)), kTestModule);
}

// ---- The next start ----

void WriteRecord(const PluginLab& lab, const CrashedLibrary& crashed) {
    // Plants a record as the guard would have left it, so the next-start tests need no crash
    // first.
    std::ofstream(RecordFile(lab), std::ios::binary) << FormatCrashRecord(crashed);
}

TEST(CrashedLibrary, PluginLoadsSwitchedOffWhileTheOthersKeepTheirState) {
    CrashLab lab;
    lab.WriteSettings("[Plugins]\na.so=1\ncrasher.so=1\nz.so=0\n");
    WriteRecord(lab, {"Plugins/crasher.so", u"Crasher", false});
    EXPECT_EQ(lab.Host().TakeCrashRecord(), (CrashedLibrary{"Plugins/crasher.so", u"Crasher", false}));
    EXPECT_FALSE(std::filesystem::exists(RecordFile(lab)));
    // Off for this run even before it is stored, so that a settings file that cannot be written changes nothing.
    lab.LoadPlugins();
    EXPECT_EQ(lab.Host().RowText(1), u"Off Crasher");
    EXPECT_EQ(lab.Count(2, SCRIPTED_LOAD), 1);
    EXPECT_TRUE(lab.MessagesTo(2).empty());
    EXPECT_EQ(lab.MessagesTo(1), std::vector<int32_t>{PM_PLUGIN_START});
    // Storing writes crasher.so=0 and leaves every other key as it was.
    lab.Host().StoreCrashedPluginOff(lab.Settings());
    EXPECT_EQ(lab.ReadSettings(), "[Plugins]\na.so=1\ncrasher.so=0\nz.so=0\n");
    // The crasher is still off for later broadcasts, not only for the start message.
    lab.Host().SendMessage(PM_BASE_OPENED);
    EXPECT_TRUE(lab.MessagesTo(2).empty());
}

// A plug-in that died in LoadPlugin is not loaded at all: its row is gone, leaving two, and
// LoadPlugin never runs. Here StoreCrashedPluginOff is called before LoadPlugins.
TEST(CrashedLibrary, PluginThatDiedWhileLoadingIsNotLoadedAtThisStart) {
    CrashLab lab;
    WriteRecord(lab, {"Plugins/crasher.so", u"", true});
    ASSERT_TRUE(lab.Host().TakeCrashRecord());
    lab.Host().StoreCrashedPluginOff(lab.Settings());
    lab.LoadPlugins();
    EXPECT_EQ(lab.Count(2, SCRIPTED_LOAD), 0);
    ASSERT_EQ(lab.Host().RowCount(), 2);
    EXPECT_EQ(lab.Host().RowText(0), u"On Calm before");
    EXPECT_EQ(lab.Host().RowText(1), u"On Calm after");
    EXPECT_NE(lab.ReadSettings().find("crasher.so=0"), std::string::npos);
}

// Once the record names the test module, TestModuleSetAside reports it withheld, LoadTestModule
// fails and the scripted module sees no event at all.
TEST(CrashedLibrary, TestModuleIsNotLoadedAtThisStart) {
    PluginLab lab;
    lab.ScriptedModule(9);
    WriteRecord(lab, {"testmodule/testmodule.so", u"", false});
    ASSERT_TRUE(lab.Host().TakeCrashRecord());
    EXPECT_TRUE(lab.Host().TestModuleSetAside());
    EXPECT_FALSE(lab.Host().LoadTestModule());
    EXPECT_TRUE(lab.EventsOf(9).empty());
}

// Whatever lies where the record should be, nothing is set aside and the file goes, unless it is a folder.
TEST(CrashedLibrary, AnythingButARecordOfALibraryHereIsIgnoredAndRemoved) {
    // Each row breaks one rule of the format: the title line, exactly three keys each ending in a
    // line feed, a loading value of 0 or 1, UTF-8 in the name, a path kept inside Plugins that
    // names a library present now, or a size limit.
    const std::string valid = FormatCrashRecord({"Plugins/crasher.so", u"Crasher", false});
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"binary", std::string("\x7f"
                               "ELF\x02\x01\x01\0\0\0",
                               10)},
        {"another title", "# Something\nlibrary=Plugins/crasher.so\nname=Crasher\nloading=0\n"},
        {"a line short", valid.substr(0, valid.rfind("loading="))},
        {"no last line feed", valid.substr(0, valid.size() - 1)},
        {"a line more", valid + "more=1\n"},
        {"loading neither 0 nor 1", valid.substr(0, valid.size() - 2) + "2\n"},
        {"name not UTF-8",
         "# Quorvel: the library it was calling when the program died\nlibrary=Plugins/crasher.so\n"
         "name=\xff\xfe\nloading=0\n"},
        {"a file outside Plugins", FormatCrashRecord({"settings.ini", u"", false})},
        {"a path out of Plugins", FormatCrashRecord({"Plugins/../settings.ini", u"", false})},
        {"a plug-in gone since", FormatCrashRecord({"Plugins/gone.so", u"Gone", false})},
        {"a test module that is not there", FormatCrashRecord({"testmodule/testmodule.so", u"", false})},
        {"too long", valid + std::string(10000, '#')},
    };
    // After a rejected record, everything loads as if there were none: the crasher gets its start
    // message. CrashLab sets up no test module, so LoadTestModule fails without being set aside.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CrashLab lab;
        std::ofstream(RecordFile(lab), std::ios::binary) << c.bytes;
        EXPECT_EQ(lab.Host().TakeCrashRecord(), std::nullopt);
        EXPECT_FALSE(std::filesystem::exists(RecordFile(lab)));
        lab.Host().StoreCrashedPluginOff(lab.Settings());
        lab.LoadPlugins();
        EXPECT_EQ(lab.MessagesTo(2), std::vector<int32_t>{PM_PLUGIN_START});
        EXPECT_FALSE(lab.Host().LoadTestModule());
        EXPECT_FALSE(lab.Host().TestModuleSetAside());
    }
}

// A symlink at the record's path is removed without its target being read, and a folder there is
// left in place.
TEST(CrashedLibrary, RecordThatIsALinkOrAFolderIsNotFollowed) {
    CrashLab lab;
    const auto elsewhere = lab.Folder() / "elsewhere.txt";
    const std::string valid = FormatCrashRecord({"Plugins/crasher.so", u"Crasher", false});
    std::ofstream(elsewhere, std::ios::binary) << valid;
    std::filesystem::create_symlink(elsewhere, RecordFile(lab));
    EXPECT_EQ(lab.Host().TakeCrashRecord(), std::nullopt);
    EXPECT_FALSE(std::filesystem::is_symlink(RecordFile(lab)));

    // Nor does a fatal signal write through a link.
    std::filesystem::create_symlink(elsewhere, RecordFile(lab));
    // Writing a record where a link stands must leave the target's contents byte for byte as they
    // were.
    CrashRecord record(RecordFile(lab), "Plugins/z.so", false);
    record.Write();
    std::ifstream in(elsewhere, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), valid);
    std::filesystem::remove(RecordFile(lab));

    std::filesystem::create_directory(RecordFile(lab));
    EXPECT_EQ(lab.Host().TakeCrashRecord(), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(RecordFile(lab)));
}

// ---- The record ----

TEST(CrashRecordText, ReadsBackAsWrittenWithTheNameMadeOneShortLine) {
    // The name is cut to kCrashRecordNameLength UTF-16 units, and each CR, LF, tab or DEL becomes
    // one space. A cut that would split a surrogate pair drops the whole pair, so that row reads
    // back one unit shorter.
    const std::u16string longName(300, u'ж');
    const std::u16string cutBeforeAPair = std::u16string(kCrashRecordNameLength - 1, u'a') + u"😀";
    const struct {
        std::u16string name;
        std::u16string read;
    } cases[] = {
        {u"Word counter", u"Word counter"},
        {u"Счётчик слов", u"Счётчик слов"},
        {u"", u""},
        {u"two\r\nlines\tand\u007f", u"two  lines and "},
        {longName, longName.substr(0, kCrashRecordNameLength)},
        {cutBeforeAPair, cutBeforeAPair.substr(0, kCrashRecordNameLength - 1)},
    };
    for (const auto& c : cases) {
        for (const bool loading : {false, true}) {
            // Every name is tried with both loading states, so the flag cannot leak into the name
            // line or the other way round.
            const auto read = ParseCrashRecord(FormatCrashRecord({"Plugins/w.so", c.name, loading}));
            EXPECT_EQ(read, (CrashedLibrary{"Plugins/w.so", c.read, loading}));
        }
    }
}

// The setters replace the values given at construction: the record is built as loading with no
// name, yet it is written as not loading with the name set later.
TEST(CrashRecordText, RecordWritesWhatItWasLastTold) {
    PluginLab lab;
    CrashRecord record(RecordFile(lab), "Plugins/w.so", true);
    record.SetName(u"Словарь");
    record.SetWhileLoading(false);
    record.Write();
    EXPECT_EQ(TakeCrashRecordFile(RecordFile(lab)), (CrashedLibrary{"Plugins/w.so", u"Словарь", false}));
}

// ---- The noted code ----

bool Holds(const std::vector<CodeRange>& ranges, const void* address) {
    // Ranges are half-open: begin is inside a range, end is not.
    const auto at = reinterpret_cast<uintptr_t>(address);
    return std::any_of(ranges.begin(), ranges.end(), [at](const CodeRange& r) { return at >= r.begin && at < r.end; });
}

// Two copies of one file are two libraries, each with its own code.
TEST(NotedCode, EachLoadedObjectsRangesHoldItsOwnCodeOnly) {
    // Two scripts with different tags give two separate objects. a's ranges must hold its own
    // LoadPlugin but not b's, not its data symbol scripted_config and not the program's functions,
    // which ProgramCodeRanges covers instead.
    PluginLab lab;
    lab.Scripted("a.so", 1);
    lab.Scripted("b.so", 2);
    const auto a = SharedLibrary::Open(lab.PluginsFolder() / "a.so");
    const auto b = SharedLibrary::Open(lab.PluginsFolder() / "b.so");
    ASSERT_TRUE(a && b);
    const void* codeOfA = a->Symbol("LoadPlugin");
    const void* codeOfB = b->Symbol("LoadPlugin");
    const void* dataOfA = a->Symbol("scripted_config");
    const void* codeOfProgram = reinterpret_cast<const void*>(&FaultInHostCode);
    EXPECT_TRUE(Holds(a->CodeRanges(), codeOfA));
    EXPECT_FALSE(Holds(a->CodeRanges(), codeOfB));
    EXPECT_FALSE(Holds(a->CodeRanges(), dataOfA));
    EXPECT_FALSE(Holds(a->CodeRanges(), codeOfProgram));
    EXPECT_TRUE(Holds(ProgramCodeRanges(), codeOfProgram));
    EXPECT_FALSE(Holds(ProgramCodeRanges(), codeOfA));
}

// A NotedCode ties its ranges to a record for as long as it lives, with half-open lookups, so
// 0x1fff is found and 0x2000 is not. A move hands the entry on, and assigning an empty one
// withdraws it.
TEST(NotedCode, NamesItsRecordWhileItLives) {
    PluginLab lab;
    CrashRecord record(RecordFile(lab), "Plugins/w.so", false);
    const CodeRange page{0x1000, 0x2000};  // where no object is loaded
    {
        NotedCode noted({page}, &record);
        EXPECT_EQ(NotedOwnerOf(0x1000), &record);
        EXPECT_EQ(NotedOwnerOf(0x1fff), &record);
        EXPECT_EQ(NotedOwnerOf(0x2000), std::nullopt);
        NotedCode moved(std::move(noted));
        EXPECT_EQ(NotedOwnerOf(0x1800), &record);
        moved = NotedCode();
        EXPECT_EQ(NotedOwnerOf(0x1800), std::nullopt);
    }
    {
        // A library with more ranges than the table holds is not noted in part.
        const NotedCode tooMany(std::vector<CodeRange>(kNotedCodeRanges + 1, page), &record);
        // tooMany is still alive when fits is made, so being refused must leave its room in the
        // table free.
        EXPECT_EQ(NotedOwnerOf(0x1800), std::nullopt);
        const NotedCode fits({page}, &record);
        EXPECT_EQ(NotedOwnerOf(0x1800), &record);
    }
    NoteProgramCode();
    // The program's own code is noted with a null owner, which is distinct from nullopt for an
    // address that is not noted at all.
    EXPECT_EQ(NotedOwnerOf(reinterpret_cast<uintptr_t>(&FaultInHostCode)), nullptr);
}

}  // namespace
}  // namespace qrv::test
