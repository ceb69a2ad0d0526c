/*
 * Records each call the host makes into the spy through a CallLog, and on chosen notifications
 * tries host services and records what they return. The constructor binds the kept options to
 * spy.ini in the plug-ins folder and writes the first record, LoadPlugin. OnMessage writes its
 * record, holds a nesting scope on the log, starts the log file on PM_PLUGIN_START and then runs
 * the probes, so the file exists before the first probe writes. The options window shares the same
 * log and changes options only through Choose.
 */
#include "spy/spy_plugin.h"

#include <cstring>

#include "spy/host_probes.h"
#include "spy/record_text.h"
#include "spy/spy_texts.h"
#include "u_plug_msg.h"

namespace qrv::spy {

namespace {

constexpr const char* kLogName = "spy.log";
constexpr const char* kPreviousLogName = "spy-previous.log";
constexpr const char* kOptionsName = "spy.ini";

// Widens each char to one char16_t of the same value, so "PM_X" becomes u"PM_X"; only ASCII text
// comes through unchanged.
std::u16string FromAscii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace

SpyPlugin::SpyPlugin(IQRVCore* core)
    : Plugin(core, {texts::kName, texts::kAuthor, texts::kDescription}),
      options_([this] { return PluginsFile(kOptionsName); }, LoadOptions, SaveOptions) {
    // Written before SwitchedOn has started any file.
    log_.Write({"LoadPlugin", {}});
}

SpyPlugin::~SpyPlugin() = default;

// The slots whose arguments the handlers below log are left to them.
void SpyPlugin::OnSlotCalled(const char* slot) {
    if (std::strcmp(slot, "GetPluginInfo") == 0)
        log_.Write({"GetPluginInfo -> TPlugInfo", PlugInfoFields(Info())});
    else if (std::strcmp(slot, "QueryInterface") == 0 || std::strcmp(slot, "AddRef") == 0 ||
             std::strcmp(slot, "Release") == 0)
        log_.Write({slot, {}});
}

void SpyPlugin::OnMessage(int32_t code) {
    log_.Write({"HandleMessage(" + MessageText(code) + ")", {}});
    // Lives until OnMessage returns, so everything SwitchedOn and the probes write happens while
    // it is held.
    CallLog::Nested inside(log_);
    // Runs before the probes so their results for PM_PLUGIN_START go to the file just started.
    if (code == PM_PLUGIN_START) SwitchedOn();
    TryProbesOn(code);
}

void SpyPlugin::OnTrInfo(const TTrInfo& info) {
    log_.Write({"HandleTrInfo(TTrInfo)", TrInfoFields(info)});
}

void SpyPlugin::OnTrOptions(const TTrOptions& options) {
    log_.Write({"HandleTrOptions(TTrOptions)", TrOptionsFields(options)});
}

void SpyPlugin::OnShowOptions() {
    log_.Write({"ShowOptions", {}});
}

std::unique_ptr<kit::OptionsWindow> SpyPlugin::MakeOptionsWindow() {
    if (!SpyWindow::CanBeShown()) return nullptr;
    // The window calls back through Choose, so each check box both changes the options in memory
    // and stores them.
    return std::make_unique<SpyWindow>(Language(), PluginsFile(kLogName), log_, options_.Get(),
                                       [this](Probe probe, bool on) { return Choose(probe, on); });
}

// The file starts with the first switch-on of the run, so a spy that stays off writes nothing.
void SpyPlugin::SwitchedOn() {
    log_.StartFile(PluginsFile(kLogName), PluginsFile(kPreviousLogName));
}

void SpyPlugin::TryProbesOn(int32_t code) {
    IQRVCore* core = GetHost().Core();
    const SpyOptions& options = options_.Get();
    if (code == PM_PLUGIN_START && options.Has(Probe::LanguageAndFolder)) {
        TryLanguage(core, log_);
        TryPluginsPath(core, log_);
    }
    if (code == PM_BASE_OPENED && options.Has(Probe::Bases)) TryBases(core, log_);
    if (code == PM_ANSWER_CHECKED && options.Has(Probe::LockAndUnlock)) {
        // Locks and then unlocks at once, so the training is left usable after the probe;
        // LockTraining reads only the low byte, 1 locking and anything else unlocking.
        TryLockTraining(core, log_, 1);
        TryLockTraining(core, log_, 0);
    }
    if (code == PM_ANSWER_CHECKED && options.Has(Probe::ClearAnswer)) TryCommand(core, log_, HC_CLEAR_ANSWER);
    // Unlike the other probes, this one runs for every code, PM_PLUGIN_START included, showing for
    // example "Spy: " followed by the message text in blue italics.
    if (options.Has(Probe::Echo)) {
        const std::u16string text =
            std::u16string(kit::Pick(texts::kName, Language())) + u": " + FromAscii(MessageText(code));
        TryServiceText(core, log_, text, QRV_COLOR_BLUE, QRV_STYLE_ITALIC);
    }
}

std::optional<std::string> SpyPlugin::Choose(Probe probe, bool on) {
    // Set first, so the choice holds for this run even when storing it fails; Store's result is
    // the reason for the failure, if any.
    options_.Get().Set(probe, on);
    return options_.Store();
}

}  // namespace qrv::spy

QRV_KIT_EXPORT_PLUGIN(qrv::spy::SpyPlugin)
