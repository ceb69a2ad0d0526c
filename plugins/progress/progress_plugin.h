#pragma once
#include <memory>
#include <string>

#include "kit/pass_follower.h"
#include "kit/plugin.h"
#include "progress/progress_window.h"

namespace qrv::progress {

// Keeps a journal of the learner's passes: one line for each pass that reached the end of its base or was
// finished, with at least one answer, in progress.tsv in the plug-ins folder. Its options window draws
// the last 8 weeks from it.
class ProgressPlugin : public kit::Plugin {
public:
    explicit ProgressPlugin(IQRVCore* core);
    ~ProgressPlugin() override;

protected:
    void OnMessage(int32_t code) override;
    void OnTrInfo(const TTrInfo& info) override;
    std::unique_ptr<kit::OptionsWindow> MakeOptionsWindow() override;

private:
    void Record(const kit::PassSummary& pass);

    kit::PassFollower follower_;
    std::string chosenBase_;  // the window's choice, for the run
    std::u16string notWritten_;  // why the last pass is not in the journal; empty once one is
};

}  // namespace qrv::progress
