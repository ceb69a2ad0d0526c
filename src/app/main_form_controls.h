#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/timer.h"

namespace qrv {

inline constexpr int kLetterCells = 20;

// The main window as a form designer would generate it: the controls, menus and timers with their
// design-time properties and layout, and no behaviour. Tf_main adds the handlers.
class MainFormControls {
public:
    MainFormControls();
    MainFormControls(const MainFormControls&) = delete;
    MainFormControls& operator=(const MainFormControls&) = delete;

    Control& Panel(int n) { return *panels_.at(n - 1); }  // letter cells 1..20
    const Control& Panel(int n) const { return *panels_.at(n - 1); }
    std::vector<Control*> AllControls();  // the window and every control under it, as declared

    Control f_main{"f_main", ControlKind::Page};
    Control pc{"pc", ControlKind::Page, &f_main};
    Control tab_tr{"tab_tr", ControlKind::Page, &pc};
    Control tab_set{"tab_set", ControlKind::Page, &pc};
    Control tab_plug{"tab_plug", ControlKind::Page, &pc};
    Control tab_ab{"tab_ab", ControlKind::Page, &pc};

    // Training page
    Control TntGroupBox2{"TntGroupBox2", ControlKind::GroupBox, &tab_tr};
    Control basech{"basech", ControlKind::Button, &TntGroupBox2};
    Control GroupBox1{"GroupBox1", ControlKind::GroupBox, &TntGroupBox2};
    Control advstats{"advstats", ControlKind::Button, &GroupBox1};
    Control editorbtn{"editorbtn", ControlKind::Button, &GroupBox1};
    Control lbl_word{"lbl_word", ControlKind::Label, &TntGroupBox2};
    Control lbl_counter{"lbl_counter", ControlKind::Label, &TntGroupBox2};
    Control word{"word", ControlKind::Panel, &TntGroupBox2};
    Control lbl_trscr{"lbl_trscr", ControlKind::Label, &TntGroupBox2};
    Control trscr{"trscr", ControlKind::Panel, &TntGroupBox2};
    Control lbl_tr{"lbl_tr", ControlKind::Label, &TntGroupBox2};
    Control trword{"trword", ControlKind::Panel, &TntGroupBox2};
    Control showbtn{"showbtn", ControlKind::Button, &TntGroupBox2};
    Control lbl_iword{"lbl_iword", ControlKind::Label, &TntGroupBox2};
    Control iword{"iword", ControlKind::Edit, &TntGroupBox2};
    Control okbtn{"okbtn", ControlKind::Button, &TntGroupBox2};
    Control resetbtn{"resetbtn", ControlKind::Button, &TntGroupBox2};
    Control servbar{"servbar", ControlKind::Panel, &TntGroupBox2};
    Control timer{"timer", ControlKind::Panel, &TntGroupBox2};
    Control fintrain{"fintrain", ControlKind::Button, &TntGroupBox2};
    Control statbar{"statbar", ControlKind::StatusBar, &tab_tr};
    Control updcheck{"updcheck", ControlKind::Button, &tab_tr};

    // Settings page
    Control set_gbmain{"set_gbmain", ControlKind::GroupBox, &tab_set};
    Control set_gbleft{"set_gbleft", ControlKind::GroupBox, &set_gbmain};
    Control lbl_basename{"lbl_basename", ControlKind::Label, &set_gbleft};
    Control basename{"basename", ControlKind::Panel, &set_gbleft};
    Control remopbase{"remopbase", ControlKind::CheckBox, &set_gbleft};
    Control auchword{"auchword", ControlKind::CheckBox, &set_gbleft};
    Control chafterlbl{"chafterlbl", ControlKind::Label, &set_gbleft};
    Control chafter{"chafter", ControlKind::Edit, &set_gbleft};
    Control chafter_ud{"chafter_ud", ControlKind::UpDown, &set_gbleft};
    Control blocknotif{"blocknotif", ControlKind::CheckBox, &set_gbleft};
    Control backtrain{"backtrain", ControlKind::CheckBox, &set_gbleft};
    Control reinput{"reinput", ControlKind::CheckBox, &set_gbleft};
    Control set_gbright{"set_gbright", ControlKind::GroupBox, &set_gbmain};
    Control langs{"langs", ControlKind::Label, &set_gbright};
    Control langch{"langch", ControlKind::ComboBox, &set_gbright};
    Control shownpanel{"shownpanel", ControlKind::CheckBox, &set_gbright};
    Control hidetr{"hidetr", ControlKind::Label, &set_gbright};
    Control hidetrtime{"hidetrtime", ControlKind::Edit, &set_gbright};
    Control hidetr_ud{"hidetr_ud", ControlKind::UpDown, &set_gbright};
    Control showtrs{"showtrs", ControlKind::CheckBox, &set_gbright};
    Control statorph{"statorph", ControlKind::CheckBox, &set_gbright};
    Control ovstatsmod{"ovstatsmod", ControlKind::CheckBox, &set_gbright};
    Control ok_setbtn{"ok_setbtn", ControlKind::Button, &set_gbmain};
    Control set_defbtn{"set_defbtn", ControlKind::Button, &set_gbmain};

