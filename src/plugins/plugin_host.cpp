#include "plugins/plugin_host.h"

namespace qrv {

void PluginHost::SendMessage(int32_t code) {
    if (onMessage) onMessage(code);
}

void PluginHost::SendTrInfo(const TrInfo& info) {
    if (onTrInfo) onTrInfo(info);
}

void PluginHost::SendTrOptions(const TrOptions& options) {
    if (onTrOptions) onTrOptions(options);
}

}  // namespace qrv
