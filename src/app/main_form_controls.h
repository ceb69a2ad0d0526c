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

    Control f_main{"f_main", ControlKind::Page};           // the main window
    Control pc{"pc", ControlKind::Page, &f_main};          // the page control, its tabs drawn as buttons
    Control tab_tr{"tab_tr", ControlKind::Page, &pc};      // Training page
    Control tab_set{"tab_set", ControlKind::Page, &pc};    // Settings page
    Control tab_plug{"tab_plug", ControlKind::Page, &pc};  // Plug-ins page
    Control tab_ab{"tab_ab", ControlKind::Page, &pc};      // About page

    // Training page
    Control TntGroupBox2{"TntGroupBox2", ControlKind::GroupBox, &tab_tr};  // frame of the Training page
    Control basech{"basech", ControlKind::Button, &TntGroupBox2};  // chooses a base; its menu lists the recent bases
    Control GroupBox1{"GroupBox1", ControlKind::GroupBox, &TntGroupBox2};  // frame of the two buttons below
    Control advstats{"advstats", ControlKind::Button, &GroupBox1};         // shows the statistics window
    Control editorbtn{"editorbtn", ControlKind::Button, &GroupBox1};  // starts the base editor in the trainer's place
    Control lbl_word{"lbl_word", ControlKind::Label, &TntGroupBox2};  // heading of the word
    Control lbl_counter{"lbl_counter", ControlKind::Label, &TntGroupBox2};  // number of the entry on display ("№ 3:")
    Control word{"word", ControlKind::Panel, &TntGroupBox2};                // the word to translate
    Control lbl_trscr{"lbl_trscr", ControlKind::Label, &TntGroupBox2};      // heading of the transcription
    Control trscr{"trscr", ControlKind::Panel, &TntGroupBox2};              // the word's transcription
    Control lbl_tr{"lbl_tr", ControlKind::Label, &TntGroupBox2};            // heading of the translation
    Control trword{"trword", ControlKind::Panel, &TntGroupBox2};     // the translation, while the show button shows it
    Control showbtn{"showbtn", ControlKind::Button, &TntGroupBox2};  // shows the translation for a while
    Control lbl_iword{"lbl_iword", ControlKind::Label, &TntGroupBox2};  // heading of the answer field
    Control iword{"iword", ControlKind::Edit, &TntGroupBox2};  // the answer field: the user types the translation here
    Control okbtn{"okbtn", ControlKind::Button, &TntGroupBox2};        // checks the answer
    Control resetbtn{"resetbtn", ControlKind::Button, &TntGroupBox2};  // starts the pass again
    Control servbar{"servbar", ControlKind::Panel, &TntGroupBox2};     // notices of the check and of plug-ins
    Control timer{"timer", ControlKind::Panel, &TntGroupBox2};         // the training clock
    Control fintrain{"fintrain", ControlKind::Button, &TntGroupBox2};  // finishes the training
    Control statbar{"statbar", ControlKind::StatusBar, &tab_tr};       // word counts, update messages
    Control updcheck{"updcheck", ControlKind::Button, &tab_tr};        // asks the update server for a newer build

    // Settings page
    Control set_gbmain{"set_gbmain", ControlKind::GroupBox, &tab_set};      // frame of the Settings page
    Control set_gbleft{"set_gbleft", ControlKind::GroupBox, &set_gbmain};   // left group of options
    Control lbl_basename{"lbl_basename", ControlKind::Label, &set_gbleft};  // heading of the base name
    Control basename{"basename", ControlKind::Panel, &set_gbleft};          // path of the open or remembered base
    Control remopbase{"remopbase", ControlKind::CheckBox, &set_gbleft};     // "Remembering opened base"
    Control auchword{"auchword", ControlKind::CheckBox, &set_gbleft};       // "Automatic word changing"
    Control chafterlbl{"chafterlbl", ControlKind::Label, &set_gbleft};      // heading of the changing interval
    Control chafter{"chafter", ControlKind::Edit, &set_gbleft};             // changing interval in seconds
    Control chafter_ud{"chafter_ud", ControlKind::UpDown, &set_gbleft};     // arrows of the changing interval
    Control blocknotif{"blocknotif", ControlKind::CheckBox, &set_gbleft};   // "Blocking notifications"
    Control backtrain{"backtrain", ControlKind::CheckBox, &set_gbleft};     // "Training from the end"
    Control reinput{"reinput", ControlKind::CheckBox, &set_gbleft};  // "Repeat input": a wrong answer keeps the entry
    Control set_gbright{"set_gbright", ControlKind::GroupBox, &set_gbmain};  // right group of options
    Control langs{"langs", ControlKind::Label, &set_gbright};                // heading of the language list
    Control langch{"langch", ControlKind::ComboBox, &set_gbright};  // the language packs found; the chosen one speaks
    Control shownpanel{"shownpanel", ControlKind::CheckBox, &set_gbright};  // "Showing notification panel"
    Control hidetr{"hidetr", ControlKind::Label, &set_gbright};             // heading of the hiding time
    Control hidetrtime{"hidetrtime", ControlKind::Edit, &set_gbright};      // seconds a shown translation stays
    Control hidetr_ud{"hidetr_ud", ControlKind::UpDown, &set_gbright};      // arrows of the hiding time
    Control showtrs{"showtrs", ControlKind::CheckBox, &set_gbright};        // "Showing transcription"
    Control statorph{"statorph", ControlKind::CheckBox, &set_gbright};      // "Orphography statistics"
    Control ovstatsmod{"ovstatsmod", ControlKind::CheckBox, &set_gbright};  // "Overall orphography statistics"

    // The answer rules, below both groups; a rule that is off leaves the exact check
    Control set_gbrules{"set_gbrules", ControlKind::GroupBox, &set_gbmain};
    Control igncase{"igncase", ControlKind::CheckBox, &set_gbrules};            // "Ignore case"
    Control ignaccents{"ignaccents", ControlKind::CheckBox, &set_gbrules};      // "Ignore accents"
    Control ignblanks{"ignblanks", ControlKind::CheckBox, &set_gbrules};        // "Ignore extra blanks"
    Control alternatives{"alternatives", ControlKind::CheckBox, &set_gbrules};  // "Alternatives"

    Control ok_setbtn{"ok_setbtn", ControlKind::Button, &set_gbmain};    // saves the options
    Control set_defbtn{"set_defbtn", ControlKind::Button, &set_gbmain};  // restores the first-run options

    // Plug-ins page
    Control TntGroupBox1{"TntGroupBox1", ControlKind::GroupBox, &tab_plug};  // frame of the Plug-ins page
    Control pluggroup{"pluggroup", ControlKind::GroupBox, &TntGroupBox1};    // frame of the list and the details
    Control pluglist{"pluglist", ControlKind::ListBox, &pluggroup};         // one row per plug-in, with its on/off mark
    Control pluginfo{"pluginfo", ControlKind::GroupBox, &pluggroup};        // details of the selected plug-in
    Control lbl_plug_name{"lbl_plug_name", ControlKind::Label, &pluginfo};  // heading of the name
    Control plug_name{"plug_name", ControlKind::Panel, &pluginfo};          // the plug-in's name
    Control lbl_plug_ver{"lbl_plug_ver", ControlKind::Label, &pluginfo};    // heading of the version
    Control plug_ver{"plug_ver", ControlKind::Panel, &pluginfo};            // its version, major.minor
    Control lbl_plug_author{"lbl_plug_author", ControlKind::Label, &pluginfo};  // heading of the author
    Control plug_author{"plug_author", ControlKind::Panel, &pluginfo};          // its author
    Control lbl_plug_desc{"lbl_plug_desc", ControlKind::Label, &pluginfo};      // heading of the description
    Control plug_desc{"plug_desc", ControlKind::Panel, &pluginfo};              // its description
    Control plug_on{"plug_on", ControlKind::Button, &pluginfo};                 // switches the selected plug-in on
    Control plug_off{"plug_off", ControlKind::Button, &pluginfo};               // switches it off
    Control plugs_opt{"plugs_opt", ControlKind::Button, &pluginfo};             // opens its own options
    Control load_plug{"load_plug", ControlKind::Button, &pluginfo};             // opens the plug-ins web page

    // About page
    Control GroupBox3{"GroupBox3", ControlKind::GroupBox, &tab_ab};              // frame of the About page
    Control TntScrollBox1{"TntScrollBox1", ControlKind::ScrollBox, &GroupBox3};  // scrolls the About text
    Control lbl_about{"lbl_about", ControlKind::Label, &TntScrollBox1};          // the About text
    Control lbl_url{"lbl_url", ControlKind::LinkLabel, &GroupBox3};              // link to the home page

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
    void LayOutAnswerRules();
    void LayOutPluginsPage();
    void LayOutAboutPage();
};

}  // namespace qrv
