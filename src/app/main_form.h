#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/ini_file.h"
#include "platform/shell.h"
#include "platform/timer.h"
#include "plugins/plugin_host.h"
#include "training/base_file.h"

namespace qrv {

class Tf_stats;
class StringTable;

// What the program is given from outside: where it lives and who acts for the platform.
struct ProgramEnvironment {
    std::filesystem::path programFolder;
    Shell& shell;
    TimerScheduler& timers;
};

struct SessionCounters {
    int32_t CorrectWords = 0, IncorrectWords = 0, CorrectLetters = 0, IncorrectLetters = 0;
};

// A service bar notice: text, colour code, style code.
struct Notice {
    std::u16string text;
    int32_t colour = 0;
    int32_t style = 0;
};

inline constexpr int kLetterCells = 20;
inline constexpr int kLanguageTextCount = 95;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyAlt = 18;
inline constexpr char16_t kBackspace = 8;

// The main window: every control as plain state, and the handlers that act on them.
class Tf_main {
public:
    explicit Tf_main(ProgramEnvironment environment);
    ~Tf_main();
    Tf_main(const Tf_main&) = delete;
    Tf_main& operator=(const Tf_main&) = delete;

    // ---- Window and shell ----
    void FormCreate();
    void FormShow();
    bool FormKeyDown(int key);  // false: the key is discarded
    void FormClose();
    void SwitchControls();
    bool Ended() const { return ended_; }
    void SetStatsWindow(Tf_stats* stats) { f_stats = stats; }

    // Runs an event handler as the framework does: an error ends the handler and is shown in a box.
    void Guarded(const std::function<void()>& handler);

    // ---- Training ----
    void openbase();
    void ClearLetterCells();
    void CheckAnswer();
    void okbtnClick();
    void iwordKeyDown(int key);
    bool iwordKeyPress(char16_t ch);  // false: the character never reaches the field
    void iwordChange();
    void showbtnClick();
    void resetbtnClick();
    void fintrainClick();
    void EndOfBase();
    void copytobuf_wClick();
    void copytobuf_tClick();
    void basechClick();
    void otherbClick();
    void baseClick(int slot);  // base1Click .. base5Click
    void basechContextMenu(ScreenPoint clientPoint);  // right click: the menu as last prepared
    void ShowProgramNotice();
    std::u16string CounterText() const;
    std::u16string ClockText() const;
    std::u16string WordTallyText() const;

    // ---- Settings ----
    void ApplySettings();
    void ok_setbtnClick();
    void set_defbtnClick();
    void tab_setShow();
    bool hidetrtimeKeyPress(char16_t ch);
    bool chafterKeyPress(char16_t ch);
    void auchwordClick();
    void set_gbmainClick();

    // ---- Language ----
    void ScanLanguages();
    void LoadLanguage();
    const std::u16string& LanguageText(int id) const;

    // ---- Statistics, web, editor ----
    void advstatsClick();
    void updcheckClick();
    void lbl_urlClick();
    void load_plugClick();
    void editorbtnClick();

    // ---- Plug-ins ----
    void SendPlugMsg(int32_t code);
    void SendTrInfotoPlug();
    void SendTrOptionstoPlug();
    TrInfo BuildTrInfo() const;

    // ---- Timers ----
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();
    void Timer5Timer();
    void Timer6Timer();
    void Timer7Timer();
    void Timer8Timer();
    void Timer9Timer();

    // ---- Pages and focus ----
    void SetActivePage(int index);
    int ActivePage() const { return activePage_; }
    bool CanFocus(const Control& control) const;
    bool TrySetFocus(Control& control);
    Control* FocusedControl() const { return focused_; }
    int FocusRequests() const { return focusRequests_; }  // grows with every granted focus request
    Control& Panel(int n) { return *panels_.at(n - 1); }  // letter cells 1..20
    const Control& Panel(int n) const { return *panels_.at(n - 1); }
    std::vector<Control*> AllControls();
    int WordCountN() const;  // the whole part of WordCount
    bool PassDone() const;   // the position stands past the last entry of the pass
    const std::filesystem::path& ProgramFolder() const { return env_.programFolder; }
    Shell& GetShell() { return env_.shell; }

