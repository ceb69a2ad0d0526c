/*
 * Quorvel plug-in SDK: the records and interfaces that cross the boundary between the program and a
 * plug-in library. C11 and C++. These headers are the whole contract; nothing else of the program is
 * needed to write a plug-in.
 *
 * A plug-in is a shared library Plugins/<name>.so in the program folder that exports LoadPlugin
 * (declared below). The program runs one user-interface thread, and every call in either direction
 * happens on it, synchronously.
 *
 * Life of a plug-in, in order:
 *  1. Start-up loads every library of Plugins/ once, in file-name order ignoring ASCII case, and calls each
 *     library's LoadPlugin once, then GetPluginInfo. A plug-in that needs a newer SDK than
 *     QRV_SDK_VERSION_MAJOR.QRV_SDK_VERSION_MINOR is refused with a message and released at once.
 *  2. The Plug-ins page lists every accepted plug-in with its on/off state, which the program keeps in
 *     settings.ini under the library's file name; a new plug-in starts switched off.
 *  3. A plug-in stored as on gets PM_PLUGIN_START right after its own loading; the user's switch-on
 *     button sends it later. Start-up ends with PM_OPTIONS_CHANGED.
 *  4. Only switched-on plug-ins hear notifications, entry states (HandleTrInfo) and training options
 *     (HandleTrOptions), in the order of their files, each broadcast running to its end even when a
 *     plug-in starts another one from inside it.
 *  5. PM_PLUGIN_STOP comes when the main window closes, when the user switches a plug-in off (to the
 *     plug-ins still on: the one switched off hears nothing more), and on HC_PLUGINS_OFF.
 *  6. Closing ends the program at once: after the PM_PLUGIN_STOP of closing nothing more reaches any
 *     plug-in, and the host's reference may never be released. Keep nothing unsaved past that message.
 *     The library is never unloaded while the program runs.
 *
 * Re-entry: a plug-in may call the host from inside any notification, and the host may then call the
 * plug-in again before that first call returns.
 *
 * Nothing may leave a plug-in but its return: no C++ exception (the host is called from C frames and
 * calls into them), no longjmp across the boundary, no signal. A plug-in that dies in a call (a
 * segmentation fault, abort(), a bus error, an illegal instruction, a division fault) ends the program;
 * the host notes which plug-in it was calling and switches that one off at the next start, with a
 * message to the user.
 *
 * References: IQRVPlugin and IQRVCore are counted (AddRef/Release, COM style). LoadPlugin hands the host
 * one counted reference to the plug-in, which the host keeps until the program ends (or releases at once
 * when it refuses the plug-in). The host reference passed to LoadPlugin is borrowed: AddRef it to keep
 * it, Release it when done; the host object frees itself with its last reference.
 *
 * Strings: every text is a QRV_BSTR, an OLE string laid out as one malloc block (see below). A null
 * QRV_BSTR is the empty string. Records handed to the plug-in (TTrInfo, TTrOptions as sent, TBases) are
 * the host's: read or copy their strings during the call, never free or change them. What the plug-in
 * hands to the host (TSvcTextInfo, TTrOptions to apply) stays the plug-in's: the host copies it during
 * the call. A string the host stores into the plug-in's variable (GetLanguage, GetPluginsPath) belongs to
 * the plug-in, which frees it with SysFreeString; the host frees what the variable held before. Each
 * field below says who owns its string and for how long.
 */
#ifndef QRV_U_PLUG_INFO_H
#define QRV_U_PLUG_INFO_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#ifndef __cplusplus
#include <uchar.h>
#endif

/* The SDK version the host implements. A plug-in states the lowest version it needs in
 * TPlugInfo.SdkMajor / SdkMinor; the host accepts it when SdkMajor + SdkMinor / 10 is at most
 * QRV_SDK_VERSION_MAJOR + QRV_SDK_VERSION_MINOR / 10, counted exactly, so a minor part of 10 or more
 * counts in tenths (with the host at 1.2, 0.12 is accepted and 1.20 refused). Set them to these macros
 * to need exactly the version you build against; a plug-in that can do without what a version added
 * (IQRVCoreEx came with 1.2, IQRVAnswerCheck with 1.3) states the version before it, and asks for the
 * addition at run time.
 * qrv_SdkVersionAccepted is the rule itself, as the host applies it. */
