#include "app/main_form.h"

#include <exception>

#include "app/settings_keys.h"
#include "plugins/u_plug_msg.h"
#include "platform/text.h"
#include "stats/stats_form.h"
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

void SetFont(Control& control, const char* family, int points) {
    control.font.family = family;
    control.font.points = points;
}

}  // namespace

Tf_main::Tf_main(ProgramEnvironment environment) : env_(std::move(environment)) {
    CreateControls();
    AttachTimers();
}

Tf_main::~Tf_main() = default;

void Tf_main::CreateControls() {
    for (int n = 1; n <= kLetterCells; ++n)
        panels_[n - 1] = std::make_unique<Control>("Panel" + std::to_string(n), ControlKind::Panel, &TntGroupBox2);
    pages_ = {&tab_tr, &tab_set, &tab_plug, &tab_ab};

    f_main.bounds = {0, 0, 495, 406};
    pc.bounds = {0, 0, 495, 406};
    for (Control* page : pages_) page->bounds = {0, 44, 495, 362};
    // Built-in captions, shown until a language pack replaces them.
    tab_tr.text = u"Тренировка";
    tab_set.text = u"Настройки";
    tab_plug.text = u"Плагины";
    tab_ab.text = u"О программе";

    chafter_ud.buddy = &chafter;
    hidetr_ud.buddy = &hidetrtime;
    iword.enabled = false;
    iword.onChange = [this] { iwordChange(); };
    plugs_opt.enabled = false;
    for (auto& item : baseItems) item.caption.clear();

    LayOutTrainingPage();
    LayOutSettingsPage();
    LayOutPluginsPage();
    LayOutAboutPage();
}

void Tf_main::AttachTimers() {
    const std::pair<Timer*, void (Tf_main::*)()> handlers[] = {
        {&Timer2, &Tf_main::Timer2Timer}, {&Timer3, &Tf_main::Timer3Timer}, {&Timer4, &Tf_main::Timer4Timer},
        {&Timer5, &Tf_main::Timer5Timer}, {&Timer6, &Tf_main::Timer6Timer}, {&Timer7, &Tf_main::Timer7Timer},
        {&Timer8, &Tf_main::Timer8Timer}, {&Timer9, &Tf_main::Timer9Timer},
    };
    for (auto [timer, handler] : handlers) {
        timer->OnTimer = [this, handler] {
            if (!ended_) Guarded([this, handler] { (this->*handler)(); });
        };
        timer->AttachTo(env_.timers);
    }
}

void Tf_main::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        env_.shell.MessageBox(error.what(), BoxIcon::Error);
    }
}

void Tf_main::LayOutTrainingPage() {
    TntGroupBox2.bounds = {0, 1, 495, 361};
    basech.bounds = {40, 16, 97, 25};
    GroupBox1.bounds = {168, 8, 193, 41};
    advstats.bounds = {8, 8, 81, 25};
    editorbtn.bounds = {104, 8, 81, 25};
    lbl_word.bounds = {50, 67, 40, 14};
    lbl_counter.bounds = {97, 67, 40, 14};
    word.bounds = {50, 83, 129, 25};
    lbl_trscr.bounds = {50, 115, 120, 14};
    trscr.bounds = {50, 131, 129, 25};
    lbl_tr.bounds = {50, 163, 120, 14};
    trword.bounds = {50, 179, 129, 25};
    showbtn.bounds = {83, 214, 57, 25};
    lbl_iword.bounds = {263, 67, 120, 14};
    iword.bounds = {263, 83, 130, 25};
    okbtn.bounds = {262, 115, 57, 25};
    resetbtn.bounds = {337, 115, 57, 25};
    servbar.bounds = {255, 147, 153, 25};
    timer.bounds = {291, 180, 73, 25};
    fintrain.bounds = {257, 214, 143, 25};
    for (int n = 1; n <= kLetterCells; ++n) Panel(n).bounds = {48 + 16 * (n - 1), 267, 17, 25};
    statbar.bounds = {0, 337, 495, 25};
    updcheck.bounds = {200, 337 - 5 - 25, 289, 25};
    updcheck.tabStop = false;
    word.border = trscr.border = trword.border = timer.border = true;
    word.align = trscr.align = trword.align = timer.align = servbar.align = TextAlign::Centre;
    for (int n = 1; n <= kLetterCells; ++n) Panel(n).align = TextAlign::Centre;
}

