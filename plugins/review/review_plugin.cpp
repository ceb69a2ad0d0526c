#include "review/review_plugin.h"

#include "review/review_texts.h"
#include "u_plug_msg.h"

namespace qrv::review {

ReviewPlugin::ReviewPlugin(IQRVCore* core) : Plugin(core, {}), language_(GetHost().Language()), reviewer_(GetHost()) {
    Retell(Describe());
    reviewer_.SetLanguage(language_);
    follower_.onPassStarted = [this](const std::u16string& basePath) { PassStarted(basePath); };
    follower_.onAnswered = [this](const kit::AnsweredEntry& entry) { Answered(entry); };
}

ReviewPlugin::~ReviewPlugin() = default;

kit::Description ReviewPlugin::Describe() const {
    return kit::DescribeIn(language_, texts::kName, texts::kAuthor, texts::kDescription);
}

void ReviewPlugin::OnMessage(int32_t code) {
    if (code == PM_OPTIONS_CHANGED) {
        language_ = GetHost().Language();
        reviewer_.SetLanguage(language_);
        Retell(Describe());
    }
    restarting_ = code == PM_TRAINING_RESET;
    follower_.OnMessage(code);
    // The program may end at once after it: the database is closed while it still can be.
    if (code == PM_PLUGIN_STOP) reviewer_.Close();
}

void ReviewPlugin::OnTrInfo(const TTrInfo& info) {
    follower_.OnTrInfo(info);
    restarting_ = false;
}

// Every opening of a base starts a pass, also one that a plug-in asked for, which sends no PM_BASE_OPENED:
// a learner expects the due entries of any base opened. Reset starts one too, on the base already open.
void ReviewPlugin::PassStarted(const std::u16string& basePath) {
    if (!restarting_) reviewer_.BaseOpened(basePath);
}

void ReviewPlugin::Answered(const kit::AnsweredEntry& entry) {
    reviewer_.Answered(entry);
    if (window_ && window_->Visible()) window_->Refresh();
}

void ReviewPlugin::OnShowOptions() {
    if (!ReviewWindow::CanBeShown()) return;
    if (!window_ || !window_->Visible()) {
        window_.reset();  // a window closed earlier is made afresh, in the language of now
        window_ = std::make_unique<ReviewWindow>(language_, reviewer_);
    }
    window_->Show();
}

}  // namespace qrv::review

QRV_KIT_EXPORT_PLUGIN(qrv::review::ReviewPlugin)
