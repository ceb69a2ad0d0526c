#include "app/main_form.h"

#include <cstdlib>
#include <exception>

#include "platform/program_files.h"
#include "platform/settings_keys.h"
#include "platform/text.h"
#include "app/stats/stats_form.h"
#include "u_module_msg.h"
#include "u_plug_msg.h"
#include "web/web_addresses.h"

namespace qrv {

namespace {

constexpr const char16_t* kCaption = u"QRV 26";

constexpr const char16_t* kAboutText =
    u"\rQuorvel build 26.\rProgram for learning Russian or English\rtopical vocabulary by heart\r\r"
    u"Author and Developer:\rThe Quorvel developers\r\rBeta Testing:\r"
    u"The first testers\rThe word base authors\rThe translators\rThe plug-in writers\r"
    u"The teachers who tried it in class\rThe students who tried it at home\r\r"
    u"Special thanks to:\rEveryone who reported a fault\r\rThanks to all who supported this project!";

}  // namespace

Tf_main::Tf_main(ProgramEnvironment environment) : env_(std::move(environment)) {
    ShowBuiltInEnglish();
    WireEvents();
    AttachTimers();
}

Tf_main::~Tf_main() = default;

void Tf_main::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        env_.shell.MessageBox(error.what(), BoxIcon::Error);
    }
}

void Tf_main::FormCreate() {
    const auto settingsPath = env_.programFolder / kSettingsFile;
    std::error_code unreadable;  // a file that cannot be looked at counts as missing, and its writes fail
    const bool firstRun = !std::filesystem::exists(settingsPath, unreadable);
    SettingsIni = std::make_unique<IniFile>(settingsPath);
    if (firstRun && !SettingsIni->FolderWritable()) HoldSettingsInMemory();

    ScanLanguages();
    if (ended_) return;
    if (firstRun) Guarded([this] { WriteDefaultSettings(); });

    trscr.text.clear();
    f_main.text = kCaption;
    servbar.text.clear();
    ClearLetterCells();

    lbl_counter.text = CounterText();

    lbl_about.text = kAboutText;
    lbl_url.bounds = {143, 300, 150, 20};
    lbl_url.align = TextAlign::Centre;
    lbl_url.text = FromStore(HomePageAddress(*SettingsIni));
    lbl_url.font.colour = colour::Blue;
    lbl_url.font.underline = true;

    SetStartupFonts();
    hidetr_ud.min = 10;
    hidetr_ud.max = 90;
    chafter_ud.min = 0;
    chafter_ud.max = 90;
    hidetr_ud.SetPosition(hidetr_ud.position);
    chafter_ud.SetPosition(chafter_ud.position);
    EnableHints();

    for (int n = 1; n <= kLetterCells; ++n) Panel(n).border = true;
    servbar.border = true;
    trword.visible = true;
    editorbtn.enabled = advstats.enabled = true;
    f_main.colour = colour::ButtonFace;

    timer.text = u"0:0:0";

    if (!SettingsIni->ReadBool(keys::kConfig, keys::kOverallStats, true)) {
        std::error_code ignored;
        std::filesystem::remove(env_.programFolder / kOverallStatsFile, ignored);
    }

    for (Control* page : pages_) page->tabStop = false;
    statbar.panels = {u"", u""};
    statbar.panelWidths = {201, 115};
    SetActivePage(0);

    Plugins.CreateCore(env_.programFolder, *this);
    const bool baseNamed = !env_.baseToOpen.empty();
    // A plug-in or the test module may end the program from inside any of these: start-up then goes no further.
    const std::function<void()> steps[] = {
        [this] { Guarded([this] { ApplySettings(); }); },
        [this] { Guarded([this] { SetAsideCrashedLibrary(); }); },
        [this] { Guarded([this] { LoadPlugins(); }); },
        [this] { LoadTestModule(); },
        [this, baseNamed] {
            if (TestMode) return;
            SwitchPlugControls();
            if (remopbase.checked && CurrentIndex == 0 && !baseNamed) Guarded([this] { ReopenRememberedBase(); });
        },
        [this] { SwitchControls(); },
        [this] { SendPlugMsg(PM_OPTIONS_CHANGED); },
        [this, baseNamed] {
            if (!TestMode && baseNamed) Guarded([this] { OpenChosenBase(env_.baseToOpen); });
        },
    };
    for (const auto& step : steps) {
        if (ended_) return;
        step();
    }
}

void Tf_main::SetStartupFonts() {
    for (Control* control :
         {&lbl_counter, &lbl_url,    &lbl_word, &lbl_tr,    &lbl_trscr,   &lbl_iword,  &lbl_basename, &word,
          &trword,      &iword,      &hidetr,   &fintrain,  &showbtn,     &okbtn,      &resetbtn,     &editorbtn,
          &ok_setbtn,   &set_defbtn, &updcheck, &basech,    &advstats,    &showtrs,    &statorph,     &backtrain,
          &chafterlbl,  &remopbase,  &reinput,  &auchword,  &blocknotif,  &shownpanel, &timer,        &statbar,
          &langch,      &plug_name,  &plug_ver, &plug_desc, &plug_author, &pc})
        SetFont(*control, "Tahoma", 9);
    for (Control* control :
         {&lbl_about, &servbar, &basename, &lbl_plug_name, &lbl_plug_ver, &lbl_plug_author, &lbl_plug_desc})
        SetFont(*control, "Tahoma", 8);
    SetFont(trscr, "Lucida Sans Unicode", 9);
}

