/*
 * Quorvel plug-in SDK: the test module. The library testmodule/testmodule.so in the program folder, when
 * it exports "LoadModule" and offers its interface, takes the program over: the Settings and Plug-ins
 * pages are hidden, most of the window's own handlers stand still, and the module drives the training
 * through IQRVCore. C11 and C++.
 *
 * Life of a test module: start-up loads it once, after the plug-ins, and calls LoadModule, then Start;
 * start-up's PM_OPTIONS_CHANGED follows. From then on it hears every broadcast and entry state after the
 * switched-on plug-ins, and Enter in the answer field as PM_ANSWER_ENTERED. At the end it gets
 * PM_HOST_EXIT: on HC_EXIT nothing follows; when the window closes, the broadcast PM_PLUGIN_STOP follows
 * and then nothing. The program ends at once after either, without releasing the module. Every rule of
 * u_plug_info.h on threads, re-entry, references, strings and what may leave a call holds here too.
 */
#ifndef QRV_U_MODULE_INTF_H
#define QRV_U_MODULE_INTF_H

#include "u_plug_info.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The entry the host shows on HC_NEXT_ENTRY. Module-owned: the host reads it, and its Word, only during
 * that command. The host reads the fields below; the other bytes are the module's. */
typedef struct TModuleEntry {
    uint8_t Reserved1[8];  /*  0 not read by the host */
    QRV_BSTR Word;         /*  8 the text to show as the word */
    uint8_t Reserved2[20]; /* 12 not read by the host */
    int32_t Position;      /* 32 the new position counter (0: later HC_NEXT_ENTRY show nothing) */
    int32_t EntryCount;    /* 36 the new entry count */
} TModuleEntry;            /* 40 bytes read by the host */

typedef struct ITestModule ITestModule;

/* Every slot runs on the user-interface thread and may be re-entered. */
typedef struct ITestModuleVtbl {
    QRV_HRESULT(QRV_STDCALL* QueryInterface)(ITestModule* self, const QRV_GUID* iid, void** object); /* 0 */
    uint32_t(QRV_STDCALL* AddRef)(ITestModule* self);                                                /* 1 */
    uint32_t(QRV_STDCALL* Release)(ITestModule* self);                                               /* 2 */
    void(QRV_STDCALL* Reserved)(ITestModule* self); /* 3: never called by the host */
    /* 4: every broadcast, after the plug-ins; also PM_HOST_EXIT and PM_ANSWER_ENTERED (u_module_msg.h). */
    void(QRV_STDCALL* HandleMessage)(ITestModule* self, int32_t code);
    /* 5: every entry state, after the plug-ins (host-owned record, valid during the call). */
    void(QRV_STDCALL* HandleTrInfo)(ITestModule* self, const TTrInfo* info);
    /* 6: on HC_NEXT_ENTRY: the entry to show (module-owned, see TModuleEntry); null shows nothing. */
    TModuleEntry*(QRV_STDCALL* NextEntry)(ITestModule* self);
    /* 7: once, right after loading. */
    void(QRV_STDCALL* Start)(ITestModule* self);
} ITestModuleVtbl;

struct ITestModule {
    const ITestModuleVtbl* lpVtbl;
};

/* The export "LoadModule": store a counted reference to the module's ITestModule into *module (empty at
 * the call; leave it empty and the program runs normally). `host` may be kept after an AddRef. */
typedef void(QRV_STDCALL* QRV_LoadModuleProc)(ITestModule** module, IQRVCore* host);

/* The test module library defines this export. */
QRV_EXPORT void QRV_STDCALL LoadModule(ITestModule** module, IQRVCore* host);

#ifdef __cplusplus
}
#endif

#endif