#define QRV_SDK_VERSION_MAJOR 1
#define QRV_SDK_VERSION_MINOR 3

/* stdcall on 32-bit x86 (the callee removes its arguments), the platform's C convention elsewhere. */
#if defined(__i386__) || defined(_M_IX86)
#if defined(_MSC_VER)
#define QRV_STDCALL __stdcall
#else
#define QRV_STDCALL __attribute__((stdcall))
#endif
#else
#define QRV_STDCALL
#endif

/* The exported entry points must keep their plain names for dlsym. */
#ifdef __cplusplus
#define QRV_EXTERN_C extern "C"
#else
#define QRV_EXTERN_C
#endif
#if defined(_WIN32)
#define QRV_EXPORT QRV_EXTERN_C __declspec(dllexport)
#else
#define QRV_EXPORT QRV_EXTERN_C __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- COM basics ---- */

typedef int32_t QRV_HRESULT;
#define QRV_S_OK ((QRV_HRESULT)0)
#define QRV_E_NOINTERFACE ((QRV_HRESULT)0x80004002u)
#define QRV_E_POINTER ((QRV_HRESULT)0x80004003u)

typedef struct QRV_GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} QRV_GUID;

/* Initialisers: IUnknown's identifier, and the all-zero identifier both interfaces carry. */
/* clang-format off */
#define QRV_IID_IUNKNOWN_INIT {0x00000000u, 0x0000u, 0x0000u, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}}
#define QRV_IID_QRV_INIT {0x00000000u, 0x0000u, 0x0000u, {0, 0, 0, 0, 0, 0, 0, 0}}
/* clang-format on */

/* IQRVCoreEx's identifier (SDK 1.2) and IQRVAnswerCheck's (SDK 1.3). */
/* clang-format off */
#define QRV_IID_QRV_CORE_EX_INIT {0x51525643u, 0x4578u, 0x0102u, {0x51, 0x75, 0x6F, 0x72, 0x76, 0x65, 0x6C, 0x31}}
#define QRV_IID_QRV_ANSWER_CHECK_INIT {0x51525643u, 0x4163u, 0x0103u, {0x51, 0x75, 0x6F, 0x72, 0x76, 0x65, 0x6C, 0x31}}
/* clang-format on */

static inline int qrv_IsEqualGUID(const QRV_GUID* a, const QRV_GUID* b) {
    return memcmp(a, b, sizeof(QRV_GUID)) == 0;
}

/* Whether a host of this SDK accepts a plug-in that needs SDK `major`.`minor` (TPlugInfo.SdkMajor and
 * SdkMinor): major + minor / 10 at most the host's, counted exactly in tenths. */
static inline int qrv_SdkVersionAccepted(int32_t major, int32_t minor) {
    return 10LL * major + minor <= 10LL * QRV_SDK_VERSION_MAJOR + QRV_SDK_VERSION_MINOR;
}

/* ---- OLE strings ----
 * One block from the C library's malloc: a 32-bit byte length, the UTF-16 text, a 16-bit NUL. The
 * string's address is 4 bytes into the block; free() of the block releases it. Host and plug-ins use
 * the same C library, so either side may free what the other allocated. */

typedef char16_t QRV_OLECHAR; /* the builtin type in C++, <uchar.h>'s in C: 16 bits either way */
typedef QRV_OLECHAR* QRV_BSTR;

/* A new string of `length` code units copied from `text` (zeros when `text` is null); null when the
 * memory is not there or the length does not fit the 32-bit byte count. */
