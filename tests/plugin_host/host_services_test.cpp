/*
 * Calls the host object's C vtable slots directly, as a plug-in would, and checks through
 * lab.services what reaches the trainer. It covers reference counting and QueryInterface across
 * the three interfaces of one object, the answer-check record, and strings passed as
 * length-prefixed OLE strings. It also covers options and locks decoded from plug-in integers,
 * recent base names and commands. The object must outlive the host, trainer exceptions must stop
 * at the boundary, and OLE strings must share one layout with the SDK.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "platform/text.h"
#include "plugin_host/ole_string.h"
#include "plugin_lab.h"
#include "u_module_msg.h"
#include "u_plug_msg.h"

namespace qrv::test {
namespace {

// Members start in declaration order after PluginLab, so core exists before slots binds to its
// vtable; swapping the two fields would read an uninitialised pointer.
struct Core : PluginLab {
    IQRVCore* core = Host().Core();
    const IQRVCoreVtbl& slots = *core->lpVtbl;
};

// The IUnknown identifier and QRV_IID_QRV both return the core itself and add one reference. An
// unknown identifier returns E_NOINTERFACE and a null out-pointer E_POINTER, and neither changes
// the count.
TEST(HostObject, QueryInterfaceAnswersOnlyItsTwoIdentifiers) {
    Core lab;
    const QRV_GUID unknown = QRV_IID_IUNKNOWN_INIT, zero = QRV_IID_QRV_INIT;
    const QRV_GUID other = {0x12345678u, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    const uint32_t before = lab.CoreReferences();
    for (const QRV_GUID* iid : {&unknown, &zero}) {
        void* object = nullptr;
        EXPECT_EQ(lab.slots.QueryInterface(lab.core, iid, &object), QRV_S_OK);
        EXPECT_EQ(object, lab.core);
        EXPECT_EQ(lab.CoreReferences(), before + 1);
        lab.slots.Release(lab.core);
    }
    // Seeded non-null so the test can see a failed query clear it.
    void* object = &lab;
    EXPECT_EQ(lab.slots.QueryInterface(lab.core, &other, &object), QRV_E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(lab.slots.QueryInterface(lab.core, &unknown, nullptr), QRV_E_POINTER);
    EXPECT_EQ(lab.CoreReferences(), before);
}

// IQRVCoreEx and IQRVAnswerCheck are the same object: each hands out the others, with one count of references.
TEST(HostObject, EveryInterfaceHandsOutEveryOtherOfTheSameObject) {
    // Queries through ex or check return exactly the pointers got from core, and each adds to one
    // shared count, hence before + 2 while both are held.
    Core lab;
    const QRV_GUID iids[] = {QRV_IID_QRV_INIT, QRV_IID_QRV_CORE_EX_INIT, QRV_IID_QRV_ANSWER_CHECK_INIT};
    void* interfaces[3] = {};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(lab.slots.QueryInterface(lab.core, &iids[i], &interfaces[i]), QRV_S_OK);
    EXPECT_EQ(interfaces[0], lab.core);
    auto* ex = static_cast<IQRVCoreEx*>(interfaces[1]);
    auto* check = static_cast<IQRVAnswerCheck*>(interfaces[2]);
    const uint32_t before = lab.CoreReferences();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        void* fromEx = nullptr;
        void* fromCheck = nullptr;
        ASSERT_EQ(ex->lpVtbl->QueryInterface(ex, &iids[i], &fromEx), QRV_S_OK);
        ASSERT_EQ(check->lpVtbl->QueryInterface(check, &iids[i], &fromCheck), QRV_S_OK);
        EXPECT_EQ(fromEx, interfaces[i]);
        EXPECT_EQ(fromCheck, interfaces[i]);
        EXPECT_EQ(lab.CoreReferences(), before + 2);
        ex->lpVtbl->Release(ex);
        check->lpVtbl->Release(check);
    }
    // AddRef and Release return the new shared count. The three releases after it balance the
    // three queries that filled interfaces.
    EXPECT_EQ(check->lpVtbl->AddRef(check), before + 1);
    EXPECT_EQ(check->lpVtbl->Release(check), before);
    lab.slots.Release(lab.core);
    ex->lpVtbl->Release(ex);
    check->lpVtbl->Release(check);
}

// Each verdict maps to its QRV_VERDICT_ value, shown maps to 1 or 0 and the reserved bytes stay
// zero. GetAnswerCheck is called again after every change, so each record reflects the answer just
// told.
TEST(HostObject, GetAnswerCheckTellsHowTheTrainerTookTheLastAnswer) {
    Core lab;
    const QRV_GUID iid = QRV_IID_QRV_ANSWER_CHECK_INIT;
    void* object = nullptr;
    ASSERT_EQ(lab.slots.QueryInterface(lab.core, &iid, &object), QRV_S_OK);
    auto* check = static_cast<IQRVAnswerCheck*>(object);
    const struct {
        AnswerCheck told;
        int32_t verdict;
    } cases[] = {
        {{0, AnswerCheck::Verdict::Wrong, false}, QRV_VERDICT_WRONG},
        {{3, AnswerCheck::Verdict::Exact, false}, QRV_VERDICT_EXACT},
        {{4, AnswerCheck::Verdict::ByRules, true}, QRV_VERDICT_BY_RULES},
        {{5, AnswerCheck::Verdict::Wrong, true}, QRV_VERDICT_WRONG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told.entryIndex);
        lab.services.answerCheck = c.told;
        const TAnswerCheck* record = check->lpVtbl->GetAnswerCheck(check);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->EntryIndex, c.told.entryIndex);
        EXPECT_EQ(record->Verdict, c.verdict);
        EXPECT_EQ(record->Shown, c.told.shown ? 1 : 0);
        // The literal holds four zero bytes with its terminator; only the three reserved ones are
        // compared.
        EXPECT_EQ(std::memcmp(record->Reserved, "\0\0\0", 3), 0);
    }
    check->lpVtbl->Release(check);
}

// A plug-in may keep the host object longer than the host lives: its calls then do nothing, and its last
// Release frees the object (the sanitizer build reports a leak or a use after free otherwise).
TEST(HostObject, OutlivesTheHostAndFreesItselfOnItsLastRelease) {
    IQRVCore* kept = nullptr;
    IQRVAnswerCheck* check = nullptr;
    {
        Core lab;
        kept = lab.core;
        lab.slots.AddRef(kept);
        const QRV_GUID iid = QRV_IID_QRV_ANSWER_CHECK_INIT;
        void* object = nullptr;
        ASSERT_EQ(lab.slots.QueryInterface(kept, &iid, &object), QRV_S_OK);
        check = static_cast<IQRVAnswerCheck*>(object);
        lab.services.answerCheck = {2, AnswerCheck::Verdict::Exact, true};
    }
    const TAnswerCheck* record = check->lpVtbl->GetAnswerCheck(check);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->EntryIndex, 0);
    // One reference is left, the one taken through kept; its Release brings the count to 0 and
    // frees the object.
    EXPECT_EQ(check->lpVtbl->Release(check), 1u);
    QRV_BSTR value = nullptr;
    kept->lpVtbl->GetLanguage(&value, kept);
    kept->lpVtbl->DoCommand(kept, HC_CLOSE);
    EXPECT_NE(kept->lpVtbl->GetBases(kept), nullptr);
    EXPECT_EQ(kept->lpVtbl->SetTrOptions(kept, nullptr), 1);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(kept->lpVtbl->Release(kept), 0u);
}

// With no language loaded, the caller's string is left alone. Once one is set, the old string is
// replaced, and SysStringLen gives its length in UTF-16 units, 7 here. A null variable pointer is
// accepted.
TEST(HostObject, GetLanguageReplacesTheVariableOnlyWhenALanguageIsLoaded) {
    Core lab;
    QRV_BSTR value = SysAllocString(u"caller's");
    lab.slots.GetLanguage(&value, lab.core);
    EXPECT_EQ(Text(value), u"caller's");
    lab.services.language = u"Русский";
    lab.slots.GetLanguage(&value, lab.core);  // the old string is freed by the host
    EXPECT_EQ(Text(value), u"Русский");
    EXPECT_EQ(SysStringLen(value), 7u);
    SysFreeString(value);
    lab.slots.GetLanguage(nullptr, lab.core);
}

TEST(HostObject, GetPluginsPathIsTheProgramFolderFollowedByPlugins) {
    Core lab;
    QRV_BSTR value = nullptr;
    lab.slots.GetPluginsPath(&value, lab.core);
    // Built from the lab folder plus "Plugins/" and decoded from stored UTF-8, so a non-ASCII
    // folder name comes through intact.
    EXPECT_EQ(Text(value), FromStore((lab.Folder() / "Plugins").string() + "/"));
    SysFreeString(value);
    lab.slots.GetPluginsPath(nullptr, lab.core);
}

// A record with null text returns 0 but is still passed on with its colour, which is why two
// entries arrive; a null record returns 0 and passes nothing.
TEST(HostObject, ServiceTextIsCopiedAndEmptyTextReportsFalse) {
    Core lab;
    TSvcTextInfo text{SysAllocString(u"Hi"), 2, 1};
    EXPECT_EQ(lab.slots.SetServiceText(lab.core, &text), 1);
    SysFreeString(text.Text);  // the host kept a copy, not the caller's string
    TSvcTextInfo empty{nullptr, 7, 9};
    EXPECT_EQ(lab.slots.SetServiceText(lab.core, &empty), 0);
    EXPECT_EQ(lab.slots.SetServiceText(lab.core, nullptr), 0);
    ASSERT_EQ(lab.services.serviceTexts.size(), 2u);
    EXPECT_EQ(lab.services.serviceTexts[0].text, u"Hi");
    EXPECT_EQ(lab.services.serviceTexts[0].colour, 2);
    EXPECT_EQ(lab.services.serviceTexts[0].style, 1);
    EXPECT_EQ(lab.services.serviceTexts[1].colour, 7);
}

TEST(HostObject, SetTrOptionsReadsOnlyOneAsYesAndAlwaysReturnsTrue) {
    Core lab;
    // Each flag counts as yes only when it equals 1, so 2 and 255 read as no. The null options
    // call still returns 1 but applies nothing, leaving a single entry.
    TTrOptions options{SysAllocString(u"/b/x.qrv"), 1, 2, 1, 255, 1, {9, 9, 9}};
    EXPECT_EQ(lab.slots.SetTrOptions(lab.core, &options), 1);
    SysFreeString(options.BasePath);
    EXPECT_EQ(lab.slots.SetTrOptions(lab.core, nullptr), 1);
    ASSERT_EQ(lab.services.appliedOptions.size(), 1u);
    const TrOptions& applied = lab.services.appliedOptions[0];
    EXPECT_EQ(applied.basePath, u"/b/x.qrv");
    EXPECT_TRUE(applied.rememberBase);
    EXPECT_FALSE(applied.blockNotices);
    EXPECT_TRUE(applied.statistics);
    EXPECT_FALSE(applied.showLocked);
    EXPECT_TRUE(applied.finishLocked);
}

// Only the low byte decides. 0x101 and 0xFFFFFF01 lock; 2, 0x100 and 0xFFFFFFFF, whose low byte is
// FF, do not.
TEST(HostObject, LockTrainingTestsTheLowByteAgainstOne) {
    Core lab;
    for (const uint32_t value : {1u, 0x101u, 0xFFFFFF01u, 0u, 2u, 0x100u, 0xFFFFFFFFu})
        lab.slots.LockTraining(lab.core, value);
    EXPECT_EQ(lab.services.locks, (std::vector<bool>{true, true, true, false, false, false, false}));
}

// Only the part after the last slash is kept. An empty entry keeps the name from the previous
// call, so Base2 still reads colours.qrv, and slots never filled stay null.
TEST(HostObject, GetBasesKeepsOldNamesWhereARecentBaseBecameEmpty) {
    Core lab;
    lab.services.recentBases = {"/home/u/Bases/animals.qrv", "colours.qrv", "", "", ""};
    TBases* bases = lab.slots.GetBases(lab.core);
    EXPECT_EQ(Text(bases->Base1), u"animals.qrv");
    EXPECT_EQ(Text(bases->Base2), u"colours.qrv");
    EXPECT_EQ(bases->Base3, nullptr);
    EXPECT_EQ(bases->Base5, nullptr);
    lab.services.recentBases = {"/x/новая.qrv", "", "", "", ""};
    bases = lab.slots.GetBases(lab.core);
    EXPECT_EQ(Text(bases->Base1), u"новая.qrv");
    EXPECT_EQ(Text(bases->Base2), u"colours.qrv");
}

// Every code, out-of-range ones included, passes through unchanged and in order; only
// HC_PLUGINS_OFF is held back and counted in plugControlsSwitched.
TEST(HostObject, EveryCommandButPluginsOffGoesToTheTrainer) {
    Core lab;
    for (const int32_t code : {HC_CLOSE, HC_REOPEN_BASE, HC_CLEAR_ANSWER, HC_EXIT, HC_SHOW, HC_NEXT_ENTRY, 0, -1, 12,
                               102, INT32_MAX, INT32_MIN, HC_PLUGINS_OFF})
        lab.slots.DoCommand(lab.core, code);
    EXPECT_EQ(lab.services.commands, (std::vector<int32_t>{HC_CLOSE, HC_REOPEN_BASE, HC_CLEAR_ANSWER, HC_EXIT, HC_SHOW,
                                                           HC_NEXT_ENTRY, 0, -1, 12, 102, INT32_MAX, INT32_MIN}));
    EXPECT_EQ(lab.services.plugControlsSwitched, 1);
}

// No exception may travel through a plug-in's C code: a failing operation shows its error and returns.
TEST(HostObject, TrainerErrorsAreShownAndNeverReachThePlugin) {
    Core lab;
    lab.services.onCommand = [](int32_t) { throw std::runtime_error("Unable to write to settings.ini"); };
    lab.slots.DoCommand(lab.core, HC_REOPEN_BASE);
    // The exception's text arrives through services.errors, and nothing goes to messages.
    EXPECT_EQ(lab.services.errors, std::vector<std::u16string>{u"Unable to write to settings.ini"});
    EXPECT_TRUE(lab.services.messages.empty());
}

// Four bytes before the pointer hold the byte count, 6 for three units, and a NUL follows the
// text. SysAllocStringLen with a null source gives zeroed units, and UINT32_MAX units would need a
// byte count beyond 32 bits, so that call returns null.
TEST(OleStrings, HostAndPluginShareOneLayout) {
    QRV_BSTR text = AllocOle(u"abc");
    uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<const unsigned char*>(text) - 4, 4);
    EXPECT_EQ(bytes, 6u);
    EXPECT_EQ(text[3], 0);
    SysFreeString(text);  // the SDK frees what the host allocated
    EXPECT_EQ(AllocOle(u""), nullptr);
    EXPECT_EQ(FromOle(nullptr), u"");
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    QRV_BSTR zeros = SysAllocStringLen(nullptr, 2);
    EXPECT_EQ(SysStringLen(zeros), 2u);
    EXPECT_EQ(zeros[0] | zeros[1] | zeros[2], 0);
    SysFreeString(zeros);
    EXPECT_EQ(SysAllocStringLen(u"x", UINT32_MAX), nullptr);  // the byte length would not fit
}

// A length that claims more than the text holds stops at its NUL, as with a plain literal passed by mistake.
TEST(OleStrings, TextsFromPluginsStopAtTheirLengthOrTheirFirstNul) {
    // A uint32_t byte count directly before the text matches an OLE string's prefix, so block.text
    // passes for one. A count of 1000 stops at the NUL after "ab", and 2 bytes give one unit.
    struct {
        uint32_t bytes;
        char16_t text[4];
    } block{1000, u"ab"};
    EXPECT_EQ(FromOle(block.text), u"ab");
    block.bytes = 2;
    EXPECT_EQ(FromOle(block.text), u"a");
}

}  // namespace
}  // namespace qrv::test