    // Plug-ins page
    Control TntGroupBox1{"TntGroupBox1", ControlKind::GroupBox, &tab_plug};
    Control pluggroup{"pluggroup", ControlKind::GroupBox, &TntGroupBox1};
    Control pluglist{"pluglist", ControlKind::ListBox, &pluggroup};
    Control pluginfo{"pluginfo", ControlKind::GroupBox, &pluggroup};
    Control lbl_plug_name{"lbl_plug_name", ControlKind::Label, &pluginfo};
    Control plug_name{"plug_name", ControlKind::Panel, &pluginfo};
    Control lbl_plug_ver{"lbl_plug_ver", ControlKind::Label, &pluginfo};
    Control plug_ver{"plug_ver", ControlKind::Panel, &pluginfo};
    Control lbl_plug_author{"lbl_plug_author", ControlKind::Label, &pluginfo};
    Control plug_author{"plug_author", ControlKind::Panel, &pluginfo};
    Control lbl_plug_desc{"lbl_plug_desc", ControlKind::Label, &pluginfo};
    Control plug_desc{"plug_desc", ControlKind::Panel, &pluginfo};
    Control plug_on{"plug_on", ControlKind::Button, &pluginfo};
    Control plug_off{"plug_off", ControlKind::Button, &pluginfo};
    Control plugs_opt{"plugs_opt", ControlKind::Button, &pluginfo};
    Control load_plug{"load_plug", ControlKind::Button, &pluginfo};

    // About page
    Control GroupBox3{"GroupBox3", ControlKind::GroupBox, &tab_ab};
    Control TntScrollBox1{"TntScrollBox1", ControlKind::ScrollBox, &GroupBox3};
    Control lbl_about{"lbl_about", ControlKind::Label, &TntScrollBox1};
    Control lbl_url{"lbl_url", ControlKind::LinkLabel, &GroupBox3};

    // Menus: the base button's menu, and the copy menus of the word and translation panels
    std::array<MenuItem, 5> baseItems{MenuItem{"base1"}, MenuItem{"base2"}, MenuItem{"base3"}, MenuItem{"base4"},
                                      MenuItem{"base5"}};
    MenuItem otherb{"otherb"};
    MenuItem copytobuf_w{"copytobuf_w"};
    MenuItem copytobuf_t{"copytobuf_t"};

    // Timers (handlers: Timer2Timer ... Timer9Timer)
    Timer Timer2{"Timer2", 1000, true};   // hides the shown translation
    Timer Timer3{"Timer3", 0, true};      // automatic word changing: checks the answer field; idle at 0
    Timer Timer4{"Timer4", 100, true};    // refreshes the counter, the word and the transcription
    Timer Timer5{"Timer5", 1000, true};   // clears the update check's message
    Timer Timer6{"Timer6", 1000, true};   // live word counts in the status bar
    Timer Timer7{"Timer7", 1000, true};   // the training clock
    Timer Timer8{"Timer8", 1000, false};  // writes the overall totals to ovstats.ini
    Timer Timer9{"Timer9", 7000, false};  // ends a plug-in's text in the service bar

protected:
    std::array<std::unique_ptr<Control>, kLetterCells> panels_;  // Panel1 .. Panel20, under TntGroupBox2
    const std::array<Control*, 4> pages_{&tab_tr, &tab_set, &tab_plug, &tab_ab};

private:
    void LayOutTrainingPage();
    void LayOutSettingsPage();
    void LayOutPluginsPage();
    void LayOutAboutPage();
};

}  // namespace qrv
