#include "review/review_plugin.h"

#include "review/answer_grade.h"
#include "review/review_texts.h"
#include "u_plug_msg.h"

namespace qrv::review {

ReviewPlugin::ReviewPlugin(IQRVCore* core)
    : Plugin(core, {texts::kName, texts::kAuthor, texts::kDescription}),
      options_([this] { return PluginsFile(kOptionsFile); }, LoadOptions, SaveOptions),
      reviewer_(GetHost()) {
    reviewer_.SetLanguage(Language());
    follower_.onPassStarted = [this](const std::u16string& basePath) { PassStarted(basePath); };
    follower_.onAnswered = [this](const kit::AnsweredEntry& entry) { Answered(entry); };
}

ReviewPlugin::~ReviewPlugin() = default;

void ReviewPlugin::OnMessage(int32_t code) {
    restarting_ = code == PM_TRAINING_RESET;
    follower_.OnMessage(code);
    // The program may end at once after it: the database is closed while it still can be.
    if (code == PM_PLUGIN_STOP) reviewer_.Close();
}

void ReviewPlugin::OnTrInfo(const TTrInfo& info) {
    follower_.OnTrInfo(info);
    restarting_ = false;
}

void ReviewPlugin::OnLanguageChanged() {
    reviewer_.SetLanguage(Language());
}

// Every opening of a base starts a pass, also one that a plug-in asked for, which sends no PM_BASE_OPENED:
// a learner expects the due entries of any base opened. Reset starts one too, on the base already open.
void ReviewPlugin::PassStarted(const std::u16string& basePath) {
    if (!restarting_) reviewer_.BaseOpened(basePath);
}

void ReviewPlugin::Answered(const kit::AnsweredEntry& entry) {
    reviewer_.Answered(entry, GradeOf(entry, GetHost().LastAnswerCheck(), options_.Get().everyRightIsGood));
    auto* window = OptionsWindowAs<ReviewWindow>();
    if (window && window->Visible()) window->Refresh();
}

std::unique_ptr<kit::OptionsWindow> ReviewPlugin::MakeOptionsWindow() {
    if (!ReviewWindow::CanBeShown()) return nullptr;
    return std::make_unique<ReviewWindow>(Language(), reviewer_, options_.Get(),
                                          [this](const ReviewOptions& options) { return options_.Change(options); });
}

}  // namespace qrv::review

QRV_KIT_EXPORT_PLUGIN(qrv::review::ReviewPlugin)