static inline QRV_BSTR qrv_SysAllocStringLen(const QRV_OLECHAR* text, uint32_t length) {
    if (length > (UINT32_MAX - 6u) / 2u) return NULL;
    const uint32_t bytes = length * 2u;
    unsigned char* block = (unsigned char*)malloc((size_t)bytes + 6u);
    if (!block) return NULL;
    memcpy(block, &bytes, 4);
    if (text)
        memcpy(block + 4, text, bytes);
    else
        memset(block + 4, 0, bytes);
    memset(block + 4 + bytes, 0, 2);
    return (QRV_BSTR)(void*)(block + 4);
}

/* A copy of a NUL-terminated text; null for a null text. */
static inline QRV_BSTR qrv_SysAllocString(const QRV_OLECHAR* text) {
    if (!text) return NULL;
    uint32_t length = 0;
    while (text[length]) ++length;
    return qrv_SysAllocStringLen(text, length);
}

static inline void qrv_SysFreeString(QRV_BSTR text) {
    if (text) free((unsigned char*)(void*)text - 4);
}

/* Length in code units; 0 for a null string. */
static inline uint32_t qrv_SysStringLen(const QRV_OLECHAR* text) {
    uint32_t bytes = 0;
    if (text) memcpy(&bytes, (const unsigned char*)(const void*)text - 4, 4);
    return bytes / 2u;
}

/* Define QRV_SDK_NO_SYS_NAMES when another header already declares the Windows names. */
#ifndef QRV_SDK_NO_SYS_NAMES
#define SysAllocStringLen qrv_SysAllocStringLen
#define SysAllocString qrv_SysAllocString
#define SysFreeString qrv_SysFreeString
#define SysStringLen qrv_SysStringLen
#endif

/* ---- Records ----
 * Fields in this order, plain C layout: on 32-bit x86 every offset is the one noted; on 64-bit a string
 * is 8 bytes and every field aligns naturally. Byte flags are 1 for yes; any other value means no. */

/* The state of one training entry. Host-owned: valid during HandleTrInfo only. Its strings belong to the
 * host; read or copy them, never free or change them.
 *
 * Which entry: after a checked answer, the entry just answered, with one exception that existing plug-ins
 * rely on: training from the end, when Position reaches EntryCount (the second entry was answered), it
 * names the last entry, with that entry's stored answer. The entry answered going backward is
 * EntryCount + 2 - Position; its verdict shows in the counters. */
typedef struct TTrInfo {
    QRV_BSTR BaseName;        /*  0 file name of the open base, without its folder */
    QRV_BSTR BasePath;        /*  4 full path of the open base */
    QRV_BSTR Word;            /*  8 the reported entry's word */
    QRV_BSTR Translation;     /* 12 the reported entry's expected translation */
    uint8_t Active;           /* 16 1 while a training is in progress */
    uint8_t Reserved1[3];     /* 17 always 0 */
    QRV_BSTR Answer;          /* 20 the answer last stored for the reported entry during this run */
    uint8_t AnswerRight;      /* 24 1 when the trainer takes Answer as right: equal to Translation, or
                                 accepted by the answer rules the user chose (letter case, accents, ...) */
    uint8_t Reserved2[3];     /* 25 always 0 */
    QRV_BSTR Clock;           /* 28 training clock as shown, "h:m:s" without leading zeros */
    int32_t Position;         /* 32 the training's position counter */
    int32_t EntryCount;       /* 36 entries in the base */
    int32_t EntryIndex;       /* 40 number of the reported entry in the base */
    int32_t CorrectWords;     /* 44 session counters */
    int32_t IncorrectWords;   /* 48 */
    int32_t CorrectLetters;   /* 52 */
    int32_t IncorrectLetters; /* 56 */
} TTrInfo;                    /* 60 bytes */

/* The training options. As the host sends them (HandleTrOptions) the record is the host's, valid during
 * the call. As a plug-in hands them to SetTrOptions the record and its BasePath stay the plug-in's: the
 * host copies them during the call. Statistics reads in opposite senses: sent, 1 means the statistics are
 * off; applied, 1 shows the word counters. */
