/* Compiled, never run: the SDK's records and slot tables must keep the binary layout plug-ins were built
 * against. Built as C11 -pedantic and as C++, for 32-bit x86 and for x86-64. */
#include <stddef.h>

#include "u_module_intf.h"
#include "u_module_msg.h"
#include "u_plug_info.h"
#include "u_plug_msg.h"

#ifdef __cplusplus
#include <type_traits>
/* In C++ a failed check reports the condition's own source text as its message, so a broken line
   names the exact expression it tested. */
#define CHECK(condition) static_assert(condition, #condition)
/* decltype of a member access gives the member's declared type, so the comparison includes the
   return type, the parameter types and the QRV_STDCALL calling convention. */
#define SAME_TYPE(expression, type) std::is_same<decltype(expression), type>::value
#else
#define CHECK(condition) _Static_assert(condition, #condition)
/* _Generic yields the integer constant 1 only when the expression's type is compatible with the
   given type, so the result can stand inside _Static_assert. */
#define SAME_TYPE(expression, type) _Generic((expression), type : 1, default : 0)
#endif

#if defined(__i386__)
/* AT carries both offsets on one line and keeps only the one for the target being built; offsets
   differ where a pointer or OLE string grows from 4 to 8 bytes. */
#define AT(type, field, offset32, offset64) CHECK(offsetof(type, field) == (offset32))
#define SIZE(type, size32, size64) CHECK(sizeof(type) == (size32))
#elif defined(__x86_64__)
#define AT(type, field, offset32, offset64) CHECK(offsetof(type, field) == (offset64))
#define SIZE(type, size32, size64) CHECK(sizeof(type) == (size64))
#else
#error "the layout check knows 32-bit x86 and x86-64"
#endif

/* Slot numbers are scaled by the width of a function pointer, so one line serves both targets:
   slot 5 must sit at 20 bytes on 32-bit x86 and at 40 on x86-64. */
#define SLOT(table, field, number) CHECK(offsetof(table, field) == (number) * sizeof(void (*)(void)))

AT(TTrInfo, BaseName, 0, 0);
/* BasePath follows one pointer, so it sits at 4 or at 8. */
AT(TTrInfo, BasePath, 4, 8);
AT(TTrInfo, Word, 8, 16);
AT(TTrInfo, Translation, 12, 24);
/* Active is the byte just after four pointers, 4 × 4 = 16 or 4 × 8 = 32; Answer then starts at the
   next pointer boundary, 20 or 40. */
AT(TTrInfo, Active, 16, 32);
AT(TTrInfo, Reserved1, 17, 33);
AT(TTrInfo, Answer, 20, 40);
AT(TTrInfo, AnswerRight, 24, 48);
AT(TTrInfo, Reserved2, 25, 49);
AT(TTrInfo, Clock, 28, 56);
/* From Position on, the offsets step by 4 on both targets, so these fields stay 4 bytes wide on
   x86-64. */
AT(TTrInfo, Position, 32, 64);
AT(TTrInfo, EntryCount, 36, 68);
AT(TTrInfo, EntryIndex, 40, 72);
AT(TTrInfo, CorrectWords, 44, 76);
AT(TTrInfo, IncorrectWords, 48, 80);
AT(TTrInfo, CorrectLetters, 52, 84);
AT(TTrInfo, IncorrectLetters, 56, 88);
/* On 32-bit the size is the last offset 56 plus 4; on x86-64 the last field ends at 92 and the
   record rounds up to 96, a multiple of the 8-byte pointer alignment. */
SIZE(TTrInfo, 60, 96);

AT(TTrOptions, BasePath, 0, 0);
AT(TTrOptions, RememberBase, 4, 8);
AT(TTrOptions, BlockNotices, 5, 9);
AT(TTrOptions, Statistics, 6, 10);
AT(TTrOptions, ShowLocked, 7, 11);
AT(TTrOptions, FinishLocked, 8, 12);
AT(TTrOptions, Reserved, 9, 13);
SIZE(TTrOptions, 12, 16);

AT(TSvcTextInfo, Text, 0, 0);
AT(TSvcTextInfo, Color, 4, 8);
AT(TSvcTextInfo, Style, 8, 12);
SIZE(TSvcTextInfo, 12, 16);

