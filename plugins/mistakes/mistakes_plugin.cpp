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
    : Plugin(core, {texts::kName, texts::kAuthor, texts::kDescription}),
      options_([this] { return PluginsFile(kOptionsName); }, LoadOptions, SaveOptions),
      drill_([this] { return options_.Get(); }, [this]() -> kit::CompanionFiles& { return Companions(); }) {
    drill_.onKept = [this](const mistakes::Kept& kept) { Report(kept); };
}

MistakesPlugin::~MistakesPlugin() = default;

void MistakesPlugin::OnMessage(int32_t code) {
    drill_.OnMessage(code);
}

void MistakesPlugin::OnTrInfo(const TTrInfo& info) {
    drill_.OnTrInfo(info);
}

std::unique_ptr<kit::OptionsWindow> MistakesPlugin::MakeOptionsWindow() {
    if (!MistakesWindow::CanBeShown()) return nullptr;
    auto window = std::make_unique<MistakesWindow>(
        Language(), options_.Get(), [this](const MistakesOptions& options) { return options_.Change(options); });
    window->ShowAccount(account_);
    return window;
}

kit::CompanionFiles& MistakesPlugin::Companions() {
    if (!companions_) companions_.emplace(PluginsFile(kit::kCompanionLedgerFile));
    return *companions_;
}

void MistakesPlugin::Report(const mistakes::Kept& kept) {
    const BarNotice notice = NoticeOf(kept, Language());
    account_ = AccountOf(kept, Language());
    if (auto* window = OptionsWindowAs<MistakesWindow>()) window->ShowAccount(account_);
    if (kept.result == Kept::Result::Saved && options_.Get().openAtOnce && QCoreApplication::instance())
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
