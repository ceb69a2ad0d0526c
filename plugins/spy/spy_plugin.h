#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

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

private:
    kit::Description Describe() const;
    void SwitchedOn();
    void TryProbesOn(int32_t code);
    const std::filesystem::path& Folder();
    SpyOptions& Options();
    std::optional<std::string> Choose(Probe probe, bool on);

    std::u16string language_;
    std::optional<std::filesystem::path> folder_;  // asked once, at the first need
    std::optional<SpyOptions> options_;            // read once, at the first need
    CallLog log_;
    std::unique_ptr<SpyWindow> window_;  // goes before the log it follows
};

}  // namespace qrv::spy