AT(TBases, Base1, 0, 0);
AT(TBases, Base2, 4, 8);
AT(TBases, Base3, 8, 16);
AT(TBases, Base4, 12, 24);
AT(TBases, Base5, 16, 32);
SIZE(TBases, 20, 40);

AT(TPlugInfo, Name, 0, 0);
AT(TPlugInfo, Reserved, 4, 8);
/* Reserved is 4 bytes wide on both targets (4 to 8, 8 to 12), and Author is then padded from 20 up
   to 24 on x86-64. */
AT(TPlugInfo, VersionMajor, 8, 12);
AT(TPlugInfo, VersionMinor, 12, 16);
AT(TPlugInfo, Author, 16, 24);
AT(TPlugInfo, Description, 20, 32);
AT(TPlugInfo, SdkMajor, 24, 40);
AT(TPlugInfo, SdkMinor, 28, 44);
SIZE(TPlugInfo, 32, 48);

AT(TAnswerCheck, EntryIndex, 0, 0);
/* TAnswerCheck holds no pointer, so every offset and its size match on the two targets. */
AT(TAnswerCheck, Verdict, 4, 4);
AT(TAnswerCheck, Shown, 8, 8);
AT(TAnswerCheck, Reserved, 9, 9);
SIZE(TAnswerCheck, 12, 12);

AT(TModuleEntry, Reserved1, 0, 0);
AT(TModuleEntry, Word, 8, 8);
/* Word is the only pointer here: Reserved2 follows it at 12 or 16, and every later offset shifts
   by the same 4 bytes. */
AT(TModuleEntry, Reserved2, 12, 16);
AT(TModuleEntry, Position, 32, 36);
AT(TModuleEntry, EntryCount, 36, 40);
SIZE(TModuleEntry, 40, 48);

CHECK(sizeof(QRV_OLECHAR) == 2);
CHECK(sizeof(QRV_GUID) == 16);
/* With the table pointer first, a pointer to the object can be read as a pointer to its slot
   table. */
CHECK(offsetof(IQRVCore, lpVtbl) == 0);
CHECK(offsetof(IQRVPlugin, lpVtbl) == 0);
CHECK(offsetof(ITestModule, lpVtbl) == 0);

SLOT(IQRVCoreVtbl, QueryInterface, 0);
SLOT(IQRVCoreVtbl, AddRef, 1);
SLOT(IQRVCoreVtbl, Release, 2);
SLOT(IQRVCoreVtbl, GetLanguage, 3);
SLOT(IQRVCoreVtbl, GetPluginsPath, 4);
SLOT(IQRVCoreVtbl, DoCommand, 5);
SLOT(IQRVCoreVtbl, SetServiceText, 6);
SLOT(IQRVCoreVtbl, SetTrOptions, 7);
SLOT(IQRVCoreVtbl, LockTraining, 8);
SLOT(IQRVCoreVtbl, GetBases, 9);
/* Checking the table's size rules out an added slot after the last checked one. */
CHECK(sizeof(IQRVCoreVtbl) == 10 * sizeof(void (*)(void)));

SLOT(IQRVPluginVtbl, QueryInterface, 0);
SLOT(IQRVPluginVtbl, AddRef, 1);
SLOT(IQRVPluginVtbl, Release, 2);
SLOT(IQRVPluginVtbl, GetPluginInfo, 3);
SLOT(IQRVPluginVtbl, HandleMessage, 4);
SLOT(IQRVPluginVtbl, HandleTrInfo, 5);
SLOT(IQRVPluginVtbl, ShowOptions, 6);
SLOT(IQRVPluginVtbl, HandleTrOptions, 7);
CHECK(sizeof(IQRVPluginVtbl) == 8 * sizeof(void (*)(void)));

CHECK(offsetof(IQRVCoreEx, lpVtbl) == 0);
SLOT(IQRVCoreExVtbl, QueryInterface, 0);
SLOT(IQRVCoreExVtbl, AddRef, 1);
SLOT(IQRVCoreExVtbl, Release, 2);
SLOT(IQRVCoreExVtbl, GetTrOptions, 3);
SLOT(IQRVCoreExVtbl, SetLastingServiceText, 4);
CHECK(sizeof(IQRVCoreExVtbl) == 5 * sizeof(void (*)(void)));

