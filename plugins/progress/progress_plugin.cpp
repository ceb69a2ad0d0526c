/*
 * Links the trainer's messages to the journal. The pass follower decides when a pass has ended and
 * calls Record, which appends the pass to progress.tsv in the plug-ins folder and keeps an open
 * options window up to date.
 */
#include "progress/progress_plugin.h"

#include "kit/clock.h"
#include "kit/text_conversion.h"
#include "progress/journal_file.h"
#include "progress/pass_record.h"
#include "progress/progress_texts.h"
#include "u_plug_msg.h"

namespace qrv::progress {

namespace {

constexpr const char* kJournalName = "progress.tsv";

}  // namespace

ProgressPlugin::ProgressPlugin(IQRVCore* core) : Plugin(core, {texts::kName, texts::kAuthor, texts::kDescription}) {
    // The follower calls back into Record for each ended pass; the messages below are what drive
    // it.
    follower_.onPassEnded = [this](const kit::PassSummary& pass) { Record(pass); };
}

ProgressPlugin::~ProgressPlugin() = default;

void ProgressPlugin::OnMessage(int32_t code) {
    follower_.OnMessage(code);
}

void ProgressPlugin::OnTrInfo(const TTrInfo& info) {
    follower_.OnTrInfo(info);
}

std::unique_ptr<kit::OptionsWindow> ProgressPlugin::MakeOptionsWindow() {
    // A window that cannot be shown yields no window at all.
    if (!ProgressWindow::CanBeShown()) return nullptr;
    auto window = std::make_unique<ProgressWindow>(Language(), PluginsFile(kJournalName), chosenBase_);
    // A new window shows at once why the last pass was not written, if it was not.
    window->ShowNotWritten(notWritten_);
    return window;
}

void ProgressPlugin::Record(const kit::PassSummary& pass) {
    const auto line = RecordOf(pass, kit::LocalIsoTime(kit::Now()));
    // A pass without answers leaves both the journal and notWritten_ as they were.
    if (!line) return;
    const auto failure = AppendToJournal(PluginsFile(kJournalName), *line);
    // A failure keeps the system's reason in notWritten_ and shows it in red; a written pass
    // clears it, so only the latest pass is reported.
    notWritten_ = failure ? kit::Format(kit::Pick(texts::kNotWritten, Language()), {kit::Utf16(*failure)}) : u"";
    if (failure) GetHost().ShowText(notWritten_, QRV_COLOR_RED);
    auto* window = OptionsWindowAs<ProgressWindow>();
    // Only a visible window is updated, and it is reloaded only when the journal has grown.
    if (!window || !window->Visible()) return;
    window->ShowNotWritten(notWritten_);
    if (!failure) window->Reload();
}

}  // namespace qrv::progress

QRV_KIT_EXPORT_PLUGIN(qrv::progress::ProgressPlugin)