typedef struct TTrOptions {
    QRV_BSTR BasePath;    /* 0 sent: always null; applied: when not empty, the host opens this base */
    uint8_t RememberBase; /* 4 "Remembering opened base" */
    uint8_t BlockNotices; /* 5 "Blocking notifications" */
    uint8_t Statistics;   /* 6 see above */
    uint8_t ShowLocked;   /* 7 sent: 1 when the show button is disabled; applied: 1 locks it */
    uint8_t FinishLocked; /* 8 sent: always 0; applied: 1 disables the finish button */
    uint8_t Reserved[3];  /* 9 sent: 0; applied: ignored */
} TTrOptions;             /* 12 bytes */

/* A text for the service bar. The record and its Text stay the caller's; the host copies them. */
typedef struct TSvcTextInfo {
    QRV_BSTR Text; /* 0 the text; empty shows nothing */
    int32_t Color; /* 4 a QRV_COLOR_ code; any other keeps the bar's colour */
    int32_t Style; /* 8 a QRV_STYLE_ code; any other keeps the bar's style */
} TSvcTextInfo;    /* 12 bytes */

/* Colour codes of TSvcTextInfo.Color; the program's own notices use blue, red and green. */
#define QRV_COLOR_BLACK ((int32_t)0)
#define QRV_COLOR_BLUE ((int32_t)1)
#define QRV_COLOR_RED ((int32_t)2)
#define QRV_COLOR_GREEN ((int32_t)3)

/* Style codes of TSvcTextInfo.Style. */
#define QRV_STYLE_REGULAR ((int32_t)0)
#define QRV_STYLE_BOLD ((int32_t)1)
#define QRV_STYLE_ITALIC ((int32_t)2)
#define QRV_STYLE_UNDERLINE ((int32_t)3)

/* File names (without folders) of the five recent bases. Host-owned, returned by GetBases: valid until
 * the caller calls GetBases again; never free its strings. */
typedef struct TBases {
    QRV_BSTR Base1; /*  0 */
    QRV_BSTR Base2; /*  4 */
    QRV_BSTR Base3; /*  8 */
    QRV_BSTR Base4; /* 12 */
    QRV_BSTR Base5; /* 16 */
} TBases;           /* 20 bytes */

/* The plug-in's description. Plug-in-owned, with its strings: it must stay valid while the library is
 * loaded, since the host keeps its address and reads Name again later. The host reads these fields; a
 * plug-in may append its own. */
typedef struct TPlugInfo {
    QRV_BSTR Name;        /*  0 shown in the list and on the Plug-ins page */
    int32_t Reserved;     /*  4 not read by the host */
    int32_t VersionMajor; /*  8 the plug-in's own version, shown as major.minor */
    int32_t VersionMinor; /* 12 */
    QRV_BSTR Author;      /* 16 */
    QRV_BSTR Description; /* 20 */
    int32_t SdkMajor;     /* 24 the lowest SDK version the plug-in needs */
    int32_t SdkMinor;     /* 28 */
} TPlugInfo;              /* 32 bytes read by the host */

/* ---- Interfaces ----
 * An interface reference is the address of an object whose first member points to its slot table. Slots
 * 0 to 2 are IUnknown's. Every slot runs on the user-interface thread and may be re-entered. */

typedef struct IQRVCore IQRVCore;
typedef struct IQRVPlugin IQRVPlugin;