void Tf_main::LayOutSettingsPage() {
    set_gbmain.bounds = {0, 1, 495, 361};
    set_gbleft.bounds = {8, 16, 233, 225};
    lbl_basename.bounds = {8, 16, 200, 14};
    basename.bounds = {8, 32, 217, 17};
    remopbase.bounds = {8, 56, 217, 17};
    auchword.bounds = {8, 80, 217, 17};
    chafterlbl.bounds = {8, 104, 118, 14};
    chafter.bounds = {128, 104, 49, 21};
    chafter_ud.bounds = {177, 104, 16, 21};
    blocknotif.bounds = {8, 128, 217, 17};
    backtrain.bounds = {8, 152, 217, 17};
    reinput.bounds = {8, 176, 217, 17};
    set_gbright.bounds = {240, 16, 233, 225};
    langs.bounds = {8, 16, 200, 14};
    langch.bounds = {8, 32, 113, 21};
    shownpanel.bounds = {8, 64, 217, 17};
    hidetr.bounds = {8, 96, 142, 14};
    hidetrtime.bounds = {152, 96, 49, 21};
    hidetr_ud.bounds = {201, 96, 16, 21};
    showtrs.bounds = {8, 128, 217, 17};
    statorph.bounds = {8, 152, 217, 17};
    ovstatsmod.bounds = {8, 176, 217, 17};
    ok_setbtn.bounds = {224, 296, 81, 25};
    set_defbtn.bounds = {344, 296, 81, 25};
    basename.align = TextAlign::Centre;
    basename.border = true;
}

void Tf_main::LayOutPluginsPage() {
    TntGroupBox1.bounds = {0, 1, 495, 361};
    pluggroup.bounds = {16, 8, 433, 273};
    pluglist.bounds = {8, 16, 169, 249};
    pluginfo.bounds = {192, 8, 233, 249};
    lbl_plug_name.bounds = {8, 24, 113, 14};
    plug_name.bounds = {8, 40, 113, 25};
    lbl_plug_ver.bounds = {160, 24, 65, 14};
    plug_ver.bounds = {160, 40, 65, 25};
    lbl_plug_author.bounds = {8, 64, 113, 14};
    plug_author.bounds = {8, 80, 113, 25};
    lbl_plug_desc.bounds = {8, 104, 217, 14};
    plug_desc.bounds = {8, 120, 217, 25};
    plug_on.bounds = {8, 168, 89, 25};
    plug_off.bounds = {136, 168, 89, 25};
    plugs_opt.bounds = {8, 216, 89, 25};
    load_plug.bounds = {136, 216, 89, 25};
    for (Control* panel : {&plug_name, &plug_ver, &plug_author, &plug_desc}) panel->border = true;
}

void Tf_main::LayOutAboutPage() {
    GroupBox3.bounds = {0, 1, 495, 361};
    TntScrollBox1.bounds = {48, 8, 361, 289};
    lbl_about.bounds = {0, 0, 361, 289};
    lbl_about.align = TextAlign::Centre;
}

void Tf_main::FormCreate() {
    const auto settingsPath = env_.programFolder / "settings.ini";
    std::error_code unreadable;  // a file that cannot be looked at counts as missing, and its writes fail
    const bool firstRun = !std::filesystem::exists(settingsPath, unreadable);
    SettingsIni = std::make_unique<IniFile>(settingsPath);
    if (firstRun && !SettingsIni->FolderWritable()) HoldSettingsInMemory();

    ScanLanguages();
    if (ended_) return;
    if (firstRun) Guarded([this] { WriteFirstRunSettings(); });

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
    hidetrtime.tabStop = chafter.tabStop = false;
    EnableHints();

    for (int n = 1; n <= kLetterCells; ++n) Panel(n).border = true;
    servbar.border = true;
    trword.visible = true;
    editorbtn.enabled = advstats.enabled = true;
    f_main.colour = colour::ButtonFace;

    timer.text = u"0:0:0";

    if (!SettingsIni->ReadBool(keys::kConfig, keys::kOverallStats, true)) {
        std::error_code ignored;
        std::filesystem::remove(env_.programFolder / "ovstats.ini", ignored);
    }

    for (Control* page : pages_) page->tabStop = false;
    statbar.panels = {u"", u""};
    statbar.panelWidths = {201, 115};
    SetActivePage(0);

    Guarded([this] { ApplySettings(); });
    tab_set.visible = tab_plug.visible = !TestMode;
    if (!TestMode && remopbase.checked && CurrentIndex == 0) Guarded([this] { ReopenRememberedBase(); });
    SwitchControls();
    SendPlugMsg(PM_OPTIONS_CHANGED);
}

