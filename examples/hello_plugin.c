/* hello_plugin.c: a minimal Quorvel plug-in. It greets in the service bar when switched on, and says
 * which entry was just answered wrong. Build: cc -shared -fPIC -I <quorvel>/sdk hello_plugin.c -o hello.so */
#include "u_plug_info.h"
#include "u_plug_msg.h"

static IQRVCore* host;
static uint32_t references;
static TPlugInfo info;

static void Say(const QRV_OLECHAR* text, uint32_t length, int32_t color) {
    TSvcTextInfo notice = {SysAllocStringLen(text, length), color, QRV_STYLE_BOLD};
    host->lpVtbl->SetServiceText(host, &notice);
    SysFreeString(notice.Text); /* the host took a copy */
}

static QRV_HRESULT QRV_STDCALL QueryInterface(IQRVPlugin* self, const QRV_GUID* iid, void** object) {
    (void)self, (void)iid;
    *object = NULL;
    return QRV_E_NOINTERFACE;
}

static uint32_t QRV_STDCALL AddRef(IQRVPlugin* self) {
    (void)self;
    return ++references;
}

static uint32_t QRV_STDCALL Release(IQRVPlugin* self) {
    (void)self;
    if (--references > 0) return references;
    SysFreeString(info.Name);
    SysFreeString(info.Author);
    SysFreeString(info.Description);
    host->lpVtbl->Release(host);
    return 0;
}

static TPlugInfo* QRV_STDCALL GetPluginInfo(IQRVPlugin* self) {
    (void)self;
    return &info;
}

static void QRV_STDCALL HandleMessage(IQRVPlugin* self, int32_t code) {
    (void)self;
    if (code == PM_PLUGIN_START) Say(u"Hello!", 6, QRV_COLOR_GREEN);
}

/* The record and its strings are the host's, valid during this call only. */
static void QRV_STDCALL HandleTrInfo(IQRVPlugin* self, const TTrInfo* entry) {
    (void)self;
    if (entry->Answer && entry->AnswerRight != 1) Say(entry->Word, SysStringLen(entry->Word), QRV_COLOR_RED);
}

static void QRV_STDCALL ShowOptions(IQRVPlugin* self) {
    (void)self;
}

static void QRV_STDCALL HandleTrOptions(IQRVPlugin* self, const TTrOptions* options) {
    (void)self, (void)options;
}

static const IQRVPluginVtbl slots = {QueryInterface, AddRef,       Release,     GetPluginInfo,
                                     HandleMessage,  HandleTrInfo, ShowOptions, HandleTrOptions};
static IQRVPlugin plugin = {&slots};

QRV_EXPORT void QRV_STDCALL LoadPlugin(IQRVPlugin** result, IQRVCore* core) {
    host = core;
    host->lpVtbl->AddRef(host); /* kept until our last Release */
    info.Name = SysAllocString(u"Hello");
    info.VersionMajor = 1;
    info.VersionMinor = 0;
    info.Author = SysAllocString(u"The Quorvel developers");
    info.Description = SysAllocString(u"Greets, and names the words answered wrong");
    info.SdkMajor = QRV_SDK_VERSION_MAJOR;
    info.SdkMinor = QRV_SDK_VERSION_MINOR;
    references = 1;
    *result = &plugin;
}