    // ======== The window's controls ========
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

    // Timers
    Timer Timer2{"Timer2", 1000, true};
    Timer Timer3{"Timer3", 0, true};
    Timer Timer4{"Timer4", 100, true};
    Timer Timer5{"Timer5", 1000, true};
    Timer Timer6{"Timer6", 1000, true};
    Timer Timer7{"Timer7", 1000, true};
    Timer Timer8{"Timer8", 1000, false};
    Timer Timer9{"Timer9", 7000, false};

    // ======== Program state ========
    std::unique_ptr<IniFile> SettingsIni;
    BaseLists Lists;
    long double WordCount = 0;
    int32_t CurrentIndex = 0;
    int32_t BackIndex = 0;
    std::string BaseFileName;
    std::u16string LastOpenedBase;
    SessionCounters Counters;
    std::array<std::string, BaseLists::kSlots + 1> AnswerList;  // slots 1..300
    std::array<std::string, kLetterCells> ExpectedLetters, TypedLetters;
    int32_t ClockHours = 0, ClockMinutes = 0, ClockSeconds = 0;
    Notice ProgramNotice;
    std::array<std::string, 6> RecentBases;  // slots 1..5
    bool TestMode = false;
    std::filesystem::path LangsFolder;
    std::u16string LanguageName;
    std::array<std::u16string, kLanguageTextCount> KeptTexts;
    std::unique_ptr<IniFile> OverallStatsIni;
    std::array<int32_t, 5> OverallBaseline{};  // the totals without the figures of the session under way
    SessionCounters OverallCounted;             // the part of the session's counters already in the baseline
    bool OverallKept = false;                   // the option, as last applied
    std::string LatestVersion;
    PluginHost Plugins;
    Tf_stats* f_stats = nullptr;

private:
    void CreateControls();
    void LayOutTrainingPage();
    void LayOutSettingsPage();
    void LayOutPluginsPage();
    void LayOutAboutPage();
    void SetStartupFonts();
    void EnableHints();
    void AttachTimers();
    void HoldSettingsInMemory();
    void WriteFirstRunSettings();
    void WriteDefaultSettings(const std::string& language);
    void SaveSettingsPage();
    void ShowWordTally(bool on);
    bool NumericKeyPress(char16_t ch, Control& upDown, const char* key);
    void ReopenRememberedBase();
    void ShowBaseOpenError();
    void LoadBaseFile();
    void ShowFirstEntryOfPass();
    void StartFreshSession();
    void Advance();
    void CountWrongAnswer(const std::u16string& answer, const std::u16string& translation);
    void ArmAutoChange();
    void DisarmAutoChange();
    void RestartTrainingClock();
    int CurrentEntryIndex() const;
    int DisplayEntryIndex() const;
    void ShowNotice(int textId, int32_t colourCode);
    void ApplyNoticeFont(int32_t colourCode, int32_t styleCode);
    void ReloadRecentBases();
    void RefreshRecentMenu();
    void RunBaseDialog();
    void AddRecentBase(const std::string& path);
    void RecordOpenedBase();
    int PopUpBaseMenu(ScreenPoint clientPoint);
    void RunBaseMenuItem(int index);
    void OpenOverallStats();
    void KeepOverallStats(bool on);
    void SettleOverallStats();
    void FoldSessionIntoOverall();
    void CountOverallPass();
    std::array<int32_t, 5> OverallTotals() const;
    void AssignLanguageTexts(const StringTable& table);

    ProgramEnvironment env_;
    std::array<std::unique_ptr<Control>, kLetterCells> panels_;
    std::vector<Control*> pages_;
    int activePage_ = 0;
    Control* focused_ = nullptr;
    int focusRequests_ = 0;
    bool ended_ = false;
};

}  // namespace qrv
