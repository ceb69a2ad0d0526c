#include "progress/progress_plugin.h"

#include "kit/clock.h"
#include "platform/text.h"
#include "progress/journal_file.h"
#include "progress/pass_record.h"
#include "progress/progress_texts.h"
#include "u_plug_msg.h"

namespace qrv::progress {

namespace {

constexpr const char* kJournalName = "progress.tsv";

}  // namespace

ProgressPlugin::ProgressPlugin(IQRVCore* core) : Plugin(core, {}), language_(GetHost().Language()) {
    Retell(Describe());
    follower_.onPassEnded = [this](const kit::PassSummary& pass) { Record(pass); };
}

ProgressPlugin::~ProgressPlugin() = default;

kit::Description ProgressPlugin::Describe() const {
    return kit::DescribeIn(language_, texts::kName, texts::kAuthor, texts::kDescription);
}

void ProgressPlugin::OnMessage(int32_t code) {
    if (code == PM_OPTIONS_CHANGED) {
        language_ = GetHost().Language();
        Retell(Describe());
    }
    follower_.OnMessage(code);
}

void ProgressPlugin::OnTrInfo(const TTrInfo& info) {
    follower_.OnTrInfo(info);
}

void ProgressPlugin::OnShowOptions() {
    if (!ProgressWindow::CanBeShown()) return;
    if (!window_ || !window_->Visible()) {
        window_.reset();  // a window closed earlier is made afresh, in the language of now
        window_ = std::make_unique<ProgressWindow>(language_, JournalFile(), chosenBase_);
        window_->ShowNotWritten(notWritten_);
    }
    window_->Show();
}

void ProgressPlugin::Record(const kit::PassSummary& pass) {
    const auto line = RecordOf(pass, kit::LocalIsoTime(kit::Now()));
    if (!line) return;
    const auto failure = AppendToJournal(JournalFile(), *line);
    notWritten_ = failure ? kit::Format(kit::Pick(texts::kNotWritten, language_), {FromStore(*failure)}) : u"";
    if (failure) GetHost().ShowText(notWritten_, QRV_COLOR_RED);
    if (!window_ || !window_->Visible()) return;
    window_->ShowNotWritten(notWritten_);
    if (!failure) window_->Reload();
}

const std::filesystem::path& ProgressPlugin::JournalFile() {
    if (!journal_) journal_ = GetHost().PluginsFolder() / kJournalName;
    return *journal_;
}

}  // namespace qrv::progress

QRV_KIT_EXPORT_PLUGIN(qrv::progress::ProgressPlugin)