/* The host interface, implemented by the program. */
typedef struct IQRVCoreVtbl {
    /* 0: IUnknown's identifier or the all-zero one: the host object, one reference added; IQRVCoreEx's
     * (SDK 1.2) and IQRVAnswerCheck's (SDK 1.3): that interface of it, one reference added; any other:
     * QRV_E_NOINTERFACE and a null result. */
    QRV_HRESULT(QRV_STDCALL* QueryInterface)(IQRVCore* self, const QRV_GUID* iid, void** object);
    uint32_t(QRV_STDCALL* AddRef)(IQRVCore* self);  /* 1 */
    uint32_t(QRV_STDCALL* Release)(IQRVCore* self); /* 2: the host object frees itself with its last */
    /* 3: stores the name of the language in use into *value (freeing what *value held); leaves *value
     * alone while no language is loaded. The variable comes FIRST, the reference second. The caller
     * owns the result and frees it with SysFreeString. */
    void(QRV_STDCALL* GetLanguage)(QRV_BSTR* value, IQRVCore* self);
    /* 4: stores the plug-ins folder, ending in "/", into *value (freeing what *value held). The variable
     * comes FIRST. The caller owns the result and frees it with SysFreeString. */
    void(QRV_STDCALL* GetPluginsPath)(QRV_BSTR* value, IQRVCore* self);
    /* 5: carries out a command code (u_plug_msg.h); unknown codes do nothing. */
    void(QRV_STDCALL* DoCommand)(IQRVCore* self, int32_t command);
    /* 6: shows the text in the service bar for 8 seconds; 0 when the text is empty, else 1. */
    uint8_t(QRV_STDCALL* SetServiceText)(IQRVCore* self, const TSvcTextInfo* text);
    /* 7: applies the options as TTrOptions describes; always 1. */
    uint8_t(QRV_STDCALL* SetTrOptions)(IQRVCore* self, const TTrOptions* options);
    /* 8: a low byte of 1 stops the training clock and disables the answer field and the training
     * buttons; any other value enables them again. */
    void(QRV_STDCALL* LockTraining)(IQRVCore* self, uint32_t lock);
    /* 9: refreshes and returns the host's TBases (host-owned, see TBases). */
    TBases*(QRV_STDCALL* GetBases)(IQRVCore* self);
} IQRVCoreVtbl;

struct IQRVCore {
    const IQRVCoreVtbl* lpVtbl;
};

/* The plug-in interface, implemented by every plug-in. */
typedef struct IQRVPluginVtbl {
    QRV_HRESULT(QRV_STDCALL* QueryInterface)(IQRVPlugin* self, const QRV_GUID* iid, void** object); /* 0 */
    uint32_t(QRV_STDCALL* AddRef)(IQRVPlugin* self);                                                /* 1 */
    uint32_t(QRV_STDCALL* Release)(IQRVPlugin* self);                                               /* 2 */
    /* 3: the plug-in's description (see TPlugInfo). Called at loading for the version check and each
     * time the user selects the plug-in. */
    TPlugInfo*(QRV_STDCALL* GetPluginInfo)(IQRVPlugin* self);
    /* 4: a notification code (u_plug_msg.h), sent to switched-on plug-ins only. */
    void(QRV_STDCALL* HandleMessage)(IQRVPlugin* self, int32_t code);
    /* 5: the entry state, after a base was opened, after each checked answer, after HC_NEXT_ENTRY; see
     * TTrInfo for which entry it names when training goes backward. */
    void(QRV_STDCALL* HandleTrInfo)(IQRVPlugin* self, const TTrInfo* info);
    /* 6: the user pressed the options button; the plug-in shows its own settings. */
    void(QRV_STDCALL* ShowOptions)(IQRVPlugin* self);
    /* 7: the training options, each time the settings are applied. */
    void(QRV_STDCALL* HandleTrOptions)(IQRVPlugin* self, const TTrOptions* options);
} IQRVPluginVtbl;

struct IQRVPlugin {
    const IQRVPluginVtbl* lpVtbl;
};

/* More of the host, since SDK 1.2: asked for through IQRVCore's QueryInterface with
 * QRV_IID_QRV_CORE_EX_INIT, which hands over a counted reference (Release it when done). A host older
 * than 1.2 answers QRV_E_NOINTERFACE: a plug-in that can do without it goes on without it. */
typedef struct IQRVCoreEx IQRVCoreEx;
typedef struct IQRVCoreExVtbl {
    /* 0 to 2: the same host object as IQRVCore, and the same references; QueryInterface hands out
     * IQRVCore for IUnknown's or the all-zero identifier, this interface for its own, IQRVAnswerCheck for
     * its (SDK 1.3). */
    QRV_HRESULT(QRV_STDCALL* QueryInterface)(IQRVCoreEx* self, const QRV_GUID* iid, void** object);
    uint32_t(QRV_STDCALL* AddRef)(IQRVCoreEx* self);
    uint32_t(QRV_STDCALL* Release)(IQRVCoreEx* self);
    /* 3: the training options in force, as HandleTrOptions would tell them now; also before the host
     * has sent any. Host-owned, BasePath empty: valid until the next call into the host; never free it. */
    const TTrOptions*(QRV_STDCALL* GetTrOptions)(IQRVCoreEx* self);
    /* 4: a text for the service bar that lasts: shown once the statistics window is closed (at once
     * when it is not open), however long that takes, and kept until the next answer or base, or another
     * text. The record stays the caller's. 0 when the text is empty, else 1. */
    uint8_t(QRV_STDCALL* SetLastingServiceText)(IQRVCoreEx* self, const TSvcTextInfo* text);
} IQRVCoreExVtbl;