void Tf_main::EnableHints() {
    for (Control* control :
         {&showbtn,    &word,     &trscr,    &trword,    &iword,      &fintrain, &resetbtn,   &editorbtn,
          &set_defbtn, &updcheck, &basech,   &advstats,  &hidetr,     &auchword, &chafterlbl, &blocknotif,
          &backtrain,  &showtrs,  &statorph, &remopbase, &shownpanel, &reinput,  &ovstatsmod})
        control->showHint = true;
}

void Tf_main::WriteDefaultSettings() {
    IniFile& ini = *SettingsIni;
    ini.WriteString(keys::kConfig, keys::kLanguage, ToStore(DefaultLanguage()));
    ini.WriteInteger(keys::kConfig, keys::kHidingTime, 10);
    ini.WriteBool(keys::kConfig, keys::kAutoChange, false);
    ini.WriteInteger(keys::kConfig, keys::kChangeInterval, 0);
    ini.WriteBool(keys::kConfig, keys::kBlockNotices, true);
    ini.WriteBool(keys::kConfig, keys::kRememberBase, false);
    ini.WriteString(keys::kConfig, keys::kLastOpenedBase, "");
    ini.WriteBool(keys::kConfig, keys::kShowTranscription, true);
    ini.WriteBool(keys::kConfig, keys::kOrthographyStats, true);
    ini.WriteBool(keys::kConfig, keys::kFromTheEnd, false);
    ini.WriteBool(keys::kConfig, keys::kRepeatInput, false);
    ini.WriteBool(keys::kConfig, keys::kOverallStats, false);
    ini.WriteBool(keys::kConfig, keys::kShowNoticePanel, true);
    for (const char* key : keys::kBaseKeys) ini.WriteString(keys::kLastBases, key, "");
}

// An empty path remembers no base: there is nothing to open and no error to show, but the plug-ins hear of
// the attempt as after any other.
void Tf_main::ReopenRememberedBase() {
    const std::string remembered = SettingsIni->ReadString(keys::kConfig, keys::kLastOpenedBase, "");
    if (!remembered.empty()) {
        BaseFileName = remembered;
        basename.text = FromStore(BaseFileName);
        Guarded([this] { openbase(); });
    }
    SendPlugMsg(PM_BASE_OPENED);
}

void Tf_main::FormShow() {
    f_main.visible = true;
    if (remopbase.checked) TrySetFocus(iword);
}

bool Tf_main::FormKeyDown(int key) {
    return key != kKeyAlt;
}

void Tf_main::FormClose() {
    CloseWindow(EXIT_SUCCESS);
}

// A plug-in that asks to close while the window closes (from PM_PLUGIN_STOP, say) changes nothing.
void Tf_main::CloseWindow(int exitStatus) {
    if (closing_) return;
    closing_ = true;
    Plugins.SendLastModuleMessage(PM_HOST_EXIT);
    // The last tick may be up to a second old: the answers since then must not be lost.
    if (Timer8.Enabled()) Guarded([this] { Timer8Timer(); });
    Plugins.SendLastMessage(PM_PLUGIN_STOP);
    EndProgram(exitStatus);
}

// The shell ends the process at once, in the middle of whatever handler asked for it. A shell that
// returns (in tests) finds the plug-in host silent, and start-up stops before its next step.
void Tf_main::EndProgram(int exitStatus) {
    f_main.visible = false;
    ended_ = true;
    Plugins.EndDeliveries();
    env_.shell.EndProgram(exitStatus);
}

void Tf_main::SwitchControls() {
    Control* training[] = {&iword, &resetbtn, &okbtn, &fintrain, &showbtn};
    const bool inTraining = CurrentIndex != 0;
    for (Control* control : training) control->enabled = inTraining;
    if (inTraining && !remopbase.checked) TrySetFocus(iword);
}

void Tf_main::SetActivePage(int index) {
    if (index == activePage_) return;
    activePage_ = index;
    if (pages_[index] == &tab_set) tab_setShow();
}

bool Tf_main::CanFocus(const Control& control) const {
    for (const Control* c = &control; c; c = c->parent) {
        if (!c->visible || !c->enabled) return false;
        if (c->kind == ControlKind::Page && c->parent == &pc && pages_[activePage_] != c) return false;
    }
    return true;
}

bool Tf_main::TrySetFocus(Control& control) {
    if (!CanFocus(control)) return false;
    focused_ = &control;
    ++focusRequests_;
    return true;
}

int Tf_main::WordCountN() const {
    return static_cast<int>(WordCount);
}

}  // namespace qrv
