#include "mistakes/mistakes_plugin.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include "mistakes/bar_notice.h"
#include "mistakes/mistakes_texts.h"
#include "u_plug_msg.h"

namespace qrv::mistakes {

namespace {

constexpr const char* kOptionsName = "mistakes.ini";

}  // namespace

MistakesPlugin::MistakesPlugin(IQRVCore* core)
    : Plugin(core, {}), language_(GetHost().Language()), drill_([this] { return Options(); }, [this]() -> kit::CompanionFiles& { return Companions(); }) {
    Retell(Describe());
    drill_.onKept = [this](const mistakes::Kept& kept) { Report(kept); };
}

MistakesPlugin::~MistakesPlugin() = default;

kit::Description MistakesPlugin::Describe() const {
    return kit::DescribeIn(language_, texts::kName, texts::kAuthor, texts::kDescription);
}

void MistakesPlugin::OnMessage(int32_t code) {
    if (code == PM_OPTIONS_CHANGED) {
        language_ = GetHost().Language();
        Retell(Describe());
    }
    drill_.OnMessage(code);
}

void MistakesPlugin::OnTrInfo(const TTrInfo& info) {
    drill_.OnTrInfo(info);
}

void MistakesPlugin::OnShowOptions() {
    if (!MistakesWindow::CanBeShown()) return;
    if (!window_ || !window_->Visible()) {
        window_.reset();  // a window closed earlier is made afresh, in the language of now
        window_ = std::make_unique<MistakesWindow>(language_, Options(),
                                                   [this](const MistakesOptions& options) { return Choose(options); });
        window_->ShowAccount(account_);
    }
    window_->Show();
}

const std::filesystem::path& MistakesPlugin::OptionsFile() {
    if (!optionsFile_) optionsFile_ = GetHost().PluginsFolder() / kOptionsName;
    return *optionsFile_;
}

const MistakesOptions& MistakesPlugin::Options() {
    if (!options_) options_ = LoadOptions(OptionsFile());
    return *options_;
}

kit::CompanionFiles& MistakesPlugin::Companions() {
    if (!companions_) companions_.emplace(GetHost().PluginsFolder() / kit::kCompanionLedgerFile);
    return *companions_;
}

std::optional<std::string> MistakesPlugin::Choose(const MistakesOptions& options) {
    options_ = options;
    return SaveOptions(OptionsFile(), options);
}

void MistakesPlugin::Report(const mistakes::Kept& kept) {
    const BarNotice notice = NoticeOf(kept, language_);
    account_ = AccountOf(kept, language_);
    if (window_) window_->ShowAccount(account_);
    if (kept.result == Kept::Result::Saved && Options().openAtOnce && QCoreApplication::instance())
        OpenOnceTheEndIsOver(kept.file, notice);
    else
        GetHost().ShowLastingText(notice.text, notice.colour);
}

// Not from inside the notification: the trainer's own handling of the end goes on after it (the end of a base
// then empties the position and fills the statistics from the base just opened), and the plug-ins after this
// one would hear the new base's first entry before the notification that ended the pass. So the base opens when
// the program's event loop is back, and the notice follows, since opening a base empties the bar.
void MistakesPlugin::OpenOnceTheEndIsOver(const std::filesystem::path& base, const BarNotice& notice) {
    if (!openings_) openings_ = std::make_unique<QObject>();
    QTimer::singleShot(0, openings_.get(), [this, base, notice] {
        try {
            GetHost().OpenBase(base);
            GetHost().ShowLastingText(notice.text, notice.colour);
        } catch (...) {
            // Nothing may travel into the event loop; the host shows its own errors.
        }
    });
}

}  // namespace qrv::mistakes

QRV_KIT_EXPORT_PLUGIN(qrv::mistakes::MistakesPlugin)
