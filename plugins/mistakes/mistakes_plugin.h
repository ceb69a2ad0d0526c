#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "kit/kept_options.h"
#include "kit/plugin.h"
#include "mistakes/bar_notice.h"
#include "mistakes/mistakes_drill.h"
#include "mistakes/mistakes_options.h"
#include "mistakes/mistakes_window.h"

class QObject;

namespace qrv::mistakes {

// The mistakes drill: keeps the entries answered wrongly in a pass in "<base> - mistakes.qrv" beside the base,
// says so in the service bar, and opens that base if the learner wishes (only in the program's window: it
// waits for the event loop).
class MistakesPlugin : public kit::Plugin {
public:
    explicit MistakesPlugin(IQRVCore* core);
    ~MistakesPlugin() override;

protected:
    void OnMessage(int32_t code) override;
    void OnTrInfo(const TTrInfo& info) override;
    std::unique_ptr<kit::OptionsWindow> MakeOptionsWindow() override;

private:
    kit::CompanionFiles& Companions();
    void Report(const mistakes::Kept& kept);
    void OpenOnceTheEndIsOver(const std::filesystem::path& base, const BarNotice& notice);

    kit::KeptOptions<MistakesOptions> options_;
    std::optional<kit::CompanionFiles> companions_;  // made at the first need
    MistakesDrill drill_;
    std::u16string account_;             // what became of the last pass, in full
    std::unique_ptr<QObject> openings_;  // an opening waiting for the event loop goes with it
};

}  // namespace qrv::mistakes
