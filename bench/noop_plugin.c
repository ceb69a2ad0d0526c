/* A plug-in whose every operation does nothing: what is measured around it is the host's own cost. */
#include "u_plug_info.h"

/* A single static info block, which GetPluginInfo returns by address. Its last two fields carry
   the SDK version the plug-in is built against. */
static TPlugInfo info = {NULL, 0, 1, 0, NULL, NULL, QRV_SDK_VERSION_MAJOR, QRV_SDK_VERSION_MINOR};

/* Offers no further interfaces. It sets the out pointer to NULL and returns QRV_E_NOINTERFACE
   whatever id is asked for. */
static QRV_HRESULT QRV_STDCALL QueryInterface(IQRVPlugin* self, const QRV_GUID* iid, void** object) {
    (void)self, (void)iid;
    *object = NULL;
    return QRV_E_NOINTERFACE;
}
/* The plug-in is one static object, so reference counting is a stub: AddRef and Release always
   return 1, and nothing is ever freed. */
static uint32_t QRV_STDCALL AddRef(IQRVPlugin* self) {
    (void)self;
    return 1;
}
static uint32_t QRV_STDCALL Release(IQRVPlugin* self) {
    (void)self;
    return 1;
}
static TPlugInfo* QRV_STDCALL GetPluginInfo(IQRVPlugin* self) {
    (void)self;
    return &info;
}
static void QRV_STDCALL HandleMessage(IQRVPlugin* self, int32_t code) {
    (void)self, (void)code;
}
static void QRV_STDCALL HandleTrInfo(IQRVPlugin* self, const TTrInfo* entry) {
    (void)self, (void)entry;
}
static void QRV_STDCALL ShowOptions(IQRVPlugin* self) {
    (void)self;
}
static void QRV_STDCALL HandleTrOptions(IQRVPlugin* self, const TTrOptions* options) {
    (void)self, (void)options;
}

/* Initialization is positional, so these functions must stay in the order in which IQRVPluginVtbl
   declares its slots. */
static const IQRVPluginVtbl slots = {QueryInterface, AddRef,       Release,     GetPluginInfo,
                                     HandleMessage,  HandleTrInfo, ShowOptions, HandleTrOptions};
static IQRVPlugin plugin = {&slots};

/* Hands the host the same static plug-in object on every call and ignores the core pointer. */
QRV_EXPORT void QRV_STDCALL LoadPlugin(IQRVPlugin** result, IQRVCore* core) {
    (void)core;
    *result = &plugin;
}
