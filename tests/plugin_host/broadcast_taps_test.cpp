#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin_host/plugin_host.h"
#include "u_plug_msg.h"

namespace qrv {
namespace {

// The host builds and is tested without the trainer; with nothing loaded a broadcast reaches only the taps.
TEST(BroadcastTaps, SeeEveryBroadcastInOrderAndAreOptional) {
    PluginHost host;
    host.SendMessage(PM_BASE_OPENED);  // no tap: nobody hears it, nothing fails

    std::vector<std::string> seen;
    host.onMessage = [&seen](int32_t code) { seen.push_back("message " + std::to_string(code)); };
    host.onTrInfo = [&seen](const TrInfo& info) { seen.push_back("entry " + std::to_string(info.entryIndex)); };
    host.onTrOptions = [&seen](const TrOptions& options) { seen.push_back(options.statistics ? "stats" : "none"); };
    TrInfo info;
    info.entryIndex = 3;
    TrOptions options;
    options.statistics = true;
    host.SendTrInfo(info);
    host.SendMessage(PM_ANSWER_CHECKED);
    host.SendTrOptions(options);
    EXPECT_EQ(seen, (std::vector<std::string>{"entry 3", "message 6", "stats"}));
}

}  // namespace
}  // namespace qrv