CHECK(offsetof(IQRVAnswerCheck, lpVtbl) == 0);
SLOT(IQRVAnswerCheckVtbl, QueryInterface, 0);
SLOT(IQRVAnswerCheckVtbl, AddRef, 1);
SLOT(IQRVAnswerCheckVtbl, Release, 2);
SLOT(IQRVAnswerCheckVtbl, GetAnswerCheck, 3);
CHECK(sizeof(IQRVAnswerCheckVtbl) == 4 * sizeof(void (*)(void)));

SLOT(ITestModuleVtbl, QueryInterface, 0);
SLOT(ITestModuleVtbl, AddRef, 1);
SLOT(ITestModuleVtbl, Release, 2);
SLOT(ITestModuleVtbl, Reserved, 3);
SLOT(ITestModuleVtbl, HandleMessage, 4);
SLOT(ITestModuleVtbl, HandleTrInfo, 5);
SLOT(ITestModuleVtbl, NextEntry, 6);
SLOT(ITestModuleVtbl, Start, 7);
CHECK(sizeof(ITestModuleVtbl) == 8 * sizeof(void (*)(void)));

/* Slots 3 and 4 take the variable first and the reference second; the others the reference first. */
static const IQRVCoreVtbl* core;
CHECK(SAME_TYPE(core->GetLanguage, void(QRV_STDCALL*)(QRV_BSTR*, IQRVCore*)));
CHECK(SAME_TYPE(core->GetPluginsPath, void(QRV_STDCALL*)(QRV_BSTR*, IQRVCore*)));
CHECK(SAME_TYPE(core->DoCommand, void(QRV_STDCALL*)(IQRVCore*, int32_t)));
CHECK(SAME_TYPE(core->SetServiceText, uint8_t(QRV_STDCALL*)(IQRVCore*, const TSvcTextInfo*)));
CHECK(SAME_TYPE(core->SetTrOptions, uint8_t(QRV_STDCALL*)(IQRVCore*, const TTrOptions*)));
CHECK(SAME_TYPE(core->LockTraining, void(QRV_STDCALL*)(IQRVCore*, uint32_t)));
CHECK(SAME_TYPE(core->GetBases, TBases*(QRV_STDCALL*)(IQRVCore*)));
static const IQRVAnswerCheckVtbl* answerCheck;
CHECK(SAME_TYPE(answerCheck->GetAnswerCheck, const TAnswerCheck*(QRV_STDCALL*)(IQRVAnswerCheck*)));
/* uint8_t is the return type of SetServiceText and SetTrOptions above, so it must stay one byte. */
CHECK(sizeof(uint8_t) == 1);

/* Plug-ins compare against these numbers as built, so each message and command code is pinned to
   its value. */
CHECK(PM_BASE_OPENED == 1 && PM_TRAINING_STOPPED == 2 && PM_TRAINING_RESET == 3 && PM_OPTIONS_CHANGED == 4);
CHECK(PM_BASE_DONE == 5 && PM_ANSWER_CHECKED == 6 && PM_PLUGIN_START == 7 && PM_PLUGIN_STOP == 8);
CHECK(PM_HOST_EXIT == 102 && PM_ANSWER_ENTERED == 105);
CHECK(HC_CLOSE == 9 && HC_REOPEN_BASE == 10 && HC_CLEAR_ANSWER == 11 && HC_PLUGINS_OFF == 101);
CHECK(HC_EXIT == 103 && HC_SHOW == 104 && HC_NEXT_ENTRY == 106);
CHECK(QRV_SDK_VERSION_MAJOR == 1 && QRV_SDK_VERSION_MINOR == 3);
CHECK(QRV_VERDICT_WRONG == 0 && QRV_VERDICT_EXACT == 1 && QRV_VERDICT_BY_RULES == 2);
/* The constant is compared after a cast to QRV_HRESULT, so the check holds whether that type is
   signed or unsigned. */
CHECK(QRV_E_NOINTERFACE == (QRV_HRESULT)0x80004002u);
