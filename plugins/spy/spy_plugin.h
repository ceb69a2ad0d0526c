#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "kit/kept_options.h"
#include "kit/plugin.h"
#include "spy/call_log.h"
#include "spy/spy_options.h"
#include "spy/spy_window.h"

namespace qrv::spy {

// A plug-in for plug-in authors: logs every call it receives with its arguments, field by field, and the
// result of each host service its options say to try, to spy.log in the plug-ins folder and to its
// options window. The log of the run before is kept as spy-previous.log. What it asks the host for its
// own sake (its language, its folder) is not logged: only the services it tries.
class SpyPlugin : public kit::Plugin {
public:
    explicit SpyPlugin(IQRVCore* core);
    ~SpyPlugin() override;

protected:
    void OnSlotCalled(const char* slot) override;
    void OnMessage(int32_t code) override;
    void OnTrInfo(const TTrInfo& info) override;
    void OnTrOptions(const TTrOptions& options) override;
    void OnShowOptions() override;
    std::unique_ptr<kit::OptionsWindow> MakeOptionsWindow() override;

private:
    void SwitchedOn();
    void TryProbesOn(int32_t code);
    std::optional<std::string> Choose(Probe probe, bool on);

    kit::KeptOptions<SpyOptions> options_;
    CallLog log_;  // the options window, which follows it, goes first (see kit::Plugin)
};

}  // namespace qrv::spy