struct IQRVCoreEx {
    const IQRVCoreExVtbl* lpVtbl;
};

/* How the trainer took the last answer it checked (SDK 1.3). Host-owned, returned by GetAnswerCheck: valid
 * until the next call into the host; never change it. */
typedef struct TAnswerCheck {
    int32_t EntryIndex;  /* 0 number in the base of the entry answered; 0 when no answer was checked since
                            the base was opened or the pass started again */
    int32_t Verdict;     /* 4 a QRV_VERDICT_ code */
    uint8_t Shown;       /* 8 1 when the show button revealed this entry's translation after the entry came
                            up and before this answer */
    uint8_t Reserved[3]; /* 9 always 0 */
} TAnswerCheck;          /* 12 bytes */

/* Verdict codes of TAnswerCheck. */
#define QRV_VERDICT_WRONG ((int32_t)0)
#define QRV_VERDICT_EXACT ((int32_t)1)    /* the translation itself, code unit for code unit */
#define QRV_VERDICT_BY_RULES ((int32_t)2) /* right only through the answer rules the user chose: letter case,
                                             accents, blanks, an alternative */

/* More of the host, since SDK 1.3: asked for through QueryInterface of IQRVCore or IQRVCoreEx with
 * QRV_IID_QRV_ANSWER_CHECK_INIT, which hands over a counted reference (Release it when done). A host
 * older than 1.3 answers QRV_E_NOINTERFACE. */
typedef struct IQRVAnswerCheck IQRVAnswerCheck;
typedef struct IQRVAnswerCheckVtbl {
    /* 0 to 2: the same host object as IQRVCore, and the same references; QueryInterface hands out
     * IQRVCore for IUnknown's or the all-zero identifier, IQRVCoreEx and this interface for theirs. */
    QRV_HRESULT(QRV_STDCALL* QueryInterface)(IQRVAnswerCheck* self, const QRV_GUID* iid, void** object);
    uint32_t(QRV_STDCALL* AddRef)(IQRVAnswerCheck* self);
    uint32_t(QRV_STDCALL* Release)(IQRVAnswerCheck* self);
    /* 3: how the last checked answer was taken, wrong ones under "Repeat input" included (see
     * TAnswerCheck); asked from the HandleTrInfo and the PM_ANSWER_CHECKED that follow an answer, it
     * describes that answer. Host-owned: valid until the next call into the host; never change it. */
    const TAnswerCheck*(QRV_STDCALL* GetAnswerCheck)(IQRVAnswerCheck* self);
} IQRVAnswerCheckVtbl;

struct IQRVAnswerCheck {
    const IQRVAnswerCheckVtbl* lpVtbl;
};

/* The export every plug-in library has, named "LoadPlugin". Called once at start-up: store a counted
 * reference to the plug-in's IQRVPlugin into *plugin (empty at the call; leave it empty to offer none).
 * `host` may be kept after an AddRef of one's own. No result is read. */
typedef void(QRV_STDCALL* QRV_LoadPluginProc)(IQRVPlugin** plugin, IQRVCore* host);

/* Every plug-in library defines this export; QRV_EXPORT keeps it visible when the library hides the
 * rest of its symbols (as it should: -fvisibility=hidden). */
QRV_EXPORT void QRV_STDCALL LoadPlugin(IQRVPlugin** plugin, IQRVCore* host);

#ifdef __cplusplus
}
#endif

#endif
