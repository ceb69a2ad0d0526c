#include <cstdlib>
#include <exception>
#include <memory>

#include "app/main_form.h"
#include "i18n/pack_texts.h"
#include "i18n/text_ids.h"
#include "platform/program_files.h"
#include "platform/text.h"
#include "app/stats/stats_form.h"
#include "web/update_check.h"
#include "web/web_addresses.h"

namespace qrv {

namespace {

constexpr int kUpdateMessageMs = 10000;

// Panel 1 of the status bar carries the update check's messages.
void ShowUpdateMessage(Control& statbar, std::u16string text) {
    if (statbar.panels.size() < 2) statbar.panels.resize(2);
    statbar.panels[1] = std::move(text);
}

}  // namespace

void Tf_main::advstatsClick() {
    if (TestMode) return;
    Timer7.SetEnabled(false);
    if (f_stats) f_stats->ShowRefilled();
}

void Tf_main::updcheckClick() {
    if (TestMode || updateCheckRunning_) return;
    updcheck.visible = false;
    if (env_.shell.Connected()) {
        StartUpdateRequest();
        return;
    }
    if (!env_.shell.Connected())
        ShowUpdateMessage(statbar, LanguageText(text::kNoConnection));  // asked a second time first
    Timer5.Restart(kUpdateMessageMs);
}

// The window goes on meanwhile; Timer5 rests, so the button stays hidden and no second request starts.
void Tf_main::StartUpdateRequest() {
    Timer5.SetEnabled(false);
    updateCheckRunning_ = true;
    try {
        env_.shell.HttpGetAsync(UpdateRequest(UpdateAddress(*SettingsIni)),
                                [this, alive = std::weak_ptr<const bool>(alive_)](HttpResponse answer) {
                                    if (!alive.expired()) UpdateAnswerArrived(answer);
                                });
    } catch (const std::exception& error) {
        UpdateAnswerArrived({false, "", error.what()});
    }
}

void Tf_main::UpdateAnswerArrived(const HttpResponse& answer) {
    updateCheckRunning_ = false;
    try {
        if (!answer.ok) {
            ShowUpdateMessage(statbar, FromStore(answer.errorText));
        } else if (!answer.body.empty()) {
            LatestVersion = VersionFromUpdateFile(answer.body);
            ShowUpdateMessage(statbar, IsNewerThanThisBuild(LatestVersion) ? LanguageText(text::kNewBuildAvailable) +
                                                                                 u" " + FromStore(LatestVersion) + u"."
                                                                           : LanguageText(text::kNewestBuild));
        }
    } catch (const std::exception& error) {
        ShowUpdateMessage(statbar, FromStore(error.what()));
    }
    Timer5.SetEnabled(true);
    Timer5.Restart(kUpdateMessageMs);
}

void Tf_main::Timer5Timer() {
    if (TestMode) return;
    ShowUpdateMessage(statbar, u"");
    updcheck.visible = true;
}

void Tf_main::lbl_urlClick() {
    env_.shell.OpenUrl(HomePageAddress(*SettingsIni));
}

void Tf_main::load_plugClick() {
    env_.shell.OpenUrl(PluginsPageAddress(*SettingsIni));
}

// The editor takes the trainer's place: the trainer ends without its close handler, so plug-ins get no stop
// message and nothing is saved.
void Tf_main::editorbtnClick() {
    if (TestMode) return;
    const std::filesystem::path editor = env_.programFolder / kEditorProgramFile;
    std::error_code error;
    if (!std::filesystem::is_regular_file(editor, error)) {
        env_.shell.MessageBox(ToStore(LanguageText(text::kEditorNotFound)), BoxIcon::Error);
        return;
    }
    // An editor that does not start must not leave the user with nothing running.
    if (!env_.shell.StartProgram(editor)) {
        env_.shell.MessageBox(WithName(LanguageText(text::kCannotStartEditor), editor.string()), BoxIcon::Error);
        return;
    }
    EndProgram(EXIT_SUCCESS);
}

}  // namespace qrv
