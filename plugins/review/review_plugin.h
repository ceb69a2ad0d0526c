#pragma once
#include <memory>
#include <string>

#include "kit/kept_options.h"
#include "kit/pass_follower.h"
#include "kit/plugin.h"
#include "review/review_options.h"
#include "review/review_window.h"
#include "review/reviewer.h"

namespace qrv::review {

// The spaced review as the program loads it: follows the passes, hands each opened base and each checked
// answer, graded by how the trainer took it, to the Reviewer, and shows its options window.
class ReviewPlugin : public kit::Plugin {
public:
    explicit ReviewPlugin(IQRVCore* core);
    ~ReviewPlugin() override;

protected:
    void OnMessage(int32_t code) override;
    void OnTrInfo(const TTrInfo& info) override;
    void OnLanguageChanged() override;
    std::unique_ptr<kit::OptionsWindow> MakeOptionsWindow() override;

private:
    void PassStarted(const std::u16string& basePath);
    void Answered(const kit::AnsweredEntry& entry);

    kit::KeptOptions<ReviewOptions> options_;
    Reviewer reviewer_;
    kit::PassFollower follower_;
    bool restarting_ = false;  // the last notification was Reset, which opens the same base again
};

}  // namespace qrv::review