void Tf_main::SetStartupFonts() {
    for (Control* control :
         {&lbl_counter, &lbl_url, &lbl_word, &lbl_tr, &lbl_trscr, &lbl_iword, &lbl_basename, &word, &trword, &iword,
          &hidetr, &fintrain, &showbtn, &okbtn, &resetbtn, &editorbtn, &ok_setbtn, &set_defbtn, &updcheck, &basech,
          &advstats, &showtrs, &statorph, &backtrain, &chafterlbl, &remopbase, &reinput, &auchword, &blocknotif,
          &shownpanel, &timer, &statbar, &langch, &plug_name, &plug_ver, &plug_desc, &plug_author, &pc})
        SetFont(*control, "Tahoma", 9);
    for (Control* control : {&lbl_about, &servbar, &basename, &lbl_plug_name, &lbl_plug_ver, &lbl_plug_author,
                             &lbl_plug_desc})
        SetFont(*control, "Tahoma", 8);
    SetFont(trscr, "Lucida Sans Unicode", 9);
}

void Tf_main::EnableHints() {
    for (Control* control :
         {&showbtn, &word, &trscr, &trword, &iword, &fintrain, &resetbtn, &editorbtn, &set_defbtn, &updcheck, &basech,
          &advstats, &hidetr, &auchword, &chafterlbl, &blocknotif, &backtrain, &showtrs, &statorph, &remopbase,
          &shownpanel, &reinput, &ovstatsmod})
        control->showHint = true;
}

void Tf_main::WriteFirstRunSettings() {
    // A pack found alone has just been stored as the language; keep it rather than naming one that is absent.
    WriteDefaultSettings(langch.items.size() == 1 ? ToStore(langch.items[0]) : "Russian");
}

void Tf_main::WriteDefaultSettings(const std::string& language) {
    IniFile& ini = *SettingsIni;
    ini.WriteString(keys::kConfig, keys::kLanguage, language);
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

void Tf_main::ReopenRememberedBase() {
    // An empty path remembers no base: there is nothing to open and nothing to report.
    const std::string remembered = SettingsIni->ReadString(keys::kConfig, keys::kLastOpenedBase, "");
    if (remembered.empty()) return;
    BaseFileName = remembered;
    basename.text = FromStore(BaseFileName);
    Guarded([this] { openbase(); });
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
    // The last tick may be up to a second old: the answers since then must not be lost.
    if (Timer8.Enabled()) Guarded([this] { Timer8Timer(); });
    SendPlugMsg(PM_PLUGIN_STOP);
    f_main.visible = false;
    ended_ = true;
    env_.shell.EndProgram();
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

std::vector<Control*> Tf_main::AllControls() {
    std::vector<Control*> all = {
        &f_main, &pc, &tab_tr, &tab_set, &tab_plug, &tab_ab, &TntGroupBox2, &basech, &GroupBox1, &advstats,
        &editorbtn, &lbl_word, &lbl_counter, &word, &lbl_trscr, &trscr, &lbl_tr, &trword, &showbtn, &lbl_iword,
        &iword, &okbtn, &resetbtn, &servbar, &timer, &fintrain, &statbar, &updcheck, &set_gbmain, &set_gbleft,
        &lbl_basename, &basename, &remopbase, &auchword, &chafterlbl, &chafter, &chafter_ud, &blocknotif,
        &backtrain, &reinput, &set_gbright, &langs, &langch, &shownpanel, &hidetr, &hidetrtime, &hidetr_ud,
        &showtrs, &statorph, &ovstatsmod, &ok_setbtn, &set_defbtn, &TntGroupBox1, &pluggroup, &pluglist,
        &pluginfo, &lbl_plug_name, &plug_name, &lbl_plug_ver, &plug_ver, &lbl_plug_author, &plug_author,
        &lbl_plug_desc, &plug_desc, &plug_on, &plug_off, &plugs_opt, &load_plug, &GroupBox3, &TntScrollBox1,
        &lbl_about, &lbl_url};
    for (auto& panel : panels_) all.push_back(panel.get());
    return all;
}

int Tf_main::WordCountN() const {
    return static_cast<int>(WordCount);
}

}  // namespace qrv
