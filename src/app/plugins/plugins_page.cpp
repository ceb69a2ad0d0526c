#include <cstdlib>

#include "app/main_form.h"
#include "app/stats/stats_form.h"
#include "i18n/pack_texts.h"
#include "platform/text.h"
#include "u_module_msg.h"
#include "u_plug_msg.h"

namespace qrv {

namespace {

constexpr int kPluginServiceTextMs = 8000;

}  // namespace

// ---- Start-up steps ----

// A plug-in or test module that ended the last run inside a call would end this one too: it is set aside
// before anything is loaded, and the user is told once. The box comes first, so that a refused write of the
// settings cannot hide it.
void Tf_main::SetAsideCrashedLibrary() {
    const auto crashed = Plugins.TakeCrashRecord();
    if (!crashed) return;
    env_.shell.MessageBox(CrashedLibraryMessage(*crashed), BoxIcon::Warning);
    Plugins.StoreCrashedPluginOff(*SettingsIni);
}

std::string Tf_main::CrashedLibraryMessage(const CrashedLibrary& crashed) const {
    if (Plugins.TestModuleSetAside()) return WithName(LanguageText(text::kTestModuleCrashed), crashed.library);
    const std::string name = crashed.name.empty() ? FileNamePart(crashed.library) : ToStore(crashed.name);
    const int id = crashed.whileLoading ? text::kPluginCrashedWhileLoading : text::kPluginCrashed;
    return WithNames(LanguageText(id), {name, crashed.library});
}

void Tf_main::LoadPlugins() {
    Plugins.LoadPlugins(*SettingsIni);
}

void Tf_main::LoadTestModule() {
    TestMode = Plugins.LoadTestModule();
    tab_set.visible = tab_plug.visible = !TestMode;
    if (!TestMode) return;
    Timer6.SetEnabled(false);
    statbar.panels[0].clear();
}

void Tf_main::RebuildPluginList() {
    pluglist.itemIndex = -1;
    Plugins.RebuildPluginList(*SettingsIni);
}

// ---- The Plug-ins page ----

void Tf_main::pluglistClick() {
    if (pluglist.itemIndex >= 0) {
        if (const auto shown = Plugins.SelectRow(pluglist.itemIndex)) {
            plug_name.text = plug_name.hint = shown->name;
            plug_ver.text = shown->version;
            plug_desc.text = plug_desc.hint = shown->description;
            plug_author.text = plug_author.hint = shown->author;
        }
    }
    SwitchPlugControls();
}

void Tf_main::plug_onClick() {
    Plugins.SwitchOn(pluglist.itemIndex, *SettingsIni);
    SwitchPlugControls();
}

void Tf_main::plug_offClick() {
    Plugins.SwitchOff(pluglist.itemIndex, *SettingsIni);
    SwitchPlugControls();
}

void Tf_main::plugs_optClick() {
    Plugins.ShowOptions(pluglist.itemIndex);
}

void Tf_main::SwitchPlugControls() {
    const auto buttons = Plugins.ButtonsFor(pluglist.itemIndex);
    if (!buttons) return;
    plug_on.enabled = buttons->on;
    plug_off.enabled = buttons->off;
    plugs_opt.enabled = buttons->options;
}

void Tf_main::PluginRowsChanged() {
    pluglist.items.clear();
    for (int row = 0; row < Plugins.RowCount(); ++row) pluglist.items.push_back(Plugins.RowText(row));
    if (pluglist.itemIndex >= Plugins.RowCount()) pluglist.itemIndex = -1;
}

std::u16string Tf_main::PluginMark(bool on) {
    return LanguageText(on ? text::kPluginOnMark : text::kPluginOffMark);
}

void Tf_main::ShowMessage(const std::u16string& text) {
    env_.shell.MessageBox(ToStore(text), BoxIcon::Information);
}

void Tf_main::ShowError(const std::u16string& text) {
    env_.shell.MessageBox(ToStore(text), BoxIcon::Error);
}

// ---- Host services ----

std::u16string Tf_main::GetLanguage() {
    return LanguageName;
}

void Tf_main::DoCommand(int32_t code) {
    switch (code) {
        case HC_CLOSE: FormClose(); break;
        case HC_REOPEN_BASE: ReopenLastBase(); break;
        case HC_CLEAR_ANSWER: ClearAnswerForPlugin(); break;
        case HC_EXIT: ExitAtOnce(); break;
        case HC_SHOW: f_main.visible = true; break;
        case HC_NEXT_ENTRY: ShowNextTestEntry(); break;
        default: break;
    }
}

void Tf_main::ReopenLastBase() {
    BaseFileName = ToStore(LastOpenedBase);
    openbase();
}

void Tf_main::ClearAnswerForPlugin() {
    if (CurrentIndex == 0) return;
    iword.SetText(u"");
    TrySetFocus(iword);
}

// Ends the program without the close handler; a second request while ending does nothing.
void Tf_main::ExitAtOnce() {
    if (closing_) return;
    closing_ = true;
    Plugins.SendLastModuleMessage(PM_HOST_EXIT);
    EndProgram(EXIT_SUCCESS);
}

void Tf_main::ShowNextTestEntry() {
    if (!Plugins.HasTestModule()) return;
    iword.SetText(u"");
    const auto entry = Plugins.NextModuleEntry();
    if (CurrentIndex == 0) return;
    // A module that hands over no entry shows nothing new; the entry state still goes out. The refresh that
    // numbers an entry and shows its transcription stands still in test mode: the number is shown here, and
    // the transcription of whatever the panel showed before goes, since a module's entry has none.
    if (entry) {
        word.text = entry->word;
        CurrentIndex = entry->position;
        WordCount = entry->entryCount;
        lbl_counter.text = CounterText();
        trscr.text.clear();
    }
    SendTrInfotoPlug();
    iword.SetText(u"");
    TrySetFocus(iword);
}

bool Tf_main::SetServiceText(const ServiceText& text) {
    if (!ShowPluginNotice({text.text, text.colour, text.style})) return false;
    Timer9.SetEnabled(true);
    Timer9.Restart(kPluginServiceTextMs);
    return true;
}

// No timer ends it: the next answer's notice or the next base does. The statistics window that a pass's end
// opens covers the bar, so closing it shows the text again, however long that took.
bool Tf_main::SetLastingServiceText(const ServiceText& text) {
    const Notice notice{text.text, text.colour, text.style};
    if (notice.text.empty()) return false;
    LastingNotice = notice;
    if (!f_stats || !f_stats->f_stats.visible) ShowLastingNotice(notice);
    return true;
}

void Tf_main::ShowLastingNotice(const Notice& notice) {
    ShowPluginNotice(notice);
    Timer9.SetEnabled(false);
}

bool Tf_main::ShowPluginNotice(const Notice& notice) {
    if (!ProgramNotice.text.empty()) {
        RestoreNotice = ProgramNotice;
        servbar.text.clear();
        servbar.font.bold = servbar.font.italic = servbar.font.underline = false;
        servbar.font.colour = colour::Window;
    }
    PluginNotice = notice;
    if (PluginNotice.text.empty()) return false;
    servbar.text = PluginNotice.text;
    ApplyNoticeFont(PluginNotice.colour, PluginNotice.style);
    return true;
}

// A plug-in's few seconds are over: the bar shows again what the text covered (a plug-in's lasting text, or
// the program's notice), and nothing when it covered nothing, so that no passing text stays.
void Tf_main::Timer9Timer() {
    Timer9.SetEnabled(false);
    ProgramNotice = RestoreNotice;
    if (LastingNotice) return ShowLastingNotice(*LastingNotice);
    if (ProgramNotice.text.empty()) servbar.text.clear();
    ShowProgramNotice();
}

// Ticks and clears boxes without their handlers and without writing settings.ini: a save stores them.
void Tf_main::SetTrOptions(const TrOptions& options) {
    if (!options.basePath.empty()) {
        BaseFileName = ToStore(options.basePath);
        openbase();
    }
    if (options.showLocked) trword.text.clear();
    showbtn.enabled = !options.showLocked;
    fintrain.enabled = !options.finishLocked;
    blocknotif.checked = options.blockNotices;
    if (!options.statistics) statorph.checked = false;
    ShowWordTally(options.statistics);
    remopbase.checked = options.rememberBase;
}

void Tf_main::LockTraining(bool lock) {
    Timer7.SetEnabled(!lock);
    for (Control* control : {&iword, &resetbtn, &okbtn, &fintrain, &showbtn}) control->enabled = !lock;
    if (!lock) TrySetFocus(iword);
}

std::array<std::string, 5> Tf_main::GetBases() {
    return {RecentBases[1], RecentBases[2], RecentBases[3], RecentBases[4], RecentBases[5]};
}

}  // namespace qrv
